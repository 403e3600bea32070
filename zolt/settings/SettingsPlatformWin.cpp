/*
 * Asks Windows, through its ANSI calls, where the program lies and which fonts the system uses,
 * and moves a finished file over an old one. A failed query gives an empty string or a default
 * record, and the move hands on the result of MoveFileExA. The functions share no state and can be
 * called in any order.
 */
#include "zolt/settings/SettingsPlatform.h"

#include <windows.h>

CString GetProgramDirectory() {
  char szPath[MAX_PATH + 1] = {};
  DWORD n = ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
  // A path that does not fit comes back cut, with n equal to MAX_PATH, so that counts as failure
  // too.
  if (n == 0 || n >= MAX_PATH) return CString();
  CString strPath(szPath);
  // ReverseFind steps over two-byte characters, whose trail byte may be '\\'.
  int nSlash = strPath.ReverseFind('\\');
  if (nSlash < 0) nSlash = strPath.ReverseFind('/');
  if (nSlash < 0) return CString();
  return strPath.Left(nSlash) + "\\";
}

LogFontRecord GetSystemMessageFont() {
  NONCLIENTMETRICSA ncm;
  ZeroMemory(&ncm, sizeof ncm);
  ncm.cbSize = sizeof ncm;
  if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return LogFontRecord();
  return LogFontRecord::FromLogFont(ncm.lfMessageFont);
}

LogFontRecord GetSystemFixedFont() {
  LOGFONTA lf;
  ZeroMemory(&lf, sizeof lf);
  HGDIOBJ hFont = ::GetStockObject(SYSTEM_FIXED_FONT);
  if (hFont == NULL || ::GetObjectA(hFont, sizeof lf, &lf) == 0) return LogFontRecord();
  return LogFontRecord::FromLogFont(lf);
}

BOOL ReplaceFileWith(LPCTSTR pszNewFile, LPCTSTR pszTarget) {
  // Write-through makes the call return only once the move has reached the disk.
  return ::MoveFileExA(pszNewFile, pszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
