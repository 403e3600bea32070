/*
 * Builds the news bar as a tab control holding one panel, and fills the panel's list from the
 * shared news array. Each line carries its array index, by which the list box later finds the
 * record to request.
 */
#include "zolt/NewsBar.h"

#include <cstring>

#include "market/SecurityList.h"
#include "zolt/res/resource.h"

BEGIN_MESSAGE_MAP(CNewsBar, CGuiControlBar)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int CNewsBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CGuiControlBar::OnCreate(lpcs) == -1) return -1;
  CRect rc(0, 0, lpcs->cx, lpcs->cy);
  // The tab control must exist before the panel, which is created as its child.
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, rc, this, IDC_NEWS_TAB)) return -1;
  if (!m_panel.Create(&m_tabs, rc)) return -1;
  m_panel.ShowWindow(SW_SHOW);
  // The bar keeps its own title 即时资讯 whatever tab shows.
  m_tabs.SetActualTitle(FALSE);
  m_tabs.Addtab(&m_panel, "全部", (UINT)-1);
  return 0;
}

void CNewsBar::RefillList() {
  CNewsListBox& list = m_panel.GetList();
  if (list.m_hWnd == nullptr) return;
  list.ResetContent();
  const CInfoArray& news = GetSecurityList().GetNewsArray();
  for (int i = 0; i < news.GetSize(); ++i) {
    const InfoRecord& r = *news.ElementAt(i);
    if (r.kind == 'D') continue;
    CString title(r.title, (int)strnlen(r.title, sizeof r.title));
    int line = list.AddString(title);
    if (line >= 0) list.SetItemData(line, (DWORD_PTR)i);
  }
}

void CNewsBar::SetText(LPCTSTR lpszText) {
  if (m_panel.GetEdit().m_hWnd != nullptr) m_panel.GetEdit().SetWindowText(lpszText);
}
