/*
 * Edits the proxy settings of the application configuration, which changes only when OnOK runs.
 * The stored use value is both switch and kind: "0" is no proxy, 1 to 4 is a position in kKinds
 * plus one. OnInitDialog turns the stored values into the state of the controls, the click
 * handlers keep the enabled fields in step with the buttons, and OnOK reads the controls back. The
 * dialog keeps no copy of its own in between.
 */
#include "zolt/ProxyDlg.h"

#include <cstdlib>
#include <vector>

#include "zolt/AppConfig.h"
#include "zolt/res/resource.h"

namespace {
// The order is part of the stored setting: SOCKS5 at position 3 is saved as "4".
const char* const kKinds[] = {"HTTP1.1", "SOCKS4", "SOCKS4A", "SOCKS5"};
}

BEGIN_MESSAGE_MAP(CProxyDlg, CDialog)
  ON_BN_CLICKED(IDC_PROXY_NONE, OnNoProxy)
  ON_BN_CLICKED(IDC_PROXY_USE, OnUseProxy)
  ON_BN_CLICKED(IDC_PROXY_AUTH, OnAuthentication)
END_MESSAGE_MAP()

CProxyDlg::CProxyDlg(CWnd* pParent) : CDialog(IDD_PROXY, pParent) {}

// The length leaves out the closing zero, hence the extra byte. A missing control gives a buffer
// of one zero, so an empty string.
CString CProxyDlg::ItemText(int id) const {
  HWND h = ::GetDlgItem(m_hWnd, id);
  int len = h ? ::GetWindowTextLengthA(h) : 0;
  std::vector<char> buf((size_t)len + 1);
  if (h) ::GetWindowTextA(h, buf.data(), len + 1);
  return CString(buf.data());
}

void CProxyDlg::EnableProxyFields(BOOL enable) {
  for (int id : {IDC_PROXY_ADDRESS, IDC_PROXY_PORT, IDC_PROXY_KIND, IDC_PROXY_AUTH})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CProxyDlg::EnableCredentials(BOOL enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_USER), enable);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_PASS), enable);
}

BOOL CProxyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CAppConfig& config = GetAppConfig();
  // The edits take no more than the connect record carries.
  ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_ADDRESS, EM_LIMITTEXT, 63, 0);
  ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_PORT, EM_LIMITTEXT, 5, 0);
  ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_USER, EM_LIMITTEXT, 99, 0);
  ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_PASS, EM_LIMITTEXT, 99, 0);
  for (const char* kind : kKinds) ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_KIND, CB_ADDSTRING, 0, (LPARAM)kind);
  ::SetDlgItemTextA(m_hWnd, IDC_PROXY_ADDRESS, config.GetProxyAddress());
  ::SetDlgItemTextA(m_hWnd, IDC_PROXY_PORT, config.GetProxyPort());
  // Text without a leading number gives 0 and so counts as no proxy; "3" selects entry 2, SOCKS4A.
  int use = std::atoi(config.GetProxyUse());
  if (config.GetProxyUse() == CString("0") || use < 1 || use > 4) {
    ::CheckRadioButton(m_hWnd, IDC_PROXY_NONE, IDC_PROXY_USE, IDC_PROXY_NONE);
    OnNoProxy();
    return TRUE;
  }
  ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_KIND, CB_SETCURSEL, use - 1, 0);
  ::CheckRadioButton(m_hWnd, IDC_PROXY_NONE, IDC_PROXY_USE, IDC_PROXY_USE);
  EnableProxyFields(TRUE);
  if (config.GetProxyConfirm() == CString("1")) {
    ::CheckDlgButton(m_hWnd, IDC_PROXY_AUTH, BST_CHECKED);
    ::SetDlgItemTextA(m_hWnd, IDC_PROXY_USER, config.GetProxyUser());
    ::SetDlgItemTextA(m_hWnd, IDC_PROXY_PASS, config.GetProxyPass());
    EnableCredentials(TRUE);
  } else {
    ::CheckDlgButton(m_hWnd, IDC_PROXY_AUTH, BST_UNCHECKED);
    ::SetDlgItemTextA(m_hWnd, IDC_PROXY_USER, "");
    ::SetDlgItemTextA(m_hWnd, IDC_PROXY_PASS, "");
    EnableCredentials(FALSE);
  }
  return TRUE;
}

void CProxyDlg::OnNoProxy() {
  EnableProxyFields(FALSE);
  ::CheckDlgButton(m_hWnd, IDC_PROXY_AUTH, BST_UNCHECKED);
  EnableCredentials(FALSE);
}

// Selects the first kind because OnInitDialog leaves the list without a selection when no proxy
// was in use. The user name and password stay disabled until the authentication box is checked.
void CProxyDlg::OnUseProxy() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_ADDRESS), TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_PORT), TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_KIND), TRUE);
  ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_KIND, CB_SETCURSEL, 0, 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_AUTH), TRUE);
}

void CProxyDlg::OnAuthentication() {
  EnableCredentials(::IsDlgButtonChecked(m_hWnd, IDC_PROXY_AUTH) == BST_CHECKED);
}

void CProxyDlg::OnOK() {
  CAppConfig& config = GetAppConfig();
  if (::IsDlgButtonChecked(m_hWnd, IDC_PROXY_USE) == BST_CHECKED) {
    int kind = (int)::SendDlgItemMessageA(m_hWnd, IDC_PROXY_KIND, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL returns -1 without a selection; that is saved as the first kind, "1".
    if (kind < 0) kind = 0;
    CString use;
    use.Format("%d", kind + 1);
    config.SetProxyUse(use);
    config.SetProxyAddress(ItemText(IDC_PROXY_ADDRESS));
    config.SetProxyPort(ItemText(IDC_PROXY_PORT));
    if (::IsDlgButtonChecked(m_hWnd, IDC_PROXY_AUTH) == BST_CHECKED) {
      config.SetProxyConfirm("1");
      config.SetProxyUser(ItemText(IDC_PROXY_USER));
      config.SetProxyPass(ItemText(IDC_PROXY_PASS));
    } else {
      config.SetProxyConfirm("0");
      config.SetProxyUser("");
      config.SetProxyPass("");
    }
  } else {
    // Only the switch changes: address and port stay in the configuration, and OnInitDialog fills
    // them in next time even with the proxy off.
    config.SetProxyUse("0");
  }
  CDialog::OnOK();
}
