// CRealTimeView: the day's minute chart of the current security, with its trade
// list. It holds nine minute-chart panes, of which the first alone is shown;
// every mode change applies to all shown panes together. Commands, keys, clicks
// and the feed's notifications become pane operations; all shown panes are
// painted through one off-screen bitmap and printed as a 1020 x 586 picture.
#pragma once

#include <vector>

#include "charts/RealTimeChart.h"
#include "platform/classlib/win/ClassLibWin.h"

class CZOLTDoc;

class CRealTimeView : public CView, public IRealTimeChartOwner {
  DECLARE_DYNCREATE(CRealTimeView)
 public:
  static constexpr int kPaneCount = 9;
  static constexpr int kPrintWidth = 1020, kPrintHeight = 586;
  static constexpr LPARAM kHintSecurity = 2;

  CRealTimeView();
  ~CRealTimeView() override;

  CZOLTDoc* GetDocument() const;
  CRealTimeChart& GetPane(int i) { return m_panes[i]; }
  int GetPaneCount() const { return m_nPaneCount; }
  // Pane 0's mode stands for the view's.
  int GetMode() const { return m_panes[0].GetMode(); }

  void SetMode(int mode);
  void SetPanelShown(BOOL shown);
  void SetHidePanel(BOOL hide);
  // The off-screen paint of every shown pane onto pDC.
  void PaintAll(CDC* pDC);
  void DrawPanes(CDC* pDC, const CRect& rect);

  // IRealTimeChartOwner
  CWnd* GetChartWindow() override { return this; }
  void ShowInfoList(const char* code, const CInfoArray& records, int kind) override;

  void OnInitialUpdate() override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnDraw(CDC* pDC) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

  int OnCreate(LPCREATESTRUCT lpcs) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  void OnPrevSecurity();
  void OnNextSecurity();
  void OnMoveLeft();
  void OnMoveRight();
  void OnMoveHome();
  void OnMoveEnd();
  void OnTradeList();
  void OnUpdateTradeList(CCmdUI* pCmdUI);
  void OnMinuteLine();
  void OnUpdateMinuteLine(CCmdUI* pCmdUI);

  LRESULT OnMinuteHistory(WPARAM wParam, LPARAM lParam);
  LRESULT OnTickHistory(WPARAM wParam, LPARAM lParam);
  LRESULT OnInfoTitles(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexRealtime(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesRealtime(WPARAM wParam, LPARAM lParam);

 protected:
  void Repaint();
  CRect PaneRect(int i, const CRect& rect) const;
  // Pane 0 takes the current security again; FALSE when there is none.
  BOOL Reload();
  // Reloads and repaints when a live message names the current security.
  void ReloadIfListed(const std::vector<CString>& codes);
  // Steps the current security, from the last record to the first and back.
  void StepSecurity(BOOL forward);

  int m_nPaneCount;
  CRealTimeChart m_panes[kPaneCount];
  DECLARE_MESSAGE_MAP()
};
