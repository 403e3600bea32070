// The entry of plug-in libraries built on the class library: the one CWinApp
// object, constructed statically, lives in library mode.
#include "platform/classlib/win/WinApp.h"

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    ::DisableThreadLibraryCalls(hInstance);
    return AfxLibraryAttach(hInstance);
  }
  if (dwReason == DLL_PROCESS_DETACH) AfxLibraryDetach();
  return TRUE;
}
