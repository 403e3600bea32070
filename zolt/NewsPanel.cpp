/*
 * Creates the news page, a plain child window whose title list and text box are made in its own
 * WM_CREATE, so both exist once Create succeeds.
 */
#include "zolt/NewsPanel.h"

#include "zolt/res/resource.h"

BEGIN_MESSAGE_MAP(CNewsPanel, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CNewsPanel::Create(CWnd* pParent, const RECT& rect) {
  // A class brush may be a system colour index plus one. CS_DBLCLKS applies to the page itself,
  // not to its children.
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  return CWnd::Create(cls, "", WS_CHILD | WS_CLIPCHILDREN, rect, pParent, 0);
}

int CNewsPanel::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // Fixed places, whatever the bar's size.
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                     CRect(0, 0, 300, 500), this, IDC_NEWS_LIST) ||
      !m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL, CRect(302, 0, 1200, 500),
                     this, IDC_NEWS_TEXT))
    return -1;
  // A stock font is shared by the system and needs no deleting.
  HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
  m_list.SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
  m_edit.SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
  return 0;
}
