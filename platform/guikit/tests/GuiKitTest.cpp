/*
 * Runs the kit's frame, menu bar, docking bar and tab window as real windows. The fixture loads a
 * fresh 800 by 600 frame for each test and destroys it afterwards. The tests then check window
 * positions, styles and texts, mostly by comparing the pane area before and after a change.
 */
#include <gtest/gtest.h>

#include "platform/guikit/GuiKit.h"

namespace {

const UINT kMenuId = 300;

class CKitApp : public CWinApp {};

class GuiKit : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CGuiMDIFrame;
    ASSERT_TRUE(frame->LoadFrame(kMenuId));
    app.m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER);
  }
  void TearDown() override {
    // The main window is set only once LoadFrame has succeeded, so a failed SetUp does not lead to
    // destroying a frame that was never created.
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    MSG msg;
    // Messages still queued on this thread are thrown away so that they cannot reach the next
    // test.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
  }
  // The MDI client's rectangle in the frame's client coordinates, so a top of 30 means that 30
  // pixels are reserved above the views.
  CRect PaneRect() {
    CRect rc;
    ::GetWindowRect(frame->m_hWndMDIClient, &rc);
    frame->ScreenToClient(&rc);
    return rc;
  }
  CKitApp app;
  CGuiMDIFrame* frame = nullptr;
};

TEST_F(GuiKit, MenuMovesIntoTheMenuBarAtTheTopLeft) {
  ASSERT_TRUE(frame->InitMenu(kMenuId));
  EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);  // not shown twice
  CMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // Asks through the window message, as other code in the process would, instead of calling
  // GetMenu.
  HMENU hMenu = (HMENU)bar->SendMessage(MN_GETHMENU);
  ASSERT_NE(hMenu, nullptr);
  ASSERT_EQ(::GetMenuItemCount(hMenu), 2);
  char text[64];
  ::GetMenuStringA(hMenu, 1, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "查看(&V)");
  CRect barRect;
  bar->GetWindowRect(&barRect);
  frame->ScreenToClient(&barRect);
  EXPECT_EQ(barRect.left, 0);
  EXPECT_EQ(barRect.top, 0);
  EXPECT_LT(barRect.Width(), 400);  // the rest of the band stays the frame's
  // The views start below the band.
  EXPECT_EQ(PaneRect().top, CMenuBar::kHeight);
}

TEST_F(GuiKit, MissingMenuIsReportedAndLeavesNoBar) {
  // Loading fails first, so InitMenu returns before it touches the bar.
  EXPECT_FALSE(frame->InitMenu(999));
  EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

TEST_F(GuiKit, BottomBarTogglesAndTakesItsHeightFromThePane) {
  CGuiControlBar bar;
  ASSERT_TRUE(bar.Create("即时资讯", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, frame, 2453));
  frame->EnableDocking(CBRS_ALIGN_ANY);
  bar.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
  // The bar starts hidden so that the pane measured next is the full one, the baseline for both
  // toggles.
  frame->ShowControlBar(&bar, FALSE, FALSE);
  CRect full = PaneRect();
  frame->ShowHideBar(&bar);
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_EQ(PaneRect().bottom, full.bottom - bar.m_sizeHorz.cy);
  frame->ShowHideBar(&bar);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(PaneRect().bottom, full.bottom);
  // The bar is a local object, so its window is destroyed before it goes out of scope and before
  // TearDown destroys the frame.
  bar.DestroyWindow();
}

TEST_F(GuiKit, TabWindowShowsOnePaneAtATime) {
  CGuiWorkTab tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 300, 200), frame, 124));
  tabs.SetActualTitle(FALSE);
  CWnd a, b;
  ASSERT_TRUE(a.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 1));
  ASSERT_TRUE(b.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 2));
  tabs.Addtab(&a, "全部", (UINT)-1);
  tabs.Addtab(&b, "其他", (UINT)-1);
  EXPECT_EQ(tabs.GetCurtab(), 0);
  // GetStyle reads the pane's own WS_VISIBLE bit, which does not depend on whether its parents are
  // shown.
  EXPECT_TRUE(a.GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(b.GetStyle() & WS_VISIBLE);
  tabs.SetCurtab(1);
  EXPECT_FALSE(a.GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(b.GetStyle() & WS_VISIBLE);
  EXPECT_STREQ(tabs.GetTabTitle(0), "全部");
  CString title;
  frame->GetWindowText(title);
  EXPECT_STRNE(title, "其他");  // SetActualTitle(FALSE) leaves the parent's caption alone
  tabs.DestroyWindow();
}

}  // namespace
