/*
 * Converts a font record to and from its 60 stored bytes, and on Windows to and from LOGFONTA.
 * ToBytes and FromBytes must mirror each other offset by offset, or saved fonts would load with
 * mixed-up fields. The zero test and the comparison work on the ToBytes image, so they judge
 * exactly what would be stored.
 */
#include "zolt/settings/LogFontRecord.h"

#include <cstring>

namespace {

// Five 4-byte fields and eight single bytes come before the face name: 20 + 8 = 28, and 28 + 32
// fills the 60 bytes.
const int kFaceOffset = 28;

// Writes the lowest byte first whatever the machine's own byte order. A height of -12 becomes F4
// FF FF FF.
void PutLong(BYTE* p, LONG value) {
  DWORD v = static_cast<DWORD>(value);
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}

LONG GetLong(const BYTE* p) {
  // Each byte is widened to DWORD before shifting, so a top byte of 0x80 or more does not shift
  // into the sign bit of an int.
  DWORD v = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
            (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
  return static_cast<LONG>(v);
}

}  // namespace

void LogFontRecord::ToBytes(BYTE (&bytes)[kSize]) const {
  PutLong(bytes + 0, lfHeight);
  PutLong(bytes + 4, lfWidth);
  PutLong(bytes + 8, lfEscapement);
  PutLong(bytes + 12, lfOrientation);
  PutLong(bytes + 16, lfWeight);
  bytes[20] = lfItalic;
  bytes[21] = lfUnderline;
  bytes[22] = lfStrikeOut;
  bytes[23] = lfCharSet;
  bytes[24] = lfOutPrecision;
  bytes[25] = lfClipPrecision;
  bytes[26] = lfQuality;
  bytes[27] = lfPitchAndFamily;
  std::memcpy(bytes + kFaceOffset, lfFaceName, kFaceSize);
}

void LogFontRecord::FromBytes(const BYTE (&bytes)[kSize]) {
  lfHeight = GetLong(bytes + 0);
  lfWidth = GetLong(bytes + 4);
  lfEscapement = GetLong(bytes + 8);
  lfOrientation = GetLong(bytes + 12);
  lfWeight = GetLong(bytes + 16);
  lfItalic = bytes[20];
  lfUnderline = bytes[21];
  lfStrikeOut = bytes[22];
  lfCharSet = bytes[23];
  lfOutPrecision = bytes[24];
  lfClipPrecision = bytes[25];
  lfQuality = bytes[26];
  lfPitchAndFamily = bytes[27];
  std::memcpy(lfFaceName, bytes + kFaceOffset, kFaceSize);
}

// A single nonzero byte is enough for false, even one behind the end of the face name.
bool LogFontRecord::IsAllZero() const {
  BYTE bytes[kSize];
  ToBytes(bytes);
  for (BYTE b : bytes)
    if (b != 0) return false;
  return true;
}

// All 32 face bytes count, so two records whose names read the same but differ after the
// terminating zero are unequal.
bool operator==(const LogFontRecord& a, const LogFontRecord& b) {
  BYTE x[LogFontRecord::kSize];
  BYTE y[LogFontRecord::kSize];
  a.ToBytes(x);
  b.ToBytes(y);
  return std::memcmp(x, y, sizeof x) == 0;
}

#ifdef _WIN32
void LogFontRecord::ToLogFont(LOGFONTA& lf) const {
  lf.lfHeight = lfHeight;
  lf.lfWidth = lfWidth;
  lf.lfEscapement = lfEscapement;
  lf.lfOrientation = lfOrientation;
  lf.lfWeight = lfWeight;
  lf.lfItalic = lfItalic;
  lf.lfUnderline = lfUnderline;
  lf.lfStrikeOut = lfStrikeOut;
  lf.lfCharSet = lfCharSet;
  lf.lfOutPrecision = lfOutPrecision;
  lf.lfClipPrecision = lfClipPrecision;
  lf.lfQuality = lfQuality;
  lf.lfPitchAndFamily = lfPitchAndFamily;
  std::memcpy(lf.lfFaceName, lfFaceName, kFaceSize);
}

LogFontRecord LogFontRecord::FromLogFont(const LOGFONTA& lf) {
  // Stops the build if the platform's structure differs in size from the stored record.
  static_assert(sizeof(LOGFONTA) == kSize, "the settings file keeps the 32-bit ANSI LOGFONT");
  LogFontRecord r;
  r.lfHeight = lf.lfHeight;
  r.lfWidth = lf.lfWidth;
  r.lfEscapement = lf.lfEscapement;
  r.lfOrientation = lf.lfOrientation;
  r.lfWeight = lf.lfWeight;
  r.lfItalic = lf.lfItalic;
  r.lfUnderline = lf.lfUnderline;
  r.lfStrikeOut = lf.lfStrikeOut;
  r.lfCharSet = lf.lfCharSet;
  r.lfOutPrecision = lf.lfOutPrecision;
  r.lfClipPrecision = lf.lfClipPrecision;
  r.lfQuality = lf.lfQuality;
  r.lfPitchAndFamily = lf.lfPitchAndFamily;
  // Copies the whole face field, including the bytes after its terminator, so they take part in
  // later comparisons.
  std::memcpy(r.lfFaceName, lf.lfFaceName, kFaceSize);
  return r;
}
#endif
