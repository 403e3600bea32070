// Presses "登录" in the terminal's server selection as a user would, for runs
// that nobody watches (tools/run zolt under Xvfb): waits until the dialog shows,
// then gives it the button's click.
//   zolt-press-login [seconds]
// Exits 0 once pressed, 1 when the dialog did not show within the time (30 s).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zolt/res/resource.h"

namespace {

BOOL CALLBACK FindServerSelection(HWND hWnd, LPARAM lParam) {
  char cls[16] = {0}, title[32] = {0};
  ::GetClassNameA(hWnd, cls, sizeof(cls));
  ::GetWindowTextA(hWnd, title, sizeof(title));
  if (std::strcmp(cls, "#32770") == 0 && std::strcmp(title, "登录") == 0 && ::IsWindowVisible(hWnd) &&
      ::GetDlgItem(hWnd, IDC_LOGIN) != nullptr) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < (DWORD)seconds * 1000) {
    HWND dlg = nullptr;
    // The dialog is a child of the terminal's main frame.
    ::EnumWindows(
        [](HWND top, LPARAM lParam) WINAPI -> BOOL {
          if (!FindServerSelection(top, lParam)) return FALSE;
          ::EnumChildWindows(top, FindServerSelection, lParam);
          return *reinterpret_cast<HWND*>(lParam) == nullptr;
        },
        reinterpret_cast<LPARAM>(&dlg));
    if (dlg != nullptr) {
      HWND button = ::GetDlgItem(dlg, IDC_LOGIN);
      ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      std::printf("zolt-press-login: pressed the log-in button\n");
      return 0;
    }
    ::Sleep(200);
  }
  std::fprintf(stderr, "zolt-press-login: no server selection within %d s\n", seconds);
  return 1;
}
