// The F10 text view in the terminal's own frame: the header and the stored
// file, the request for a foreign-exchange security's fresh text and none for
// futures, the arrival of the text, the scheme's colours on the screen, Esc
// towards the minute chart, and its printing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteClient.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/TestTerminal.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/BaseView.h"
#include "zolt/views/SListView.h"
#include "zolt/views/tests/TerminalViewTest.h"

namespace {

using zolttest::Pump;

class F10View : public TerminalViewTest {
 protected:
  void SetUp() override {
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    home = std::string(tmp) + "zolt-f10-" + std::to_string(::GetCurrentProcessId()) + "\\";
    ::CreateDirectoryA(home.c_str(), nullptr);
    ::CreateDirectoryA((home + "DATA").c_str(), nullptr);
    GetAppSettings().SetHomeDir(home.c_str());
    StartCase({MakeSecurity(kMarketJZWH, "1001", "EURUSD", "欧元"), MakeSecurity(kMarketSHQH, "cu0512", "cu0512", "铜0512")});
  }
  void TearDown() override {
    for (const char* name : {"1001.F10", "cu0512.F10"}) ::DeleteFileA((home + "DATA\\" + name).c_str());
    TerminalViewTest::TearDown();
  }
  void WriteF10(const char* code, const std::string& text) {
    FILE* f = std::fopen((home + "DATA\\" + code + ".F10").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // F10, as the user presses it: through the frame's command.
  CBaseView* ShowF10() {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_F10_TEXT, 0), 0);
    Pump();
    return DYNAMIC_DOWNCAST(CBaseView, terminal.doc->GetActiveView());
  }
  static std::string Text(CBaseView* view) {
    // What any program reads from the control.
    int n = (int)view->SendMessage(WM_GETTEXTLENGTH);
    std::string text(n + 1, '\0');
    view->SendMessage(WM_GETTEXT, n + 1, (LPARAM)&text[0]);
    text.resize(n);
    return text;
  }

  std::string home;
};

}  // namespace

TEST_F(F10View, AForexSecurityShowsItsHeaderAndFileAndAsksForAFreshText) {
  WriteF10("1001", "欧元区基本资料\r\n第二行");
  GetSecurityList().SetCurrentByCode("1001");
  CBaseView* view = ShowF10();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Text(view), "EURUSD欧元\r\n\r\n欧元区基本资料\r\n第二行 ");
  EXPECT_EQ(libraries.forex, (std::vector<int>{kForexInfoFile}));
  EXPECT_TRUE(view->IsReadOnly());
  int start = -1, end = -1;
  view->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(view->GetFirstVisibleLine(), 0);
  DWORD margins = (DWORD)view->SendMessage(EM_GETMARGINS);
  EXPECT_EQ(LOWORD(margins), 20);
  EXPECT_EQ(HIWORD(margins), 20);

  // The text arrives: the main frame has written the file and passes the message on.
  WriteF10("1001", "新的资料");
  view->SendMessage(WM_INFO_CONTENT, 0, 0);
  EXPECT_EQ(Text(view), "EURUSD欧元\r\n\r\n新的资料 ");
}

TEST_F(F10View, AFuturesSecurityShowsItsStoredFileAndSendsNoRequest) {
  WriteF10("cu0512", "铜的资料");
  GetSecurityList().SetCurrentByCode("cu0512");
  CBaseView* view = ShowF10();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Text(view), "cu0512铜0512\r\n\r\n铜的资料 ");
  EXPECT_TRUE(libraries.forex.empty());
  EXPECT_TRUE(libraries.futures.empty());
}

TEST_F(F10View, AnEmptyOrMissingFileShowsTheHeaderAlone) {
  GetSecurityList().SetCurrentByCode("cu0512");
  CBaseView* view = ShowF10();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Text(view), "cu0512铜0512\r\n\r\n ");
  WriteF10("cu0512", "");
  view->SendMessage(WM_INFO_CONTENT, 0, 0);
  EXPECT_EQ(Text(view), "cu0512铜0512\r\n\r\n ");
  // A file that holds a zero byte ends its text there.
  WriteF10("cu0512", std::string("前\0后", 5));
  view->SendMessage(WM_INFO_CONTENT, 0, 0);
  EXPECT_EQ(Text(view), "cu0512铜0512\r\n\r\n前 ");
}

TEST_F(F10View, TheTextShowsInTheSchemesColours) {
  WriteF10("1001", std::string(40, 'W') + "\r\n" + std::string(40, 'W'));
  GetSecurityList().SetCurrentByCode("1001");
  CBaseView* view = ShowF10();
  ASSERT_NE(view, nullptr);
  ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CRect client;
  view->GetClientRect(&client);
  HDC screen = ::GetDC(view->m_hWnd);
  zolttest::Rendering shot(client.Width(), client.Height(), [&](CDC* dc) {
    ::BitBlt(dc->m_hDC, 0, 0, client.Width(), client.Height(), screen, 0, 0, SRCCOPY);
  });
  ::ReleaseDC(view->m_hWnd, screen);
  shot.SavePng("f10-view.png");
  const COLORREF background = GetAppSettings().GetColor(13), text = GetAppSettings().GetColor(14);
  ASSERT_NE(background, text);
  // The margin is background; the lines of W's carry the text colour.
  EXPECT_EQ(shot.Pixel(5, client.Height() / 2), background);
  EXPECT_GT(shot.CountPixels(CRect(20, 0, client.Width(), client.Height() / 2), text), 100);
  EXPECT_GT(shot.CountPixels(CRect(20, 0, client.Width(), client.Height()), background), client.Width() * 10);
}

TEST_F(F10View, EscOpensTheMinuteChart) {
  GetSecurityList().SetCurrentByCode("1001");
  CBaseView* view = ShowF10();
  ASSERT_NE(view, nullptr);
  view->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_TRUE(terminal.doc->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMinuteStandInView)));
}

TEST_F(F10View, PrintsTheTextPageByPage) {
  std::string file;
  for (int i = 1; i <= 200; ++i) file += "行" + std::to_string(i) + "\r\n";
  WriteF10("1001", file);
  GetSecurityList().SetCurrentByCode("1001");
  CBaseView* view = ShowF10();
  ASSERT_NE(view, nullptr);
  AfxTestQueuePrintTarget("f10-pages.emf");
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRINT, 0), 0);
  zolttest::PrintedJob job = zolttest::ReadPrintedJob("f10-pages.emf");
  ASSERT_TRUE(job.read && job.ended);
  const int perPage = view->GetPrintLinesPerPage();
  ASSERT_GT(perPage, 0);
  // The header, a blank line, then 200 lines and the final blank.
  const int lines = 2 + 200 + 1;
  EXPECT_EQ((int)job.pages.size(), (lines + perPage - 1) / perPage);
  EXPECT_TRUE(job.pages.front().HasText("EURUSD欧元"));
  EXPECT_TRUE(job.pages.back().HasText("行200"));
}
