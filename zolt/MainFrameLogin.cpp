// The main frame's side of the log-in: the server selection, the connect dialog,
// the proxy dialog and the connect/disconnect commands.
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/ConnectDlg.h"
#include "zolt/MainFrame.h"
#include "zolt/ProxyDlg.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ServerSelectDlg.h"
#include "zolt/res/resource.h"

namespace {

// Shows a modeless dialog of the given size centred in the frame's client area.
// The dialogs are the frame's children, so their position is in its client
// coordinates; on top of the views, which clip themselves against them.
void ShowCentred(CWnd* frame, CWnd& dialog, int width, int height) {
  CRect rc;
  frame->GetClientRect(&rc);
  POINT at = {rc.left + (rc.Width() - width) / 2, rc.top + (rc.Height() - height) / 2};
  if (!(dialog.GetStyle() & WS_CHILD)) ::ClientToScreen(frame->GetSafeHwnd(), &at);
  ::SetWindowPos(dialog.GetSafeHwnd(), HWND_TOP, at.x, at.y, width, height, SWP_NOACTIVATE);
  // ShowWindow, not SWP_SHOWWINDOW: the dialogs act on WM_SHOWWINDOW.
  dialog.ShowWindow(SW_SHOW);
  // A child is not activated by showing it: the keyboard goes to it (Enter, Esc,
  // the arrows in the list) and its caption shows it as the active one.
  dialog.SendMessage(WM_NCACTIVATE, TRUE);
  dialog.SetFocus();
}

}  // namespace

BOOL CMainFrame::CreateLoginDialogs() {
  if (!m_wndServerSelectDlg.Create(this) || !m_wndConnectDlg.Create(this)) return FALSE;
  m_wndServerSelectDlg.ShowWindow(SW_HIDE);
  m_wndConnectDlg.ShowWindow(SW_HIDE);
  return TRUE;
}

void CMainFrame::OnConnectServer() {
  if (m_bForexLinked && m_bFuturesLinked) {
    AfxMessageBox("已经与服务器连接!", MB_OK | MB_ICONINFORMATION);
    return;
  }
  ShowCentred(this, m_wndServerSelectDlg, 395, 235);
}

void CMainFrame::OnUpdateConnectServer(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bForexLinked && m_bFuturesLinked); }

void CMainFrame::OnDisconnectServer() {
  GetFeedAdapter().Disconnect();
  m_bForexLinked = FALSE;
  m_bFuturesLinked = FALSE;
}

void CMainFrame::OnUpdateDisconnectServer(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!(m_bForexLinked && m_bFuturesLinked)); }

void CMainFrame::OnProxySettings() {
  CProxyDlg dlg(this);
  dlg.DoModal();
}

LRESULT CMainFrame::OnServerChosen(WPARAM wParam, LPARAM) {
  // The one record the server selection posts; no other value is read as one.
  const ServerChoice* choice = &CServerSelectDlg::GetChoice();
  if ((const ServerChoice*)wParam != choice) return 0;
  m_wndConnectDlg.SetServerName(choice->serverName);
  ShowCentred(this, m_wndConnectDlg, 350, 60);
  return 0;
}

LRESULT CMainFrame::OnForexReset(WPARAM, LPARAM) {
  ClearFeedRecords();
  SendMessage(WM_COMMAND, MAKEWPARAM(ID_CONNECT_SERVER, 0), 0);
  return 0;
}
