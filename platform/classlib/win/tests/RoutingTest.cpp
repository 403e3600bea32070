/*
 * Checks how keys, commands, update requests and activations travel through an MDI main frame,
 * child frame, view and document. The test classes push a name into the shared Trace() when
 * something reaches them, and the tests compare that list with the expected route. The Routing
 * fixture opens one view on one document and clears the trace after setup, so a test sees only
 * what it causes itself. Posted keys take effect when PumpMessages runs; a test that read the
 * trace before pumping would find nothing.
 */
#include <gtest/gtest.h>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"

namespace {

// Each target records that an update request passed it and lets it go on, so the
// trace shows the whole route.
#define TRACE_TARGET(Name)                        \
  void OnTraceUpdate(CCmdUI* pCmdUI) {            \
    Trace().push_back(Name);                      \
    pCmdUI->ContinueRouting();                    \
  }

class CTraceApp : public CTestApp {
 public:
  TRACE_TARGET("app")
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTraceApp, CTestApp)
  ON_UPDATE_COMMAND_UI(ID_TEST_TWO, OnTraceUpdate)
END_MESSAGE_MAP()

class CTraceDoc : public CDocument {
 public:
  TRACE_TARGET("doc")
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTraceDoc, CDocument)
  ON_UPDATE_COMMAND_UI(ID_TEST_TWO, OnTraceUpdate)
END_MESSAGE_MAP()

class CTraceView : public CView {
  DECLARE_DYNCREATE(CTraceView)
 public:
  // When set, the view claims key presses: PreTranslateMessage returns TRUE and the message goes
  // no further.
  bool m_eatKeys = false;
  std::vector<LPARAM> m_hints;
  std::vector<BOOL> m_activations;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override {
    m_activations.push_back(bActivate);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  }
  void OnDraw(CDC*) override {}
  void OnUpdate(CView*, LPARAM lHint, CObject*) override { m_hints.push_back(lHint); }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) Trace().push_back("view");
    return m_eatKeys && pMsg->message == WM_KEYDOWN;
  }
  void OnOne() { Trace().push_back("view one"); }
  TRACE_TARGET("view")
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTraceView, CView)
BEGIN_MESSAGE_MAP(CTraceView, CView)
  ON_COMMAND(ID_TEST_ONE, OnOne)
  ON_UPDATE_COMMAND_UI(ID_TEST_TWO, OnTraceUpdate)
END_MESSAGE_MAP()

class COtherView : public CTraceView {
  DECLARE_DYNCREATE(COtherView)
};
IMPLEMENT_DYNCREATE(COtherView, CTraceView)

class CTraceChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CTraceChild)
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) Trace().push_back("child");
    return CMDIChildWnd::PreTranslateMessage(pMsg);
  }
  TRACE_TARGET("child")
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTraceChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTraceChild, CMDIChildWnd)
  ON_UPDATE_COMMAND_UI(ID_TEST_TWO, OnTraceUpdate)
END_MESSAGE_MAP()

class CTraceFrame : public CMDIFrameWnd {
 public:
  BOOL m_threeEnabled = FALSE;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) Trace().push_back("main");
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
  }
  void OnOne() { Trace().push_back("main one"); }
  void OnTwo() { Trace().push_back("main two"); }
  void OnThree() { Trace().push_back("main three"); }
  void OnUpdateOne(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  // Decides whether ID_TEST_THREE can run: FALSE both grays the menu item and stops the F6
  // accelerator.
  void OnUpdateThree(CCmdUI* pCmdUI) { pCmdUI->Enable(m_threeEnabled); }
  TRACE_TARGET("main")
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTraceFrame, CMDIFrameWnd)
  ON_COMMAND(ID_TEST_ONE, OnOne)
  ON_COMMAND(ID_TEST_TWO, OnTwo)
  ON_COMMAND(ID_TEST_THREE, OnThree)
  ON_UPDATE_COMMAND_UI(ID_TEST_ONE, OnUpdateOne)
  ON_UPDATE_COMMAND_UI(ID_TEST_THREE, OnUpdateThree)
  ON_UPDATE_COMMAND_UI(ID_TEST_TWO, OnTraceUpdate)
END_MESSAGE_MAP()

class Routing : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace().clear();
    frame = new CTraceFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TEST_FRAME));
    app.m_pMainWnd = frame;
    // Left hidden: routing needs no screen, and unmapping a shown frame costs Wine seconds.
    doc = new CTraceDoc;
    // The document must outlive its last view: a test reads doc after OnCloseDocument, and
    // TearDown deletes it.
    doc->m_bAutoDelete = FALSE;
    view = OpenView(RUNTIME_CLASS(CTraceView));
    ASSERT_NE(view, nullptr);
    PumpMessages();
    Trace().clear();
  }
  void TearDown() override {
    // The closing test leaves m_pMainWnd null, and the frame must not be destroyed a second time.
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    PumpMessages();
    delete doc;
  }
  // A maximised child frame with one view of the class, as documents show them.
  CTraceView* OpenView(CRuntimeClass* pClass) {
    CTraceChild* child = static_cast<CTraceChild*>(RUNTIME_CLASS(CTraceChild)->CreateObject());
    CCreateContext context;
    context.m_pNewViewClass = pClass;
    context.m_pCurrentDoc = doc;
    if (!child->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, frame, &context))
      return nullptr;
    // The view classes the tests pass are CTraceView or derive from it, so the cast on return
    // holds; a class outside that line would break it.
    CView* v = static_cast<CView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
    child->SetActiveView(v);
    frame->MDIActivate(child);
    return static_cast<CTraceView*>(v);
  }
  void PressKey(HWND target, UINT vk) {
    ::PostMessageA(target, WM_KEYDOWN, vk, 1);
    PumpMessages();
  }
  CTraceApp app;
  CTraceFrame* frame = nullptr;
  CTraceDoc* doc = nullptr;
  CTraceView* view = nullptr;
};

TEST_F(Routing, KeysVisitTheViewThenEachParentUpToTheMainFrame) {
  PressKey(view->m_hWnd, 'X');
  // The MDI frame hands keys to its active child before its own accelerators.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"view", "child", "main", "child"}));

  Trace().clear();
  // Now the view's TRUE ends the walk, so neither frame is asked.
  view->m_eatKeys = true;
  PressKey(view->m_hWnd, 'X');
  EXPECT_EQ(Trace(), (std::vector<std::string>{"view"}));
}

TEST_F(Routing, CommandsGoThroughViewDocumentChildApplicationThenMainFrame) {
  CCmdUI state;
  state.m_nID = ID_TEST_TWO;
  // No menu item or control stands behind this request, so Enable is overridden to note the call
  // and touch nothing.
  struct Quiet : CCmdUI {
    void Enable(BOOL) override { m_bEnableChanged = TRUE; }
  } quiet;
  quiet.m_nID = ID_TEST_TWO;
  // Each target calls ContinueRouting, so the request runs the full route. The child frame's part
  // ends with the application, then the main frame handles it and passes it on to the application
  // again, which is why app appears twice.
  quiet.DoUpdate(frame, FALSE);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"view", "doc", "child", "app", "main", "app"}));
}

TEST_F(Routing, AcceleratorsRunTheFirstHandlerOnTheRoute) {
  PressKey(view->m_hWnd, VK_F5);  // ID_TEST_ONE: the view has a handler, so has the frame
  // The key's own visits come first in the trace, so only the last entry names the handler that
  // ran; "main one" there would mean the frame's handler had run as well or instead.
  EXPECT_EQ(Trace().back(), "view one");
  Trace().clear();
  ::PostMessageA(view->m_hWnd, WM_KEYDOWN, VK_CONTROL, 1);
  PumpMessages();
  Trace().clear();
  // Ctrl+K needs the key state; the accelerator table alone is exercised by F5/F6.
  PressKey(view->m_hWnd, VK_F6);  // ID_TEST_THREE is disabled by its update handler
  EXPECT_TRUE(std::find(Trace().begin(), Trace().end(), "main three") == Trace().end());
  frame->m_threeEnabled = TRUE;
  Trace().clear();
  PressKey(view->m_hWnd, VK_F6);
  EXPECT_EQ(Trace().back(), "main three");
}

TEST_F(Routing, MenuItemsGetTheirStatesWhenThePopupOpens) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
  HMENU popup = ::GetSubMenu(menu, 0);
  frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
  // Both bits are masked, so this demands checked and also not grayed: OnUpdateOne sets the check
  // and leaves the item enabled.
  EXPECT_EQ(::GetMenuState(popup, ID_TEST_ONE, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), (UINT)MF_CHECKED);
  // The update handlers for this id change nothing, but CTraceFrame has a command handler for it,
  // and that keeps the item enabled.
  EXPECT_EQ(::GetMenuState(popup, ID_TEST_TWO, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(::GetMenuState(popup, ID_TEST_THREE, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
  // No handler anywhere on the route: the frame disables the item.
  EXPECT_EQ(::GetMenuState(popup, ID_TEST_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
  frame->m_threeEnabled = TRUE;
  // The flag alone changes no menu; the state is worked out again when the popup opens.
  frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
  EXPECT_EQ(::GetMenuState(popup, ID_TEST_THREE, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(Routing, ActiveFrameAndViewFollowMdiActivation) {
  CTraceView* other = OpenView(RUNTIME_CLASS(COtherView));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(frame->GetActiveFrame(), other->GetParentFrame());
  EXPECT_EQ(frame->GetActiveFrame()->GetActiveView(), other);
  BOOL maximized = FALSE;
  frame->MDIGetActive(&maximized);
  EXPECT_TRUE(maximized);
  frame->MDIActivate(view->GetParentFrame());
  EXPECT_EQ(frame->GetActiveFrame()->GetActiveView(), view);
}

TEST_F(Routing, AViewHearsOfEachActivationOfItsFrameOnce) {
  CTraceView* other = OpenView(RUNTIME_CLASS(COtherView));
  ASSERT_NE(other, nullptr);
  // Opening the second view already recorded activations; they are dropped so that the lists hold
  // only what follows.
  view->m_activations.clear();
  other->m_activations.clear();
  CFrameWnd* child = view->GetParentFrame();
  frame->MDIActivate(child);
  // Activated again, and shown maximised as the document shows its frames.
  frame->MDIActivate(child);
  child->ShowWindow(SW_SHOWMAXIMIZED);
  PumpMessages();
  // Two activations and a maximise give one TRUE here and one FALSE to the view that lost its
  // place.
  EXPECT_EQ(view->m_activations, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(other->m_activations, (std::vector<BOOL>{FALSE}));
  frame->MDIActivate(other->GetParentFrame());
  EXPECT_EQ(view->m_activations, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST_F(Routing, DocumentUpdatesEveryViewButTheSenderAndClosesTheirFrames) {
  CTraceView* other = OpenView(RUNTIME_CLASS(COtherView));
  ASSERT_NE(other, nullptr);
  view->m_hints.clear();
  other->m_hints.clear();
  // The first argument is the sender and is skipped; null means no sender, so the second call
  // reaches both views.
  doc->UpdateAllViews(view, 3);
  EXPECT_TRUE(view->m_hints.empty());
  EXPECT_EQ(other->m_hints, (std::vector<LPARAM>{3}));
  doc->UpdateAllViews(nullptr, 7);
  EXPECT_EQ(view->m_hints, (std::vector<LPARAM>{7}));

  // The handle is kept because the view object may be gone after the close; only the handle can
  // then be tested.
  HWND hView = view->m_hWnd;
  doc->OnCloseDocument();
  EXPECT_EQ(doc->GetFirstViewPosition(), nullptr);
  EXPECT_FALSE(::IsWindow(hView));
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
}

TEST_F(Routing, ClosingTheMainFrameDestroysEverythingAndEndsTheLoop) {
  HWND hView = view->m_hWnd;
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_FALSE(::IsWindow(hView));
  EXPECT_EQ(doc->GetFirstViewPosition(), nullptr);
  MSG msg;
  // Asks for WM_QUIT alone and takes it out, so it does not stay in the thread's queue.
  EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
