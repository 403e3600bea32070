// The server selection (dialog 180): the servers of ZOLTServer.ini; the choice is
// posted to the main frame with WM_SERVER_CHOSEN.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/DialogFit.h"

// wParam: the ServerChoice.
const UINT WM_SERVER_CHOSEN = WM_USER + 310;

// The record posted with WM_SERVER_CHOSEN; only the server name is used.
struct ServerChoice {
  CString first;
  CString second;
  CString serverName;
};

class CServerSelectDlg : public CDialog {
 public:
  CServerSelectDlg();
  BOOL Create(CWnd* pParent);
  static ServerChoice& GetChoice();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnLogin();
  void OnProxySettings();
  void OnQuit();
  void FillList();
  CDialogFit m_fit;
  DECLARE_MESSAGE_MAP()
};
