// The notifier as the upgrade dialog uses it: it rises at the bottom right of the
// work area in the skin's shape, shows its text, posts a click to its owner, and
// hides, by itself or when told.
#include <gtest/gtest.h>

#include <vector>

#include "platform/suite/TaskbarNotifier.h"

namespace {

const UINT kSkin = 300;
// Global because the window procedure has no access to the fixture; SetUp clears it for each test.
int g_clicks = 0;

LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_TASKBARNOTIFIERCLICKED) ++g_clicks;
  return ::DefWindowProcA(h, msg, w, l);
}

// Handles messages until done() holds; false after ms milliseconds without it.
template <typename F>
bool PumpUntil(F done, DWORD ms) {
  DWORD start = ::GetTickCount();
  // The condition is tested before the clock, so one that already holds succeeds at once; the
  // unsigned difference stays right when the tick count wraps.
  while (!done()) {
    if (::GetTickCount() - start > ms) return false;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

class Notifier : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class stays registered after the first test; registering the name again then fails, and
    // the first registration goes on serving.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "NotifierTestOwner";
    ::RegisterClassA(&wc);
    owner_.Attach(::CreateWindowA(wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  wc.hInstance, nullptr));
    ASSERT_TRUE(notifier_.Create(&owner_));
    ASSERT_TRUE(notifier_.SetSkin(kSkin, 255, 0, 255));
    notifier_.SetTextFont("Arial", 90, TN_TEXT_NORMAL, TN_TEXT_UNDERLINE);
    notifier_.SetTextColor(RGB(255, 0, 0), RGB(255, 0, 0));
    RECT text = {4, 10, 56, 36};
    notifier_.SetTextRect(text);
    g_clicks = 0;
  }
  void TearDown() override {
    notifier_.DestroyWindow();
    ::DestroyWindow(owner_.Detach());
  }
  CWnd owner_;
  CTaskbarNotifier notifier_;
};

TEST_F(Notifier, RisesInTheSkinsShapeShowsItsTextAndPostsAClick) {
  EXPECT_EQ(notifier_.GetSkinWidth(), 60);
  EXPECT_EQ(notifier_.GetSkinHeight(), 40);
  // The skin is 40 pixels high, so steps of 4 make ten of them; the 5000 ms stay keeps the window
  // up during the checks below.
  notifier_.Show("WWW", 200, 5000, 200, 4);
  EXPECT_EQ(notifier_.GetState(), CTaskbarNotifier::APPEARING);
  ASSERT_TRUE(PumpUntil([&] { return notifier_.GetState() == CTaskbarNotifier::WAITING; }, 10000));
  EXPECT_TRUE(notifier_.IsWindowVisible());
  EXPECT_STREQ(notifier_.GetText(), "WWW");

  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT rc;
  notifier_.GetWindowRect(&rc);
  EXPECT_EQ(rc.right, work.right);
  EXPECT_EQ(rc.bottom, work.bottom);
  EXPECT_EQ(rc.right - rc.left, 60);
  EXPECT_EQ(rc.bottom - rc.top, 40);

  // GetWindowRgn copies into a region that must already exist; its points count from the window's
  // top left corner.
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(notifier_.m_hWnd, rgn), ERROR);
  EXPECT_FALSE(::PtInRegion(rgn, 1, 1)) << "the magenta corner is cut away";
  EXPECT_FALSE(::PtInRegion(rgn, 58, 2));
  EXPECT_TRUE(::PtInRegion(rgn, 30, 2));
  EXPECT_TRUE(::PtInRegion(rgn, 1, 30));
  ::DeleteObject(rgn);

  // What the window draws: the skin, and red text inside the text rectangle.
  ::UpdateWindow(notifier_.m_hWnd);
  HDC screen = ::GetDC(nullptr);
  HDC window = ::GetDC(notifier_.m_hWnd);
  // Row 4 lies above the text rectangle, which begins at row 10, so the skin's own colour shows
  // here.
  EXPECT_EQ(::GetPixel(window, 30, 4), RGB(0, 64, 160));
  int red = 0;
  for (int y = 10; y < 36; ++y)
    for (int x = 4; x < 56; ++x)
      {
        COLORREF c = ::GetPixel(window, x, y);
        // Smoothed edges blend red with the skin, hence thresholds; the skin's RGB(0, 64, 160)
        // fails the red one.
        if (GetRValue(c) > 150 && GetGValue(c) < 140 && GetBValue(c) < 140) ++red;  // red ink, smoothed or not
      }
  EXPECT_GT(red, 10) << "the text is drawn in its colour";
  ::ReleaseDC(notifier_.m_hWnd, window);
  ::ReleaseDC(nullptr, screen);

  ::PostMessageA(notifier_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
  // The click needs two posted messages, one to the notifier and one to its owner, so the queue
  // must be pumped.
  ASSERT_TRUE(PumpUntil([] { return g_clicks == 1; }, 5000));
  EXPECT_TRUE(notifier_.IsWindowVisible()) << "the owner decides what a click does";

  // No messages are handled between Hide and the checks, so it must take effect before it returns.
  notifier_.Hide();
  EXPECT_FALSE(notifier_.IsWindowVisible());
  EXPECT_EQ(notifier_.GetState(), CTaskbarNotifier::IDLE);
}

TEST_F(Notifier, SinksAndHidesAfterItsStay) {
  notifier_.Show("x", 40, 100, 40, 10);
  // Waiting for this state first shows that the window sinks after its stay instead of vanishing
  // at once.
  ASSERT_TRUE(PumpUntil([&] { return notifier_.GetState() == CTaskbarNotifier::DISAPPEARING; }, 10000));
  ASSERT_TRUE(PumpUntil([&] { return notifier_.GetState() == CTaskbarNotifier::IDLE; }, 10000));
  EXPECT_FALSE(notifier_.IsWindowVisible());
}

}  // namespace
