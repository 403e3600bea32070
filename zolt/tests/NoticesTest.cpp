// The main frame's news bar, information pop-ups, commentary notice and list,
// custom-group commands and saved pictures, driven through its messages and
// commands with a recorder in place of the quote libraries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "market/FeedAdapter.h"
#include "market/GroupStore.h"
#include "market/MarketTag.h"
#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteClient.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/Dib32.h"
#include "tests/support/TestTerminal.h"
#include "zolt/AppConfig.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/PathHelpers.h"
#include "zolt/settings/StateDump.h"
#include "zolt/settings/TimerPeriod.h"
#include "zolt/views/SListView.h"

using namespace feedpayload;
using zolttest::Pump;
using zolttest::PumpUntil;

namespace {

// The foreign-exchange commands the terminal gives, with their blocks; and, as a
// library would, the size of each block of a message being handled.
class RecordingLibraries : public IQuoteLibraries {
 public:
  // The size comes from `held`, which is filled just while Send has a message in hand. A futures
  // lookup, or an address that was not registered, gets 0.
  size_t BlockSize(bool forex, const void* address) override {
    auto found = held.find(address);
    return forex && found != held.end() ? found->second : 0;
  }
  // Block addresses with their sizes in bytes. The blocks belong to the caller of Send, so an
  // entry means nothing once that call returns.
  std::map<const void*, size_t> held;
  // Information requests alone are kept, decoded from the block at once so that nothing here
  // depends on the block afterwards. Other commands are dropped, and each call returns 0.
  int Forex(int command, void* block) override {
    if (command == kForexInfoFile) infoRequests.push_back(ReadForexInfoRequest((const uint8_t*)block));
    return 0;
  }
  int Futures(int, void*) override { return 0; }
  // Says that a connection was started while nothing connects; the next method then reports none
  // in flight.
  bool StartForexConnect(void*) override { return true; }
  bool IsForexConnectInFlight() override { return false; }
  // Requests in the order they were made. The tests use both its size and its contents, to show
  // that a request was made or was left out.
  std::vector<ForexInfoRequest> infoRequests;
};

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed comparison in the test. Binary mode keeps CR LF pairs as they are on disk.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The folders are made first because an output stream creates a file but no directories.
void WriteAll(const std::string& path, const std::string& text) {
  CreateDirectoryChain(path.c_str());
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// The buffer has one byte more than the text, for the terminator the call writes; the resize
// afterwards drops it so that the result compares equal to a plain literal.
std::string TextOf(HWND h) {
  int n = ::GetWindowTextLengthA(h);
  std::string s((size_t)n + 1, '\0');
  ::GetWindowTextA(h, &s[0], n + 1);
  s.resize((size_t)n);
  return s;
}

std::string LineOf(HWND list, int i) {
  int n = (int)::SendMessageA(list, LB_GETTEXTLEN, i, 0);
  // LB_GETTEXTLEN answers LB_ERR, which is -1, for a row that does not exist. The marker text
  // keeps a negative size out of the string and is easy to see in a failure message.
  if (n < 0) return "<none>";
  std::string s((size_t)n + 1, '\0');
  ::SendMessageA(list, LB_GETTEXT, i, (LPARAM)&s[0]);
  s.resize((size_t)n);
  return s;
}

// Reads the window's own style bit and not IsWindowVisible, which would also be false whenever a
// parent is hidden. Many tests here never show the frame themselves, yet still need to know
// whether a child or pop-up was told to show.
bool Shown(const CWnd& w) { return (::GetWindowLongA(w.m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// The result is the whole window with its borders, not its client area, expressed in the client
// coordinates of `parent`. Both corners are mapped in one call, as two points.
CRect ClientRectIn(const CWnd& w, const CWnd& parent) {
  CRect rc;
  ::GetWindowRect(w.m_hWnd, &rc);
  ::MapWindowPoints(nullptr, parent.m_hWnd, (LPPOINT)&rc, 2);
  return rc;
}

// The record starts zeroed and at most size - 1 bytes are copied, so the title always ends in a
// zero; a longer one is cut.
InfoRecord Title(uint16_t id, const char* text) {
  InfoRecord r = {};
  r.id = id;
  r.dateValue = 20251217;
  std::strncpy(r.title, text, sizeof r.title - 1);
  return r;
}

CSecurity Security(MarketTag market, const char* code, const char* name) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(name);
  return s;
}

// Each test gets a freshly opened terminal over a list of two securities and an empty group store.
// Those stores, the feed adapter and the test mode are global, so whatever SetUp puts there
// TearDown must take out again, or the next test would see it.
class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    GetSecurityList().Clear();
    GetSecurityList().Add(Security(kMarketJZWH, "1414", "美元指数"));
    GetSecurityList().Add(Security(kMarketJZWH, "1415", "欧元美元"));
    GetSecurityList().RebuildIndex();
    GetGroupStore().RemoveAll();
    // The recorder is in place before the terminal opens, so commands given during opening reach
    // it too.
    GetFeedAdapter().SetLibraries(&libraries);
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
    AfxTestClearRecordedFileDialogs();
    // A failed assertion here ends SetUp, and gtest then skips the test body, so `frame` is not
    // used while null.
    ASSERT_TRUE(terminal.Open());
    frame = terminal.frame;
    frame->KillTimer(1);  // no server selection
    Pump();
  }
  void TearDown() override {
    // The terminal closes while the recorder is still attached. The adapter is detached afterwards
    // because it holds a plain pointer to a member of this fixture, which is about to be
    // destroyed.
    terminal.Close();
    AfxSetModalTestHandler(nullptr);
    AfxSetTestMode(FALSE);
    GetFeedAdapter().SetLibraries(nullptr);
    GetSecurityList().Clear();
    GetGroupStore().RemoveAll();
  }
  // A high word of zero makes this look like a menu choice. The pump lets anything the command
  // posted run before the test goes on.
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
  }
  // The key is posted and not sent, so it passes through the message loop as a typed key does; a
  // sent one would go straight to the window procedure.
  void Key(HWND target, UINT vk) {
    ::PostMessageA(target, WM_KEYDOWN, vk, 0);
    Pump();
  }
  // A forex message with its two blocks, held for as long as it is handled.
  void Send(UINT message, const void* w, size_t wSize, const void* l, size_t lSize) {
    // Registers both blocks so that the code handling the message can ask for their sizes through
    // BlockSize. Tests can thus declare a size smaller than the memory behind the pointer.
    libraries.held = {{w, wSize}, {l, lSize}};
    // SendMessage returns only after the message was handled, which is why callers may pass blocks
    // that live on their own stack.
    frame->SendMessage(message, (WPARAM)w, (LPARAM)l);
    libraries.held.clear();
  }
  // The size is that of the characters alone; the string's terminator is not counted as part of
  // the block.
  void Send(UINT message, const std::string& w, const Bytes& l) { Send(message, w.data(), w.size(), l.data(), l.size()); }
  void Send(UINT message, const Bytes& w, const Bytes& l) { Send(message, w.data(), w.size(), l.data(), l.size()); }
  // The text travels as the first block and its time and byte length as the second. Nothing is
  // announced by this call itself: a test then either calls AnnounceCommentary or waits for the
  // frame to do it.
  void Push(uint32_t time, const std::string& text) {
    Bytes param(kPushedMessageParamSize);
    WritePushedMessageParam(param.data(), PushedMessageParam{time, (uint32_t)text.size()});
    Send(WM_PUSHED_MESSAGE, text, param);
  }
  // Callers append names directly, so the folder is expected to end in a separator.
  std::string Home() { return std::string((LPCTSTR)GetAppSettings().GetHomeDir()); }

  // Declared before the terminal so that it is destroyed after it; members go in reverse order.
  RecordingLibraries libraries;
  zolttest::TestTerminal terminal;
  // Owned by the terminal. It must be read again whenever a test closes and reopens the terminal,
  // as the old pointer is then stale.
  CMainFrame* frame = nullptr;
};

// ---- news bar ----

TEST_F(Notices, NewsBarListsTheTitlesButKindDAndShowsATextOfItsExactLength) {
  const char kinds[] = {'A', 'B', 'A', 'D', 'B', 'A'};
  const char* titles[] = {"央行维持利率不变", "非农就业数据好于预期", "欧元区通胀数据公布",
                          "内部消息", "日本贸易顺差扩大", "美联储官员讲话偏向鹰派"};
  std::vector<NewsTitleEntry> entries;
  for (int i = 0; i < 6; ++i) {
    NewsTitleEntry e = {};
    e.kind = kinds[i];
    e.subKind = '1';
    e.date = 20251217;
    // The id follows the position in the batch, so record 4 has id 104, the number the request is
    // later expected to carry.
    e.id = (uint16_t)(100 + i);
    std::snprintf(e.title, sizeof e.title, "%s", titles[i]);
    entries.push_back(e);
  }
  Bytes block = BuildNewsTitles(entries), count = BuildU32Block(6);
  Send(WM_NEWS_TITLES, block, count);

  CNewsBar& bar = frame->GetNewsBar();
  EXPECT_EQ(TextOf(bar.m_hWnd), "即时资讯");
  EXPECT_EQ(bar.GetTabs().GetTabTitle(0), CString("全部"));
  EXPECT_FALSE(Shown(bar));
  Command(ID_NEWS_BAR);
  EXPECT_TRUE(Shown(bar));
  CNewsListBox& list = bar.GetPanel().GetList();
  ASSERT_EQ(list.GetCount(), 5);
  // Positions in the batch, with record 3 of kind 'D' left out. From there on the row and the
  // record differ: row 3 shows record 4. The item data must hold the record's position, or a
  // double click would ask for the wrong text.
  const int listed[] = {0, 1, 2, 4, 5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(LineOf(list.m_hWnd, i), titles[listed[i]]) << i;
    EXPECT_EQ(list.GetItemData(i), (DWORD_PTR)listed[i]) << i;
  }

  // Without a selection a double click asks for nothing.
  list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  list.SetCurSel(-1);
  // Emptied so that the count of one below can come from nothing but the double click on the
  // chosen row.
  libraries.infoRequests.clear();
  EXPECT_FALSE(list.RequestSelectedText());
  list.SetCurSel(3);  // 日本贸易顺差扩大, record 4
  CRect item;
  list.GetItemRect(3, &item);
  list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(item.left + 2, item.top + 2));
  ASSERT_EQ(libraries.infoRequests.size(), 1u);
  // The reply sent further down carries the same three numbers as this request: 9999, 5 and 104.
  EXPECT_EQ(libraries.infoRequests[0].code, 9999u);
  EXPECT_EQ(libraries.infoRequests[0].kind, 5u);
  EXPECT_EQ(libraries.infoRequests[0].value, 104u);

  // The feed's text has no terminator: what follows its block is not shown.
  std::string text = "【即时资讯】日本贸易顺差扩大\r\n详细内容。";
  // Eight extra bytes follow the text in memory, but both the declared block size and the length
  // in the parameters stop before them. An X in the window or in the file would mean the length
  // was ignored.
  std::string sent = text + "XXXXXXXX";
  Bytes param(kInfoContentParamSize);
  WriteInfoContentParam(param.data(), InfoContentParam{9999, 5, 104, (uint32_t)text.size()});
  Send(WM_INFO_CONTENT, sent.data(), text.size(), param.data(), param.size());
  EXPECT_EQ(TextOf(bar.GetPanel().GetEdit().m_hWnd), text);
  EXPECT_EQ(ReadAll(Home() + "DATA\\Econ\\104"), text);

  // A batch of kind 'D' only leaves the list empty, the titles kept.
  GetSecurityList().GetNewsArray().RemoveAll();
  // The array of titles was emptied just above, so the size of 1 checked below counts this hidden
  // title alone.
  NewsTitleEntry hidden = entries[3];
  Bytes onlyD = BuildNewsTitles({hidden}), one = BuildU32Block(1);
  Send(WM_NEWS_TITLES, onlyD, one);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(GetSecurityList().GetNewsArray().GetSize(), 1);
  // The same command that opened the bar closes it again.
  Command(ID_NEWS_BAR);
  EXPECT_FALSE(Shown(bar));
}

// On the screen the bar lies along the bottom of the frame with the views above it,
// its list and text inside it.
TEST_F(Notices, NewsBarDocksAtTheBottomBelowTheViews) {
  // The frame has to be shown here: IsWindowVisible, unlike Shown, is true only if all parents are
  // visible as well.
  frame->ShowWindow(SW_SHOWNORMAL);
  frame->SetWindowPos(nullptr, 0, 0, 900, 640, SWP_NOZORDER);
  ASSERT_EQ(terminal.doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
  Command(ID_NEWS_BAR);
  CNewsBar& bar = frame->GetNewsBar();
  ASSERT_TRUE(bar.IsWindowVisible());
  CRect client, rcBar, rcViews;
  frame->GetClientRect(&client);
  rcBar = ClientRectIn(bar, *frame);
  // The views live inside the MDI client window, so its rectangle stands for theirs.
  rcViews = ClientRectIn(*CWnd::FromHandle(frame->m_hWndMDIClient), *frame);
  EXPECT_EQ(rcBar.bottom, client.bottom);
  EXPECT_EQ(rcBar.left, client.left);
  EXPECT_EQ(rcBar.right, client.right);
  // A bar squeezed to almost nothing would still pass the edge checks, so a least height is asked
  // for too.
  EXPECT_GT(rcBar.Height(), 50);
  EXPECT_LE(rcViews.bottom, rcBar.top);
  CRect list = ClientRectIn(bar.GetPanel().GetList(), bar.GetPanel());
  CRect edit = ClientRectIn(bar.GetPanel().GetEdit(), bar.GetPanel());
  EXPECT_EQ(list.TopLeft(), CPoint(0, 0));
  EXPECT_TRUE(bar.GetPanel().GetList().IsWindowVisible());
  EXPECT_TRUE(bar.GetPanel().GetEdit().IsWindowVisible());
  EXPECT_EQ(edit.left, 302);
  // Everything is painted at once, children included, so that the picture saved next shows
  // finished windows.
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  zolttest::SaveWindowPng(frame->m_hWnd, (Home() + "news-bar.png").c_str());
}

// ---- information list and text ----

TEST_F(Notices, InformationListIsSizedByItsTitlesAndPlacedByItsKind) {
  CInfoArray titles;
  titles.Add(Title(7, "短标题"));
  titles.Add(Title(8, "12345678901234567890"));  // 20 bytes, the longest
  titles.Add(Title(9, "第三条"));
  CInfoListDlg& dlg = frame->GetInfoListDlg();
  struct Case {
    int kind;
    POINT at;
  };
  // The titles are the same in both cases, so the size must stay at 180 by 51 while only the
  // corner moves with the kind.
  for (Case c : {Case{1, {90, 60}}, Case{2, {62, 55}}}) {
    dlg.ShowTitles(titles, "1414", c.kind);
    Pump();
    EXPECT_TRUE(Shown(dlg));
    CRect rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 180) << c.kind;
    EXPECT_EQ(rc.Height(), 51) << c.kind;
    EXPECT_EQ(rc.left, c.at.x) << c.kind;
    EXPECT_EQ(rc.top, c.at.y) << c.kind;
    HWND list = ::GetDlgItem(dlg.m_hWnd, IDC_INFO_TITLES);
    CRect client, inList;
    dlg.GetClientRect(&client);
    ::GetClientRect(list, &inList);
    ::MapWindowPoints(list, dlg.m_hWnd, (LPPOINT)&inList, 2);
    EXPECT_LE(inList.Width(), client.Width());
    ASSERT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(LineOf(list, 1), "12345678901234567890");
    EXPECT_EQ(::SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  }
  // The key goes to the list inside the dialog, not to the dialog itself.
  Key(::GetDlgItem(dlg.m_hWnd, IDC_INFO_TITLES), VK_ESCAPE);
  EXPECT_FALSE(Shown(dlg));
}

TEST_F(Notices, ChosenTitleIsRequestedOnlyWhenItsFileIsMissingAndEnterShowsItsText) {
  std::string present = Home() + "DATA\\HISTORY\\1414\\INFOFILE\\65535";
  std::string missing = Home() + "DATA\\HISTORY\\1414\\INFOFILE\\8";
  WriteAll(present, "第一行\r\n第二行\nlast");
  // A file left by an earlier run would suppress the request this test waits for.
  std::remove(missing.c_str());
  CInfoArray titles;
  titles.Add(Title(65535, "有文件"));  // the id read as an unsigned 16-bit number
  titles.Add(Title(8, "无文件"));
  ASSERT_TRUE(GetSecurityList().SetCurrentByCode("1414"));
  CInfoListDlg& dlg = frame->GetInfoListDlg();
  CInfoTextDlg& text = frame->GetInfoTextDlg();
  dlg.ShowTitles(titles, "1414", 1);
  HWND list = ::GetDlgItem(dlg.m_hWnd, IDC_INFO_TITLES);
  // LB_SETCURSEL changes the selection without telling the parent, so the notification a user's
  // click would cause is sent by hand.
  auto choose = [&](int i) {
    ::SendMessageA(list, LB_SETCURSEL, i, 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_INFO_TITLES, LBN_SELCHANGE), (LPARAM)list);
  };
  choose(1);
  ASSERT_EQ(libraries.infoRequests.size(), 1u);
  EXPECT_EQ(libraries.infoRequests[0].code, 1414u);
  EXPECT_EQ(libraries.infoRequests[0].kind, 1u);
  EXPECT_EQ(libraries.infoRequests[0].value, 8u);
  choose(0);
  EXPECT_EQ(libraries.infoRequests.size(), 1u) << "the file is there: no request";

  Key(list, VK_RETURN);
  EXPECT_FALSE(Shown(dlg));
  ASSERT_TRUE(Shown(text));
  // Line ends are evened out for the edit control: the existing CR LF stays, the lone LF becomes
  // CR LF, and the last line, which had none, gets one.
  EXPECT_EQ(TextOf(::GetDlgItem(text.m_hWnd, IDC_INFO_TEXT)), "第一行\r\n第二行\r\nlast\r\n");
  CRect rc, frameClient;
  text.GetWindowRect(&rc);
  frame->GetClientRect(&frameClient);
  EXPECT_EQ(rc.TopLeft(), CPoint(150, 50));
  // The window's size follows the frame's client area, less 350 across and 70 down, so it is
  // computed here and not written as fixed numbers.
  EXPECT_EQ(rc.Width(), frameClient.Width() - 350);
  EXPECT_EQ(rc.Height(), frameClient.Height() - 70);

  // The feed's text of the shown title replaces it at once.
  std::string fresh = "新的内容";
  // ShowTitles was given an array of the test's own. The title is now also put into the security's
  // array of kind 1; record 0 is 1414, the first one SetUp added.
  GetSecurityList().GetRecordAt(0)->GetInfoArray(1).AddOrUpdate(Title(65535, "有文件"));
  Bytes param(kInfoContentParamSize);
  WriteInfoContentParam(param.data(), InfoContentParam{1414, 1, 65535, (uint32_t)fresh.size()});
  Send(WM_INFO_CONTENT, fresh, param);
  EXPECT_EQ(TextOf(::GetDlgItem(text.m_hWnd, IDC_INFO_TEXT)), "新的内容\r\n");

  // Enter with nothing selected shows the text it held before.
  text.ShowWindow(SW_HIDE);
  dlg.ShowTitles(titles, "1414", 1);
  ::SendMessageA(list, LB_SETCURSEL, (WPARAM)-1, 0);
  Key(list, VK_RETURN);
  ASSERT_TRUE(Shown(text));
  EXPECT_EQ(text.GetRecord().id, 65535);

  // The charts' change of security hides a text of another one.
  text.HideIfOtherSecurity();
  EXPECT_TRUE(Shown(text));
  // Only the current security changes here; the text stays up until HideIfOtherSecurity is called.
  ASSERT_TRUE(GetSecurityList().SetCurrentByCode("1415"));
  text.HideIfOtherSecurity();
  EXPECT_FALSE(Shown(text));

  // A click that releases the list hides it and shows the chosen title's text.
  dlg.ShowTitles(titles, "1414", 1);
  ::SendMessageA(list, LB_SETCURSEL, 0, 0);
  ::PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
  EXPECT_FALSE(Shown(dlg));
  EXPECT_TRUE(Shown(text));
}

TEST_F(Notices, EscInTheFrameHidesEveryPopUp) {
  CInfoArray titles;
  titles.Add(Title(1, "标题"));
  frame->GetInfoListDlg().ShowTitles(titles, "1414", 1);
  frame->GetInfoTextDlg().ShowWindow(SW_SHOW);
  Push(1765935000, "评论");
  // Announced by a direct call, so the test need not wait for a timer.
  frame->AnnounceCommentary();
  // All four must be up first, or the check after Esc would pass for a window that was never
  // shown.
  for (CWnd* w : {(CWnd*)&frame->GetInfoListDlg(), (CWnd*)&frame->GetInfoTextDlg(), (CWnd*)&frame->GetNoticeDlg(),
                  (CWnd*)&frame->GetNoticeAnimDlg()})
    ASSERT_TRUE(Shown(*w));
  Key(frame->m_hWnd, VK_ESCAPE);
  for (CWnd* w : {(CWnd*)&frame->GetInfoListDlg(), (CWnd*)&frame->GetInfoTextDlg(), (CWnd*)&frame->GetNoticeDlg(),
                  (CWnd*)&frame->GetNoticeAnimDlg()})
    EXPECT_FALSE(Shown(*w));
}

// ---- commentary ----

TEST_F(Notices, CommentaryOfOnePeriodIsAnnouncedOnceInOneNoticeThatHidesItself) {
  // The terminal from SetUp is closed because the time scale and the picture folder have to be set
  // before the frame and its pop-ups are created. It is opened again once both are in place.
  terminal.Close();
  zolttest::ScopedTimeScale fast("0.1");
  // The pictures are read from the face folder beside the program's.
  CString home = GetAppConfig().GetHomeDir();
  GetAppConfig().SetHomeDir(ZOLT_FACE_WINDIR "\\..\\program\\");
  // Puts the folder back in its destructor, so the global setting is restored even when a failed
  // assertion leaves the test early.
  struct Restore {
    CString home;
    ~Restore() { GetAppConfig().SetHomeDir(home); }
  } restore{home};
  ASSERT_TRUE(terminal.Open());
  frame = terminal.frame;
  frame->KillTimer(1);
  CNoticeDlg& notice = frame->GetNoticeDlg();
  CNoticeAnimDlg& anim = frame->GetNoticeAnimDlg();
  HWND text = ::GetDlgItem(notice.m_hWnd, IDC_NOTICE_TEXT);

  // Both arrive before the first announcement, so one notice must hold the two of them, the later
  // one on top.
  Push(1765935000, "甲：美元走强");
  Push(1765938600, "乙：欧元回落");
  ASSERT_TRUE(PumpUntil(10000, [&] { return Shown(notice); }));
  // Taken after the window was seen, so the measured span can be a little shorter than the real
  // one; the slack in the comparison below allows for that.
  DWORD shownAt = ::GetTickCount();
  EXPECT_EQ(TextOf(text), "最新消息:\r\n乙：欧元回落\r\n甲：美元走强\r\n");
  EXPECT_TRUE(Shown(anim));
  CRect client;
  frame->GetClientRect(&client);
  // The notice is placed from the bottom right corner: 360 - 27 gives a width of 333 and 250 - 29
  // a height of 221. The animation beside it is 480 - 383 = 97 by 125 - 27 = 98, and ends 383 -
  // 360 = 23 to the left of the notice.
  EXPECT_EQ(ClientRectIn(notice, *frame), CRect(client.right - 360, client.bottom - 250, client.right - 27,
                                                 client.bottom - 29));
  EXPECT_EQ(ClientRectIn(anim, *frame), CRect(client.right - 480, client.bottom - 125, client.right - 383,
                                               client.bottom - 27));
  EXPECT_TRUE(anim.GetPicture().IsAnimating());
  EXPECT_EQ(anim.GetPicture().GetFrameCount(), 4);
  EXPECT_EQ(notice.GetPicture().GetPictureSize().cx, 48);  // JP.jpg at 96 pixels an inch
  EXPECT_FALSE(notice.GetPicture().IsGif());

  // A commentary announced while the notice is up replaces its text and keeps it
  // up for a whole period from then.
  Push(1765942200, "丙：沪铜上行");
  ASSERT_TRUE(PumpUntil(10000, [&] { return TextOf(text) == "最新消息:\r\n丙：沪铜上行\r\n"; }));
  DWORD refreshedAt = ::GetTickCount();
  ASSERT_TRUE(PumpUntil(10000, [&] { return !Shown(notice); }));
  EXPECT_GE(::GetTickCount() - shownAt + zolttest::kTimerSlack, TimerPeriod(CNoticeDlg::kShowMs));
  // Counting from the second announcement is the stricter check: a notice that kept its first
  // deadline would hide too early to meet it.
  EXPECT_GE(::GetTickCount() - refreshedAt + zolttest::kTimerSlack, TimerPeriod(CNoticeDlg::kShowMs));
  EXPECT_FALSE(Shown(anim));
  EXPECT_FALSE(anim.GetPicture().IsAnimating());
  // Each commentary is announced once.
  for (INT_PTR i = 0; i < frame->GetPushedMessages().GetSize(); ++i) EXPECT_EQ(frame->GetPushedMessages()[i].shown, 1);
  // Keeps the messages running for two more scaled periods of 5000, so that a repeated
  // announcement would have time to appear.
  zolttest::PumpFor(TimerPeriod(5000) * 2);
  EXPECT_FALSE(Shown(notice));
}

TEST_F(Notices, AllOpensTheCommentaryListNewestFirstAndCloseHides) {
  Push(1765935000, "甲：美元走强");
  Push(1765938600, "乙：欧元回落");
  frame->AnnounceCommentary();
  CNoticeDlg& notice = frame->GetNoticeDlg();
  ASSERT_TRUE(Shown(notice));
  std::vector<std::string> lines;
  std::string edit;
  // The handler runs while the list's dialog is up. It copies what it needs into the test's
  // variables, since the dialog's controls are gone afterwards, and then cancels the dialog so
  // that the modal call can return.
  AfxSetModalTestHandler([&](CWnd* modal) {
    HWND list = ::GetDlgItem(modal->m_hWnd, IDC_COMMENTARY_LIST);
    int n = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) lines.push_back(LineOf(list, i));
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    modal->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMMENTARY_LIST, LBN_SELCHANGE), (LPARAM)list);
    edit = TextOf(::GetDlgItem(modal->m_hWnd, IDC_COMMENTARY_TEXT));
    modal->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  HWND all = ::GetDlgItem(notice.m_hWnd, IDC_NOTICE_ALL);
  notice.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NOTICE_ALL, STN_CLICKED), (LPARAM)all);
  EXPECT_FALSE(Shown(notice));
  EXPECT_FALSE(Shown(frame->GetNoticeAnimDlg()));
  Pump();  // the posted 实时解盘
  ASSERT_EQ(lines.size(), 2u);
  // The times are seconds since 1970 in UTC. 1765935000 is 01:30 UTC and is shown eight hours
  // ahead as 09:30; the second message is 3600 seconds later, hence 10:30.
  EXPECT_EQ(lines[0], "12/17 10:30 乙：欧元回落");
  EXPECT_EQ(lines[1], "12/17 09:30 甲：美元走强");
  EXPECT_EQ(edit, lines[1]);

  // 关闭, and a press on the spot at the top right, hide the notice; a press
  // elsewhere keeps it.
  Push(1765942200, "丙");
  // A new message is pushed before each of these calls, because those already announced would not
  // bring the notice up again.
  frame->AnnounceCommentary();
  HWND close = ::GetDlgItem(notice.m_hWnd, IDC_NOTICE_CLOSE);
  notice.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NOTICE_CLOSE, STN_CLICKED), (LPARAM)close);
  EXPECT_FALSE(Shown(notice));
  Push(1765942300, "丁");
  frame->AnnounceCommentary();
  // Esc that reaches the notice itself is swallowed there.
  Key(notice.m_hWnd, VK_ESCAPE);
  Key(frame->GetNoticeAnimDlg().m_hWnd, VK_ESCAPE);
  EXPECT_TRUE(Shown(notice));
  EXPECT_TRUE(Shown(frame->GetNoticeAnimDlg()));
  // A press well inside the notice. The mouse capture is released right after it, in case the
  // press took it, so that later mouse input is not drawn to this window.
  notice.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  ::ReleaseCapture();
  Pump();
  EXPECT_TRUE(Shown(notice));
  // The notice is 333 wide, so x = 325 lies close to its right edge and y = 15 close to its top.
  notice.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(325, 15));
  EXPECT_FALSE(Shown(notice));
}

// ---- the custom group ----

TEST_F(Notices, FavouritesActOnTheCurrentSecurity) {
  auto codes = [] {
    CStringArray a;
    GetGroupStore().GetCodes(kCustomGroupName, a);
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back((LPCTSTR)a[i]);
    return v;
  };
  Command(ID_ADD_TO_CUSTOM);  // no current security: nothing
  EXPECT_TRUE(codes().empty());
  ASSERT_TRUE(GetSecurityList().SetCurrentByCode("1414"));
  Command(ID_ADD_TO_CUSTOM);
  // Adding the same security twice must leave a single entry.
  Command(ID_ADD_TO_CUSTOM);
  EXPECT_EQ(codes(), std::vector<std::string>{"1414"});

  ASSERT_TRUE(GetSecurityList().SetCurrentByCode("1415"));
  Command(ID_REMOVE_FROM_CUSTOM);
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
  EXPECT_EQ(std::string((LPCTSTR)AfxTestRecordedMessages()[0]), "<欧元美元> 不在自选分组中");
  EXPECT_EQ(codes(), std::vector<std::string>{"1414"});

  // The state dump carries the group and the commentary's flags.
  Push(1765935000, "甲");
  CString dumpPath = GetAppSettings().GetHomeDir() + kStateDumpFile;
  ASSERT_EQ(frame->SendMessage(StateDumpMessage()), 1);
  std::string dump = ReadAll((LPCTSTR)dumpPath);
  // The group's line gives the number of codes, and one line for each code follows it.
  EXPECT_NE(dump.find("custom\t1\ncode\t1414\n"), std::string::npos) << dump;
  // The 0 is the message's shown flag: it was pushed but not yet announced.
  EXPECT_NE(dump.find("pushed\t0\t甲\n"), std::string::npos) << dump;

  ASSERT_TRUE(GetSecurityList().SetCurrentByCode("1414"));
  Command(ID_REMOVE_FROM_CUSTOM);
  EXPECT_TRUE(codes().empty());
  // Still the one message from before: a removal that succeeds says nothing.
  EXPECT_EQ(AfxTestRecordedMessages().size(), 1u);
}

// As a user does it: a click on a row makes its security current, a right click
// on another row opens the list's menu without changing it, and the menu's item
// acts on the current one.
TEST_F(Notices, FavouritesThroughTheQuoteListsMenu) {
  frame->ShowWindow(SW_SHOWNORMAL);
  frame->SetWindowPos(nullptr, 0, 0, 900, 640, SWP_NOZORDER);
  ASSERT_EQ(terminal.doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
  auto* view = static_cast<CSListView*>(terminal.doc->GetActiveView());
  ASSERT_NE(view, nullptr);
  view->SelectGroup(kMarketJZWH);
  Pump();
  CGridCtrl& grid = view->GetGrid();
  // The header counts as a row, so two securities make three rows and the first security is row 1.
  ASSERT_EQ(grid.GetRowCount(), 3);
  auto at = [&](int row) {
    CRect r;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a lambda
    // that returns one.
    EXPECT_TRUE(grid.GetCellRect(row, 2, &r));
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  auto click = [&](int row) {
    grid.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(row));
    grid.PostMessage(WM_LBUTTONUP, 0, at(row));
    Pump();
  };
  // The keys wait in the queue for the menu's own loop: the item at `downs`
  // steps from the top is chosen.
  auto menuItem = [&](int row, int downs) {
    grid.PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, at(row));
    grid.PostMessage(WM_RBUTTONUP, 0, at(row));
    for (int i = 0; i < downs; ++i) grid.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    grid.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    Pump();
  };
  click(2);
  CSecurity current;
  ASSERT_TRUE(GetSecurityList().GetCurrent(&current));
  ASSERT_STREQ(current.GetCode(), "1415");
  // The right click is on row 1, which is 1414, while 1415 is current. Which of the two codes ends
  // up in the group tells whether the menu used the current security or the clicked row.
  menuItem(1, 1);  // 加入自选分组
  menuItem(1, 1);
  CStringArray codes;
  GetGroupStore().GetCodes(kCustomGroupName, codes);
  ASSERT_EQ(codes.GetSize(), 1);
  EXPECT_EQ(std::string((LPCTSTR)codes[0]), "1415") << "the right-clicked row did not become current";

  CString dumpPath = GetAppSettings().GetHomeDir() + kStateDumpFile;
  ASSERT_EQ(frame->SendMessage(StateDumpMessage()), 1);
  std::string dump = ReadAll((LPCTSTR)dumpPath);
  EXPECT_NE(dump.find("custom\t1\ncode\t1415\n"), std::string::npos) << dump;

  const CRect& tab = view->GetTabRect(5);  // 自选分组
  view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  Pump();
  ASSERT_EQ(view->GetGroupTag(), kMarketSELF);
  ASSERT_EQ(grid.GetRowCount(), 2);
  int nameColumn = -1;
  // The name column is found by the field stored in the header cell, so the test does not depend
  // on the order of the columns. The search starts at 1, so finding nothing leaves -1 and the next
  // assertion stops the test.
  for (int col = 1; col < grid.GetColumnCount(); ++col)
    if (grid.GetItemData(0, col) == kFieldName) nameColumn = col;
  ASSERT_GT(nameColumn, 0);
  EXPECT_EQ(std::string((LPCTSTR)grid.GetItemText(1, nameColumn)), "欧元美元");

  // 从自选分组删除 of a security the group does not hold tells the user so.
  view->SelectGroup(kMarketJZWH);
  Pump();
  click(1);
  // The rows are now the other way round: 1414 is current and 1415, which the group holds, is
  // right-clicked. The message must therefore name 1414's security, and the group must keep its
  // one code.
  menuItem(2, 2);
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
  EXPECT_EQ(std::string((LPCTSTR)AfxTestRecordedMessages()[0]), "<美元指数> 不在自选分组中");
  codes.RemoveAll();
  GetGroupStore().GetCodes(kCustomGroupName, codes);
  EXPECT_EQ(codes.GetSize(), 1);
}

// ---- saving the active view ----

TEST_F(Notices, SavePictureWritesTheActiveViewAsABitmapOfItsPixels) {
  std::string path = Home() + "saved-view.bmp";
  std::remove(path.c_str());
  // The answer is queued before the first command. That command opens no dialog, so the answer is
  // still waiting for the second one.
  AfxTestQueueFileDialogAnswer(path.c_str());
  Command(ID_SAVE_PICTURE);  // no view yet: no dialog
  EXPECT_TRUE(AfxTestRecordedFileDialogs().empty());

  frame->ShowWindow(SW_SHOWNORMAL);
  frame->SetWindowPos(nullptr, 0, 0, 900, 640, SWP_NOZORDER);
  ASSERT_EQ(terminal.doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
  CView* view = terminal.doc->GetActiveView();
  ASSERT_NE(view, nullptr);
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  CRect rc;
  view->GetClientRect(&rc);
  ASSERT_GT(rc.Width(), 100);
  // What the screen shows of the view, before the command.
  HDC viewDC = ::GetDC(view->m_hWnd);
  // Copied from the window itself before the command runs, so the saved file is compared with what
  // was on the screen and not with a second drawing of the view.
  zolttest::Rendering shot(rc.Width(), rc.Height(), [&](CDC* dc) {
    ::BitBlt(dc->m_hDC, 0, 0, rc.Width(), rc.Height(), viewDC, 0, 0, SRCCOPY);
  });
  ::ReleaseDC(view->m_hWnd, viewDC);

  Command(ID_SAVE_PICTURE);
  ASSERT_EQ(AfxTestRecordedFileDialogs().size(), 1u);
  const FileDialogRecord& d = AfxTestRecordedFileDialogs()[0];
  EXPECT_FALSE(d.bOpen);
  EXPECT_EQ(std::string((LPCTSTR)d.title), "保存为位图");
  EXPECT_EQ(std::string((LPCTSTR)d.defExt), "bmp");
  EXPECT_EQ(std::string((LPCTSTR)d.fileName), "*.bmp");
  EXPECT_EQ(std::string((LPCTSTR)d.filter), "位图文件(*.bmp)|*.bmp||");
  EXPECT_TRUE(d.flags & OFN_HIDEREADONLY);
  EXPECT_TRUE(d.flags & OFN_OVERWRITEPROMPT);
  EXPECT_FALSE(d.flags & OFN_FILEMUSTEXIST) << "a new file can be named";

  std::string file = ReadAll(path);
  int w = rc.Width(), h = rc.Height();
  // Each row of a bitmap is padded to a multiple of four bytes. A width of 101 needs 303 bytes:
  // (2424 + 31) / 32 is 76, times 4 gives 304, so one byte is padding.
  size_t image = (size_t)h * ((24 * w + 31) / 32) * 4;
  // The 54 bytes in front are the file header of 14 and the information header of 40.
  ASSERT_EQ(file.size(), 54 + image);
  // Reads a little-endian number. Each char goes through uint8_t first, or a byte of 0x80 and
  // above could be sign-extended and spoil the higher bits.
  auto u32 = [&](size_t at) {
    return (uint32_t)(uint8_t)file[at] | (uint32_t)(uint8_t)file[at + 1] << 8 |
           (uint32_t)(uint8_t)file[at + 2] << 16 | (uint32_t)(uint8_t)file[at + 3] << 24;
  };
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 54 + image);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(18), (uint32_t)w);
  // A positive height means the rows are stored from the bottom up, which the pixel loop below
  // relies on.
  EXPECT_EQ(u32(22), (uint32_t)h);
  EXPECT_EQ((uint8_t)file[28], 24);
  size_t row = ((24 * w + 31) / 32) * 4;
  // Differences are counted and checked once, so that a wrong picture gives one failure and not
  // one for every pixel.
  int differing = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Row y of the screen is row h - 1 - y of the file: the top row, y = 0, is stored last. Each
      // pixel takes three bytes in the order blue, green, red, which is why the next line reads
      // them backwards.
      size_t at = 54 + (size_t)(h - 1 - y) * row + (size_t)x * 3;
      COLORREF saved = RGB((uint8_t)file[at + 2], (uint8_t)file[at + 1], (uint8_t)file[at]);
      if (saved != shot.Pixel(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  shot.SavePng((Home() + "saved-view.png").c_str());
}

}  // namespace
