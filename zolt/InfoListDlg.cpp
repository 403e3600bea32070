/*
 * Shows the information titles of one security in a popup list and passes the chosen one to the
 * text dialog. SetTitles only stores the data; FillList runs from OnShowWindow, so each showing
 * rebuilds the rows, and a row's index is used as the index into m_arrTitles. Moving the selection
 * asks the feed for a text whose file is not there yet, and Enter or a click goes through
 * ShowText. The window is hidden, not destroyed, between uses.
 */
#include "zolt/InfoListDlg.h"

#include <cstdio>
#include <cstring>

#include "market/FeedAdapter.h"
#include "zolt/InfoTextDlg.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/res/resource.h"

namespace {
// Posted to itself: the click that released the list is handled once the list has
// taken its selection from it.
const UINT WM_INFOLIST_CLICKED = WM_USER + 401;
}  // namespace

BEGIN_MESSAGE_MAP(CInfoListDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_LBN_SELCHANGE(IDC_INFO_TITLES, OnSelChange)
  ON_MESSAGE(WM_INFOLIST_CLICKED, OnClicked)
END_MESSAGE_MAP()

CInfoListDlg::CInfoListDlg() : CDialog(IDD_INFO_LIST), m_nKind(0), m_pText(nullptr) {}

// pText is only kept as a pointer and may be null, in which case ShowText just hides the list.
BOOL CInfoListDlg::Create(CWnd* pParent, CInfoTextDlg* pText) {
  m_pText = pText;
  return CDialog::Create(IDD_INFO_LIST, pParent);
}

BOOL CInfoListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return FALSE;
}

void CInfoListDlg::SetTitles(const CInfoArray& titles, const char* code, int kind) {
  m_arrTitles = titles;
  m_strCode = code != nullptr ? code : "";
  m_nKind = kind;
}

void CInfoListDlg::ShowTitles(const CInfoArray& titles, const char* code, int kind) {
  SetTitles(titles, code, kind);
  // Showing a window that is already visible sends no WM_SHOWWINDOW, so it is hidden first.
  if (IsPopupUp(*this)) ShowWindow(SW_HIDE);  // the list is filled as it is shown
  ShowWindow(SW_SHOW);
}

void CInfoListDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) FillList();
}

void CInfoListDlg::FillList() {
  CListBox* list = (CListBox*)GetDlgItem(IDC_INFO_TITLES);
  if (list == nullptr) return;
  list->ResetContent();
  int longest = 0;
  for (int i = 0; i < m_arrTitles.GetSize(); ++i) {
    const InfoRecord& r = *m_arrTitles.ElementAt(i);
    // The feed's title field need not be terminated.
    int n = (int)strnlen(r.title, sizeof r.title);
    CString title(r.title, n);
    list->AddString(title);
    if (n > longest) longest = n;
  }
  // Selecting in code sends no LBN_SELCHANGE, so filling the list asks the feed for nothing.
  list->SetCurSel(0);
  int x = m_nKind == kMinuteMarkers ? 62 : 90, y = m_nKind == kMinuteMarkers ? 55 : 60;
  // Nine pixels for each byte of the longest title and 17 for each row: 20 bytes and 5 titles give
  // 180 by 85.
  PlaceAtScreenPoint(*this, x, y, 9 * longest, 17 * (int)m_arrTitles.GetSize());
  CRect rc;
  GetClientRect(&rc);
  list->MoveWindow(&rc, FALSE);
}

void CInfoListDlg::OnSelChange() { MakeTextPresent(); }

void CInfoListDlg::MakeTextPresent() {
  CListBox* list = (CListBox*)GetDlgItem(IDC_INFO_TITLES);
  int sel = list != nullptr ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= m_arrTitles.GetSize()) return;
  const InfoRecord& r = *m_arrTitles.ElementAt(sel);
  if (FILE* f = std::fopen(CInfoTextDlg::InfoFilePath(m_strCode, r.id), "rb")) {
    std::fclose(f);
    return;
  }
  GetFeedAdapter().RequestInfoFile(m_strCode, m_nKind, r.id);
}

// Hides the list and hands the selected title, if any, to the text dialog, which
// shows it (with the text it held before when nothing is selected) when bAlways.
void CInfoListDlg::ShowText(BOOL bAlways) {
  CListBox* list = (CListBox*)GetDlgItem(IDC_INFO_TITLES);
  int sel = list != nullptr ? list->GetCurSel() : -1;
  ShowWindow(SW_HIDE);
  if (m_pText == nullptr) return;
  BOOL selected = sel >= 0 && sel < m_arrTitles.GetSize();
  // The record goes over before the text dialog is shown, since showing it reads the file for that
  // record.
  if (selected) m_pText->SetRecord(*m_arrTitles.ElementAt(sel), m_strCode);
  if (!selected && !bAlways) return;
  if (IsPopupUp(*m_pText)) m_pText->Refresh();
  else m_pText->ShowWindow(SW_SHOW);
}

void CInfoListDlg::OnOK() { ShowText(TRUE); }

void CInfoListDlg::OnCancel() { ShowWindow(SW_HIDE); }

LRESULT CInfoListDlg::OnClicked(WPARAM, LPARAM) {
  // Enter or Escape may have hidden the list while the message was waiting.
  if (IsPopupUp(*this)) ShowText(FALSE);
  return 0;
}

BOOL CInfoListDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONUP && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
    PostMessage(WM_INFOLIST_CLICKED);
  // The keys are caught before dispatch, so they work while the list box has the focus.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OnOK();
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

HBRUSH CInfoListDlg::OnCtlColor(CDC* pDC, CWnd*, UINT) {
  // The returned handle must outlive the call, so one brush is made on first use and kept until
  // OnDestroy.
  if (m_brush.GetSafeHandle() == nullptr) m_brush.CreateSolidBrush(RGB(255, 255, 128));
  pDC->SetBkColor(RGB(255, 255, 128));
  pDC->SetTextColor(RGB(0, 0, 0));
  return (HBRUSH)m_brush.GetSafeHandle();
}

void CInfoListDlg::OnDestroy() {
  m_brush.DeleteObject();
  CDialog::OnDestroy();
}
