// The connect progress (dialog 169): connects both quote links when it becomes
// visible, retries the forex link at the server's fallback addresses, and reports
// a failed log-in to the main frame with WM_LOGIN_FAILED.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/DialogFit.h"

const UINT WM_LOGIN_FAILED = WM_USER + 207;

class CConnectDlg : public CDialog {
 public:
  CConnectDlg();
  BOOL Create(CWnd* pParent);
  void SetServerName(LPCTSTR name) { m_strServer = name; }
  const CString& GetServerName() const { return m_strServer; }

  // A dead server must not hold the log-in for ever: after this many half-second
  // ticks without an answer (30 s) the dialog gives up.
  static constexpr UINT kTickMs = 500;
  static constexpr int kGiveUpTicks = 60;

 protected:
  BOOL OnInitDialog() override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT OnBothCodeLists(WPARAM, LPARAM);
  LRESULT OnRetry(WPARAM, LPARAM);
  LRESULT OnLoginRefused(WPARAM, LPARAM);
  void StartConnect();
  void Fail(LPCTSTR text);
  HWND Frame() const { return ::GetParent(m_hWnd); }
  BOOL IsConnecting() const { return ::IsWindowVisible(m_hWnd) && !m_bFailing; }

  CString m_strServer;
  int m_nTicks = 0;
  int m_nAttempts = 0;
  BOOL m_bFailing = FALSE;
  CDialogFit m_fit;
  DECLARE_MESSAGE_MAP()
};
