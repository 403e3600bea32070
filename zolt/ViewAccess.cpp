/*
 * Maps each kind of view to its class and finds, shows and focuses views through the application's
 * document. Lookups go from the application to the document to the view and give null when a link
 * is missing, as before the document exists. The functions that show a security or an indicator
 * change the shared state first, the security list or the settings, and then activate the view, so
 * that it finds the new values.
 */
#include "zolt/ViewAccess.h"

#include "indicators/IndicatorTable.h"
#include "market/SecurityList.h"
#include "zolt/MainFrame.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/BaseView.h"
#include "zolt/views/GraphView.h"
#include "zolt/views/HistoryListView.h"
#include "zolt/views/MultiView.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/SListView.h"

namespace {

// In the order of ZoltView.
CRuntimeClass* const kViewClasses[] = {
    RUNTIME_CLASS(CSListView),
    RUNTIME_CLASS(CGraphView),
    RUNTIME_CLASS(CRealTimeView),
    RUNTIME_CLASS(CHistoryListView),
    RUNTIME_CLASS(CBaseView),
    RUNTIME_CLASS(CMultiView),
};
constexpr int kViewKinds = sizeof(kViewClasses) / sizeof(kViewClasses[0]);
// Null means that the kind uses its own class from kViewClasses.
CRuntimeClass* g_standIns[kViewKinds] = {};

void UpdateAllAppViews(LPARAM hint) {
  if (CZOLTDoc* doc = GetAppDocument()) doc->UpdateAllViews(nullptr, hint);
}

}  // namespace

CRuntimeClass* GetViewClass(ZoltView view) {
  int i = static_cast<int>(view);
  if (i < 0 || i >= kViewKinds) return nullptr;
  return g_standIns[i] != nullptr ? g_standIns[i] : kViewClasses[i];
}

void SetViewClass(ZoltView view, CRuntimeClass* pClass) {
  int i = static_cast<int>(view);
  if (i >= 0 && i < kViewKinds) g_standIns[i] = pClass;
}

// A null view, such as that of a document without an active one, gives FALSE.
BOOL IsViewOf(const CObject* pView, ZoltView view) {
  CRuntimeClass* pClass = GetViewClass(view);
  return pView != nullptr && pClass != nullptr && pView->IsKindOf(pClass);
}

CZOLTApp* GetCurrentApp() { return static_cast<CZOLTApp*>(AfxGetApp()); }

CZOLTDoc* GetAppDocument() {
  CZOLTApp* app = GetCurrentApp();
  return app != nullptr ? app->GetDocument() : nullptr;
}

CMainFrame* GetMainFrame() {
  CWnd* pWnd = AfxGetMainWnd();
  return pWnd != nullptr ? DYNAMIC_DOWNCAST(CMainFrame, pWnd) : nullptr;
}

CView* FindAppView(ZoltView view) {
  CZOLTDoc* doc = GetAppDocument();
  CRuntimeClass* pClass = GetViewClass(view);
  return doc != nullptr && pClass != nullptr ? doc->FindView(pClass) : nullptr;
}

CSListView* GetQuoteListView() {
  CView* pView = FindAppView(ZoltView::kQuoteList);
  return pView != nullptr ? DYNAMIC_DOWNCAST(CSListView, pView) : nullptr;
}
CView* GetGraphView() { return FindAppView(ZoltView::kGraph); }
CView* GetRealTimeView() { return FindAppView(ZoltView::kRealTime); }
CView* GetHistoryListView() { return FindAppView(ZoltView::kHistoryList); }
CView* GetF10View() { return FindAppView(ZoltView::kF10); }
CView* GetMultiView() { return FindAppView(ZoltView::kMulti); }

int ActivateView(ZoltView view) {
  CZOLTDoc* doc = GetAppDocument();
  if (doc == nullptr) return 0;
  CRuntimeClass* pViewClass = GetViewClass(view);
  int result = doc->ShowView(pViewClass);
  if (pViewClass != nullptr) {
    // Looked up only after ShowView, which may have just made the view.
    CView* pView = doc->FindView(pViewClass);
    if (pView != nullptr) pView->SetFocus();
  }
  return result;
}

// The security is made current before the update, since the views told of it with hint 0 would
// otherwise still find the old one. The result is 1 even if no chart could be shown.
int ShowChartByIndex(int index) {
  GetSecurityList().SetCurrent(index);
  UpdateAllAppViews(0);
  ActivateView(ZoltView::kGraph);
  return 1;
}

int ShowChartByCode(LPCTSTR code) {
  GetSecurityList().SetCurrentByCode(code);
  UpdateAllAppViews(0);
  ActivateView(ZoltView::kGraph);
  return 1;
}

namespace {

// Activating the minute chart shows the current security; a chart already
// active is told of the change itself.
int ShowCurrentRealTime() {
  CZOLTDoc* doc = GetAppDocument();
  CView* before = doc != nullptr ? doc->GetActiveView() : nullptr;
  // The active view is noted before this call, which may change it. Coming from the quote list,
  // the two differ and no extra update is sent; with the minute chart already in front they match,
  // and it gets hint 2.
  const int shown = ActivateView(ZoltView::kRealTime);
  CView* view = GetRealTimeView();
  if (view != nullptr && view == before) view->OnUpdate(nullptr, 2, nullptr);
  return shown;
}

}  // namespace

// Unlike ShowChartByCode, this sends no update to all views; ShowCurrentRealTime tells the minute
// chart alone.
int ShowRealTimeByCode(LPCTSTR code) {
  GetSecurityList().SetCurrentByCode(code);
  return ShowCurrentRealTime();
}

int ShowRealTimeByIndex(int index) {
  GetSecurityList().SetCurrent(index);
  return ShowCurrentRealTime();
}

int SetChartIndicator(int indicatorId) {
  CAppSettings& settings = GetAppSettings();
  // MA, BOLL and BBI are overlays of the main chart, shown alone there.
  if (indicatorId == kIndicatorMA || indicatorId == kIndicatorBOLL || indicatorId == kIndicatorBBI) {
    CDWordArray& main = settings.GetMainChartIndicators();
    main.RemoveAll();
    main.Add((DWORD)indicatorId);
  } else {
    // The second sub-chart shows the choice; a shorter list grows instead.
    CDWordArray& sub = settings.GetSubChartIndicators();
    // With sub-charts A and B, choosing C gives A and C; with A alone it gives A and C as well; an
    // empty list gets C as its first entry.
    if (sub.GetSize() >= 2) sub.SetAt(1, (DWORD)indicatorId);
    else sub.Add((DWORD)indicatorId);
  }
  // Sent after the settings have changed, so views that read the lists on hint 3 see the new
  // choice.
  UpdateAllAppViews(3);
  ActivateView(ZoltView::kGraph);
  return 1;
}

void FocusActiveView() {
  CZOLTDoc* doc = GetAppDocument();
  CView* pView = doc != nullptr ? doc->GetActiveView() : nullptr;
  if (pView == nullptr) return;
  CMainFrame* frame = GetMainFrame();
  // While the genie is visible the focus is left where it is.
  if (frame != nullptr && frame->IsGenieVisible()) return;
  pView->SetFocus();
}

// Shortcuts count from 1, the table from 0: 1 gives ID_PERIOD_1MIN, 12 gives ID_FOREX_QUOTES, and
// 0 or 13 gives no command.
UINT GetShortcutCommand(int n) {
  static const UINT kCommands[] = {ID_PERIOD_1MIN, ID_PERIOD_5MIN,   ID_PERIOD_15MIN, ID_PERIOD_30MIN,
                                   ID_PERIOD_60MIN, ID_PERIOD_240MIN, ID_PERIOD_DAY,   ID_PERIOD_WEEK,
                                   ID_PERIOD_MONTH, ID_LIVE_COMMENTARY, ID_NEWS_BAR,  ID_FOREX_QUOTES};
  if (n < 1 || n > (int)(sizeof(kCommands) / sizeof(kCommands[0]))) return 0;
  return kCommands[n - 1];
}

void PostShortcutCommand(int n) {
  UINT id = GetShortcutCommand(n);
  CWnd* pMain = AfxGetMainWnd();
  // Posted, not sent, so the command runs from the message loop after the caller has returned.
  if (id != 0 && pMain != nullptr) pMain->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
