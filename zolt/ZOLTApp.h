// The quote terminal's application: start-up and shut-down, and the commands
// that show a group of the quote list or another view. The one object of it is
// in TheApp.cpp, which only ZOLT.exe links.
#pragma once

#include "market/MarketTag.h"
#include "platform/classlib/win/ClassLibWin.h"

class COverlaySecurity;
class CZOLTDoc;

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
  // The overlay indicator's record (SetOverlayRecord), from start-up to exit.
  COverlaySecurity* m_pOverlayRecord;
  DECLARE_MESSAGE_MAP()
};
