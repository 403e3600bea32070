/*
 * Shows pushed messages in a list box, one formatted line each, and copies the picked line to the
 * text control. The messages are held by reference, so the caller's array must outlive the dialog.
 */
#include "zolt/CommentaryDlg.h"

#include <cstring>

#include "market/MarketTime.h"
#include "zolt/res/resource.h"

BEGIN_MESSAGE_MAP(CCommentaryDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_LBN_SELCHANGE(IDC_COMMENTARY_LIST, OnSelChange)
END_MESSAGE_MAP()

CCommentaryDlg::CCommentaryDlg(const CArray<PushedMessage, const PushedMessage&>& messages, CWnd* pParent)
    : CDialog(IDD_COMMENTARY, pParent), m_messages(messages) {}

CString CCommentaryDlg::LineOf(const PushedMessage& m) {
  CString line;
  // The length is capped at the field's size, so a text that fills it without a closing null is
  // not read past its end.
  CString text(m.text, (int)strnlen(m.text, sizeof m.text));
  line.Format("%s %s", (LPCTSTR)CMarketTime(m.time).Format("%m/%d %H:%M"), (LPCTSTR)text);
  return line;
}

BOOL CCommentaryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillList();
  return TRUE;
}

void CCommentaryDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  // Refills on each showing, which picks up messages added while the dialog was hidden.
  if (bShow) FillList();
}

void CCommentaryDlg::FillList() {
  CListBox* list = (CListBox*)GetDlgItem(IDC_COMMENTARY_LIST);
  if (list == nullptr) return;
  list->ResetContent();
  // Walks backwards to put the last array element on top.
  for (INT_PTR i = m_messages.GetSize() - 1; i >= 0; --i) list->AddString(LineOf(m_messages[i]));
}

void CCommentaryDlg::OnSelChange() {
  CListBox* list = (CListBox*)GetDlgItem(IDC_COMMENTARY_LIST);
  int sel = list != nullptr ? list->GetCurSel() : -1;
  if (sel < 0) return;
  CString line;
  list->GetText(sel, line);
  SetDlgItemText(IDC_COMMENTARY_TEXT, line);
}
