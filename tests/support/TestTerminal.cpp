#include "tests/support/TestTerminal.h"

#include <cstdlib>
#include <string>

#include "tests/support/Dib32.h"
#include "tests/support/PngFile.h"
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

Rendering::Rendering(int width, int height, const std::function<void(CDC*)>& draw)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1) {
  HDC screen = ::GetDC(nullptr);
  m_hdc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  void* bits = nullptr;
  m_bitmap = CreateDib32(m_hdc, m_width, m_height, &bits);
  m_bits = static_cast<DWORD*>(bits);
  m_old = ::SelectObject(m_hdc, m_bitmap);
  CDC dc;
  dc.Attach(m_hdc);
  draw(&dc);
  dc.Detach();
  ::GdiFlush();
}

Rendering::~Rendering() {
  ::SelectObject(m_hdc, m_old);
  ::DeleteObject(m_bitmap);
  ::DeleteDC(m_hdc);
}

COLORREF Rendering::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFF;
  DWORD v = m_bits[y * m_width + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int Rendering::CountPixels(const RECT& r, COLORREF colour) const {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == colour;
  return n;
}

void Rendering::SavePng(const char* path) const {
  pngfile::Write(path, reinterpret_cast<const uint32_t*>(m_bits), m_width, m_height);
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
