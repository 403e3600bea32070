// CSListView: the market quote list. One group of securities as a grid (one
// row per security, one column per quote field), six self-drawn group tabs
// below it, sorting by a clicked column, live updates of the shown group with
// a short highlight of fresh last prices, and the hand-over to the minute chart.
#pragma once

#include "grid/GridCtrl.h"
#include "market/MarketTag.h"
#include "market/SecurityList.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/views/GridListView.h"
#include "zolt/views/QuoteListTable.h"

class CZOLTDoc;

class CSListView : public CGridListView {
  DECLARE_DYNCREATE(CSListView)
 public:
  CSListView();
  ~CSListView() override;

  CZOLTDoc* GetDocument() const;
  // Fills the list with a list type of the security list and rebuilds the rows.
  void LoadGroup(int listType, LPCTSTR data);
  void SetupColumns();
  // Shows the group of one of the six group tags.
  void SelectGroup(MarketTag tag);

  MarketTag GetGroupTag() const { return m_groupTag; }
  void SetListSelector(BYTE selector) { m_nListSelector = selector; }
  BYTE GetListSelector() const { return m_nListSelector; }
  void OpenSecurity(int index);
  void UpdateRow(const CSecurity& record);
  void DrawGroupTabs(CDC* pDC);

  int GetSortColumn() const { return m_nSortColumn; }
  int GetSortDirection() const { return m_nSortDirection; }
  const CRect& GetTabRect(int i) const { return m_rectTabs[i]; }
  CSecurityList& GetViewList() { return GetViewSecurityList(m_nListSelector); }

  // ---- overrides ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnDraw(CDC* pDC) override;

  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  LRESULT OnForexQuotes(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesQuotes(WPARAM wParam, LPARAM lParam);
  LRESULT OnReloadGroup(WPARAM wParam, LPARAM lParam);

  static const UINT_PTR kHighlightTimer = 1;
  // How long a fresh last price stays lit after the latest live update.
  static constexpr UINT kHighlightMs = 1200;

 protected:
  void RebuildRows();
  // The rows after a live update: re-sort, renumber, highlight timer, focus.
  void FinishLiveUpdate();
  void SortBySortColumn();
  // Puts the focus (and, when asked, the row selection) back on the row of a
  // record after a sort has moved the rows.
  void RestoreFocusToRecord(int record, int col, BOOL bSelect);
  BOOL IsInHeaderBand(const MSG* pMsg);
  void SelectFocusRowSecurity();
  void OnHeaderClick();
  BOOL IsActiveQuoteList();

  BYTE m_nListSelector;
  CRect m_rectStrip;
  CRect m_rectTabs[kQuoteGroupCount];
  MarketTag m_groupTag;
  int m_nCurrentRow;
  int m_nSortColumn;
  int m_nSortDirection;

  DECLARE_MESSAGE_MAP()
};
