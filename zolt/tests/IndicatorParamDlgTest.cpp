// The indicator-parameter dialog over the real main frame, run modally and
// driven through its tree, its pages' controls and its buttons, with the user's
// settings in a folder of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "charts/Chart.h"
#include "indicators/IndicatorNames.h"
#include "indicators/IndicatorTable.h"
#include "indicators/IndicatorSet.h"
#include "tests/support/TestTerminal.h"
#include "market/SecurityList.h"
#include "tests/support/Rendering.h"
#include "tests/support/SilentChartOwner.h"
#include "zolt/IndicatorParamDlg.h"
#include "zolt/MainFrame.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/PathHelpers.h"

using zolttest::Pump;
using zolttest::Rendering;

namespace {

// Compared whole with the recorded message text, so wording and punctuation have to match the
// dialog's string exactly. The pages' own validity check gives this one; the next belongs to a
// number field that cannot be read as an integer.
const char kInvalid[] = "您设定的参数不正确，请重新设定。";
const char kNotAnInteger[] = "请输入一个整数。";

// Binary mode keeps the bytes as they are on disk, which the block comparisons need. A file that
// cannot be opened gives an empty string, just like an empty file, so tests that care about
// existence ask for the file attributes instead.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string TextOf(HWND h) {
  int n = ::GetWindowTextLengthA(h);
  // One byte more than the length, because GetWindowTextA also writes a terminating zero: for "12"
  // the buffer is 3 bytes, and the resize cuts it back to 2 so that comparisons with plain strings
  // hold.
  std::string s((size_t)n + 1, '\0');
  ::GetWindowTextA(h, &s[0], n + 1);
  s.resize((size_t)n);
  return s;
}

// What a user would see of a control: present, shown, its text.
struct Field {
  int idc;
  std::string text;
};

// The settings, and the indicator set inside them, are one object for the whole process. SetUp
// therefore points them at the test folder and resets the set before the terminal opens, and
// TearDown undoes both. Tests change the set directly through Set(), open the dialog with Run(),
// and afterwards look at the same set, the recorded messages and the settings file.
class ParamDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing backslash matters: file names are simply appended to this string, here and in
    // Saved(). Forward slashes from the build's path are turned round in the loop below.
    home = std::string("Z:") + ZOLT_PARAM_TEST_DIR + "\\param-home\\";
    for (char& c : home)
      if (c == '/') c = '\\';
    CreateDirectoryChain(home.c_str());
    settingsPath = home + CAppSettings::kFileName;
    // A settings file left by an earlier run would break the tests that expect none to exist until
    // something is saved.
    std::remove(settingsPath.c_str());
    oldHome = GetAppSettings().GetHomeDir();
    GetAppSettings().SetHomeDir(home.c_str());
    // Values set by a test that ran before in this process would otherwise still be in the shared
    // set.
    Set().ForEachMember([](CIndicator& i) { i.SetDefaultParameters(); });
    AfxSetTestMode(TRUE);
    // Cleared before the terminal opens, so a message raised while opening also counts against the
    // tests that expect none.
    AfxTestClearRecordedMessages();
    // A fatal failure here makes gtest skip the test body but still run TearDown, so TearDown must
    // cope with a terminal that did not open and a null frame.
    ASSERT_TRUE(terminal.Open());
    frame = terminal.frame;
    frame->KillTimer(1);  // no server selection
    Pump();
  }
  void TearDown() override {
    // The terminal closes while the home folder is still the test's own, so whatever might be
    // written on closing stays out of the user's folder.
    terminal.Close();
    AfxSetModalTestHandler(nullptr);
    AfxSetTestMode(FALSE);
    GetAppSettings().SetHomeDir(oldHome);
    Set().ForEachMember([](CIndicator& i) { i.SetDefaultParameters(); });
  }
  // Returns the live set by reference: a value assigned through it is what the dialog shows next,
  // and what the dialog stores can be read from it at once.
  static CIndicatorSet& Set() { return GetAppSettings().GetIndicatorSet(); }

  // Opens the dialog on an indicator over the main frame and lets `act` drive
  // it once it is idle; a dialog still open after `act` is cancelled.
  INT_PTR Run(int id, const std::function<void(CIndicatorParamDlg&)>& act) {
    // The handler holds `dlg` and `act` by reference, so it is valid just for this call and is
    // taken out again before returning. DoModal blocks until the dialog ends; its result tells 完成
    // (IDOK) from a cancel.
    CIndicatorParamDlg dlg(frame);
    dlg.SetInitialIndicator(id);
    AfxSetModalTestHandler([&](CWnd* modal) {
      EXPECT_EQ(modal, &dlg);
      act(dlg);
      // Posted instead of sent, so the handler returns to the modal loop before the cancel is
      // dealt with. Posted messages are taken in order, so an ending that `act` has posted itself
      // is handled first.
      if (::IsWindow(dlg.m_hWnd)) ::PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    INT_PTR result = dlg.DoModal();
    AfxSetModalTestHandler(nullptr);
    return result;
  }

  // The item of an indicator id (or of a category's text, for id 0).
  static HTREEITEM ItemOf(CTreeCtrl& tree, int id) {
    // Two levels are enough: the roots are the categories and their direct children the
    // indicators, each carrying its type id as item data.
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
      for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetNextSiblingItem(item))
        if ((int)tree.GetItemData(item) == id) return item;
    // An id without an item, such as 0 or 102, ends here.
    return nullptr;
  }
  static int SelectedId(CIndicatorParamDlg& dlg) {
    // -1 stands for no selection, since 0 is the item data of a category.
    HTREEITEM item = dlg.GetTree().GetSelectedItem();
    return item ? (int)dlg.GetTree().GetItemData(item) : -1;
  }
  static int PageId(CIndicatorParamDlg& dlg) {
    // 0 means that no page is open, as for VOLUME (13) and INTEREST (14), which can be selected
    // but have nothing to set.
    return dlg.GetPage() ? dlg.GetPage()->GetIndicator()->GetTypeId() : 0;
  }
  // Needs an open page, because the page pointer is used unchecked. Text, Type, Checked and
  // SetCheck go through here and share that condition, so a test looks at GetPage() or PageId()
  // first where the page is in doubt.
  static HWND Control(CIndicatorParamDlg& dlg, int idc) { return ::GetDlgItem(dlg.GetPage()->m_hWnd, idc); }
  static std::string Text(CIndicatorParamDlg& dlg, int idc) { return TextOf(Control(dlg, idc)); }
  // Replaces the whole text in one go. No keystrokes are produced, so text that a digits-only edit
  // would not accept from the keyboard can still be put in.
  static void Type(CIndicatorParamDlg& dlg, int idc, const char* text) {
    ::SetWindowTextA(Control(dlg, idc), text);
  }
  // Sends the parent the notification a clicked button would send, and returns when its handler is
  // done. The parent decides whose button is meant: the page's window for 缺省 and help, the
  // dialog's for 完成 and the defaults of all indicators.
  static void Click(HWND parent, int idc) {
    HWND button = ::GetDlgItem(parent, idc);
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(idc, BN_CLICKED), (LPARAM)button);
  }
  static bool Checked(CIndicatorParamDlg& dlg, int idc) {
    return ::SendMessageA(Control(dlg, idc), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // BM_SETCHECK changes the box without a BN_CLICKED, so the page learns of it when it reads its
  // controls, not at this moment.
  static void SetCheck(CIndicatorParamDlg& dlg, int idc, bool on) {
    ::SendMessageA(Control(dlg, idc), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  // The saved bytes of an indicator's parameters, or of a whole set, in the
  // settings file's layout.
  template <class T>
  std::string Saved(T& what) {
    // Comparing serialized bytes covers all the parameters an indicator saves, without naming them
    // one by one. The archive is closed before the file and the file before it is read, or
    // buffered bytes could be missing from the result.
    std::string path = home + "saved.bin";
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    {
      CArchive ar(&file, CArchive::store);
      what.Serialize(ar);
      ar.Close();
    }
    file.Close();
    return ReadAll(path);
  }

  zolttest::TestTerminal terminal;
  // Belongs to `terminal`; null until SetUp has opened it.
  CMainFrame* frame = nullptr;
  std::string home, settingsPath;
  // The home folder found at SetUp, put back by TearDown for the tests that follow in this
  // process.
  CString oldHome;
};

TEST_F(ParamDialog, TheTreeHoldsTheBasicIndicatorsByCategory) {
  struct Node {
    std::string text;
    DWORD_PTR data;
    std::vector<std::pair<std::string, DWORD_PTR>> children;
  };
  // Categories carry item data 0 and indicators their ids, which run from 1 to 16 in tree order.
  // Text, order and ids are all compared, so moving an indicator to another category fails here.
  const std::vector<Node> expected = {
      {"趋势指标", 0, {{"移动平均线MA", 1}, {"动向指标DMI", 2}, {"指数平滑异同移动平均线MACD", 3}}},
      {"振荡指标",
       0,
       {{"顺势通道指标CCI", 4},
        {"乖离率BIAS", 5},
        {"随机指标KDJ", 6},
        {"变动率指标ROC", 7},
        {"相对强弱指标RSI", 8},
        {"威廉指标WR", 9},
        {"摆动量OSC", 10}}},
      {"压力支撑", 0, {{"布林带BOLL", 11}, {"多空指标BBI", 12}}},
      {"能量指标", 0, {{"成交量VOLUME", 13}, {"持仓量INTEREST", 14}, {"中间意愿指标CR", 15}, {"人气意愿指标ARBR", 16}}},
  };
  // Filled while the dialog is open and checked after it has closed, when its windows can no
  // longer be asked.
  std::vector<Node> seen;
  std::vector<bool> expanded;
  int selected = -1, page = -1;
  std::string macd[3], title;
  CRect pageRect, pageSize;
  bool pageShown = false;
  INT_PTR result = Run(3, [&](CIndicatorParamDlg& dlg) {
    CTreeCtrl& tree = dlg.GetTree();
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
      Node node{(LPCTSTR)tree.GetItemText(root), tree.GetItemData(root), {}};
      for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetNextSiblingItem(item))
        node.children.push_back({(LPCTSTR)tree.GetItemText(item), tree.GetItemData(item)});
      seen.push_back(node);
      expanded.push_back((tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED) != 0);
    }
    selected = SelectedId(dlg);
    page = PageId(dlg);
    // Leaves before the first use of a page control, which would go through a null page; the page
    // id of 0 then fails the check below.
    if (dlg.GetPage() == nullptr) return;
    macd[0] = Text(dlg, IDC_PARAM_MACD_SHORT);
    macd[1] = Text(dlg, IDC_PARAM_MACD_LONG);
    macd[2] = Text(dlg, IDC_PARAM_MACD_SIGNAL);
    title = Text(dlg, IDC_PARAM_TITLE);
    HWND h = dlg.GetPage()->m_hWnd;
    pageShown = ::IsWindowVisible(h) != FALSE;
    ::GetWindowRect(h, &pageRect);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, (LPPOINT)&pageRect, 2);
    // The page's size in dialog units. MapDialogRect turns it into pixels using the page's own
    // font, so the expected size holds whatever the font or screen resolution.
    pageSize = CRect(0, 0, 210, 188);
    ::MapDialogRect(h, &pageSize);
    // Has to be asked inside the handler, as the focus moves on when the dialog closes.
    EXPECT_EQ(::GetFocus(), tree.m_hWnd);
    Pump();  // the page paints
    zolttest::SaveWindowPng(dlg.m_hWnd, (home + "indicator-params-macd.png").c_str());
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].text, expected[i].text) << i;
    EXPECT_EQ(seen[i].data, 0u) << i;
    EXPECT_EQ(seen[i].children, expected[i].children) << i;
    // Only the category of the indicator opened on is expanded.
    EXPECT_EQ(expanded[i], i == 0) << i;
  }
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(title, "指数平滑异同移动平均线MACD");
  EXPECT_EQ(macd[0], "12");
  EXPECT_EQ(macd[1], "26");
  EXPECT_EQ(macd[2], "9");
  EXPECT_TRUE(pageShown);
  // The rectangle was mapped from screen to the dialog's client coordinates, so these are offsets
  // within the dialog, wherever it stands on the screen.
  EXPECT_EQ(pageRect.left, CIndicatorParamDlg::kPageLeft);
  EXPECT_EQ(pageRect.top, CIndicatorParamDlg::kPageTop);
  EXPECT_EQ(pageRect.Width(), pageSize.Width());
  EXPECT_EQ(pageRect.Height(), pageSize.Height());
  // Nothing was stored or written.
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
  EXPECT_EQ(::GetFileAttributesA(settingsPath.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ParamDialog, TheIndicatorOpenedOnIsSelectedOrElseBoll) {
  // Ids 0 and 102 match no indicator in the tree, so BOLL (11) is taken. 13 and 14 are selected as
  // asked but have no page, hence page 0.
  struct Case {
    int opened, selected, page;
  } cases[] = {{0, 11, 11}, {102, 11, 11}, {13, 13, 0}, {14, 14, 0}, {16, 16, 16}, {1, 1, 1}};
  for (const Case& c : cases) {
    // The dialog as its modal run makes it, left hidden: only what it shows
    // first is of interest here.
    CIndicatorParamDlg dlg(frame);
    dlg.SetInitialIndicator(c.opened);
    ASSERT_TRUE(dlg.Create(IDD_INDICATOR_PARAMS, frame));
    EXPECT_EQ(SelectedId(dlg), c.selected) << c.opened;
    EXPECT_EQ(PageId(dlg), c.page) << c.opened;
    HTREEITEM parent = dlg.GetTree().GetParentItem(dlg.GetTree().GetSelectedItem());
    // The category must be open too, or the selected item would be hidden inside it.
    EXPECT_NE(dlg.GetTree().GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << c.opened;
    dlg.DestroyWindow();
  }
}

TEST_F(ParamDialog, EveryPageShowsItsIndicatorsValues) {
  // The values differ from the defaults wherever possible, so a page showing defaults or another
  // indicator's numbers is caught.
  CIndicatorSet& s = Set();
  // Two day counts for four lines: the MA page shows 7, 14, 0, 0 and ticks the first two lines.
  s.m_ma.m_days.RemoveAll();
  s.m_ma.m_days.Add(7);
  s.m_ma.m_days.Add(14);
  s.m_dmi.m_nPeriod = 11;
  s.m_macd.m_nShortPeriod = 8;
  s.m_macd.m_nLongPeriod = 17;
  s.m_macd.m_nSignalPeriod = 5;
  s.m_cci.m_nPeriod = 21;
  s.m_cci.m_nAverageDays = 4;
  // More decimals than the page shows: the field reads 0.015. The checks at the end want 0.0151
  // back, which fails if a page stores its rounded text.
  s.m_cci.m_dFactor = 0.0151;
  s.m_bias.m_nPeriod = 6;
  s.m_kdj.m_nPeriod = 5;
  s.m_kdj.m_nKSmoothing = 2;
  s.m_kdj.m_nDSmoothing = 4;
  s.m_roc.m_nPeriod = 12;
  s.m_roc.m_nAverageDays = 3;
  s.m_rsi.m_days.RemoveAll();
  s.m_rsi.m_days.Add(9);
  s.m_wr.m_nPeriod = 30;
  s.m_osc.m_nPeriod = 13;
  s.m_osc.m_nAverageDays = 8;
  s.m_boll.m_nPeriod = 25;
  s.m_boll.m_dUpperWidth = 2.5;
  // The nearest double to 1.255 lies just below it, so two decimals give "1.25" and not "1.26".
  s.m_boll.m_dLowerWidth = 1.255;
  s.m_bbi.m_nPeriod1 = 2;
  s.m_bbi.m_nPeriod2 = 4;
  s.m_bbi.m_nPeriod3 = 8;
  s.m_bbi.m_nPeriod4 = 16;
  s.m_cr.m_nPeriod = 20;
  s.m_cr.m_nAverageDays[0] = 5;
  s.m_cr.m_nAverageDays[1] = 6;
  s.m_cr.m_nAverageDays[2] = 7;
  s.m_cr.m_nAverageDays[3] = 8;
  s.m_arbr.m_nPeriod = 19;
  // An indicator holding invalid values shows its defaults.
  s.m_wr.m_nPeriod = 0;
  struct Case {
    int id;
    std::vector<Field> fields;
  } cases[] = {
      {1, {{IDC_PARAM_DAYS1, "7"}, {IDC_PARAM_DAYS2, "14"}, {IDC_PARAM_DAYS3, "0"}, {IDC_PARAM_DAYS4, "0"}}},
      {2, {{IDC_PARAM_PERIOD, "11"}}},
      {3, {{IDC_PARAM_MACD_SHORT, "8"}, {IDC_PARAM_MACD_LONG, "17"}, {IDC_PARAM_MACD_SIGNAL, "5"}}},
      {4, {{IDC_PARAM_PERIOD, "21"}, {IDC_PARAM_AVERAGE_DAYS, "4"}, {IDC_PARAM_FACTOR, "0.015"}}},
      {5, {{IDC_PARAM_PERIOD, "6"}}},
      {6, {{IDC_PARAM_KDJ_RSV, "5"}, {IDC_PARAM_KDJ_K, "2"}, {IDC_PARAM_KDJ_D, "4"}}},
      {7, {{IDC_PARAM_PERIOD, "12"}, {IDC_PARAM_AVERAGE_DAYS, "3"}}},
      {8, {{IDC_PARAM_DAYS1, "9"}, {IDC_PARAM_DAYS2, "0"}}},
      {9, {{IDC_PARAM_PERIOD, "20"}}},
      {10, {{IDC_PARAM_PERIOD, "13"}, {IDC_PARAM_AVERAGE_DAYS, "8"}}},
      {11, {{IDC_PARAM_PERIOD, "25"}, {IDC_PARAM_VALUE_A, "2.50"}, {IDC_PARAM_VALUE_B, "1.25"}}},
      {12, {{IDC_PARAM_DAYS1, "2"}, {IDC_PARAM_DAYS2, "4"}, {IDC_PARAM_DAYS3, "8"}, {IDC_PARAM_DAYS4, "16"}}},
      {15,
       {{IDC_PARAM_PERIOD, "20"},
        {IDC_PARAM_VALUE_A, "5"},
        {IDC_PARAM_VALUE_B, "6"},
        {IDC_PARAM_VALUE_C, "7"},
        {IDC_PARAM_VALUE_D, "8"}}},
      {16, {{IDC_PARAM_PERIOD, "19"}}},
  };
  std::vector<std::string> missing;
  // The dialog opens on the first case, so that one needs no selection change. The others are
  // reached by SelectItem, which also checks and stores the page being left.
  Run(1, [&](CIndicatorParamDlg& dlg) {
    for (const Case& c : cases) {
      // Moving on from a page stores it; an RSI page of one day count would
      // be refused, so it is the last one left untouched.
      if (c.id != 1) {
        ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), c.id))) << c.id;
      }
      ASSERT_EQ(PageId(dlg), c.id);
      // The page title comes from the same name table as the rest of the program, so a renamed
      // indicator needs no change here.
      EXPECT_EQ(Text(dlg, IDC_PARAM_TITLE), (LPCTSTR)GetIndicatorFullName(c.id)) << c.id;
      for (const Field& f : c.fields) EXPECT_EQ(Text(dlg, f.idc), f.text) << c.id << " " << f.idc;
      if (c.id == 1) {
        EXPECT_TRUE(Checked(dlg, IDC_PARAM_LINE1));
        EXPECT_TRUE(Checked(dlg, IDC_PARAM_LINE2));
        EXPECT_FALSE(Checked(dlg, IDC_PARAM_LINE3));
        EXPECT_FALSE(Checked(dlg, IDC_PARAM_LINE4));
      }
      if (c.id == 8) {
        // Two valid day counts are needed to move on.
        Type(dlg, IDC_PARAM_DAYS2, "18");
      }
    }
  });
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
  // Moving through the pages stored what they showed, exactly.
  EXPECT_EQ(s.m_cci.m_dFactor, 0.0151);
  EXPECT_EQ(s.m_boll.m_dLowerWidth, 1.255);
  // The page showed the default 20 in place of the invalid 0, and leaving the page stored what it
  // showed.
  EXPECT_EQ(s.m_wr.m_nPeriod, 20);
  ASSERT_EQ(s.m_rsi.m_days.GetSize(), 2);
  // The 18 typed into the RSI page, stored when the selection moved on to WR.
  EXPECT_EQ(s.m_rsi.m_days[1], 18u);
}

TEST_F(ParamDialog, InvalidValuesKeepThePageAndLeaveTheIndicatorAsItWas) {
  // Some cases type a valid value beside the bad one, such as BOLL period 30 with width -1. The 30
  // must not be stored either: a page is taken whole or not at all.
  struct Case {
    const char* name;
    int id;
    std::vector<Field> typed;
    std::vector<int> unchecked;
    const char* message;
  } cases[] = {
      {"every MA line unchecked", 1, {}, {IDC_PARAM_LINE1, IDC_PARAM_LINE2, IDC_PARAM_LINE3, IDC_PARAM_LINE4}, kInvalid},
      {"RSI day count 0", 8, {{IDC_PARAM_DAYS1, "6"}, {IDC_PARAM_DAYS2, "0"}}, {}, kInvalid},
      {"BOLL width -1", 11, {{IDC_PARAM_PERIOD, "30"}, {IDC_PARAM_VALUE_A, "-1"}}, {}, kInvalid},
      {"BOLL width of letters", 11, {{IDC_PARAM_VALUE_B, "abc"}}, {}, kInvalid},
      {"BOLL width empty", 11, {{IDC_PARAM_VALUE_A, ""}}, {}, kInvalid},
      {"BOLL width 0", 11, {{IDC_PARAM_VALUE_A, "0.00"}}, {}, kInvalid},
      {"CCI factor of a point", 4, {{IDC_PARAM_FACTOR, "."}}, {}, kInvalid},
      {"MACD period 1025", 3, {{IDC_PARAM_MACD_SHORT, "5"}, {IDC_PARAM_MACD_LONG, "1025"}}, {}, kInvalid},
      {"CR average 0", 15, {{IDC_PARAM_VALUE_D, "0"}}, {}, kInvalid},
      // A field the data exchange cannot read says so itself, once.
      {"MACD period empty", 3, {{IDC_PARAM_MACD_SHORT, "7"}, {IDC_PARAM_MACD_SIGNAL, ""}}, {}, kNotAnInteger},
  };
  Run(1, [&](CIndicatorParamDlg& dlg) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), c.id)));
      CIndicator& indicator = *Set().GetIndicator(c.id);
      // Taken after the selection change, which has already stored the previous page, so any later
      // difference comes from the refused edit.
      const std::string before = Saved(indicator);
      for (int how = 0; how < 2; ++how) {  // a selection change, then 完成
        SCOPED_TRACE(how == 0 ? "selection change" : "完成");
        AfxTestClearRecordedMessages();
        // Typed again for the second way out, so both start from the same contents whatever the
        // first refusal did to the fields.
        for (const Field& f : c.typed) Type(dlg, f.idc, f.text.c_str());
        for (int idc : c.unchecked) SetCheck(dlg, idc, false);
        if (how == 0) {
          // The target has to differ from the open indicator, or there would be no change to
          // refuse. SelectItem returns FALSE when the dialog turns it down.
          EXPECT_FALSE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), c.id == 2 ? 3 : 2)));
        } else {
          Click(dlg.m_hWnd, IDOK);
          EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
        }
        EXPECT_EQ(PageId(dlg), c.id);
        EXPECT_EQ(SelectedId(dlg), c.id);
        // Exactly one message: a second box from another layer of checking would show up here. It
        // is fatal because the next line reads the first entry.
        ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
        EXPECT_STREQ(AfxTestRecordedMessages()[0], c.message);
        EXPECT_EQ(Saved(indicator), before);
        EXPECT_EQ(::GetFileAttributesA(settingsPath.c_str()), INVALID_FILE_ATTRIBUTES);
      }
      // The page's own defaults make it valid again, to move on.
      Click(dlg.GetPage()->m_hWnd, IDC_PARAM_DEFAULT);
      if (c.id == 1) {
        EXPECT_TRUE(Checked(dlg, IDC_PARAM_LINE1));
      }
    }
  });
}

TEST_F(ParamDialog, WhatThePagesStore) {
  CIndicatorSet& s = Set();
  // This type and the J mode below are not defaults, and their controls are hidden on the pages.
  // Storing the pages must carry them through unchanged.
  s.m_ma.m_nAverageType = CIndicatorMA::kExponential;
  s.m_kdj.m_nJMode = 2;
  s.m_boll.m_dLowerWidth = 0.0004;  // shown as 0.00, kept while not edited
  Run(1, [&](CIndicatorParamDlg& dlg) {
    // The average type's radios are there but hidden.
    EXPECT_FALSE(::IsWindowVisible(Control(dlg, IDC_PARAM_MA_SIMPLE)));
    EXPECT_FALSE(::IsWindowVisible(Control(dlg, IDC_PARAM_MA_EXPONENTIAL)));
    SetCheck(dlg, IDC_PARAM_LINE2, false);
    // An unchecked line is skipped without being read, so text that is no number does no harm
    // there.
    Type(dlg, IDC_PARAM_DAYS2, "junk beside an unchecked line");
    SetCheck(dlg, IDC_PARAM_LINE4, true);
    Type(dlg, IDC_PARAM_DAYS4, "60");
    ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), 6)));
    EXPECT_FALSE(::IsWindowVisible(Control(dlg, IDC_PARAM_KDJ_J3K)));
    Type(dlg, IDC_PARAM_KDJ_K, "4");
    ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), 11)));
    EXPECT_EQ(Text(dlg, IDC_PARAM_VALUE_B), "0.00");
    // Reading stops at the second point and gives 1.5, which is valid. A lone "." or letters
    // contain no number and are refused, as the invalid cases show.
    Type(dlg, IDC_PARAM_VALUE_A, "1.5.2");
    ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), 13)));
    EXPECT_EQ(dlg.GetPage(), nullptr);
  });
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
  ASSERT_EQ(s.m_ma.m_days.GetSize(), 3);
  EXPECT_EQ(s.m_ma.m_days[0], 5u);
  EXPECT_EQ(s.m_ma.m_days[1], 20u);
  EXPECT_EQ(s.m_ma.m_days[2], 60u);
  EXPECT_EQ(s.m_ma.m_nAverageType, CIndicatorMA::kExponential);
  EXPECT_EQ(s.m_kdj.m_nKSmoothing, 4);
  EXPECT_EQ(s.m_kdj.m_nJMode, 2);
  EXPECT_EQ(s.m_boll.m_dUpperWidth, 1.5);
  // An untouched field keeps its stored value. Had the shown "0.00" been read back, the width
  // would be 0 and the page refused.
  EXPECT_EQ(s.m_boll.m_dLowerWidth, 0.0004);
}

TEST_F(ParamDialog, DefaultsOfOnePageOrOfEveryIndicator) {
  CIndicatorSet& s = Set();
  s.m_macd.m_nShortPeriod = 10;
  s.m_dmi.m_nPeriod = 20;
  s.m_kdj.m_nPeriod = 5;
  s.m_kdj.m_nKSmoothing = 2;
  s.m_kdj.m_nDSmoothing = 2;
  std::string macd, dmiAfterPageDefault, kdj[3];
  // Starts as true so that the check fails if the handler stops before it gets to look at the
  // file.
  bool writtenByPageDefault = true;
  Run(3, [&](CIndicatorParamDlg& dlg) {
    EXPECT_EQ(Text(dlg, IDC_PARAM_MACD_SHORT), "10");
    Click(dlg.GetPage()->m_hWnd, IDC_PARAM_DEFAULT);
    macd = Text(dlg, IDC_PARAM_MACD_SHORT);
    // Read while the dialog is still open and before all defaults are set, to show that the page's
    // button leaves the other indicators alone.
    dmiAfterPageDefault = std::to_string(s.m_dmi.m_nPeriod);
    writtenByPageDefault = ::GetFileAttributesA(settingsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    Click(dlg.GetPage()->m_hWnd, IDC_PARAM_HELP);  // does nothing
    ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), 6)));
    // Works on the whole set, refreshes the open KDJ page and writes the file at once; the cancel
    // that ends this run takes none of it back.
    Click(dlg.m_hWnd, IDC_PARAM_ALL_DEFAULTS);
    kdj[0] = Text(dlg, IDC_PARAM_KDJ_RSV);
    kdj[1] = Text(dlg, IDC_PARAM_KDJ_K);
    kdj[2] = Text(dlg, IDC_PARAM_KDJ_D);
  });
  EXPECT_EQ(macd, "12");
  EXPECT_EQ(dmiAfterPageDefault, "20");
  EXPECT_FALSE(writtenByPageDefault);
  EXPECT_EQ(kdj[0], "9");
  EXPECT_EQ(kdj[1], "3");
  EXPECT_EQ(kdj[2], "3");
  EXPECT_EQ(s.m_dmi.m_nPeriod, 7);
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
  // The file already holds every indicator's defaults, the last block of it.
  CIndicatorSet defaults;
  defaults.ForEachMember([](CIndicator& i) { i.SetDefaultParameters(); });
  const std::string block = Saved(defaults);
  // Pins the size of a whole saved set. Adding, removing or widening a saved parameter changes it,
  // and with it the layout of users' settings files.
  EXPECT_EQ(block.size(), 1395u);
  const std::string file = ReadAll(settingsPath);
  // Fatal, because with a shorter file the subtraction below would wrap round and substr would
  // throw.
  ASSERT_GT(file.size(), block.size());
  EXPECT_EQ(file.substr(file.size() - block.size()), block);
}

TEST_F(ParamDialog, DoneWritesTheFileAndEscapeDropsTheOpenPage) {
  // 完成 stores the open page and writes the file.
  INT_PTR result = Run(3, [&](CIndicatorParamDlg& dlg) {
    Type(dlg, IDC_PARAM_MACD_SHORT, "10");
    Click(dlg.m_hWnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Set().m_macd.m_nShortPeriod, 10);
  {
    // A second settings object has nothing in memory, so the 10 it reports can come just from the
    // file.
    CAppSettings fresh;
    fresh.SetHomeDir(home.c_str());
    ASSERT_TRUE(fresh.Load());
    EXPECT_EQ(fresh.GetIndicatorSet().m_macd.m_nShortPeriod, 10);
  }
  const std::string written = ReadAll(settingsPath);

  // Esc: the page left earlier is stored in memory, the open page's edit is
  // dropped, and the file stays as it was.
  result = Run(3, [&](CIndicatorParamDlg& dlg) {
    Type(dlg, IDC_PARAM_MACD_LONG, "30");
    ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), 2)));
    Type(dlg, IDC_PARAM_PERIOD, "15");
    // The key is posted to the focused edit so that the modal loop fetches it and treats it as a
    // dialog key. Sent directly, it would reach the edit's window procedure without passing the
    // loop.
    HWND edit = Control(dlg, IDC_PARAM_PERIOD);
    ::SetFocus(edit);
    ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(result, IDCANCEL);
  // Memory and file now differ on purpose: the set holds 30, stored when the MACD page was left,
  // while the file keeps what 完成 wrote.
  EXPECT_EQ(Set().m_macd.m_nLongPeriod, 30);
  EXPECT_EQ(Set().m_dmi.m_nPeriod, 7);
  EXPECT_EQ(ReadAll(settingsPath), written);
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
}

// 160 day bars of a fixed zig-zag.
CSecurity FixedSecurity() {
  CSecurity s;
  s.SetCode(kMarketSHQH, "cu0501");
  s.SetName("沪铜");
  CKLineSeries& series = s.GetKLine(kCycleDay);
  for (int i = 0; i < 160; ++i) {
    KLineBar bar = {};
    // Months of 28 days keep each key a real date: i = 0 gives 20200101, i = 28 gives 20200201 and
    // i = 159 gives 20200620.
    bar.dateKey = (uint32_t)(20200000 + (1 + i / 28) * 100 + 1 + i % 28);
    bar.time = 1577836800 + i * 86400;
    bar.open = 100.0f + (float)((i * 7) % 23);
    // Two bars in three rise and the third falls. For i = 1 the open is 107 and the close 110; for
    // i = 0 they are 100 and 98.
    bar.close = i % 3 != 0 ? bar.open + 2 + (float)(i % 5) : bar.open - 2 - (float)(i % 4);
    // High and low are built around open and close, so no bar contradicts itself: for i = 1 the
    // high is 112 and the low 105.
    bar.high = (bar.open > bar.close ? bar.open : bar.close) + 1 + (float)(i % 3);
    bar.low = (bar.open < bar.close ? bar.open : bar.close) - 1 - (float)(i % 2);
    bar.volume = 1000.0f + 37.0f * (float)(i % 17);
    bar.openInterest = 5000.0f + 11.0f * (float)i;
    series.Add(bar);
  }
  return s;
}

// Charts over the user's settings, drawn into pictures.
class ParamChart : public ParamDialog {
 protected:
  static constexpr int kWidth = 900, kHeight = 600;
  void SetUp() override {
    ParamDialog::SetUp();
    GetSecurityList().SetTradeDate(0);
    CAppSettings& settings = GetAppSettings();
    // The chart's indicator lists are shared settings as well; they are copied here and put back
    // in TearDown.
    savedMain.Copy(settings.GetMainChartIndicators());
    savedSub.Copy(settings.GetSubChartIndicators());
    settings.GetMainChartIndicators().RemoveAll();
    settings.GetMainChartIndicators().Add(kIndicatorMA);
    settings.GetSubChartIndicators().RemoveAll();
    // MACD and KDJ are the two indicators the test edits, so both must be drawn for a change to be
    // seen.
    settings.GetSubChartIndicators().Add(kIndicatorMACD);
    settings.GetSubChartIndicators().Add(kIndicatorKDJ);
    ASSERT_TRUE(window.CreateEx(0, nullptr, "chart", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr, nullptr));
    owner.window = &window;
  }
  void TearDown() override {
    window.DestroyWindow();
    GetAppSettings().GetMainChartIndicators().Copy(savedMain);
    GetAppSettings().GetSubChartIndicators().Copy(savedSub);
    ParamDialog::TearDown();
  }
  std::unique_ptr<Rendering> Paint(CChart& chart) {
    return std::make_unique<Rendering>(kWidth, kHeight, [&](CDC* dc) { chart.Draw(dc, 0, 0, kWidth, kHeight, FALSE); });
  }
  void Show(CChart& chart) {
    chart.SetOwner(&owner);
    chart.SetSecurity(FixedSecurity());
    chart.Reload(FALSE, 0);
  }
  // The picture of a chart made now, computing everything afresh.
  std::unique_ptr<Rendering> Fresh() {
    // A new chart has no results from earlier settings, which makes its picture the reference for
    // what the current set should look like.
    CChart chart;
    Show(chart);
    return Paint(chart);
  }
  // Counts differing pixels over the size of `a`; `b` must be at least as large, which holds as
  // Paint makes them all the same size.
  static int Differences(const Rendering& a, const Rendering& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  }

  CDWordArray savedMain, savedSub;
  zolttest::SilentChartOwner owner;
  CWnd window;
};

TEST_F(ParamChart, AChartDrawsWhatTheUsersSetHoldsAfterDoneOrEscape) {
  CChart chart;
  Show(chart);
  std::unique_ptr<Rendering> before = Paint(chart);  // results cached under the defaults
  // Two charts over the same settings must match to the pixel first, or the zero differences
  // expected further down would mean nothing.
  ASSERT_EQ(Differences(*before, *Fresh()), 0);

  ASSERT_EQ(Run(3, [&](CIndicatorParamDlg& dlg) {
              Type(dlg, IDC_PARAM_MACD_SHORT, "5");
              Type(dlg, IDC_PARAM_MACD_LONG, "40");
              Click(dlg.m_hWnd, IDOK);
            }),
            IDOK);
  std::unique_ptr<Rendering> done = Paint(chart);
  // The pair of checks belongs together: the old chart has changed, and it has changed into
  // exactly what a new chart draws, so no result cached under 12 and 26 is left.
  EXPECT_GT(Differences(*before, *done), 0);
  EXPECT_EQ(Differences(*done, *Fresh()), 0);

  // Esc after the KDJ page was left: its values stay in the user's set, and the
  // chart draws them whole, never old lines beside new ones.
  ASSERT_EQ(Run(6, [&](CIndicatorParamDlg& dlg) {
              Type(dlg, IDC_PARAM_KDJ_RSV, "20");
              ASSERT_TRUE(dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), 3)));
              Type(dlg, IDC_PARAM_MACD_SIGNAL, "3");
              ::PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }),
            IDCANCEL);
  EXPECT_EQ(Set().m_kdj.m_nPeriod, 20);
  // The 3 was typed on the page open at the cancel, so it is dropped and the default 9 remains.
  EXPECT_EQ(Set().m_macd.m_nSignalPeriod, 9);
  std::unique_ptr<Rendering> escaped = Paint(chart);
  EXPECT_GT(Differences(*done, *escaped), 0);
  EXPECT_EQ(Differences(*escaped, *Fresh()), 0);
  escaped->SavePng((home + "chart-after-escape.png").c_str());
}

}  // namespace
