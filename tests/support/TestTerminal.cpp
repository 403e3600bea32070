#include "tests/support/TestTerminal.h"

#include <cstdlib>
#include <string>

#include "zolt/res/resource.h"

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
    if (done()) return true;
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

ScopedTimeScale::ScopedTimeScale(const char* factor) {
  _putenv((std::string("ZOLT_TEST_TIME_SCALE=") + factor).c_str());
}

ScopedTimeScale::~ScopedTimeScale() { _putenv("ZOLT_TEST_TIME_SCALE="); }

bool TestTerminal::Open() {
  doc = static_cast<CZOLTDoc*>(RUNTIME_CLASS(CZOLTDoc)->CreateObject());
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

void TestTerminal::Close() {
  if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
  app.m_pMainWnd = nullptr;
  frame = nullptr;
  Pump();
  app.SetDocument(nullptr);
  delete doc;
  doc = nullptr;
}

void SaveWindowPng(HWND hWnd, const char* path) {
  // Whatever is still to be painted is painted first.
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  RECT r;
  ::GetWindowRect(hWnd, &r);
  HDC screen = ::GetDC(nullptr);
  Rendering shot(r.right - r.left, r.bottom - r.top, [&](CDC* dc) {
    ::BitBlt(dc->m_hDC, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
  });
  ::ReleaseDC(nullptr, screen);
  shot.SavePng(path);
}

}  // namespace zolttest
