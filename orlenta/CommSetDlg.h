// The communication settings: the protocol of the upgrade and data servers and
// the proxy, with credentials for HTTP proxies only.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CCommSetDlg : public CDialog {
 public:
  explicit CCommSetDlg(CWnd* pParent = nullptr);

  int m_nUseProxy = 0;
  CString m_strProxyServer;
  int m_nProxyPort = 0;
  int m_nProtocol = 0;  // 0 FTP, 1 HTTP
  CString m_strProxyUser;
  CString m_strProxyPass;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnUseProxy();
  void OnFtp();
  void OnHttp();
  void ShowProtocol(BOOL http);
  void EnableProxyFields(BOOL enable);
  DECLARE_MESSAGE_MAP()
};
