// The main frame's answer to the state-dump message: the file goes to the program's
// DATA folder, never to a path a message could name.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "market/GroupStore.h"

#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/StateDump.h"
#include "zolt/views/GraphView.h"
#include "zolt/views/HistoryListView.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/SListView.h"

namespace {

// The kind of the active view, by the names of ZoltView.
const char* ActiveViewName() {
  // Pairs each view kind with the word the dump prints for it, and the loop takes the first kind
  // that the active view matches.
  static const struct {
    ZoltView kind;
    const char* name;
  } kKinds[] = {{ZoltView::kQuoteList, "quotelist"}, {ZoltView::kGraph, "graph"},
                {ZoltView::kRealTime, "realtime"},   {ZoltView::kHistoryList, "history"},
                {ZoltView::kF10, "f10"},             {ZoltView::kMulti, "multi"}};
  CZOLTDoc* doc = GetAppDocument();
  CView* active = doc != nullptr ? doc->GetActiveView() : nullptr;
  for (const auto& k : kKinds)
    if (IsViewOf(active, k.kind)) return k.name;
  // Reached when no kind in the table matches, so the view line of the dump still has a word in
  // it.
  return "none";
}

// Puts a comma before each number but the first: 3, 7 and 12 give "3,7,12". An empty array gives
// an empty string, which leaves the tab-separated field in place but empty.
std::string CommaList(const CDWordArray& ids) {
  std::string text;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
  return text;
}

}  // namespace

unsigned int StateDumpMessage() {
  // Registered once, on the first call. Windows gives the same number to each program in the
  // session that registers the same name, so a sender finds it by name alone.
  static const UINT message = ::RegisterWindowMessageA(kStateDumpMessageName);
  // A failed registration must not leave an entry for message 0 in the map.
  return message != 0 ? message : 0xFFFFFFFFu;
}

// Builds the whole text in memory first and opens the file last. The answer is 1 only when every
// byte was written and the file closed without error, otherwise 0.
LRESULT CMainFrame::OnStateDump(WPARAM wParam, LPARAM) {
  StateDumpFrame state = {m_bForexLinked, m_bFuturesLinked, (int)m_arrPushed.GetSize()};
  for (INT_PTR i = 0; i < m_arrPushed.GetSize(); ++i) {
    const PushedMessage& m = m_arrPushed[i];
    // strnlen stops at the end of the array, so a text that fills it without a terminating zero is
    // taken at full length.
    state.commentary.emplace_back(m.shown, std::string(m.text, strnlen(m.text, sizeof m.text)));
  }
  CStringArray codes;
  GetGroupStore().GetCodes(kCustomGroupName, codes);
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) state.customCodes.push_back((LPCTSTR)codes[i]);
  // wParam only chooses the form of the dump: titles are included for every value except
  // kStateDumpWithoutTitles.
  std::string text = FormatStateDump(GetSecurityList(), state, wParam != kStateDumpWithoutTitles);
  text += std::string("view\t") + ActiveViewName() + "\n";
  CSecurity current;
  // Without a current security the line is left out altogether, not written empty.
  if (GetSecurityList().GetCurrent(&current)) text += std::string("current\t") + current.GetCode() + "\n";
  CAppSettings& settings = GetAppSettings();
  text += "indicators\t" + CommaList(settings.GetMainChartIndicators()) + "\t" +
          CommaList(settings.GetSubChartIndicators()) + "\n";
  // Each view below adds its section only if it exists and is of the expected class; a reader of
  // the dump must accept missing sections.
  if (CSListView* pList = GetQuoteListView()) text += FormatGridDump("quotelist", pList->GetGrid());
  if (CHistoryListView* pHistory = DYNAMIC_DOWNCAST(CHistoryListView, GetHistoryListView()))
    text += FormatGridDump("history", pHistory->GetGrid());
  if (CRealTimeView* pMinutes = DYNAMIC_DOWNCAST(CRealTimeView, GetRealTimeView())) {
    CRealTimeChart& pane = pMinutes->GetPane(0);
    char line[96];
    std::snprintf(line, sizeof line, "realtime\t%d\t%d\t%d\t%s\n", pane.GetMode(), pane.GetCursorIndex(),
                  pane.GetFirstTradeShown(), pane.GetSecurity().GetCode());
    text += line;
  }
  if (CGraphView* pGraph = DYNAMIC_DOWNCAST(CGraphView, GetGraphView())) {
    CChart& chart = pGraph->GetChart();
    char line[256];
    // The order of these tab-separated fields is the format itself. The info window is reduced to
    // 1 or 0, and snprintf keeps the line within the buffer.
    std::snprintf(line, sizeof line, "graph\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%u\t%d\t%s\n", chart.GetCycle(),
                  chart.GetStyle(), chart.GetAxisMode(), chart.GetBarStep(), chart.GetFirstVisible(),
                  chart.GetLastVisible(), chart.GetCursor(), chart.GetInfoWindow() ? 1 : 0, pGraph->GetArmedTool(),
                  pGraph->GetToolCount(), chart.GetSecurity().GetCode());
    text += line;
  }
  CString path = GetAppSettings().GetHomeDir() + kStateDumpFile;
  // Binary mode keeps each line end a single \n, and an earlier dump is replaced.
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return 0;
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may reach the disk only at the close, so a failure here counts as a failed
  // write.
  if (std::fclose(f) != 0) written = false;
  return written ? 1 : 0;
}
