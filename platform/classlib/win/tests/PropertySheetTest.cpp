#include <gtest/gtest.h>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"

namespace {

// A page that writes what the sheet asks of it into the trace.
class CTracePage : public CPropertyPage {
 public:
  CTracePage(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
  BOOL OnInitDialog() override {
    Trace().push_back(m_name + ":init");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    Trace().push_back(m_name + ":active");
    return TRUE;
  }
  BOOL OnApply() override {
    Trace().push_back(m_name + ":apply");
    if (m_refusals > 0) {
      m_refusals--;
      return FALSE;
    }
    return TRUE;
  }
  void OnReset() override { Trace().push_back(m_name + ":reset"); }
  // Enter in the page's edit is the page's own: it never reaches the sheet.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::GetDlgCtrlID(pMsg->hwnd) == IDC_TEST_PAGE_EDIT) {
      Trace().push_back(m_name + ":enter");
      return TRUE;
    }
    return FALSE;
  }
  std::string m_name;
  int m_refusals = 0;
};

class CTestSheet : public CPropertySheet {
 public:
  CTestSheet() : CPropertySheet("测试属性表"), one(IDD_TEST_PAGE_ONE, "one"), two(IDD_TEST_PAGE_TWO, "two"),
                 three(IDD_TEST_PAGE_THREE, "three") {
    AddPage(&one);
    AddPage(&two);
    AddPage(&three);
  }
  BOOL OnInitDialog() override {
    Trace().push_back("sheet:init");
    // The Apply button becomes a command of the sheet's own.
    HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    ::SetWindowTextA(apply, "精灵");
    CRect r;
    ::GetWindowRect(apply, &r);
    ScreenToClient(&r);
    ::MoveWindow(apply, 10, r.top, r.Width() - 10, r.Height(), TRUE);
    ::EnableWindow(apply, TRUE);
    return TRUE;
  }
  void OnGenie() { Trace().push_back("sheet:genie"); }
  CTracePage one, two, three;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestSheet, CPropertySheet)
  ON_COMMAND(ID_APPLY_NOW, OnGenie)
END_MESSAGE_MAP()

class PropertySheets : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace().clear();
    AfxSetTestMode(TRUE);
  }
  void TearDown() override {
    AfxSetModalTestHandler(nullptr);
    AfxSetTestMode(FALSE);
    PumpMessages();
  }
  CTestApp app;
};

TEST_F(PropertySheets, PagesInOrderOkAsksEveryShownPageAndARefusalKeepsTheSheet) {
  CTestSheet sheet;
  sheet.SetActivePage(1);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);  // before the sheet exists: the page it opens on
  bool inside = false;
  AfxSetModalTestHandler([&](CWnd* pModal) {
    inside = true;
    EXPECT_EQ(pModal, &sheet);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetPage(2), &sheet.three);
    EXPECT_EQ(sheet.GetPageIndex(&sheet.two), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetActivePage(), &sheet.two);
    EXPECT_EQ(sheet.one.m_hWnd, nullptr);  // pages are made when first shown
    char title[64] = {0};
    ::GetWindowTextA(sheet.m_hWnd, title, sizeof(title));
    EXPECT_STREQ(title, "测试属性表");
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_NE(sheet.one.m_hWnd, nullptr);
    EXPECT_EQ(sheet.one.GetParentSheet(), &sheet);
    // The first OK is refused by the page shown second; the sheet stays.
    sheet.two.m_refusals = 1;
    sheet.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
    sheet.PostMessage(WM_COMMAND, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(inside);
  std::vector<std::string> expect = {"two:init", "two:active", "sheet:init", "one:init", "one:active",
                                     // the first OK: both shown pages in page order, the second refuses
                                     "one:apply", "two:apply",
                                     // the second: both agree; the page never shown is not asked
                                     "one:apply", "two:apply"};
  EXPECT_EQ(Trace(), expect);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(PropertySheets, PagesSeeTheirKeysFirstAndTheApplyButtonIsTheSheetsOwnCommand) {
  CTestSheet sheet;
  RECT apply = {0, 0, 0, 0};
  char label[32] = {0};
  AfxSetModalTestHandler([&](CWnd*) {
    HWND button = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
    ::GetWindowTextA(button, label, sizeof(label));
    ::GetWindowRect(button, &apply);
    ::MapWindowPoints(nullptr, sheet.m_hWnd, (LPPOINT)&apply, 2);
    HWND edit = ::GetDlgItem(sheet.one.m_hWnd, IDC_TEST_PAGE_EDIT);
    ::SetFocus(edit);
    // Enter is the page's; the sheet does not close on it.
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    // The relabelled button reaches the sheet's handler, and no page applies.
    ::PostMessageA(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), (LPARAM)button);
    // Escape reaches the sheet's navigation: Cancel.
    ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_STREQ(label, "精灵");
  EXPECT_EQ(apply.left, 10);
  std::vector<std::string> expect = {"one:init", "one:active", "sheet:init", "one:enter", "sheet:genie",
                                     "one:reset"};
  EXPECT_EQ(Trace(), expect);
}

// A picker in place of a page's placeholder, as the pages make theirs.
class CDatePage : public CPropertyPage {
 public:
  CDatePage() : CPropertyPage(IDD_TEST_PAGE_ONE) {}
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    HWND placeholder = ::GetDlgItem(m_hWnd, IDC_TEST_PAGE_DATE);
    CRect r;
    ::GetWindowRect(placeholder, &r);
    ScreenToClient(&r);
    ::DestroyWindow(placeholder);
    created = m_date.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, this, IDC_TEST_PAGE_DATE) != FALSE;
    formatted = m_date.SetFormat("yyyy年MM月dd日") != FALSE;
    return TRUE;
  }
  CDateTimeCtrl m_date;
  bool created = false, formatted = false;
};

TEST_F(PropertySheets, DatePickerTakesTheCustomFormatAndGivesBackTheDateSet) {
  CPropertySheet sheet("日期");
  CDatePage page;
  sheet.AddPage(&page);
  SYSTEMTIME got = {}, gotAfterCTime = {};
  DWORD state = GDT_NONE;
  AfxSetModalTestHandler([&](CWnd*) {
    EXPECT_EQ(::GetDlgItem(page.m_hWnd, IDC_TEST_PAGE_DATE), page.m_date.m_hWnd);
    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 2;
    st.wDay = 29;
    EXPECT_TRUE(page.m_date.SetTime(&st));
    state = page.m_date.GetTime(&got);
    CTime t(2023, 12, 31, 10, 0, 0);
    EXPECT_TRUE(page.m_date.SetTime(&t));
    CTime back;
    EXPECT_EQ(page.m_date.GetTime(back), (DWORD)GDT_VALID);
    back.GetAsSystemTime(gotAfterCTime);
    sheet.PostMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(page.created);
  EXPECT_TRUE(page.formatted);
  EXPECT_EQ(state, (DWORD)GDT_VALID);
  EXPECT_EQ(got.wYear * 10000 + got.wMonth * 100 + got.wDay, 20240229);
  EXPECT_EQ(gotAfterCTime.wYear * 10000 + gotAfterCTime.wMonth * 100 + gotAfterCTime.wDay, 20231231);
}

}  // namespace
