/*
 * Drives real dialog windows and message boxes without a user. The fixture turns on test mode, in
 * which message box texts are recorded and answers can be queued. For a modal dialog, a test
 * installs a handler before DoModal; it runs while the dialog is open, works the controls and
 * posts the command that ends the loop. The modeless test calls the message translation directly
 * instead.
 */
#include <gtest/gtest.h>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"

namespace {

class CNumberDlg : public CDialog {
 public:
  CNumberDlg() : CDialog(IDD_TEST_NUMBER) {}
  int m_value = 5;
  int m_keysSeen = 0;
  BOOL m_initRan = FALSE;
  // The same line puts 5 into the control at the start and reads 34 back on OK.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_TEST_EDIT, m_value); }
  BOOL OnInitDialog() override {
    m_initRan = TRUE;
    return CDialog::OnInitDialog();
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Counts before calling the base, so the key is seen even if the base consumes it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q') m_keysSeen++;
    return CDialog::PreTranslateMessage(pMsg);
  }
};

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
  }
  void TearDown() override {
    AfxSetTestMode(FALSE);
    PumpMessages();
  }
  CTestApp app;
};

TEST_F(Dialogs, ModalLoopIsOursAndBadNumbersKeepTheDialogOpen) {
  CNumberDlg dlg;
  AfxSetModalTestHandler([&](CWnd* pModal) {
    EXPECT_EQ(pModal, &dlg);
    CString shown;
    dlg.GetDlgItemText(IDC_TEST_EDIT, shown);
    EXPECT_STREQ(shown, "5");  // OnInitDialog put the member into the control
    HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_EDIT);
    ::PostMessageA(hEdit, WM_KEYDOWN, 'Q', 1);
    dlg.SetDlgItemText(IDC_TEST_EDIT, "12x");
    // Sent, not posted, so "12x" has been refused before the next line checks that the dialog is
    // still open. The later IDOK is posted and is handled by the loop after this handler returns.
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.SetDlgItemText(IDC_TEST_EDIT, " 34 ");
    dlg.PostMessage(WM_COMMAND, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_initRan);
  EXPECT_EQ(dlg.m_value, 34);
  EXPECT_EQ(dlg.m_keysSeen, 1);  // the key went through PreTranslateMessage in our loop
  // Exactly one message: "12x" was refused, while " 34 " was accepted despite its spaces.
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
  EXPECT_STREQ(AfxTestRecordedMessages()[0], "请输入一个整数。");
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(Dialogs, CancelLeavesTheMemberAlone) {
  CNumberDlg dlg;
  AfxSetModalTestHandler([&](CWnd*) {
    dlg.SetDlgItemText(IDC_TEST_EDIT, "99");
    dlg.PostMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_value, 5);
}

TEST_F(Dialogs, MessageBoxesRecordTheirTextAndGiveTheQueuedAnswer) {
  struct Case {
    UINT type;
    int queued;  // 0: nothing queued
    int expected;
  } cases[] = {
      {MB_OK, 0, IDOK}, {MB_YESNO, 0, IDYES}, {MB_YESNO, IDNO, IDNO}, {MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {MB_RETRYCANCEL, 0, IDRETRY},
  };
  for (const Case& c : cases) {
    AfxTestClearRecordedMessages();
    // Zero can stand for no answer because the button IDs start at 1. With nothing queued, the
    // expected result is the box's first button, such as IDYES for MB_YESNO.
    if (c.queued) AfxTestQueueAnswer(c.queued);
    EXPECT_EQ(AfxMessageBox("您确定吗？", c.type), c.expected) << c.type;
    ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
    EXPECT_STREQ(AfxTestRecordedMessages()[0], "您确定吗？");
  }
}

TEST_F(Dialogs, ModelessDialogTakesItsKeysThroughIsDialogMessage) {
  CNumberDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_NUMBER, nullptr));
  EXPECT_TRUE(dlg.m_initRan);
  HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_EDIT);
  MSG key = {hEdit, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  EXPECT_TRUE(AfxPreTranslateMessage(&key));
  MSG elsewhere = {nullptr, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  // A separate popup, not a child of the dialog, so the dialog must leave its Tab key alone.
  HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  elsewhere.hwnd = other;
  EXPECT_FALSE(dlg.PreTranslateMessage(&elsewhere));
  ::DestroyWindow(other);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
