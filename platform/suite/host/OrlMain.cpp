// orlmain.exe: the suite's host program, as far as the ledger plug-in needs it.
// Its window "VanteloSelvane" calls Pecunor.dll's InvestManager on this GUI thread
// from the menu command 个人理财, or once at start with the switch /invest. It
// works in its own folder, one level below the suite's root, and exports
// GetCurPrice from the exe.
#include <windows.h>

#include "platform/suite/SuiteInterfaces.h"
#include "platform/suite/host/CurPriceFile.h"

namespace {
const UINT kInvestCommand = 100;
const UINT kExitCommand = 101;
const char kWindowClass[] = "VanteloSelvaneHost";
HMODULE g_pecunor = nullptr;

void CallInvestManager(HWND hWnd) {
  if (g_pecunor == nullptr) g_pecunor = LoadLibraryA("Pecunor.dll");
  FARPROC entry = g_pecunor ? GetProcAddress(g_pecunor, "InvestManager") : nullptr;
  if (entry == nullptr) {
    MessageBoxA(hWnd, "Pecunor.dll 或其 InvestManager 无法载入。", "VanteloSelvane", MB_OK | MB_ICONERROR);
    return;
  }
  ((void(WINAPI*)())entry)();
}

LRESULT CALLBACK HostProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kInvestCommand) CallInvestManager(hWnd);
      if (LOWORD(wParam) == kExitCommand) DestroyWindow(hWnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// The folder of the program file, so that "..\Invest" and "..\DATA" are the suite's.
void WorkInOwnFolder() {
  char path[MAX_PATH] = {0};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  for (DWORD i = n; i > 0; i--)
    if (path[i - 1] == '\\' || path[i - 1] == '/') {
      path[i - 1] = 0;
      SetCurrentDirectoryA(path);
      break;
    }
}
}  // namespace

// The price of a code from CurPrice.txt beside the module that holds this
// function, read anew at every call.
extern "C" unsigned int SUITE_CALL GetCurPrice(const char* code, int /*shenzhen*/) {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          (LPCSTR)(void*)&GetCurPrice, &self))
    return 0;
  char path[MAX_PATH + 16] = {0};
  DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 0;
  while (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/') n--;
  const char name[] = "CurPrice.txt";
  for (DWORD i = 0; i < sizeof(name); i++) path[n + i] = name[i];
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char text[16384];
  DWORD got = 0;
  BOOL ok = ReadFile(file, text, sizeof(text), &got, nullptr);
  CloseHandle(file);
  return ok ? FindPriceInText(text, got, code) : 0;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  WorkInOwnFolder();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
  HMENU menu = CreateMenu();
  HMENU tools = CreatePopupMenu();
  AppendMenuA(tools, MF_STRING, kInvestCommand, "个人理财");
  AppendMenuA(tools, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(tools, MF_STRING, kExitCommand, "退出");
  AppendMenuA(menu, MF_POPUP, (UINT_PTR)tools, "工具");
  HWND hWnd = CreateWindowA(kWindowClass, "VanteloSelvane", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, menu,
                            hInstance, nullptr);
  if (hWnd == nullptr) return 1;
  ShowWindow(hWnd, nCmdShow);
  UpdateWindow(hWnd);
  if (lpCmdLine != nullptr && lstrcmpiA(lpCmdLine, "/invest") == 0) PostMessageA(hWnd, WM_COMMAND, kInvestCommand, 0);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (g_pecunor != nullptr) FreeLibrary(g_pecunor);
  return (int)msg.wParam;
}
