/*
 * Moves the protocol and proxy settings between the public members and the dialog's controls.
 * DoDataExchange carries the values both ways, while the click handlers change only the controls,
 * so the members keep their values until the next exchange.
 */
#include "orlenta/CommSetDlg.h"

#include "orlenta/res/resource.h"

BEGIN_MESSAGE_MAP(CCommSetDlg, CDialog)
  ON_BN_CLICKED(IDC_USE_PROXY, OnUseProxy)
  ON_BN_CLICKED(IDC_PROTOCOL_FTP, OnFtp)
  ON_BN_CLICKED(IDC_PROTOCOL_HTTP, OnHttp)
END_MESSAGE_MAP()

CCommSetDlg::CCommSetDlg(CWnd* pParent) : CDialog(IDD_COMM_SETTINGS, pParent) {}

void CCommSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Comes first because, on saving, the port check below depends on the value just read here.
  DDX_Check(pDX, IDC_USE_PROXY, m_nUseProxy);
  DDX_Text(pDX, IDC_PROXY_SERVER, m_strProxyServer);
  DDX_Text(pDX, IDC_PROXY_PORT, m_nProxyPort);
  // A proxy in use needs a port a connection can name.
  if (m_nUseProxy) DDV_MinMaxInt(pDX, m_nProxyPort, 1, 65535);
  DDX_Radio(pDX, IDC_PROTOCOL_FTP, m_nProtocol);
  DDX_Text(pDX, IDC_PROXY_USER, m_strProxyUser);
  DDX_Text(pDX, IDC_PROXY_PASS, m_strProxyPass);
}

BOOL CCommSetDlg::OnInitDialog() {
  // The base call runs the first exchange, so the controls hold the members' values before they
  // are adapted to them.
  CDialog::OnInitDialog();
  ShowProtocol(m_nProtocol == 1);
  EnableProxyFields(m_nUseProxy == 1);
  return TRUE;
}

// Only HTTP proxies are given credentials; the fields keep their text either way.
void CCommSetDlg::ShowProtocol(BOOL http) {
  SetDlgItemText(IDC_PROXY_GROUP, http ? "HTTP代理服务器设置" : "FTP代理服务器设置");
  SetDlgItemText(IDC_USE_PROXY, http ? "使用HTTP代理服务器" : "使用FTP代理服务器");
  for (int id : {IDC_PROXY_USER_LABEL, IDC_PROXY_USER, IDC_PROXY_PASS})
    ::ShowWindow(::GetDlgItem(m_hWnd, id), http ? SW_SHOW : SW_HIDE);
}

// The credential fields are switched even while FTP hides them, so they are in the right state
// when HTTP shows them.
void CCommSetDlg::EnableProxyFields(BOOL enable) {
  for (int id : {IDC_PROXY_SERVER, IDC_PROXY_PORT, IDC_PROXY_USER, IDC_PROXY_PASS})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CCommSetDlg::OnUseProxy() {
  BOOL checked = IsDlgButtonChecked(IDC_USE_PROXY) == BST_CHECKED;
  // Port 0 counts as unset and is replaced by the usual port of the protocol now selected.
  if (checked && m_nProxyPort == 0)
    SetDlgItemText(IDC_PROXY_PORT, IsDlgButtonChecked(IDC_PROTOCOL_FTP) == BST_CHECKED ? "21" : "80");
  EnableProxyFields(checked);
}

void CCommSetDlg::OnFtp() { ShowProtocol(FALSE); }
void CCommSetDlg::OnHttp() { ShowProtocol(TRUE); }
