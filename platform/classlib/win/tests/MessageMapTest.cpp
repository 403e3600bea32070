/*
 * Checks how window messages travel from a window procedure through the message maps to handlers,
 * and how window objects are tied to their handles. A recording parent window receives sizes,
 * commands and notifications, while two kinds of button take their own clicks first and either
 * keep them or pass them on. Handlers add names to a shared trace, which the fixture empties
 * before each test, so the order of entries shows who saw a message and when. The remaining tests
 * follow objects through subclassing, temporary wrapping, destruction and creation by runtime
 * class.
 */
#include <gtest/gtest.h>

#include "platform/classlib/win/tests/TestSupport.h"

namespace {

const UINT WM_TEST_PING = WM_USER + 201;
const UINT kButtonId = 1001;

class CRecordingWnd : public CWnd {
 public:
  // Starts at -1, so a size that never arrived differs from a client area of zero.
  int m_sizeCx = -1, m_sizeCy = -1;
  UINT m_rangeId = 0;
  // The sum shows that both arguments arrived and that the result goes back to the sender: 40 and
  // 2 give 42.
  LRESULT OnPing(WPARAM w, LPARAM l) { return (LRESULT)(w + l); }
  void OnSize(UINT, int cx, int cy) override {
    m_sizeCx = cx;
    m_sizeCy = cy;
  }
  void OnRange(UINT nID) { m_rangeId = nID; }
  void OnParentClicked() { Trace().push_back("parent"); }
  // The value stored through pResult becomes what SendMessage returns for WM_NOTIFY.
  void OnNotifyFromChild(NMHDR* pNMHDR, LRESULT* pResult) {
    Trace().push_back("notify " + std::to_string(pNMHDR->code));
    *pResult = 42;
  }
  DECLARE_MESSAGE_MAP()
};

// The range includes both ends, 500 and 510. The click and notify entries match only kButtonId, so
// the test buttons must be created with that id.
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
  ON_MESSAGE(WM_TEST_PING, OnPing)
  ON_WM_SIZE()
  ON_COMMAND_RANGE(500, 510, OnRange)
  ON_BN_CLICKED(kButtonId, OnParentClicked)
  ON_NOTIFY(NM_CLICK, kButtonId, OnNotifyFromChild)
END_MESSAGE_MAP()

// A button that takes its own clicks.
class CSelfClickButton : public CButton {
 public:
  // Mapped with the plain reflect macro, so the click counts as handled and the parent's entry
  // does not run.
  void OnReflectedClick() { Trace().push_back("child"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSelfClickButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// A button that looks at its clicks and lets the parent have them too.
class CPeekClickButton : public CButton {
 public:
  BOOL OnReflectedClick() {
    Trace().push_back("child");
    // FALSE means not handled here, so the click goes on to the parent's map. TRUE would stop it
    // at the button.
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPeekClickButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class CSelfDeletingWnd : public CWnd {
 public:
  explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
  ~CSelfDeletingWnd() override { *m_deleted = true; }
  // Runs after the window is gone and nothing touches the object afterwards, so it can delete
  // itself. Such an object has to be created with new.
  void PostNcDestroy() override { delete this; }
  // Points outside the object, so the flag can still be read after the delete.
  bool* m_deleted;
};

class CDynamicWnd : public CWnd {
  DECLARE_DYNCREATE(CDynamicWnd)
};
IMPLEMENT_DYNCREATE(CDynamicWnd, CWnd)

class MessageMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace().clear();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    parent.DestroyWindow();
    PumpMessages();
  }
  CRecordingWnd parent;
};

TEST_F(MessageMaps, WindowMessagesReachTheirHandlersWithTheirArguments) {
  EXPECT_EQ(parent.SendMessage(WM_TEST_PING, 40, 2), 42);
  // The 320 by 240 is the outer size, while WM_SIZE carries the client area. The expected values
  // therefore come from GetClientRect.
  parent.SetWindowPos(nullptr, 0, 0, 320, 240, SWP_NOZORDER | SWP_NOMOVE);
  CRect rc;
  parent.GetClientRect(&rc);
  EXPECT_EQ(parent.m_sizeCx, rc.Width());
  EXPECT_EQ(parent.m_sizeCy, rc.Height());
  // Unmapped messages keep their default processing.
  parent.SetWindowText("标题");
  CString title;
  parent.GetWindowText(title);
  EXPECT_STREQ(title, "标题");
}

TEST_F(MessageMaps, CommandRangeHandlerGetsTheCommandId) {
  // A zero high word and a null lParam make this look like a menu command, not a control's
  // notification.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(507, 0), 0);
  EXPECT_EQ(parent.m_rangeId, 507u);
  parent.m_rangeId = 0;
  // 511 is the first id past the range, so the value reset above must stay 0.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(511, 0), 0);
  EXPECT_EQ(parent.m_rangeId, 0u);
}

TEST_F(MessageMaps, ReflectedNotificationStaysWithTheControlUnlessItPassesItOn) {
  CSelfClickButton self;
  ASSERT_TRUE(self.Create("按钮", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, kButtonId));
  // BM_CLICK makes the button send BN_CLICKED to its parent, which offers it back to the button's
  // object first. All of it is sent, not posted, so the trace is complete on return.
  self.SendMessage(BM_CLICK);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"child"}));
  self.DestroyWindow();

  Trace().clear();
  CPeekClickButton peek;
  ASSERT_TRUE(peek.Create("按钮", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, kButtonId));
  peek.SendMessage(BM_CLICK);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"child", "parent"}));
  peek.DestroyWindow();

  // A control without an object of its own: the parent's map alone.
  Trace().clear();
  // Created through the system call, so no object is attached to the handle and there is nothing
  // to reflect to.
  HWND plain = ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, parent.m_hWnd,
                                 (HMENU)(UINT_PTR)kButtonId, nullptr, nullptr);
  ::SendMessageA(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"parent"}));
  // NM_CLICK is negative. It is converted to UINT here and in the expected text, so both print the
  // same large number.
  NMHDR nm = {plain, kButtonId, (UINT)NM_CLICK};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kButtonId, (LPARAM)&nm), 42);
  EXPECT_EQ(Trace().back(), "notify " + std::to_string((UINT)NM_CLICK));
  ::DestroyWindow(plain);
}

TEST_F(MessageMaps, SubclassedControlIsInTheMapUntilItIsDestroyed) {
  // The id 7 is how SubclassDlgItem finds this control under the parent.
  HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, (HMENU)7, nullptr, nullptr);
  CEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(7, &parent));
  EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), &edit);
  // The control's own procedure still runs underneath.
  edit.SetWindowText("abc");
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "abc");
  // Destroying the window also detaches the object: its handle is cleared and the map entry
  // removed, so a reused handle cannot lead back to it.
  edit.DestroyWindow();
  EXPECT_EQ(edit.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);
}

TEST_F(MessageMaps, PostNcDestroyRunsLastAndMayDeleteTheObject) {
  bool deleted = false;
  CSelfDeletingWnd* p = new CSelfDeletingWnd(&deleted);
  ASSERT_TRUE(p->Create(nullptr, "x", WS_CHILD, CRect(0, 0, 10, 10), &parent, 9));
  // Saved first, because p is dangling once the window has been destroyed.
  HWND h = p->m_hWnd;
  ::DestroyWindow(h);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(MessageMaps, TemporaryObjectsStandInForForeignWindows) {
  HWND plain = ::CreateWindowExA(0, "STATIC", "s", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, nullptr, nullptr, nullptr);
  // No object belongs to this handle, so FromHandle makes a temporary one. It does not enter the
  // permanent map, as the next lookup shows.
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(temp->GetParent(), &parent);
  ::DestroyWindow(plain);
  // Frees the temporary objects; temp must not be used after this.
  CWnd::DeleteTempMap();
}

TEST(RuntimeClasses, WindowsAreCreatedByClassAndKnowTheirBases) {
  CObject* p = RUNTIME_CLASS(CDynamicWnd)->CreateObject();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CDynamicWnd");
  // CreateObject allocates with new and leaves the object to the caller.
  delete p;
  // Abstract bases cannot be created.
  EXPECT_EQ(RUNTIME_CLASS(CView)->CreateObject(), nullptr);
}

}  // namespace
