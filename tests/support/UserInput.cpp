/*
 * Builds keys, clicks and text out of single SendInput events. Composite actions depend on the
 * order of their parts: the cursor moves before a button goes down, and a modifier is released
 * only after the key it modifies. Keys go to the focused window, so BringToFront belongs before
 * them.
 */
#include "tests/support/UserInput.h"

namespace zolttest {

namespace {

void SendKey(WORD vk, DWORD flags) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = (WORD)::MapVirtualKeyA(vk, 0);
  in.ki.dwFlags = flags;
  ::SendInput(1, &in, sizeof(in));
}

void SendMouse(DWORD flags, int x = 0, int y = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  // Button events carry no position and act where the cursor already is.
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute positions run 0..65535 across the screen; rounded up so that
    // the system's conversion back lands on the pixel itself.
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1920 wide, x = 100 gives 3414, which converts back to 100; rounding down would
    // give 3413 and pixel 99.
    in.mi.dx = (LONG)(((long long)x * 65536 + w - 1) / w);
    in.mi.dy = (LONG)(((long long)y * 65536 + h - 1) / h);
  }
  ::SendInput(1, &in, sizeof(in));
}

}  // namespace

void KeyDown(WORD vk) { SendKey(vk, 0); }
void KeyUp(WORD vk) { SendKey(vk, KEYEVENTF_KEYUP); }

void PressKey(WORD vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void PressKeyWith(WORD modifier, WORD vk) {
  KeyDown(modifier);
  PressKey(vk);
  KeyUp(modifier);
}

void TypeText(const char* text) {
  for (const char* p = text; *p; ++p) {
    // The low byte is the key and bit 0x100 means Shift, so 'A' gives 0x141 on a US layout; -1
    // means that no key types the character, which is then skipped.
    SHORT scan = ::VkKeyScanA(*p);
    if (scan == -1) continue;
    if (scan & 0x100) {
      PressKeyWith(VK_SHIFT, (WORD)(scan & 0xFF));
    } else {
      PressKey((WORD)(scan & 0xFF));
    }
  }
}

void MouseMoveTo(int x, int y) { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y); }
void LeftButtonDown() { SendMouse(MOUSEEVENTF_LEFTDOWN); }
void LeftButtonUp() { SendMouse(MOUSEEVENTF_LEFTUP); }

void ClickAt(int x, int y) {
  MouseMoveTo(x, y);
  LeftButtonDown();
  LeftButtonUp();
}

void DoubleClickAt(int x, int y) {
  ClickAt(x, y);
  // The system makes this a double click only within its time limit, so nothing waits in between.
  LeftButtonDown();
  LeftButtonUp();
}

POINT ScreenPoint(HWND hWnd, int x, int y) {
  POINT p = {x, y};
  ::ClientToScreen(hWnd, &p);
  return p;
}

void BringToFront(HWND top, HWND focus) {
  ::SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ::SetForegroundWindow(top);
  ::SetActiveWindow(top);
  if (focus != nullptr) ::SetFocus(focus);
}

}  // namespace zolttest
