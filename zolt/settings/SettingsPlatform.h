// What the user settings need from the system around them. Windows gives the
// real answers (SettingsPlatformWin.cpp); the native build, which runs only
// tests, gives stand-ins (SettingsPlatformPosix.cpp).
#pragma once

#include "platform/classlib/base/ClassLib.h"
#include "zolt/settings/LogFontRecord.h"

// Directory of the running program file, with its trailing separator.
CString GetProgramDirectory();

// The system's message font (non-client metrics) and the font of its
// fixed-pitch stock font.
LogFontRecord GetSystemMessageFont();
LogFontRecord GetSystemFixedFont();

// Puts the file pszNewFile in the place of pszTarget, replacing what is there,
// in one step: either the target is the new file or it is left as it was.
BOOL ReplaceFileWith(LPCTSTR pszNewFile, LPCTSTR pszTarget);
