// The connect progress (dialog 169): connects both quote links when it becomes
// visible, retries the forex link at the server's fallback addresses, and reports
// a failed log-in to the main frame with WM_LOGIN_FAILED.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/DialogFit.h"

const UINT WM_LOGIN_FAILED = WM_USER + 207;
// To the connect dialog from the main frame: a link failed in a way no fallback
// address mends; lParam is the text to show (a static string).
const UINT WM_LOGIN_LINK_FAILED = WM_USER + 212;

class CConnectDlg : public CDialog {
 public:
  CConnectDlg();
  BOOL Create(CWnd* pParent);
  void SetServerName(LPCTSTR name) { m_strServer = name; }
  const CString& GetServerName() const { return m_strServer; }
  // From the start of a connect until both code lists came, and after a failed
  // one until the next connect: the links' error reports of that attempt are the
  // dialog's, which reports the attempt's failure once; the main frame shows
  // none of its own.
  BOOL OwnsLinkErrors() const { return m_state != kIdle; }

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
  LRESULT OnLinkFailed(WPARAM, LPARAM);
  void StartConnect();
  void Fail(LPCTSTR text);
  HWND Frame() const { return ::GetParent(m_hWnd); }
  BOOL IsConnecting() const { return ::IsWindowVisible(m_hWnd) && m_state == kConnecting; }

  enum State { kIdle, kConnecting, kWarning, kFailed };
  CString m_strServer;
  int m_nTicks = 0;
  int m_nAttempts = 0;
  State m_state = kIdle;
  CDialogFit m_fit;
  DECLARE_MESSAGE_MAP()
};
