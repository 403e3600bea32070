#include "tests/zolt/ZoltExeSupport.h"

#include <cstdint>
#include <cstdio>

#include "tests/support/Dib32.h"
#include "tests/support/PngFile.h"

std::string WinPath(const char* unixPath) {
  std::string p = std::string("Z:") + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

bool WaitFor(const std::function<bool()>& done, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

std::string WindowText(HWND h) {
  char buf[512] = {0};
  GetWindowTextA(h, buf, sizeof(buf));
  return buf;
}

std::string ClassOf(HWND h) {
  char buf[128] = {0};
  GetClassNameA(h, buf, sizeof(buf));
  return buf;
}

DWORD PidOf(HWND h) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  return pid;
}

HWND FindTopWindow(DWORD pid, const std::function<bool(HWND)>& match) {
  struct Ctx {
    DWORD pid;
    const std::function<bool(HWND)>* match;
    HWND found;
  } ctx = {pid, &match, nullptr};
  EnumWindows(
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        if (PidOf(h) == c->pid && IsWindowVisible(h) && (*c->match)(h)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

bool IsMainFrame(HWND h) { return ClassOf(h).rfind("Zolt:", 0) == 0 && GetWindow(h, GW_OWNER) == nullptr; }
bool IsDialog(HWND h) { return ClassOf(h) == "#32770"; }

HWND FindDialogWithItem(DWORD pid, int itemId) {
  struct Ctx {
    int id;
    HWND found;
  } ctx = {itemId, nullptr};
  WNDENUMPROC test = [](HWND h, LPARAM l) WINAPI -> BOOL {
    Ctx* c = (Ctx*)l;
    if (IsDialog(h) && IsWindowVisible(h) && GetDlgItem(h, c->id) != nullptr) {
      c->found = h;
      return FALSE;
    }
    return TRUE;
  };
  FindTopWindow(pid, [&](HWND h) {
    if (test(h, (LPARAM)&ctx)) EnumChildWindows(h, test, (LPARAM)&ctx);
    return ctx.found != nullptr;
  });
  return ctx.found;
}

std::vector<std::string> ChildTexts(HWND parent) {
  std::vector<std::string> texts;
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        ((std::vector<std::string>*)l)->push_back(WindowText(h));
        return TRUE;
      },
      (LPARAM)&texts);
  return texts;
}

std::string ReadFile(const std::string& path) {
  std::string data;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return data;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) data.append(buf, n);
  fclose(f);
  return data;
}

bool SaveWindowPng(HWND h, const std::string& path) {
  RECT rc;
  if (!GetWindowRect(h, &rc)) return false;
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&rc, &rc, &screen);
  int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
  if (w <= 0 || hgt <= 0) return false;
  HDC screenDC = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screenDC);
  void* bits = nullptr;
  HBITMAP dib = zolttest::CreateDib32(screenDC, w, hgt, &bits);
  if (dib == nullptr || bits == nullptr) {
    DeleteDC(mem);
    ReleaseDC(nullptr, screenDC);
    return false;
  }
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, w, hgt, screenDC, rc.left, rc.top, SRCCOPY);
  GdiFlush();
  bool saved = pngfile::Write(path.c_str(), (const uint32_t*)bits, w, hgt);
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screenDC);
  return saved;
}

std::string LayOutSuite(const std::string& suite) {
  std::string program = suite + "\\ZOLT";
  CreateDirectoryA(suite.c_str(), nullptr);
  CreateDirectoryA(program.c_str(), nullptr);
  CreateDirectoryA((program + "\\DATA").c_str(), nullptr);
  CreateDirectoryA((suite + "\\face").c_str(), nullptr);
  CopyFileA(WinPath(ZOLT_EXE_PATH).c_str(), (program + "\\ZOLT.exe").c_str(), FALSE);
  for (const char* dll : {"MobrClient.dll", "TuvaClientDll.dll"})
    CopyFileA((WinPath(ZOLT_BIN_DIR) + "\\" + dll).c_str(), (program + "\\" + dll).c_str(), FALSE);
  for (const char* bmp : {"left.bmp", "tback.bmp", "title.bmp", "tbutton.bmp"})
    CopyFileA((WinPath(ZOLT_FACE_DIR) + "\\" + bmp).c_str(), (suite + "\\face\\" + bmp).c_str(), FALSE);
  return program;
}

PROCESS_INFORMATION StartZolt(const std::string& program) {
  std::string exe = program + "\\ZOLT.exe";
  std::string cmd = "\"" + exe + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, program.c_str(), &si, &pi);
  return pi;
}

bool Running(const PROCESS_INFORMATION& pi) {
  return pi.hProcess != nullptr && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
}

void EndZolt(PROCESS_INFORMATION& pi) {
  if (pi.hProcess == nullptr) return;
  if (Running(pi)) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  pi = PROCESS_INFORMATION();
}
