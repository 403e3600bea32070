#include "zolt/ConnectDlg.h"

#include <commctrl.h>

#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/AppConfig.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/res/resource.h"
#include "zolt/settings/TimerPeriod.h"
#include "zolt/views/SListView.h"

namespace {
const UINT_PTR kTickTimer = 1;
const char* const kTimeoutText = "连接服务器超时,请检查您的网络或稍后再试!";
const char* const kRefusedText = "用户名密码错,请检查您输入的用户名密码再试!";

// Why a server or proxy setting cannot be used as it is: no text is ever cut to
// fit the connect record.
CString FieldTooLongText(ConnectFieldFit fit, const CString& host) {
  CString text;
  switch (fit) {
    case kServerHostTooLong: text.Format("服务器地址太长(最多63个字符)，无法连接：%s", (LPCTSTR)host); break;
    case kProxyHostTooLong: text = "代理服务器地址太长(最多63个字符)，请在代理设置中修改。"; break;
    case kProxyUserTooLong: text = "代理用户名太长(最多99个字符)，请在代理设置中修改。"; break;
    case kProxyPassTooLong: text = "代理密码太长(最多99个字符)，请在代理设置中修改。"; break;
    default: break;
  }
  return text;
}
}  // namespace

BEGIN_MESSAGE_MAP(CConnectDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_FOREX_CODELIST, OnBothCodeLists)
  ON_MESSAGE(WM_FOREX_LINKERROR, OnRetry)
  ON_MESSAGE(WM_FOREX_LOGINREFUSED, OnLoginRefused)
  ON_MESSAGE(WM_LOGIN_LINK_FAILED, OnLinkFailed)
END_MESSAGE_MAP()

CConnectDlg::CConnectDlg() : CDialog(IDD_CONNECT) {}

BOOL CConnectDlg::Create(CWnd* pParent) { return CDialog::Create(IDD_CONNECT, pParent); }

BOOL CConnectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_fit.Capture(m_hWnd);
  return TRUE;
}

// The frame shows the dialog at a size of its own.
void CConnectDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  m_fit.Fit(m_hWnd);
}

// Only the move from hidden to visible starts a connect; choosing a server while
// the dialog shows changes its name only.
void CConnectDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) StartConnect();
}

void CConnectDlg::StartConnect() {
  m_state = kConnecting;
  m_nAttempts = 0;
  m_nTicks = 0;
  ::SendDlgItemMessageA(m_hWnd, IDC_CONNECT_PROGRESS, PBM_SETRANGE32, 0, 100);
  ::SendDlgItemMessageA(m_hWnd, IDC_CONNECT_PROGRESS, PBM_SETPOS, 0, 0);
  ::SetDlgItemTextA(m_hWnd, IDC_CONNECT_COUNTER, "0");
  SetTimer(kTickTimer, TimerPeriod(kTickMs));
  CString host;
  int forexPort = 0, futuresPort = 0;
  GetAppConfig().ReadServerAddress(m_strServer, host, forexPort, futuresPort);
  uint32_t frame = (uint32_t)(uintptr_t)Frame();
  CFeedAdapter& feed = GetFeedAdapter();
  ConnectFieldFit fit = feed.CheckFields(host);
  if (fit != kConnectFieldsFit) {
    Fail(FieldTooLongText(fit, host));
    return;
  }
  feed.ConnectForex(frame, host, forexPort);
  feed.ConnectFutures(frame, host, futuresPort);
  feed.Poll();
}

void CConnectDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTickTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  ++m_nTicks;
  char text[16];
  wsprintfA(text, "%d", m_nTicks);
  ::SetDlgItemTextA(m_hWnd, IDC_CONNECT_COUNTER, text);
  ::SendDlgItemMessageA(m_hWnd, IDC_CONNECT_PROGRESS, PBM_SETPOS, m_nTicks, 0);
  if (m_nTicks >= kGiveUpTicks) Fail(kTimeoutText);
}

void CConnectDlg::Fail(LPCTSTR text) {
  // The message box runs its own loop: no tick or link message may start a second
  // failure meanwhile, and what the links still report of this attempt, then or
  // after the disconnect, says nothing more.
  KillTimer(kTickTimer);
  m_state = kFailed;
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
  ShowWindow(SW_HIDE);
  ::PostMessageA(Frame(), WM_LOGIN_FAILED, 0, 0);
}

// The link messages matter only while a log-in is under way; late ones from a
// link that failed after the other (the dialog already hidden) are dropped.
LRESULT CConnectDlg::OnBothCodeLists(WPARAM, LPARAM) {
  if (!IsConnecting()) return 0;
  m_state = kIdle;
  KillTimer(kTickTimer);
  ShowWindow(SW_HIDE);
  ActivateView(ZoltView::kQuoteList);
  // The base rates are what the user sees first: their tab and columns too, as
  // the user may have picked another group while the server selection waited.
  if (CSListView* pList = GetQuoteListView()) {
    pList->SelectGroup(kMarketJZWH);
    pList->LoadGroup(kListJZWH, "");
  }
  FocusActiveView();
  return 0;
}

LRESULT CConnectDlg::OnRetry(WPARAM, LPARAM) {
  if (!IsConnecting()) return 0;
  CString host;
  int port = 0;
  for (;;) {
    ++m_nAttempts;
    if (!GetAppConfig().ReadFallbackAddress(m_strServer, m_nAttempts, host, port)) {
      Fail(kTimeoutText);
      return 0;
    }
    ConnectFieldFit fit = GetFeedAdapter().CheckFields(host);
    if (fit == kConnectFieldsFit) break;
    if (fit != kServerHostTooLong) {  // the proxy settings: no address can be reached
      Fail(FieldTooLongText(fit, host));
      return 0;
    }
    // This fallback address cannot be used: said once, and the next one is tried.
    CString text;
    text.Format("备用地址太长(最多63个字符)，已跳过：%s", (LPCTSTR)host);
    // While the box shows, no link message may start a failure.
    m_state = kWarning;
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    if (m_state != kWarning) return 0;
    m_state = kConnecting;
    if (!::IsWindowVisible(m_hWnd)) return 0;
  }
  m_nTicks = 0;
  GetFeedAdapter().ConnectForex((uint32_t)(uintptr_t)Frame(), host, port);
  GetFeedAdapter().Poll();
  return 0;
}

LRESULT CConnectDlg::OnLoginRefused(WPARAM, LPARAM) {
  if (!IsConnecting()) return 0;
  Fail(kRefusedText);
  return 0;
}

LRESULT CConnectDlg::OnLinkFailed(WPARAM, LPARAM lParam) {
  if (!IsConnecting() || lParam == 0) return 0;
  Fail((LPCTSTR)lParam);
  return 0;
}

void CConnectDlg::OnCancel() { ::PostMessageA(Frame(), WM_CLOSE, 0, 0); }
