// Accessors and view helpers shared by every part of the terminal.
#include "core/AppSettings.h"
#include "core/MainFrame.h"
#include "core/SecurityList.h"
#include "core/ZOLTApp.h"
#include "core/ZOLTDoc.h"
#include "resources/zolt/resource.h"

// Finds the terminal's views by class name and makes a security current before showing one of
// them. A lookup goes from the application to its document and on to the view, and a missing link
// gives null or 0. The chart functions change the shared security list or indicator settings
// first, then update the views, then show the chart, so it comes up on the new state. Shortcut
// numbers become command ids posted to the main window.
CRuntimeClass* GetViewClass(LPCSTR lpszClassName) { return CRuntimeClass::FromName(lpszClassName); }

BOOL IsViewOfClass(const CObject* pView, LPCSTR lpszClassName) {
  CRuntimeClass* pClass = GetViewClass(lpszClassName);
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

static CView* FindAppView(LPCSTR lpszClassName) {
  CZOLTDoc* doc = GetAppDocument();
  CRuntimeClass* pClass = GetViewClass(lpszClassName);
  return doc != nullptr && pClass != nullptr ? doc->FindView(pClass) : nullptr;
}

CView* GetQuoteListView() { return FindAppView("CSListView"); }
CView* GetGraphView() { return FindAppView("CGraphView"); }
CView* GetRealTimeView() { return FindAppView("CRealTimeView"); }
CView* GetHistoryListView() { return FindAppView("CHistoryListView"); }
CView* GetF10View() { return FindAppView("CBaseView"); }
CView* GetMultiView() { return FindAppView("CMultiView"); }

// Without a document the result is 0, otherwise what ShowView returned. A null class still goes to
// ShowView; just the focus step is skipped. The view is looked up after ShowView, so one it brings
// up can be found.
int ActivateView(CRuntimeClass* pViewClass) {
  CZOLTDoc* doc = GetAppDocument();
  if (doc == nullptr) return 0;
  int result = doc->ShowView(pViewClass);
  if (pViewClass != nullptr) {
    CView* pView = doc->FindView(pViewClass);
    if (pView != nullptr) pView->SetFocus();
  }
  return result;
}

// The null sender means that no view is left out of the update.
static void UpdateAllAppViews(LPARAM hint) {
  if (CZOLTDoc* doc = GetAppDocument()) doc->UpdateAllViews(nullptr, hint);
}

int ShowChartByIndex(int index) {
  GetSecurityList().SetCurrent(index);
  UpdateAllAppViews(0);
  ActivateView(ZOLT_VIEW_CLASS(CGraphView));
  return 1;
}

int ShowChartByCode(LPCTSTR code) {
  GetSecurityList().SetCurrentByCode(code);
  UpdateAllAppViews(0);
  ActivateView(ZOLT_VIEW_CLASS(CGraphView));
  return 1;
}

// Unlike the chart functions, this sends no update to the views and returns ActivateView's result
// instead of a fixed 1.
int ShowRealTimeByCode(LPCTSTR code) {
  GetSecurityList().SetCurrentByCode(code);
  return ActivateView(ZOLT_VIEW_CLASS(CRealTimeView));
}

int ShowRealTimeByIndex(int index) {
  GetSecurityList().SetCurrent(index);
  return ActivateView(ZOLT_VIEW_CLASS(CRealTimeView));
}

int SetChartIndicator(int indicatorId) {
  CAppSettings& settings = GetAppSettings();
  // MA, BOLL and BBI are overlays of the main chart, shown alone there.
  if (indicatorId == 1 || indicatorId == 11 || indicatorId == 12) {
    CDWordArray& main = settings.GetMainChartIndicators();
    main.RemoveAll();
    main.Add((DWORD)indicatorId);
  } else {
    // The second sub-chart shows the choice; a shorter list grows instead.
    CDWordArray& sub = settings.GetSubChartIndicators();
    // With id 7, {3, 6} becomes {3, 7} and {3} becomes {3, 7}; an empty list becomes {7}, so the
    // choice is then the first entry.
    if (sub.GetSize() >= 2) sub.SetAt(1, (DWORD)indicatorId);
    else sub.Add((DWORD)indicatorId);
  }
  UpdateAllAppViews(3);
  ActivateView(ZOLT_VIEW_CLASS(CGraphView));
  return 1;
}

void FocusActiveView() {
  CZOLTDoc* doc = GetAppDocument();
  CView* pView = doc != nullptr ? doc->GetActiveView() : nullptr;
  if (pView == nullptr) return;
  CMainFrame* frame = GetMainFrame();
  // While IsGenieVisible holds, the focus stays where it is.
  if (frame != nullptr && frame->IsGenieVisible()) return;
  pView->SetFocus();
}

UINT GetShortcutCommand(int n) {
  static const UINT kCommands[] = {ID_PERIOD_1MIN, ID_PERIOD_5MIN,   ID_PERIOD_15MIN, ID_PERIOD_30MIN,
                                   ID_PERIOD_60MIN, ID_PERIOD_240MIN, ID_PERIOD_DAY,   ID_PERIOD_WEEK,
                                   ID_PERIOD_MONTH, ID_LIVE_COMMENTARY, ID_NEWS_BAR,  ID_FOREX_QUOTES};
  // n counts from 1: 1 gives ID_PERIOD_1MIN, 7 gives kCommands[6], ID_PERIOD_DAY, and 0 or 13
  // gives 0.
  if (n < 1 || n > (int)(sizeof(kCommands) / sizeof(kCommands[0]))) return 0;
  return kCommands[n - 1];
}

void PostShortcutCommand(int n) {
  UINT id = GetShortcutCommand(n);
  CWnd* pMain = AfxGetMainWnd();
  // Posted rather than sent, so the command runs later from the message loop and not inside this
  // call.
  if (id != 0 && pMain != nullptr) pMain->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
