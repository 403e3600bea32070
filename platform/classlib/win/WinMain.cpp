// The program entry of applications built on the class library: the one CWinApp
// object, constructed statically, does the rest.
#include "platform/classlib/win/WinApp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
