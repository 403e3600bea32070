// CHistoryListView: the day bars of the current security, one grid row per
// bar, oldest at the top, refreshed by the K-line replies; Enter or a double
// click on a row opens the minute chart of the security, and so does Esc.
#pragma once

#include "market/MarketTag.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/views/GridListView.h"

class CHistoryListView : public CGridListView {
  DECLARE_DYNCREATE(CHistoryListView)
 public:
  CHistoryListView();
  ~CHistoryListView() override;

  // The grid as a fresh list: its columns, then the rows.
  virtual void ResetGrid();
  // The security whose bars are shown ("" before the first refill).
  const char* GetShownCode() const { return m_szCode; }
  MarketTag GetShownMarket() const { return m_market; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  LRESULT OnKLines(WPARAM wParam, LPARAM lParam);

 protected:
  void Refill();
  // Where Enter and Esc lead; the minute chart, once the terminal has it.
  void OpenMinuteChart();
  // The message's cursor lies on the header row (grid coordinates).
  BOOL IsOnHeaderRow(const MSG* pMsg) const;

  char m_szCode[16];
  MarketTag m_market;
  DECLARE_MESSAGE_MAP()
};
