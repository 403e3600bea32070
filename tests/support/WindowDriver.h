// Driving a program's windows from another process under Wine, as the end-to-end
// tests of every program do: paths, waits, window lookup, texts, buttons,
// message boxes, screenshots, and a probe loaded into the program for what
// another process cannot read (list views, date pickers).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Build-tree paths are Linux paths; Wine sees them under Z:.
std::string WinPath(const char* unixPath);

// Polls every 50 ms; true as soon as done() holds, false once ms have passed.
bool WaitFor(const std::function<bool()>& done, DWORD ms);

std::string WindowText(HWND h);
std::string ClassOf(HWND h);
DWORD PidOf(HWND h);

// The first visible top-level window of the process that passes the test.
HWND FindTopWindow(DWORD pid, const std::function<bool(HWND)>& match);
bool IsDialog(HWND h);

// A visible dialog of the process, top-level or inside one of its windows, that
// holds a control with the id.
HWND FindDialogWithItem(DWORD pid, int itemId);
// A visible top-level dialog of the process with this title, waited for.
HWND WaitForDialog(DWORD pid, const std::string& title, DWORD ms = 20000);

std::vector<std::string> ChildTexts(HWND parent);
std::string ReadFile(const std::string& path);

// The screen under the window, as a PNG file for people to look at.
bool SaveWindowPng(HWND h, const std::string& path);

// ---- controls of another process ----
// Texts through WM_GETTEXT and WM_SETTEXT, which the system carries across.
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
// A button pressed as a click would (BN_CLICKED to its dialog).
void PressButton(HWND dialog, int id);
// A key pressed on a control, down and up.
void PressKey(HWND control, WPARAM key);
// A drop-down list's choice, with the notification a user's choice sends.
void ChooseComboItem(HWND dialog, int id, int index);
bool IsItemEnabled(HWND dialog, int id);

// A message box of the process: its title and text, once shown.
struct MessageBoxSeen {
  HWND box = nullptr;
  std::string title, text;
};
MessageBoxSeen WaitForMessageBox(DWORD pid, DWORD ms = 20000);
// Waits for a message box, presses the button and returns what it said.
MessageBoxSeen AnswerMessageBox(DWORD pid, int button, DWORD ms = 20000);

// Characters typed into a control, one WM_CHAR each (as a keyboard's keys
// give them once translated).
void TypeChars(HWND control, const std::string& text);
// The window that has the keyboard focus in the thread that owns the window.
HWND FocusOf(HWND anyWindowOfItsThread);

// The pixels of a window's client area as the screen shows them.
struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top down
  uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[(size_t)y * width + x] : 0xFF000000u;
  }
};
ScreenPixels CaptureClient(HWND h);
bool SavePixelsPng(const ScreenPixels& p, const std::string& path);

// ---- the probe ----
// Loads the probe library into the process, with the requests (lines as
// WindowProbe.cpp reads them) for it to do first, and returns what it wrote.
std::string RunWindowProbe(HANDLE process, const std::string& probePath, const std::string& requests = std::string());

struct ProbedList {
  std::string dialog;
  int id = 0;
  std::vector<std::string> columns;
  struct Row {
    int image = 0;
    unsigned state = 0;
    RECT bounds = {0, 0, 0, 0};  // in the list's client coordinates
    std::vector<std::string> texts;
  };
  std::vector<Row> rows;
};
// A click of the left button at a point of a control's client area.
void ClickAt(HWND control, int x, int y);

// The list view with the id in the probe's output (the first of a dialog with
// that title when one is given); id 0 when there is none.
ProbedList FindProbedList(const std::string& dump, int id, const std::string& dialog = std::string());

struct ProbedListBox {
  int id = 0;
  int highlighted = -1, top = 0;
  std::vector<std::string> texts;
  std::vector<long> data;
};
// The first shown list box with the id; id 0 when there is none.
ProbedListBox FindProbedListBox(const std::string& dump, int id);
// The date of the first date picker with the id, YYYYMMDD; 0 when there is none.
int FindProbedDate(const std::string& dump, int id);
