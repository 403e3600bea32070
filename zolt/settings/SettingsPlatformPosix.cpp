/*
 * Gives the native test build its program directory, fixed fonts and file replacement through
 * POSIX calls.
 */
#include "zolt/settings/SettingsPlatform.h"

#include <cstdio>
#include <cstring>

#include <limits.h>
#include <unistd.h>

CString GetProgramDirectory() {
  char szPath[PATH_MAX + 1] = {};
  ssize_t n = ::readlink("/proc/self/exe", szPath, PATH_MAX);
  if (n <= 0) return CString();
  // readlink writes no terminating zero, so the length comes from its result.
  CString strPath(szPath, static_cast<int>(n));
  int nSlash = strPath.ReverseFind('/');
  if (nSlash < 0) return CString();
  return strPath.Left(nSlash + 1);
}

// There is no system font here; tests only need one that is not all zero.
static LogFontRecord StandInFont(LONG nHeight, BYTE nPitch, const char* pszFace) {
  LogFontRecord r;
  r.lfHeight = nHeight;
  r.lfWeight = 400;
  r.lfCharSet = 134;  // GB2312
  r.lfPitchAndFamily = nPitch;
  // Copies at most 31 characters; the last byte stays zero from the record's initial value, so the
  // name is always terminated.
  std::strncpy(r.lfFaceName, pszFace, LogFontRecord::kFaceSize - 1);
  return r;
}

LogFontRecord GetSystemMessageFont() { return StandInFont(-12, 0, "SimSun"); }

LogFontRecord GetSystemFixedFont() { return StandInFont(16, 1, "Fixedsys"); }

BOOL ReplaceFileWith(LPCTSTR pszNewFile, LPCTSTR pszTarget) {
  // POSIX rename replaces an existing target atomically; both paths must be on the same file
  // system.
  return std::rename(pszNewFile, pszTarget) == 0;
}
