// Resource ids of Orlenta.exe.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ORLENTA_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_NOTIFIER_SKIN 133
#define IDB_BANNER 140

#define IDC_STATUS_LINE1 1000
#define IDC_STATUS_LINE2 1001
#define IDC_PROGRESS 1002
#define IDC_DOWNLOADED 1003
#define IDC_SHOW_LOG 1004
#define IDC_CHECK_NOW 1005
#define IDC_STOP 1006
#define IDC_COMM_SETTINGS 1011
#define IDC_ABOUT_VERSION 1012

#ifndef IDC_STATIC
// The id shared by static controls that need none of their own; the guard lets a definition from a
// header included earlier stand.
#define IDC_STATIC (-1)
#endif

// The system menu's About item.
#define IDM_ABOUTBOX 0x0010
