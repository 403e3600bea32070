#include "zolt/views/tests/TerminalViewTest.h"

#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/views/SListView.h"

IMPLEMENT_DYNCREATE(CMinuteStandInView, CView)

zolttest::TestTerminal* TerminalViewTest::s_terminal = nullptr;

CSecurity MakeSecurity(MarketTag market, const char* code, const char* shortName, const char* name) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(name);
  s.SetShortName(shortName);
  return s;
}

void TerminalViewTest::SetUpTestSuite() {
  s_terminal = new zolttest::TestTerminal;
  if (!s_terminal->Open()) return;
  s_terminal->frame->KillTimer(1);
  s_terminal->frame->MoveWindow(0, 0, 1000, 700);
  s_terminal->frame->ShowWindow(SW_SHOW);
  zolttest::Pump();
}

void TerminalViewTest::TearDownTestSuite() {
  delete s_terminal;
  s_terminal = nullptr;
}

void TerminalViewTest::StartCase(std::initializer_list<CSecurity> securities) {
  AfxSetTestMode(TRUE);
  AfxTestClearPrintTargets();
  GetFeedAdapter().SetLibraries(&libraries);
  SetViewClass(ZoltView::kRealTime, RUNTIME_CLASS(CMinuteStandInView));
  CSecurityList& master = GetSecurityList();
  master.Clear();
  for (const CSecurity& s : securities) master.Add(s);
  master.RebuildIndex();
  ASSERT_NE(frame, nullptr);
  terminal.doc->ShowView(RUNTIME_CLASS(CSListView));
  zolttest::Pump();
  // Cleared last, so that commands recorded while the quote list was shown and pumped don't count
  // towards the case.
  libraries.forex.clear();
  libraries.futures.clear();
}

void TerminalViewTest::TearDown() {
  SetViewClass(ZoltView::kRealTime, nullptr);
  // The recorder is a fixture member and dies with each case, so the adapter must be pointed
  // elsewhere first.
  GetFeedAdapter().SetLibraries(GetSystemQuoteLibraries());
  AfxTestClearPrintTargets();
  AfxSetTestMode(FALSE);
}
