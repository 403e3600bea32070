// 列表设置 of the quote list's context menu: the list-columns dialog over the
// terminal's own frame, opened by a right click and the menu as a user opens
// them, worked through its buttons inside its modal loop; what it stores is
// read back from the settings file and seen in the quote list's columns.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include <string>
#include <vector>

#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"
#include "zolt/res/resource.h"
#include "zolt/ViewAccess.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/MultiView.h"
#include "zolt/views/SListView.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

// The three prices are equal, so the quote shows no change; the short name is just the code.
CSecurity Make(MarketTag market, const char* code, const char* name) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(name);
  s.SetShortName(code);
  s.GetQuote().prevClose = s.GetQuote().open = s.GetQuote().last = 1.5f;
  return s;
}

// Copies the array into a vector so that whole lists, order included, can be compared in one
// check. An empty array gives an empty vector.
std::vector<DWORD> Ids(const CDWordArray& list) {
  return std::vector<DWORD>(list.GetData(), list.GetData() + list.GetSize());
}

// One reference for the whole change: asking the settings for a list left
// empty for a moment would bring back the defaults.
void SetIds(CDWordArray& list, std::initializer_list<DWORD> ids) {
  list.RemoveAll();
  for (DWORD id : ids) list.Add(id);
}

// Both ends are included: Range(1, 12) gives twelve ids.
std::vector<DWORD> Range(DWORD first, DWORD last) {
  std::vector<DWORD> ids;
  for (DWORD id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// One row of the dialog's list as the user sees it.
struct Row {
  std::string title;
  DWORD field;
  bool checked;
  bool selected;
};

// Asks the list control itself by messages, so the tests see what is on screen and not the
// dialog's own data. The row's field id is its lParam.
std::vector<Row> RowsOf(HWND dlg) {
  HWND list = ::GetDlgItem(dlg, IDC_COLUMNS_LIST);
  std::vector<Row> rows;
  int n = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < n; ++i) {
    char text[64] = "";
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    item.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED;
    ::SendMessageA(list, LVM_GETITEMA, 0, (LPARAM)&item);
    // The check box is a state image whose index sits in bits 12 to 15 of the state: 1 is
    // unchecked and 2 checked, so 0x2000 shifted down by 12 gives 2.
    rows.push_back({text, (DWORD)item.lParam, ((item.state & LVIS_STATEIMAGEMASK) >> 12) == 2,
                    (item.state & LVIS_SELECTED) != 0});
  }
  return rows;
}

// Clears first, as index -1 in the message means all items and the state is still 0; then selects
// the one row. A negative index stops after clearing, which leaves nothing selected.
void Select(HWND dlg, int index) {
  HWND list = ::GetDlgItem(dlg, IDC_COLUMNS_LIST);
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&item);  // none
  if (index < 0) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(list, LVM_SETITEMSTATE, index, (LPARAM)&item);
}

// BM_CLICK goes through the button as a mouse click would and returns when the dialog has handled
// it, so the rows can be read straight after.
void Press(HWND dlg, int id) { ::SendMessageA(::GetDlgItem(dlg, id), BM_CLICK, 0, 0); }

std::string Titles(const std::vector<DWORD>& fields) {
  std::string s;
  for (DWORD f : fields) s += std::string(GetQuoteFieldTitle((int)f)) + "|";
  return s;
}
std::string Titles(const std::vector<Row>& rows) {
  std::string s;
  for (const Row& r : rows) s += r.title + "|";
  return s;
}

// One terminal serves all tests of the suite, opened over a home folder and securities prepared
// before it. SetUp brings back what a test may have changed: the column settings, the settings
// file and the view shown. The dialog is worked from the modal test handler, which runs inside its
// loop.
class ListColumns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    // The process id keeps test processes running at the same time out of each other's folders.
    s_home = std::string(tmp) + "zolt-columns-" + std::to_string(::GetCurrentProcessId()) + "\\";
    ::CreateDirectoryA(s_home.c_str(), nullptr);
    GetAppSettings().SetHomeDir(s_home.c_str());
    CSecurityList& master = GetSecurityList();
    master.Clear();
    master.Add(Make(kMarketJZWH, "1001", "欧元"));
    master.Add(Make(kMarketJZWH, "1002", "英镑"));
    master.Add(Make(kMarketSHQH, "cu0512", "铜0512"));
    master.RebuildIndex();
    s_terminal = new zolttest::TestTerminal;
    if (!s_terminal->Open()) return;
    s_terminal->frame->KillTimer(1);
    // A fixed size gives the right-click test a cell that is really on screen.
    s_terminal->frame->MoveWindow(0, 0, 1000, 700);
    s_terminal->frame->ShowWindow(SW_SHOW);
    Pump();
    s_terminal->doc->ShowView(RUNTIME_CLASS(CSListView));
    Pump();
  }
  static void TearDownTestSuite() {
    // The terminal goes before the folder does. The file is deleted next because RemoveDirectory
    // takes away just an empty folder.
    delete s_terminal;
    s_terminal = nullptr;
    ::DeleteFileA((s_home + "VTLZOLT").c_str());
    ::RemoveDirectoryA(s_home.c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_terminal, nullptr);
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
    GetAppSettings().ResetColumnDefaults();
    ::DeleteFileA(SettingsFile().c_str());
    list = static_cast<CSListView*>(s_terminal->doc->FindView(RUNTIME_CLASS(CSListView)));
    ASSERT_NE(list, nullptr);
    // The previous test may have left another view in front.
    s_terminal->doc->ShowView(RUNTIME_CLASS(CSListView));
    Pump();
  }
  void TearDown() override {
    AfxSetModalTestHandler(nullptr);
    AfxSetTestMode(FALSE);
  }
  static std::string SettingsFile() { return s_home + "VTLZOLT"; }
  static bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  // Opens the dialog through the frame's command; work() runs inside its loop.
  void RunDialog(std::function<void(HWND)> work) {
    // If the command opened no dialog, `work` and its checks would be skipped without a sound;
    // this flag turns that into a failure.
    bool ran = false;
    AfxSetModalTestHandler([&](CWnd* modal) {
      ran = true;
      work(modal->m_hWnd);
    });
    // Sent, so it returns after the dialog has ended, and the handler's references to locals stay
    // valid for as long as they are used.
    s_terminal->frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LIST_COLUMNS, 0), 0);
    AfxSetModalTestHandler(nullptr);
    ASSERT_TRUE(ran);
  }
  std::vector<std::string> GridTitles() {
    std::vector<std::string> titles;
    CGridCtrl& grid = list->GetGrid();
    // Row 0 of the grid is its heading; column 0 is the row number, so the fields begin at index
    // 1.
    for (int c = 0; c < grid.GetColumnCount(); ++c) titles.push_back((const char*)grid.GetItemText(0, c));
    return titles;
  }

  static std::string s_home;
  static zolttest::TestTerminal* s_terminal;
  // Found anew in SetUp for each test; it belongs to the document's views and is not deleted here.
  CSListView* list = nullptr;
};
std::string ListColumns::s_home;
zolttest::TestTerminal* ListColumns::s_terminal = nullptr;

TEST_F(ListColumns, RightClickOpensItForTheForexSetAndMovesKeepChecks) {
  list->SelectGroup(kMarketJZWH);
  Pump();
  // The stored forex set in an order of the user's: shown 1 2 9 4.
  CAppSettings& settings = GetAppSettings();
  // Fields 1 and 2, code and name, are not offered in the dialog. Its rows are therefore 9 3 4 5 6
  // 10 11 12, of which 9 and 4 are shown and so checked.
  SetIds(settings.GetForexAllColumns(), {1, 2, 9, 3, 4, 5, 6, 10, 11, 12});
  SetIds(settings.GetForexShownColumns(), {1, 2, 9, 4});

  std::vector<Row> opened, afterMove;
  std::vector<CString> messages;
  std::string caption;
  bool ran = false;
  AfxSetModalTestHandler([&](CWnd* modal) {
    ran = true;
    HWND dlg = modal->m_hWnd;
    char text[64] = "";
    ::GetWindowTextA(dlg, text, sizeof text);
    caption = text;
    opened = RowsOf(dlg);
    // Four presses that cannot move anything: twice with no selection, then up from the first row
    // and down from the last. Each gives one message and leaves the order alone.
    Select(dlg, -1);
    Press(dlg, IDC_COLUMNS_UP);
    Press(dlg, IDC_COLUMNS_DOWN);
    Select(dlg, 0);
    Press(dlg, IDC_COLUMNS_UP);
    Select(dlg, (int)opened.size() - 1);
    Press(dlg, IDC_COLUMNS_DOWN);
    // Copied before the real moves, so the four texts belong to the refused presses.
    messages = AfxTestRecordedMessages();
    Select(dlg, 1);  // 开盘价, unchecked: up one place, still unchecked
    Press(dlg, IDC_COLUMNS_UP);
    Select(dlg, 1);  // 震幅%, checked, now second: down two places
    // The selection travels with the row, so a second press moves the same one: 3 9 4 5 becomes 3
    // 4 9 5 and then 3 4 5 9.
    Press(dlg, IDC_COLUMNS_DOWN);
    Press(dlg, IDC_COLUMNS_DOWN);
    afterMove = RowsOf(dlg);
    Press(dlg, IDCANCEL);
  });
  // A right click on a row, then the menu's last command, as a user gives them.
  CGridCtrl& grid = list->GetGrid();
  // The click is real input and goes to whatever window lies under the pointer, so the frame has
  // to be in front.
  zolttest::BringToFront(s_terminal->frame->m_hWnd, grid.m_hWnd);
  Pump();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, 4, &cell));
  POINT at = zolttest::ScreenPoint(grid.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
  zolttest::MouseMoveTo(at.x, at.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  ::SendInput(2, clicks, sizeof(INPUT));
  // The menu runs its own loop; its keys wait in the queue until it does.
  zolttest::PressKey(VK_UP);
  zolttest::PressKey(VK_RETURN);
  // The menu and the dialog run their loops inside this pumping; it gives up after a time limit if
  // the dialog does not appear.
  ASSERT_TRUE(PumpUntil(10000, [&] { return ran; }));
  AfxSetModalTestHandler(nullptr);

  EXPECT_EQ(caption, "设置股票列表显示数据");
  EXPECT_EQ(Titles(opened), Titles({9, 3, 4, 5, 6, 10, 11, 12}));
  ASSERT_EQ(opened.size(), 8u);
  std::string checks;
  for (const Row& r : opened) checks += r.checked ? '+' : '-';
  EXPECT_EQ(checks, "+-+-----");
  EXPECT_TRUE(opened[0].selected);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(std::string(messages[0]), "请先选中左边列表中的某一项，然后执行该操作。");
  EXPECT_EQ(std::string(messages[1]), "请先选中左边列表中的某一项，然后执行该操作。");
  EXPECT_EQ(std::string(messages[2]), "已经是第一条了。");
  EXPECT_EQ(std::string(messages[3]), "已经是最后一条了。");
  ASSERT_EQ(afterMove.size(), 8u);
  std::vector<DWORD> order;
  checks.clear();
  for (const Row& r : afterMove) {
    order.push_back(r.field);
    checks += r.checked ? '+' : '-';
  }
  EXPECT_EQ(order, (std::vector<DWORD>{3, 4, 5, 9, 6, 10, 11, 12}));
  EXPECT_EQ(checks, "-+-+----");
  EXPECT_TRUE(afterMove[3].selected);
  // Cancel: nothing stored, nothing changed.
  EXPECT_EQ(Ids(settings.GetForexShownColumns()), (std::vector<DWORD>{1, 2, 9, 4}));
  EXPECT_FALSE(FileExists(SettingsFile()));
}

TEST_F(ListColumns, AllUncheckedStoresCodeAndNameAndTheListShowsOnlyThem) {
  list->SelectGroup(kMarketSHQH);
  Pump();
  // Taken before the dialog opens, to show later that OK without a move keeps the pool's order.
  std::vector<DWORD> futuresPool = Ids(GetAppSettings().GetFuturesAllColumns());
  std::vector<Row> opened, allChecked, noneChecked;
  RunDialog([&](HWND dlg) {
    opened = RowsOf(dlg);
    // The first press checks all rows because some were unchecked; with all of them checked, the
    // second unchecks all.
    Press(dlg, IDC_COLUMNS_ALL);
    allChecked = RowsOf(dlg);
    Press(dlg, IDC_COLUMNS_ALL);
    noneChecked = RowsOf(dlg);
    Press(dlg, IDOK);
  });
  std::vector<DWORD> listed(futuresPool.begin() + 2, futuresPool.end());
  EXPECT_EQ(Titles(opened), Titles(listed));
  for (const Row& r : allChecked) EXPECT_TRUE(r.checked) << r.title;
  for (const Row& r : noneChecked) EXPECT_FALSE(r.checked) << r.title;

  // Written, and read back as a start-up reads it.
  ASSERT_TRUE(FileExists(SettingsFile()));
  CAppSettings reread;
  reread.SetHomeDir(s_home.c_str());
  ASSERT_TRUE(reread.Load());
  // With no row checked, code and name are still stored, so the list is not left without columns.
  EXPECT_EQ(Ids(reread.GetFuturesShownColumns()), (std::vector<DWORD>{1, 2}));
  EXPECT_EQ(Ids(reread.GetFuturesAllColumns()), futuresPool);
  // The futures group was the one selected, so the forex columns keep their defaults.
  EXPECT_EQ(Ids(reread.GetForexShownColumns()), Range(1, 12));
  // The list rebuilt its columns: row number, code and name.
  std::vector<std::string> titles = GridTitles();
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[1], GetQuoteFieldTitle(1));
  EXPECT_EQ(titles[2], GetQuoteFieldTitle(2));
}

TEST_F(ListColumns, DefaultsStayInMemoryAfterCancelAndNoKeepsTheList) {
  list->SelectGroup(kMarketJZWH);
  Pump();
  CAppSettings& settings = GetAppSettings();
  // Run before each case, since answering yes leaves the defaults in the shared settings.
  auto setForex = [&] {
    SetIds(settings.GetForexAllColumns(), {1, 2, 12, 3});
    SetIds(settings.GetForexShownColumns(), {1, 2, 3});
  };
  struct Case {
    int answer;
    // Field id and check mark run together: "12-3+" is field 12 unchecked, then field 3 checked.
    const char* rowsAfter;
    std::vector<DWORD> poolAfterCancel;
  };
  const Case cases[] = {
      {IDNO, "12-3+", {1, 2, 12, 3}},
      {IDYES, "3+4+5+6+7+8+9+10+11+12+", Range(1, 12)},
  };
  for (const Case& c : cases) {
    setForex();
    AfxTestClearRecordedMessages();
    // Queued before the dialog runs, because the question comes up inside the button press.
    AfxTestQueueAnswer(c.answer);
    std::string rows;
    RunDialog([&](HWND dlg) {
      Press(dlg, IDC_COLUMNS_DEFAULTS);
      for (const Row& r : RowsOf(dlg)) rows += std::to_string(r.field) + (r.checked ? "+" : "-");
      Press(dlg, IDCANCEL);
    });
    ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
    EXPECT_EQ(std::string(AfxTestRecordedMessages()[0]), "您确定要将股票列表显示设为缺省吗？");
    EXPECT_EQ(rows, c.rowsAfter) << c.answer;
    // After yes the defaults remain in memory despite the cancel; after no the user's order is
    // still there. Neither writes the file.
    EXPECT_EQ(Ids(settings.GetForexAllColumns()), c.poolAfterCancel) << c.answer;
    EXPECT_FALSE(FileExists(SettingsFile()));
  }
}

// The multi-window view's list pane is a quote list apart from the
// document's: it shows the columns stored on OK at once, not only at its next
// change of group.
TEST_F(ListColumns, TheMultiWindowListPaneTakesTheStoredColumnsAtOnce) {
  list->SelectGroup(kMarketSHQH);
  Pump();
  s_terminal->frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MULTI_VIEW, 0), 0);
  Pump();
  auto* multi = dynamic_cast<CMultiView*>(GetMultiView());
  ASSERT_NE(multi, nullptr);
  CSListView* pane = multi->GetListPane();
  ASSERT_NE(pane, nullptr);
  // The pane keeps a group of its own, so it is put on the futures group whose columns the dialog
  // will change.
  pane->SelectGroup(kMarketSHQH);
  Pump();
  const int before = pane->GetGrid().GetColumnCount();
  // With three columns or fewer to begin with, the final count of 3 would prove nothing.
  ASSERT_GT(before, 3);
  RunDialog([&](HWND dlg) {
    Press(dlg, IDC_COLUMNS_ALL);
    Press(dlg, IDC_COLUMNS_ALL);
    Press(dlg, IDOK);
  });
  ASSERT_EQ(Ids(GetAppSettings().GetFuturesShownColumns()), (std::vector<DWORD>{1, 2}));
  // Row number, code and name.
  EXPECT_EQ(pane->GetGrid().GetColumnCount(), 3);
  // Goes back to the plain list, as the terminal is shared with the other tests.
  s_terminal->doc->ShowView(RUNTIME_CLASS(CSListView));
  Pump();
}

}  // namespace
