// The proxy settings (dialog 284, modal): kind, address, port and, when the proxy
// asks for them, user name and password; confirmed values go to ZOLT.ini.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CProxyDlg : public CDialog {
 public:
  explicit CProxyDlg(CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNoProxy();
  void OnUseProxy();
  void OnAuthentication();
  void EnableProxyFields(BOOL enable);
  void EnableCredentials(BOOL enable);
  CString ItemText(int id) const;
  DECLARE_MESSAGE_MAP()
};
