// How the terminal's windows reach the application, its document, the main
// frame and the views, and the helpers that make a security current and show a
// view. A view is named by its kind, each kind its class here.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CMainFrame;
class CSListView;
class CZOLTApp;
class CZOLTDoc;

enum class ZoltView {
  kQuoteList,    // CSListView
  kGraph,        // the K-line chart
  kRealTime,     // the minute chart with its trade list
  kHistoryList,  // the daily history list
  kF10,          // the F10 text
  kMulti,        // the multi-window view
};

// The class of a kind of view; null for a value that names no kind.
CRuntimeClass* GetViewClass(ZoltView view);
// Tests of the frames stand in their own classes for a kind; null gives a kind
// back its own class.
void SetViewClass(ZoltView view, CRuntimeClass* pClass);
// TRUE when pView is of that kind (its class or one derived from it).
BOOL IsViewOf(const CObject* pView, ZoltView view);

CZOLTApp* GetCurrentApp();
CZOLTDoc* GetAppDocument();
// The current thread's main window when it is a CMainFrame, else null.
CMainFrame* GetMainFrame();

// The document's view of a kind, or null while there is none.
CView* FindAppView(ZoltView view);
CSListView* GetQuoteListView();
CView* GetGraphView();
CView* GetRealTimeView();
CView* GetHistoryListView();
CView* GetF10View();
CView* GetMultiView();

// Shows the view of a kind (making it when needed) and gives it the focus; 0
// when the terminal has no such view.
int ActivateView(ZoltView view);
int ShowChartByIndex(int index);
int ShowChartByCode(LPCTSTR code);
int ShowRealTimeByCode(LPCTSTR code);
int ShowRealTimeByIndex(int index);
int SetChartIndicator(int indicatorId);
void FocusActiveView();
void PostShortcutCommand(int n);
// The command of shortcut n (1 to 12), 0 for other values.
UINT GetShortcutCommand(int n);
