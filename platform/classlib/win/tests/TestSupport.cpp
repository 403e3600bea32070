/*
 * Keeps one trace list shared by the window tests and empties the thread's message queue, dropping
 * WM_QUIT.
 */
#include "platform/classlib/win/tests/TestSupport.h"

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

void PumpMessages() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}
