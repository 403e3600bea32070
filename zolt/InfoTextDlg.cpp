/*
 * Shows the text file of one information record in a popup laid over its parent's area. SetRecord
 * only stores what to show; Refresh, run on each showing or called directly when the dialog is
 * already up, places the window and reads the file named by InfoFilePath.
 */
#include "zolt/InfoTextDlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "market/Security.h"
#include "zolt/ViewAccess.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"

BEGIN_MESSAGE_MAP(CInfoTextDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void PlaceAtScreenPoint(CWnd& popup, int x, int y, int cx, int cy) {
  POINT at = {x, y};
  HWND parent = ::GetParent(popup.m_hWnd);
  // A child window is placed in its parent's client coordinates: with that area starting at screen
  // point (10, 40), the point (90, 60) becomes (80, 20).
  if ((popup.GetStyle() & WS_CHILD) && parent != nullptr) ::ScreenToClient(parent, &at);
  ::SetWindowPos(popup.m_hWnd, HWND_TOP, at.x, at.y, cx, cy, SWP_NOREDRAW | SWP_NOACTIVATE);
}

CInfoTextDlg::CInfoTextDlg() : CDialog(IDD_INFO_TEXT), m_record() {}

BOOL CInfoTextDlg::Create(CWnd* pParent) { return CDialog::Create(IDD_INFO_TEXT, pParent); }

BOOL CInfoTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return FALSE;
}

void CInfoTextDlg::SetRecord(const InfoRecord& record, const char* code) {
  m_record = record;
  m_strCode = code != nullptr ? code : "";
}

CString CInfoTextDlg::InfoFilePath(const char* code, uint16_t id) {
  CString dir, path;
  // The home directory has to end with a separator, since none is added before DATA.
  dir.Format("%sDATA\\HISTORY\\%s\\INFOFILE", (LPCTSTR)GetAppSettings().GetHomeDir(), code);
  path.Format("%s\\%d", (LPCTSTR)dir, (int)id);
  return path;
}

void CInfoTextDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) Refresh();
}

void CInfoTextDlg::Refresh() {
  CRect rcFrame;
  if (CWnd* frame = GetParent()) frame->GetClientRect(&rcFrame);
  // A parent area of 1000 by 700 gives a window of 650 by 630.
  PlaceAtScreenPoint(*this, 150, 50, rcFrame.Width() - 350, rcFrame.Height() - 70);
  CRect rc;
  GetClientRect(&rc);
  CWnd* text = GetDlgItem(IDC_INFO_TEXT);
  if (text == nullptr) return;
  text->MoveWindow(&rc, FALSE);
  // Line by line, each ended by a carriage return and line feed.
  std::string all;
  if (FILE* f = std::fopen(InfoFilePath(m_strCode, m_record.id), "rb")) {
    std::string line;
    // An int, so that a byte 0xFF is not taken for EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        all += line + "\r\n";
        line.clear();
      } else {
        line += (char)c;
      }
    }
    // A last line without a line feed is kept too.
    if (!line.empty()) all += line + "\r\n";
    std::fclose(f);
  }
  // When the file cannot be opened this clears the former text.
  text->SetWindowText(all.c_str());
  // The window and its text control were moved without redrawing, so the repaint is asked for
  // here.
  Invalidate();
}

void CInfoTextDlg::HideIfOtherSecurity() {
  CSecurity current;
  // The dialog is also hidden when no security is current.
  if (!GetAppSettings().GetCurrentSecurity(&current) || m_strCode != current.GetCode()) ShowWindow(SW_HIDE);
}

BOOL CInfoTextDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CInfoTextDlg::OnCancel() {
  ShowWindow(SW_HIDE);
  FocusActiveView();
}

HBRUSH CInfoTextDlg::OnCtlColor(CDC* pDC, CWnd*, UINT) {
  if (m_brush.GetSafeHandle() == nullptr) m_brush.CreateSolidBrush(RGB(0, 0, 0));
  pDC->SetBkColor(RGB(0, 0, 0));
  pDC->SetTextColor(RGB(255, 255, 0));
  return (HBRUSH)m_brush.GetSafeHandle();
}

void CInfoTextDlg::OnDestroy() {
  // Deleting the brush empties its handle, so a window created again makes a new one.
  m_brush.DeleteObject();
  CDialog::OnDestroy();
}
