// Loaded into a running ZOLT.exe by the end-to-end test: writes the menu behind
// the main frame's menu bar, one item a line ("depth<TAB>id<TAB>text", GBK), to
// MenuProbe.txt beside this library, then unloads itself.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
HMODULE g_self = nullptr;

struct Search {
  DWORD pid;
  HWND frame;
};

BOOL CALLBACK FindFrame(HWND hWnd, LPARAM lParam) {
  Search* s = (Search*)lParam;
  DWORD pid = 0;
  GetWindowThreadProcessId(hWnd, &pid);
  char cls[64] = {0};
  GetClassNameA(hWnd, cls, sizeof(cls));
  if (pid == s->pid && IsWindowVisible(hWnd) && strncmp(cls, "Zolt:", 5) == 0) {
    s->frame = hWnd;
    return FALSE;
  }
  return TRUE;
}

void Dump(FILE* f, HMENU menu, int depth) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; i++) {
    char text[256] = {0};
    GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
    HMENU sub = GetSubMenu(menu, i);
    UINT id = sub ? 0 : GetMenuItemID(menu, i);
    if (!sub && id == 0) continue;  // separators
    fprintf(f, "%d\t%u\t%s\n", depth, id, text);
    if (sub) Dump(f, sub, depth + 1);
  }
}

DWORD WINAPI Run(LPVOID) {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(g_self, path, MAX_PATH);
  std::string out(path);
  out = out.substr(0, out.find_last_of('\\') + 1) + "MenuProbe.txt";
  std::string tmp = out + ".part";
  Search s = {GetCurrentProcessId(), nullptr};
  EnumWindows(FindFrame, (LPARAM)&s);
  HWND bar = s.frame ? FindWindowExA(s.frame, nullptr, nullptr, "MenuBar") : nullptr;
  // The bar answers on the program's own thread.
  HMENU menu = bar ? (HMENU)SendMessageA(bar, MN_GETHMENU, 0, 0) : nullptr;
  FILE* f = fopen(tmp.c_str(), "wb");
  if (f != nullptr) {
    if (menu != nullptr) Dump(f, menu, 0);
    fclose(f);
    MoveFileExA(tmp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  FreeLibraryAndExitThread(g_self, 0);
  return 0;
}
}  // namespace

BOOL WINAPI DllMain(HINSTANCE hInst, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_self = hInst;
    DisableThreadLibraryCalls(hInst);
    HANDLE h = CreateThread(nullptr, 0, Run, nullptr, 0, nullptr);
    if (h) CloseHandle(h);
  }
  return TRUE;
}
