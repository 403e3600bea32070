/*
 * Runs the animated picture only while its dialog is visible: showing the dialog loads and draws
 * the file, hiding it stops the animation.
 */
#include "zolt/NoticeAnimDlg.h"

#include "zolt/AppConfig.h"
#include "zolt/res/resource.h"

BEGIN_MESSAGE_MAP(CNoticeAnimDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void StartMovingPopup(HWND hWnd) {
  // The position is in screen coordinates packed as WM_NCLBUTTONDOWN expects them. Capture is
  // released so that the system's move loop can take the mouse.
  DWORD pos = ::GetMessagePos();
  ::ReleaseCapture();
  ::PostMessageA(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, (LPARAM)pos);
}

CNoticeAnimDlg::CNoticeAnimDlg() : CDialog(IDD_NOTICE_ANIM) {}

BOOL CNoticeAnimDlg::Create(CWnd* pParent) { return CDialog::Create(IDD_NOTICE_ANIM, pParent); }

BOOL CNoticeAnimDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_picture.SubclassDlgItem(IDC_NOTICE_PICTURE, this);
  return FALSE;
}

BOOL CNoticeAnimDlg::PreTranslateMessage(MSG* pMsg) {
  // Escape is swallowed before the dialog handling sees it.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CNoticeAnimDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) {
    // Loading afresh starts the animation at its first frame.
    if (m_picture.LoadFile(GetAppConfig().GetHomeDir() + "..\\face\\ssjp1.gif")) m_picture.Draw();
  } else {
    m_picture.Stop();  // nothing to animate while hidden
  }
}

void CNoticeAnimDlg::OnLButtonDown(UINT, CPoint) { StartMovingPopup(m_hWnd); }
