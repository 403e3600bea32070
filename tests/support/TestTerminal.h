// What the terminal's window tests share: the application, document and main
// frame made as start-up makes them, a message pump that runs the class
// library's pre-translation, pictures of drawings (Rendering.h) and of the
// screen as 32-bit pixels kept as PNG files, and (QuoteServerPorts.h) the ports
// of a running quote server.
#pragma once

#include <functional>
#include <string>

#include "tests/support/QuoteServerPorts.h"
#include "tests/support/Rendering.h"
#include "zolt/MainFrame.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"

namespace zolttest {

// The application object of a test: start-up does not run; the test gives it
// its document.
class CTestZoltApp : public CZOLTApp {
 public:
  void SetDocument(CZOLTDoc* doc) { m_pDocument = doc; }
};

// Dispatches every queued message as the program's message loop does.
void Pump();
// Runs the loop for ms milliseconds (timers fire meanwhile).
void PumpFor(DWORD ms);
// Runs the loop until done() holds or ms milliseconds have passed; false then.
bool PumpUntil(DWORD ms, const std::function<bool()>& done);
// Sees every message the pumps dispatch, before it is dispatched; null for none.
void SetPumpObserver(std::function<void(const MSG&)> observer);

// The terminal's real-time waits shortened by a factor (ZOLT_TEST_TIME_SCALE)
// while the object lives. A timer never fires before its period, so a check that
// a wait lasted at least its period holds however slow the machine is; allow
// kTimerSlack for the clock's rounding.
class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(const char* factor);
  ~ScopedTimeScale();
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;
};
constexpr DWORD kTimerSlack = 20;

// The terminal's one document and its main frame. The frame's timer 1 opens the
// server selection half a second after Open unless the test kills it.
class TestTerminal {
 public:
  ~TestTerminal() { Close(); }
  bool Open();
  // Destroys the frame (with its views) and frees the document.
  void Close();

  CTestZoltApp app;
  CZOLTDoc* doc = nullptr;
  CMainFrame* frame = nullptr;
};

// A home folder of the test's own, %TEMP%\<prefix>-<process id>\ with its DATA
// folder, for the settings and the configuration, whose server list names the
// running quote server (QuoteServerPorts.h) and is loaded; message boxes in
// test mode, the master list empty. "" when no quote server runs.
std::string PrepareServerHome(const char* prefix);

// The server selection, which the frame's timer 1 opens, answered with 登录;
// true once both code lists came and the connect dialog is gone.
bool LogIn(CMainFrame* frame);

// The window as it is on the screen, for people to look at.
void SaveWindowPng(HWND hWnd, const char* path);

}  // namespace zolttest
