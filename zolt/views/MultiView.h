// CMultiView: the quote list across the top, the K-line chart at the bottom
// left and the minute chart's trade list at the bottom right, in one view with
// two splitters the user drags. The three panes are child windows of this view
// and no views of the document: the document's look-ups, updates and active
// view never see them. The feed's notifications that reach this view are
// handed to the panes at once, while the library's blocks are still valid;
// moving in the list pane makes both chart panes follow the current security.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CGraphView;
class CRealTimeView;
class CSListView;
class CZOLTDoc;

class CMultiView : public CView {
  DECLARE_DYNCREATE(CMultiView)
 public:
  static constexpr UINT kListPaneId = 1024, kChartPaneId = 1025, kMinutePaneId = 1026;
  static constexpr int kSplitterWidth = 2;

  CMultiView();
  ~CMultiView() override;

  CZOLTDoc* GetDocument() const;
  // The chart panes take the current security again; the list pane gets the keys.
  void RefreshPanes();
  // The rectangles from the client area (the splitters back at 3/5 of the
  // height and 2/3 of the width when reset), then the pane windows moved there.
  void LayoutPanes(BOOL bReset);

  CSListView* GetListPane() const { return m_pListPane; }
  CGraphView* GetChartPane() const { return m_pChartPane; }
  CRealTimeView* GetMinutePane() const { return m_pMinutePane; }
  const CRect& GetListRect() const { return m_rectList; }
  const CRect& GetChartRect() const { return m_rectChart; }
  const CRect& GetMinuteRect() const { return m_rectMinute; }
  const CRect& GetHorizontalSplitter() const { return m_rectHSplitter; }
  const CRect& GetVerticalSplitter() const { return m_rectVSplitter; }
  BOOL IsDragging() const { return m_bDragging; }

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;

  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnDestroy() override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnCaptureChanged(CWnd* pWnd) override;
  LRESULT OnChartData(WPARAM wParam, LPARAM lParam);
  LRESULT OnMinuteData(WPARAM wParam, LPARAM lParam);
  LRESULT OnLiveQuotes(WPARAM wParam, LPARAM lParam);

 protected:
  // Pans the splitters to a point of the client area without leaving it.
  void FollowCursor(CPoint point);
  void EndDrag();
  // The off-screen picture of the client size, white all over when it is new
  // or the panes have moved; NULL when none can be made.
  CBitmap* PreparePicture(CDC* pDC, CDC* memory, const CRect& client);

  CSListView* m_pListPane;
  CGraphView* m_pChartPane;
  CRealTimeView* m_pMinutePane;
  CRect m_rectChart;
  CRect m_rectList;
  CRect m_rectMinute;
  CRect m_rectHSplitter;
  BOOL m_bDraggingHorizontal;
  CRect m_rectVSplitter;
  BOOL m_bDraggingVertical;
  BOOL m_bDragging;
  // Kept from paint to paint: what no pane draws over (the list pane's place
  // above its tabs, the splitters) stays white without being filled again.
  CBitmap m_picture;
  CSize m_pictureSize;
  BOOL m_bPictureStale;
  DECLARE_MESSAGE_MAP()
};
