/*
 * Shows the commentary notice and takes it down again by timer, by a click on its close text or
 * close spot, or on the way to the full list. All of these go through HideNotice, which also hides
 * the animated picture beside it. Showing the dialog calls Refresh, which sets the text and starts
 * the timer; a notice already up needs Refresh called directly after SetText.
 */
#include "zolt/NoticeDlg.h"

#include "zolt/AppConfig.h"
#include "zolt/NoticeAnimDlg.h"
#include "zolt/res/resource.h"
#include "zolt/settings/TimerPeriod.h"

BEGIN_MESSAGE_MAP(CNoticeDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_STN_CLICKED(IDC_NOTICE_ALL, OnAll)
  ON_STN_CLICKED(IDC_NOTICE_CLOSE, OnClose)
END_MESSAGE_MAP()

CNoticeDlg::CNoticeDlg() : CDialog(IDD_NOTICE), m_pAnim(nullptr) {}

BOOL CNoticeDlg::Create(CWnd* pParent, CNoticeAnimDlg* pAnim) {
  // Stored before the window is created. The pointer is only borrowed; the dialog does not delete
  // it.
  m_pAnim = pAnim;
  return CDialog::Create(IDD_NOTICE, pParent);
}

BOOL CNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_picture.SubclassDlgItem(IDC_NOTICE_PICTURE, this);
  // FALSE tells the dialog manager not to set the keyboard focus itself.
  return FALSE;
}

BOOL CNoticeDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CNoticeDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // Without its picture the notice still shows its text.
  if (m_picture.LoadFile(GetAppConfig().GetHomeDir() + "..\\face\\JP.jpg")) m_picture.Draw();
  Refresh();
}

void CNoticeDlg::Refresh() {
  SetDlgItemText(IDC_NOTICE_TEXT, m_strText);
  // Setting a timer with the same id replaces the running one: a notice shown at 0 s and refreshed
  // at 3 s goes at about 8 s, not 5 s.
  SetTimer(kHideTimer, TimerPeriod(kShowMs));  // a new period from now
}

void CNoticeDlg::HideNotice() {
  // A timer left running would fire again while the notice is hidden.
  KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
  // The picture dialog may be absent or already destroyed, so both the pointer and its window are
  // checked.
  if (m_pAnim != nullptr && m_pAnim->m_hWnd != nullptr) m_pAnim->ShowWindow(SW_HIDE);
}

void CNoticeDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kHideTimer) {
    HideNotice();
    return;
  }
  CDialog::OnTimer(nIDEvent);
}

void CNoticeDlg::OnClose() { HideNotice(); }

void CNoticeDlg::OnAll() {
  // The command that follows is posted, not sent, so this click handler returns before the list
  // opens.
  HideNotice();
  ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(ID_LIVE_COMMENTARY, 0), 0);
}

void CNoticeDlg::OnLButtonDown(UINT, CPoint point) {
  // PtInRect leaves out the right and bottom edges, so x from 320 to 329 and y from 10 to 19 close
  // the notice. A press elsewhere on the dialog moves it.
  if (CloseSpot().PtInRect(point)) {
    HideNotice();
    return;
  }
  StartMovingPopup(m_hWnd);
}

HBRUSH CNoticeDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  int id = pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
  if (id == IDC_NOTICE_TEXT) {
    // Made at the first request and kept in a member, because the control uses the returned brush
    // without owning it. The text background has the same colour, so no box shows behind the
    // letters.
    if (m_brText.GetSafeHandle() == nullptr) m_brText.CreateSolidBrush(RGB(220, 234, 245));
    pDC->SetBkColor(RGB(220, 234, 245));
    pDC->SetTextColor(RGB(0, 0, 0));
    return (HBRUSH)m_brText.GetSafeHandle();
  }
  if (id == IDC_NOTICE_ALL || id == IDC_NOTICE_CLOSE) {
    if (m_brButtons.GetSafeHandle() == nullptr) m_brButtons.CreateSolidBrush(RGB(197, 224, 245));
    pDC->SetBkColor(RGB(197, 224, 245));
    pDC->SetTextColor(RGB(0, 0, 0));
    return (HBRUSH)m_brButtons.GetSafeHandle();
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CNoticeDlg::OnDestroy() {
  KillTimer(kHideTimer);
  m_brText.DeleteObject();
  m_brButtons.DeleteObject();
  CDialog::OnDestroy();
}
