// A logical font description in the 60-byte layout of the platform's ANSI
// LOGFONT: five 32-bit fields (height, width, escapement, orientation, weight),
// eight bytes (italic, underline, strike-out, charset, output precision, clip
// precision, quality, pitch and family) and a 32-byte face name. The settings
// file keeps it as those 60 raw bytes; fonts are made from it on Windows only.
#pragma once

#include "platform/classlib/base/WinTypes.h"

struct LogFontRecord {
  static const int kSize = 60;
  static const int kFaceSize = 32;

  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[kFaceSize] = {};

  void ToBytes(BYTE (&bytes)[kSize]) const;
  void FromBytes(const BYTE (&bytes)[kSize]);
  bool IsAllZero() const;

#ifdef _WIN32
  void ToLogFont(LOGFONTA& lf) const;
  static LogFontRecord FromLogFont(const LOGFONTA& lf);
#endif
};

bool operator==(const LogFontRecord& a, const LogFontRecord& b);
inline bool operator!=(const LogFontRecord& a, const LogFontRecord& b) { return !(a == b); }
