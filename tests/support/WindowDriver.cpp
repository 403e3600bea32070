/*
 * Finds, reads and works the windows of another process from outside it, and takes pictures of the
 * screen. The lookups share FindTopWindow, which filters by process and visibility, and the
 * waiting functions repeat them through WaitFor until a deadline. Messages whose answer matters
 * are sent with a limit of 5 s, while presses, keys and clicks are posted, so a caller must wait
 * for their effect. RunWindowProbe loads a library into the target and returns the text it wrote,
 * which the FindProbed functions then search.
 */
#include "tests/support/WindowDriver.h"

#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/Dib32.h"
#include "tests/support/PngFile.h"

// The path must be absolute: "/home/a" becomes "Z:\home\a", while "a/b" would become "Z:a\b",
// which Windows reads relative to the current folder of Z:.
std::string WinPath(const char* unixPath) {
  std::string p = std::string("Z:") + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

// The limit is the clock's, not a count of sleeps: a check that itself takes a
// while (a probe of another process) must not stretch a wait of seconds into
// minutes, or a failure shows only as the test run's timeout.
bool WaitFor(const std::function<bool()>& done, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    // Tested before the clock, so done() runs at least once even with ms 0, and a wait can overrun
    // by the length of one check.
    if (done()) return true;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    if (GetTickCount() - start >= ms) return false;
    Sleep(50);
  }
}

std::string WindowText(HWND h) {
  char buf[512] = {0};
  // For a window of another process this gives the caption the system keeps, without asking the
  // window. It cannot hang on a busy program, but it does not read an edit control's contents;
  // ControlText does. Longer captions are cut at 511 bytes.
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
  // Only a lambda without captures converts to the callback EnumWindows takes, so the state
  // travels through the LPARAM. It may live on the stack because EnumWindows returns only after
  // its last callback.
  struct Ctx {
    DWORD pid;
    const std::function<bool(HWND)>* match;
    HWND found;
  } ctx = {pid, &match, nullptr};
  EnumWindows(
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        // The cheap tests come first, so match is called only with visible windows of the wanted
        // process.
        if (PidOf(h) == c->pid && IsWindowVisible(h) && (*c->match)(h)) {
          c->found = h;
          // FALSE ends the enumeration, which keeps the first match.
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

// #32770 is the system's window class for dialogs, message boxes included.
bool IsDialog(HWND h) { return ClassOf(h) == "#32770"; }

HWND FindDialogWithItem(DWORD pid, int itemId) {
  struct Ctx {
    int id;
    HWND found;
  } ctx = {itemId, nullptr};
  // One callback serves both levels: called directly for a top-level window, and by
  // EnumChildWindows for what lies inside it. FALSE means found.
  WNDENUMPROC test = [](HWND h, LPARAM l) WINAPI -> BOOL {
    Ctx* c = (Ctx*)l;
    if (IsDialog(h) && IsWindowVisible(h) && GetDlgItem(h, c->id) != nullptr) {
      c->found = h;
      return FALSE;
    }
    return TRUE;
  };
  // FindTopWindow serves as the loop here. Its result is dropped because it names the top-level
  // window, while the dialog wanted may be a child of it; ctx.found has the dialog itself.
  FindTopWindow(pid, [&](HWND h) {
    if (test(h, (LPARAM)&ctx)) EnumChildWindows(h, test, (LPARAM)&ctx);
    return ctx.found != nullptr;
  });
  return ctx.found;
}

std::vector<std::string> ChildTexts(HWND parent) {
  std::vector<std::string> texts;
  // EnumChildWindows also descends into children of children. Each window gives one entry, an
  // empty one when it has no text.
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
  // A file that cannot be opened and an empty file both give an empty string.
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
  // Cuts off what lies outside the screen: a window from -10 to 190 is saved as 0 to 190. Without
  // any overlap the rectangle becomes all zeros, and the size test below returns false.
  IntersectRect(&rc, &rc, &screen);
  int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
  if (w <= 0 || hgt <= 0) return false;
  // The DC of the whole screen, so windows lying over this one appear in the picture too.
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
  // GDI may batch its drawing; the copy has to be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  bool saved = pngfile::Write(path.c_str(), (const uint32_t*)bits, w, hgt);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screenDC);
  return saved;
}

HWND WaitForDialog(DWORD pid, const std::string& title, DWORD ms) {
  HWND found = nullptr;
  // WaitFor's own result is not needed: found is still null when the time has run out. The title
  // must match in full.
  WaitFor(
      [&] {
        found = FindTopWindow(pid, [&](HWND h) { return IsDialog(h) && WindowText(h) == title; });
        return found != nullptr;
      },
      ms);
  return found;
}

std::string ControlText(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  char buf[2048] = {0};
  DWORD_PTR result = 0;
  // The result stays empty when the control is missing, hung or silent for 5 s, and a text longer
  // than 2047 bytes is cut.
  if (h) SendMessageTimeoutA(h, WM_GETTEXT, sizeof(buf), (LPARAM)buf, SMTO_ABORTIFHUNG, 5000, &result);
  return buf;
}

void SetControlText(HWND dialog, int id, const std::string& text) {
  HWND h = GetDlgItem(dialog, id);
  DWORD_PTR result = 0;
  if (h) SendMessageTimeoutA(h, WM_SETTEXT, 0, (LPARAM)text.c_str(), SMTO_ABORTIFHUNG, 5000, &result);
}

void PressButton(HWND dialog, int id) {
  // Posted, not sent: a handler that opens a modal dialog would keep a send from returning until
  // that dialog closed.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

void PressKey(HWND control, WPARAM key) {
  // The scan code goes into bits 16 to 23 of lParam, above the repeat count of 1. Enter, with scan
  // code 0x1C, gives 0x001C0001 for down and 0xC01C0001 for up, where bits 30 and 31 say that the
  // key was down and is being released.
  UINT scan = MapVirtualKeyA((UINT)key, 0);
  PostMessageA(control, WM_KEYDOWN, key, 1 | (scan << 16));
  PostMessageA(control, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

void ChooseComboItem(HWND dialog, int id, int index) {
  HWND box = GetDlgItem(dialog, id);
  DWORD_PTR result = 0;
  // CB_SETCURSEL changes the choice without notifying the dialog, so CBN_SELCHANGE is posted after
  // it, when a handler can already read the new choice.
  SendMessageTimeoutA(box, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, 5000, &result);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)box);
}

void ClickAt(HWND control, int x, int y) {
  // Only messages are posted; the mouse pointer itself does not move.
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool IsItemEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

MessageBoxSeen WaitForMessageBox(DWORD pid, DWORD ms) {
  MessageBoxSeen seen;
  // A message box is a dialog whose text is the static with id 0xFFFF.
  WaitFor(
      [&] {
        seen.box = FindTopWindow(pid, [](HWND h) { return IsDialog(h) && GetDlgItem(h, 0xFFFF) != nullptr; });
        return seen.box != nullptr;
      },
      ms);
  // On a timeout box is null, and title and text stay empty.
  if (seen.box != nullptr) {
    seen.title = WindowText(seen.box);
    seen.text = ControlText(seen.box, 0xFFFF);
  }
  return seen;
}

MessageBoxSeen AnswerMessageBox(DWORD pid, int button, DWORD ms) {
  // The texts are read before the button is pressed, since the box is gone afterwards. The handle
  // returned is then good only for telling whether a box was seen.
  MessageBoxSeen seen = WaitForMessageBox(pid, ms);
  if (seen.box == nullptr) return seen;
  PressButton(seen.box, button);
  HWND box = seen.box;
  // Until the old box is gone, a following WaitForMessageBox could find it again and take it for
  // the next one.
  WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 10000);
  return seen;
}

void TypeChars(HWND control, const std::string& text) {
  // The unsigned type keeps a byte such as 0xD6 from being sign-extended in the WPARAM. A
  // multi-byte character goes out as one message per byte.
  for (unsigned char c : text) PostMessageA(control, WM_CHAR, c, 1);
}

HWND FocusOf(HWND h) {
  GUITHREADINFO info = {};
  // GetGUIThreadInfo fails unless the size is filled in first.
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

ScreenPixels CaptureClient(HWND h) {
  ScreenPixels out;
  RECT rc;
  if (!GetClientRect(h, &rc)) return out;
  POINT origin = {0, 0};
  ClientToScreen(h, &origin);
  // A client rectangle starts at 0,0, so right and bottom are its width and height. Unlike
  // SaveWindowPng, nothing is clipped, and pixel positions match client coordinates.
  int w = rc.right, hgt = rc.bottom;
  if (w <= 0 || hgt <= 0) return out;
  HDC screenDC = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screenDC);
  void* bits = nullptr;
  HBITMAP dib = zolttest::CreateDib32(screenDC, w, hgt, &bits);
  if (dib != nullptr && bits != nullptr) {
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, hgt, screenDC, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    out.width = w;
    out.height = hgt;
    const uint32_t* p = (const uint32_t*)bits;
    // Copied out here because deleting the bitmap frees the memory behind bits.
    out.pixels.assign(p, p + (size_t)w * hgt);
    // The top byte carries no colour. With it cleared, pixels compare equal to plain 0x00RRGGBB
    // values and never equal the 0xFF000000 that At gives outside the picture.
    for (uint32_t& px : out.pixels) px &= 0x00FFFFFFu;
    SelectObject(mem, old);
  }
  if (dib != nullptr) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screenDC);
  return out;
}

bool SavePixelsPng(const ScreenPixels& p, const std::string& path) {
  if (p.width <= 0 || p.height <= 0) return false;
  return pngfile::Write(path.c_str(), p.pixels.data(), p.width, p.height);
}

namespace {
// By file name: the loader may spell the folder its own way.
bool HasModule(HANDLE process, const std::string& path) {
  // Without a backslash find_last_of gives npos, and npos + 1 is 0, so the whole string counts as
  // the file name.
  std::string file = path.substr(path.find_last_of('\\') + 1);
  HMODULE modules[512];
  DWORD bytes = 0;
  if (!EnumProcessModules(process, modules, sizeof(modules), &bytes)) return false;
  // bytes is the size needed for all modules and can exceed the array, hence the second bound.
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; i++) {
    char name[MAX_PATH] = {0};
    if (!GetModuleFileNameExA(process, modules[i], name, MAX_PATH)) continue;
    const char* slash = strrchr(name, '\\');
    if (lstrcmpiA(slash ? slash + 1 : name, file.c_str()) == 0) return true;
  }
  return false;
}

// Wine has the target process make a remote thread itself, and a target that
// never takes the request (seen now and then with the ledger's host) leaves
// CreateRemoteThread waiting without limit, the test with it. Asked from a
// thread of its own, the start is given up after 10 s and the test fails on
// what the probe did not write; what is handed to the asking thread stays
// allocated then, since it may still wake.
struct RemoteStart {
  // A duplicate that belongs to this struct, so the caller may close its own handle while the
  // asking thread still uses this one.
  HANDLE process;
  LPTHREAD_START_ROUTINE start;
  LPVOID param;
  // Written by the asking thread and read only after that thread has ended, so it needs no lock.
  HANDLE thread;
};

DWORD WINAPI StartRemote(LPVOID p) {
  RemoteStart* r = static_cast<RemoteStart*>(p);
  r->thread = CreateRemoteThread(r->process, nullptr, 0, r->start, r->param, 0, nullptr);
  return 0;
}

HANDLE CreateRemoteThreadWithin(HANDLE process, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD ms) {
  // Freed on every path below except the timeout, where the asking thread still holds the pointer.
  RemoteStart* r = new RemoteStart{nullptr, start, param, nullptr};
  if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &r->process, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    delete r;
    return nullptr;
  }
  HANDLE asker = CreateThread(nullptr, 0, StartRemote, r, 0, nullptr);
  if (asker == nullptr) {
    CloseHandle(r->process);
    delete r;
    return nullptr;
  }
  if (WaitForSingleObject(asker, ms) != WAIT_OBJECT_0) {
    // Closing the handle does not end the thread; it goes on waiting by itself.
    CloseHandle(asker);
    printf("window probe: the process took no thread within %lu ms\n", (unsigned long)ms);
    fflush(stdout);
    return nullptr;
  }
  CloseHandle(asker);
  // Null when CreateRemoteThread failed; otherwise the caller has to close it.
  HANDLE thread = r->thread;
  CloseHandle(r->process);
  delete r;
  return thread;
}
}  // namespace

std::string RunWindowProbe(HANDLE process, const std::string& probePath, const std::string& requests) {
  std::string dir = probePath.substr(0, probePath.find_last_of('\\') + 1);
  std::string dump = dir + "WindowProbe.txt";
  // An old dump must go first, since the file's appearance is what later shows that this probe has
  // written.
  DeleteFileA(dump.c_str());
  // The requests have to be on disk before the library is loaded, because its thread looks for
  // them once as it runs.
  if (!requests.empty()) {
    FILE* f = fopen((dir + "WindowProbe.in").c_str(), "wb");
    if (f != nullptr) {
      fwrite(requests.data(), 1, requests.size(), f);
      fclose(f);
    }
  }
  // LoadLibraryA will run in the target and can read only the target's memory, so the path is
  // copied there with its terminating zero.
  LPVOID remote = VirtualAllocEx(process, nullptr, probePath.size() + 1, MEM_COMMIT, PAGE_READWRITE);
  if (remote == nullptr) return std::string();
  WriteProcessMemory(process, remote, probePath.c_str(), probePath.size() + 1, nullptr);
  // LoadLibraryA takes one pointer, as a thread routine does. Its address here also holds in the
  // target, as kernel32 sits at the same address in processes of the same bitness.
  auto loadLibrary = (LPTHREAD_START_ROUTINE)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA");
  HANDLE thread = CreateRemoteThreadWithin(process, loadLibrary, remote, 10000);
  if (thread == nullptr) return std::string();
  // The end of this thread means only that LoadLibraryA has returned; the probe does its work on a
  // thread of its own.
  bool loaded = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
  CloseHandle(thread);
  // The probe writes under another name and renames at the end, so a dump that exists is complete.
  WaitFor([&] { return GetFileAttributesA(dump.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
  // The probe unloads itself after writing; loaded again before that, it would
  // only gain a reference, never run, and stay loaded for good.
  WaitFor([&] { return !HasModule(process, probePath); }, 10000);
  // A loader still at work may still read the path: then it is left to the process.
  if (loaded) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return ReadFile(dump);
}

namespace {
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    // Empty fields are kept: "a\t\tb" gives "a", "" and "b". Even an empty line gives one field,
    // so callers may read f[0] unchecked.
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The probe's facts, a line each, split at the tabs.
std::vector<std::vector<std::string>> ProbedLines(const std::string& dump) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < dump.size()) {
    size_t end = dump.find('\n', start);
    lines.push_back(SplitTabs(dump.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    // A newline at the very end adds no empty line, and a last line without one still counts.
    start = end == std::string::npos ? dump.size() : end + 1;
  }
  return lines;
}
}  // namespace

ProbedList FindProbedList(const std::string& dump, int id, const std::string& dialog) {
  ProbedList list;
  // Column and row lines do not name their dialog, so they belong to the list line last seen
  // before them.
  bool inside = false;
  for (const std::vector<std::string>& f : ProbedLines(dump)) {
    if (f[0] == "list" && f.size() >= 5) {
      if (list.id != 0) break;  // the first match only
      inside = atoi(f[2].c_str()) == id && (dialog.empty() || f[1] == dialog);
      if (inside) {
        list.dialog = f[1];
        list.id = id;
      }
    } else if (inside && f[0] == "column" && f.size() >= 4) {
      list.columns.push_back(f[3]);
    } else if (inside && f[0] == "row" && f.size() >= 6) {
      // "row\t5\t0\t2\t3\t0,17,90,31\tA\tB" gives image 2, state 3, those bounds and the texts A
      // and B; the fields from the seventh on are the columns.
      ProbedList::Row row;
      row.image = atoi(f[3].c_str());
      row.state = (unsigned)strtoul(f[4].c_str(), nullptr, 10);
      sscanf(f[5].c_str(), "%ld,%ld,%ld,%ld", &row.bounds.left, &row.bounds.top, &row.bounds.right, &row.bounds.bottom);
      row.texts.assign(f.begin() + 6, f.end());
      list.rows.push_back(row);
    }
  }
  return list;
}

ProbedListBox FindProbedListBox(const std::string& dump, int id) {
  ProbedListBox box;
  bool inside = false;
  for (const std::vector<std::string>& f : ProbedLines(dump)) {
    if (f[0] == "listbox" && f.size() >= 6) {
      // The id is set at the match, so the next listbox line ends the search.
      if (box.id != 0) break;
      inside = atoi(f[2].c_str()) == id;
      if (inside) {
        box.id = id;
        box.highlighted = atoi(f[4].c_str());
        box.top = atoi(f[5].c_str());
      }
    } else if (inside && f[0] == "lbitem" && f.size() >= 5) {
      // Data and text are added together, so one index serves both vectors.
      box.data.push_back(atol(f[3].c_str()));
      box.texts.push_back(f[4]);
    }
  }
  return box;
}

int FindProbedDate(const std::string& dump, int id) {
  for (const std::vector<std::string>& f : ProbedLines(dump)) {
    // The probe writes no line for a picker without a valid date, so that gives 0 as well.
    if (f[0] == "date" && f.size() >= 4 && atoi(f[2].c_str()) == id) return atoi(f[3].c_str());
  }
  return 0;
}
