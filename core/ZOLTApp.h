// The quote terminal's application object and the glue every other part calls:
// accessors of the application, document, main frame and views, and the helpers
// that make a security current and show a view.
#pragma once

#include "core/MarketTag.h"
#include "platform/classlib/win/ClassLibWin.h"

class CZOLTDoc;
class CMainFrame;
class CView;

class CZOLTApp : public CWinApp {
 public:
  CZOLTApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

  CZOLTDoc* GetDocument() const { return m_pDocument; }

  void OnAppAbout();
  void OnForexQuotes();
  void OnShanghaiFutures();
  void OnDalianFutures();
  void OnZhengzhouFutures();
  void OnCustomGroup();
  void OnHistoryList();
  void OnUpdateHistoryList(CCmdUI* pCmdUI);
  void OnF10Text();
  void OnUpdateF10Text(CCmdUI* pCmdUI);
  void OnDollarIndex();
  void OnMultiView();
  void OnPrintSetup();

 protected:
  CZOLTDoc* CreateDocument();
  // Shows the quote list with the group of that tag.
  void ShowQuoteGroup(MarketTag group);

  CZOLTDoc* m_pDocument;
  HANDLE m_hInstanceMutex;
  DECLARE_MESSAGE_MAP()
};

// The terminal's view classes, found by name: each one exists once the module
// that implements it is linked into the program; until then it is null and the
// helpers below do nothing for it.
CRuntimeClass* GetViewClass(LPCSTR lpszClassName);
#define ZOLT_VIEW_CLASS(name) GetViewClass(#name)
// TRUE when pView is of the class named (or derives from it); FALSE for a class
// that does not exist.
BOOL IsViewOfClass(const CObject* pView, LPCSTR lpszClassName);

// The quote list as the rest of the terminal calls it. The list is built in a
// module above this one, so the terminal reaches it through this base, found by
// name like every view.
class CQuoteListBase : public CView {
  DECLARE_DYNAMIC(CQuoteListBase)
 public:
  virtual CZOLTDoc* GetDocument() const = 0;
  // Fills the list with a list type of the security list and rebuilds the rows.
  virtual void LoadGroup(int listType, LPCTSTR data) = 0;
  virtual void SetupColumns() = 0;
  // Shows the group of one of the six group tags.
  virtual void SelectGroup(MarketTag group) = 0;
};
// The document's quote list, or null while there is none.
CQuoteListBase* FindQuoteList();

CZOLTApp* GetCurrentApp();
CZOLTDoc* GetAppDocument();
// The current thread's main window when it is a CMainFrame, else null.
CMainFrame* GetMainFrame();
CView* GetQuoteListView();
CView* GetGraphView();
CView* GetRealTimeView();
CView* GetHistoryListView();
CView* GetF10View();
CView* GetMultiView();

int ActivateView(CRuntimeClass* pViewClass);
int ShowChartByIndex(int index);
int ShowChartByCode(LPCTSTR code);
int ShowRealTimeByCode(LPCTSTR code);
int ShowRealTimeByIndex(int index);
int SetChartIndicator(int indicatorId);
void FocusActiveView();
void PostShortcutCommand(int n);
// The command of shortcut n (1 to 12), 0 for other values.
UINT GetShortcutCommand(int n);
