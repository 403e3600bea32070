// The two upgrade workers: thread procedures that run one check over FTP or HTTP
// through WinInet and post WM_USER+2 to the dialog at their end.
#pragma once

#include <windows.h>

DWORD WINAPI FtpUpgradeThread(LPVOID dialog);
DWORD WINAPI HttpUpgradeThread(LPVOID dialog);
