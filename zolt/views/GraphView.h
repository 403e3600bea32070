// CGraphView: the K-line chart of the current security. It embeds one chart
// engine and the figures the user draws over its price pane, turns commands,
// keys, mouse actions and the feed's notifications into chart operations,
// and prints the chart as a 1020 x 586 picture scaled into the page.
#pragma once

#include <vector>

#include "charts/Chart.h"
#include "charts/ChartTool.h"
#include "platform/classlib/win/ClassLibWin.h"

class CGraphView : public CView, public IChartOwner, public IChartToolOwner {
  DECLARE_DYNCREATE(CGraphView)
 public:
  CGraphView();
  ~CGraphView() override;

  // The chart over the client rectangle, then every figure over the price pane.
  void DrawAll(CDC* pDC);
  void SetCycle(int cycle);
  void RecomputeIndicators();
  void OnUpdateCycleDay(CCmdUI* pCmdUI);
  // (bar, price) to a client point over the visible bars' price range.
  BOOL DataToScreen(int bar, float price, CPoint* point) override;
  int ScreenToData(int x, int y, float* price) override;
  int BarCentreX(int bar) override;

  CChart& GetChart() { return m_chart; }
  UINT GetArmedTool() const { return m_nArmedTool; }
  BOOL IsTracking() const { return m_bTracking; }
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  const CChartTool* GetTool(int i) const { return m_tools[static_cast<size_t>(i)]; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnDraw(CDC* pDC) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

  // IChartOwner.
  CWnd* GetChartWindow() override { return this; }
  void OnChartRepainted(CDC* pDC) override;
  void ShowInfoList(const char* code, const CInfoArray& records, int kind) override;
  void OpenIndicatorParameters(int indicatorId) override;
  void SelectChartIndicator(int indicatorId) override;
  // IChartToolOwner.
  CWnd* GetToolWindow() override { return this; }

  // The size of the printed picture, in its own units.
  static constexpr int kPrintWidth = 1020, kPrintHeight = 586;
  static constexpr LPARAM kHintChart = 3, kHintShowSecurity = 0;

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnCaptureChanged(CWnd* pWnd) override;
  LRESULT OnCancelMode(WPARAM, LPARAM);
  LRESULT OnData(WPARAM, LPARAM);

  void OnCycle(UINT nID);
  void OnUpdateCycle(CCmdUI* pCmdUI);
  void OnStyle(UINT nID);
  void OnUpdateStyle(CCmdUI* pCmdUI);
  void OnAxis(UINT nID);
  void OnUpdateAxis(CCmdUI* pCmdUI);
  void OnCursorCommand(UINT nID);
  void OnZoomIn();
  void OnZoomOut();
  void OnPreviousSecurity();
  void OnNextSecurity();
  void OnTool(UINT nID);
  void OnUpdateTool(CCmdUI* pCmdUI);
  void OnClearTools();
  void OnTogglePanel();
  void OnUpdateTogglePanel(CCmdUI* pCmdUI);
  void OnIndicatorParameters();

 protected:
  // Draws through OnDraw on a client DC at once.
  void Repaint();
  // Every finished figure, with the view as owner and the price pane as clip.
  void DrawTools(CDC* pDC);
  // The figure being drawn, again in XOR after a repaint wiped its rubber band.
  void DrawFigureInProgress(CDC* pDC);
  void PrepareTool(CChartTool* tool);
  // The end of drawing a figure: kept when placed, the cursor freed.
  void EndTracking();
  ToolMapping CurrentMapping();
  void StepSecurity(BOOL next);

  CChart m_chart;
  UINT m_nArmedTool;
  BOOL m_bTracking;
  HCURSOR m_hArrow;
  HCURSOR m_hCross;
  CChartTool* m_pDrawing;
  std::vector<CChartTool*> m_tools;
  BOOL m_bUpdating;
  DECLARE_MESSAGE_MAP()
};
