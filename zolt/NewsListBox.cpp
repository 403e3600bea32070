/*
 * Turns a double click on a news title into a feed request, going from the selected line through
 * its item data to the record's id.
 */
#include "zolt/NewsListBox.h"

#include "market/FeedAdapter.h"
#include "market/SecurityList.h"
#include "zolt/QuoteLibraries.h"

BEGIN_MESSAGE_MAP(CNewsListBox, CListBox)
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CNewsListBox::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CListBox::OnWindowPosChanging(lpwndpos);
  // The titles fit the width; no horizontal scroll bar.
  ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
  // ModifyStyle with SWP_FRAMECHANGED sends this message again. The style is already gone by then,
  // so the test ends the recursion.
  if (GetStyle() & WS_HSCROLL) ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
}

void CNewsListBox::OnContextMenu(CWnd* pWnd, CPoint point) { CListBox::OnContextMenu(pWnd, point); }

BOOL CNewsListBox::RequestSelectedText() {
  int sel = GetCurSel();
  if (sel < 0) return FALSE;
  DWORD_PTR index = GetItemData(sel);
  const CInfoArray& news = GetSecurityList().GetNewsArray();
  // The array may have changed since the list was filled, so the stored index is checked before
  // use.
  if (index == (DWORD_PTR)LB_ERR || index >= (DWORD_PTR)news.GetSize()) return FALSE;
  GetFeedAdapter().RequestInfoFile("9999", 5, news.ElementAt((int)index)->id);
  return TRUE;
}

void CNewsListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  RequestSelectedText();
  CListBox::OnLButtonDblClk(nFlags, point);
}
