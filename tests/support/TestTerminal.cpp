/*
 * Drives a real main frame and document inside the test process, with the test itself turning the
 * message loop. PrepareServerHome points configuration and settings at a private folder, Open
 * builds the window, LogIn pumps until both links stand, and Close takes the window and document
 * down. The timed waits share Pump, which returns once the queue is empty, and they sleep at most
 * 10 ms between rounds so that new messages and changed conditions are noticed soon.
 */
#include "tests/support/TestTerminal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "market/SecurityList.h"
#include "zolt/AppConfig.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"

namespace zolttest {

namespace {
std::function<void(const MSG&)>& Observer() {
  static std::function<void(const MSG&)> observer;
  return observer;
}
}  // namespace

void SetPumpObserver(std::function<void(const MSG&)> observer) { Observer() = std::move(observer); }

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A quit message is dropped, so it ends neither this pump nor later ones.
    if (msg.message == WM_QUIT) continue;
    if (Observer()) Observer()(msg);
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

void PumpFor(DWORD ms) {
  DWORD start = ::GetTickCount();
  // The unsigned difference stays right when the tick count wraps to zero.
  while (::GetTickCount() - start < ms) {
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  Pump();
}

bool PumpUntil(DWORD ms, const std::function<bool()>& done) {
  DWORD start = ::GetTickCount();
  for (;;) {
    Pump();
    // Checked before the time, so even ms = 0 pumps and tests the condition once.
    if (done()) return true;
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

ScopedTimeScale::ScopedTimeScale(const char* factor) {
  _putenv((std::string("ZOLT_TEST_TIME_SCALE=") + factor).c_str());
}

// An empty value removes the variable from the environment.
ScopedTimeScale::~ScopedTimeScale() { _putenv("ZOLT_TEST_TIME_SCALE="); }

bool TestTerminal::Open() {
  doc = static_cast<CZOLTDoc*>(RUNTIME_CLASS(CZOLTDoc)->CreateObject());
  // Keeps the document from deleting itself when its last view closes; Close deletes it.
  doc->m_bAutoDelete = FALSE;
  app.SetDocument(doc);
  frame = new CMainFrame;
  // A frame that fails to load has deleted itself.
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
    frame = nullptr;
    return false;
  }
  app.m_pMainWnd = frame;
  return true;
}

// The frame goes first, and its leftover messages are pumped while the document still exists. The
// pointers are nulled so that the destructor can call this again after a test has.
void TestTerminal::Close() {
  if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
  app.m_pMainWnd = nullptr;
  frame = nullptr;
  Pump();
  app.SetDocument(nullptr);
  delete doc;
  doc = nullptr;
}

std::string PrepareServerHome(const char* prefix) {
  char tmp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, tmp);
  const std::string home = std::string(tmp) + prefix + "-" + std::to_string(::GetCurrentProcessId()) + "\\";
  ::CreateDirectoryA(home.c_str(), nullptr);
  ::CreateDirectoryA((home + "DATA").c_str(), nullptr);
  GetAppConfig().SetHomeDir(home.c_str());
  GetAppSettings().SetHomeDir(home.c_str());
  AfxSetTestMode(TRUE);
  GetSecurityList().Clear();
  const int forex = QuoteServerPort("forex-ok"), futures = QuoteServerPort("futures-ok");
  if (forex <= 0 || futures <= 0) return "";
  FILE* f = std::fopen((home + "ZOLTServer.ini").c_str(), "wb");
  if (f == nullptr) return "";
  std::fprintf(f, "[HQServer]\r\n本机主站=127.0.0.1:%d:%d\r\n", forex, futures);
  std::fclose(f);
  // Loading comes after the file is written and closed, so that the server line is in it.
  GetAppConfig().Load();
  return home;
}

bool LogIn(CMainFrame* frame) {
  auto visible = [](CWnd& w) { return ::IsWindow(w.GetSafeHwnd()) && ::IsWindowVisible(w.GetSafeHwnd()); };
  if (!PumpUntil(5000, [&] { return visible(frame->GetServerSelectDlg()); })) return false;
  ::SendMessageA(frame->GetServerSelectDlg().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
  return PumpUntil(15000, [&] {
    return frame->IsForexLinked() && frame->IsFuturesLinked() && !visible(frame->GetConnectDlg());
  });
}

void SaveWindowPng(HWND hWnd, const char* path) {
  // Whatever is still to be painted is painted first.
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  RECT r;
  ::GetWindowRect(hWnd, &r);
  HDC screen = ::GetDC(nullptr);
  // The callback runs inside the constructor, so the screen context is still held when it is
  // copied from.
  Rendering shot(r.right - r.left, r.bottom - r.top, [&](CDC* dc) {
    ::BitBlt(dc->m_hDC, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
  });
  ::ReleaseDC(nullptr, screen);
  shot.SavePng(path);
}

}  // namespace zolttest
