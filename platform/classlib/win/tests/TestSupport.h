// Shared helpers of the window-layer tests: an application object, a message pump
// that goes through PreTranslateMessage as the real loop does, and a trace.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/win/ClassLibWin.h"

// Everything that records into the trace, in call order.
std::vector<std::string>& Trace();

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("测试") {}
};

// Handles every queued message the way the application's loop does; stops at
// WM_QUIT, which a destroyed main window posts, without passing it on.
void PumpMessages();
