// Input as a user gives it: keys and mouse events put into the system's input
// queue (SendInput), so they reach whichever window has the focus or lies
// under the cursor, with the key states and the mouse capture the system
// keeps. The events arrive asynchronously: tests wait on what they cause.
#pragma once

#include <windows.h>

namespace zolttest {

void KeyDown(WORD vk);
void KeyUp(WORD vk);
// Down and up.
void PressKey(WORD vk);
// vk while modifier is held (Ctrl+C: PressKeyWith(VK_CONTROL, 'C')).
void PressKeyWith(WORD modifier, WORD vk);
// Letters, digits and blanks of an ASCII text, as typed.
void TypeText(const char* text);

// Screen coordinates.
void MouseMoveTo(int x, int y);
void LeftButtonDown();
void LeftButtonUp();
void ClickAt(int x, int y);
void DoubleClickAt(int x, int y);

// A point of a window's client area in screen coordinates.
POINT ScreenPoint(HWND hWnd, int x, int y);

// The window in front, with the keyboard focus on focus (a window of it).
void BringToFront(HWND top, HWND focus);

}  // namespace zolttest
