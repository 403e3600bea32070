/*
 * Lists the configured servers and hands the chosen one to the parent window. The handlers only
 * post messages to the parent, so connecting, proxy settings and closing happen there after the
 * handler has returned. The selected row is kept in the configuration, from which FillList
 * restores it each time the dialog is shown.
 */
#include "zolt/ServerSelectDlg.h"

#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/AppConfig.h"
#include "zolt/res/resource.h"

BEGIN_MESSAGE_MAP(CServerSelectDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_LOGIN, OnLogin)
  ON_LBN_DBLCLK(IDC_SERVER_LIST, OnLogin)
  ON_BN_CLICKED(IDC_PROXY_SETTINGS_BUTTON, OnProxySettings)
  ON_BN_CLICKED(IDC_LOGIN_CANCEL, OnQuit)
END_MESSAGE_MAP()

CServerSelectDlg::CServerSelectDlg() : CDialog(IDD_SERVER_SELECT) {}

BOOL CServerSelectDlg::Create(CWnd* pParent) { return CDialog::Create(IDD_SERVER_SELECT, pParent); }

// One static record, because the posted message carries its address and is handled after OnLogin
// has returned. A later choice overwrites it.
ServerChoice& CServerSelectDlg::GetChoice() {
  static ServerChoice choice;
  return choice;
}

BOOL CServerSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_fit.Capture(m_hWnd);
  FillList();
  return TRUE;
}

void CServerSelectDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) FillList();
}

// The frame shows the dialog at a size of its own.
void CServerSelectDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  m_fit.Fit(m_hWnd);
}

void CServerSelectDlg::FillList() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_SERVER_LIST);
  if (!list) return;
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  CStringArray names;
  // The stored selection is a row number in this order. One beyond the end selects nothing, and
  // OnLogin then asks for a choice.
  GetAppConfig().ReadServerNames(names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)names[i]);
  ::SendMessageA(list, LB_SETCURSEL, GetAppConfig().GetServerSelection(), 0);
}

void CServerSelectDlg::OnLogin() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_SERVER_LIST);
  int index = (int)::SendMessageA(list, LB_GETCURSEL, 0, 0);
  // Without a server there is nothing to connect to: the user chooses again.
  if (index < 0) {
    AfxMessageBox("请先选择服务主站!", MB_OK | MB_ICONINFORMATION);
    return;
  }
  int len = (int)::SendMessageA(list, LB_GETTEXTLEN, index, 0);
  CString name;
  // An empty row or LB_ERR leaves the name empty. The length excludes the closing zero.
  if (len > 0) {
    std::vector<char> buf((size_t)len + 1);
    ::SendMessageA(list, LB_GETTEXT, index, (LPARAM)buf.data());
    name = buf.data();
  }
  GetChoice().serverName = name;
  GetAppConfig().SetServerSelection(index);
  ::PostMessageA(::GetParent(m_hWnd), WM_SERVER_CHOSEN, (WPARAM)&GetChoice(), 0);
  ShowWindow(SW_HIDE);
}

// Enter takes the same path as the login button, without the base class's closing of the dialog.
void CServerSelectDlg::OnOK() { OnLogin(); }

void CServerSelectDlg::OnProxySettings() { ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, ID_PROXY_SETTINGS, 0); }

void CServerSelectDlg::OnQuit() { ::PostMessageA(::GetParent(m_hWnd), WM_CLOSE, 0, 0); }

void CServerSelectDlg::OnCancel() { OnQuit(); }
