// The workers: thread procedures that run one check over FTP or HTTP through
// WinInet, the upgrade runs posting WM_USER+2 to the dialog at their end, the
// data-file runs WM_USER+12.
#pragma once

#include <windows.h>

DWORD WINAPI FtpUpgradeThread(LPVOID dialog);
DWORD WINAPI HttpUpgradeThread(LPVOID dialog);
DWORD WINAPI FtpAdFilesThread(LPVOID dialog);
DWORD WINAPI HttpAdFilesThread(LPVOID dialog);
