// The plug-in library of the library-mode test: what it saw from inside.
#pragma once

#include <windows.h>

struct PluginReport {
  HINSTANCE instance;          // AfxGetInstanceHandle()
  HINSTANCE resources;         // AfxGetResourceHandle()
  HINSTANCE appInstance;       // the application object's m_hInstance
  BOOL initInstanceRan;
  char appName[64];
  char className[64];          // a class registered by AfxRegisterWndClass
  BOOL classUnderLibrary;      // registered with the library's instance
  char loadedString[64];       // from the library's string table
  int imageCount;              // of an image list made from the library's bitmap
  BOOL listInTemplate;         // the library's dialog template holds a working list view
  INT_PTR modalResult;         // of a modal dialog from the library's template
  HWND modalOwner;             // the window that owned it
};

typedef void(__cdecl* PluginReportFn)(PluginReport*);
