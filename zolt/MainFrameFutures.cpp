// The main frame's handlers of the futures library's messages. The views get the
// forex message numbers for ticks, minutes and bars, so each has one handler per
// kind of data.
#include "market/FeedDecoders.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/res/resource.h"
#include "zolt/views/SListView.h"

namespace {

void Notify(CView* view, UINT message, WPARAM wParam, LPARAM lParam) {
  if (view != nullptr && ::IsWindow(view->GetSafeHwnd())) ::PostMessageA(view->GetSafeHwnd(), message, wParam, lParam);
}

Part W(WPARAM wParam) { return GetFeedAdapter().FuturesBlock((uintptr_t)wParam); }
Part L(LPARAM lParam) { return GetFeedAdapter().FuturesBlock((uintptr_t)lParam); }

}  // namespace

LRESULT CMainFrame::OnFuturesNameTable1(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnFuturesNameTable2(WPARAM wParam, LPARAM lParam) {
  StoreFuturesNameTable(m_futuresNames, W(wParam), (int32_t)lParam);
  return 0;
}

LRESULT CMainFrame::OnFuturesCodeList(WPARAM wParam, LPARAM lParam) {
  if (!GetFeedAdapter().IsFuturesOpen()) return 0;
  FeedLinkFlags flags = LinkFlags();
  int both = DecodeFuturesCodeList(GetSecurityList(), W(wParam), L(lParam), m_futuresNames, flags);
  if (both < 0) return 0;
  m_bFuturesLinked = TRUE;
  if (both > 0) PostToConnectDialog(WM_FOREX_CODELIST, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnFuturesTicks(WPARAM wParam, LPARAM lParam) {
  if (DecodeFuturesTicks(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetRealTimeView(), WM_FOREX_TICKS, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_TICKS, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnFuturesMinutes(WPARAM wParam, LPARAM lParam) {
  if (DecodeFuturesMinutes(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetRealTimeView(), WM_FOREX_MINUTES, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_MINUTES, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnFuturesKLines(WPARAM wParam, LPARAM lParam) {
  if (DecodeFuturesKLines(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetGraphView(), WM_FOREX_KLINES, wParam, lParam);
  Notify(GetHistoryListView(), WM_FOREX_KLINES, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_KLINES, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnFuturesRealtime(WPARAM wParam, LPARAM lParam) {
  if (DecodeFuturesRealtime(GetSecurityList(), W(wParam), (int32_t)lParam) < 0) return 0;
  Notify(GetQuoteListView(), WM_FUTURES_REALTIME, wParam, lParam);
  Notify(GetRealTimeView(), WM_FUTURES_REALTIME, wParam, lParam);
  Notify(GetGraphView(), WM_FUTURES_REALTIME, wParam, lParam);
  Notify(GetMultiView(), WM_FUTURES_REALTIME, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnFuturesError(WPARAM wParam, LPARAM) {
  const char* text = FuturesErrorText((uint32_t)wParam);
  if (!text) return 0;
  if (m_wndConnectDlg.OwnsLinkErrors()) {
    // A log-in is under way or has just failed: the connect dialog says what
    // became of it, once. A refusal is told as the forex library's is.
    m_bFuturesLinked = FALSE;
    if (wParam == feedpayload::kFuturesServerUnreachable)
      PostToConnectDialog(WM_FOREX_LINKERROR, 3, 0);
    else if (wParam == feedpayload::kFuturesLoginRefused)
      PostToConnectDialog(WM_FOREX_LOGINREFUSED, 0, 0);
    else
      PostToConnectDialog(WM_LOGIN_LINK_FAILED, 0, (LPARAM)text);
    return 0;
  }
  if (wParam == 3) PostToConnectDialog(WM_FOREX_LINKERROR, 3, 0);
  m_bFuturesLinked = FALSE;
  // One box at a time for the link; errors that come while it shows are folded
  // into it.
  if (m_bFuturesErrorShown) return 0;
  m_bFuturesErrorShown = TRUE;
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
  m_bFuturesErrorShown = FALSE;
  return 0;
}

LRESULT CMainFrame::OnFuturesReset(WPARAM, LPARAM) {
  // During a log-in the link's error report has failed it, and the connect
  // dialog's failure returns to the server selection.
  if (m_wndConnectDlg.OwnsLinkErrors()) return 0;
  ClearFeedRecords();
  SendMessage(WM_COMMAND, MAKEWPARAM(ID_CONNECT_SERVER, 0), 0);
  return 0;
}

// The records go, the code index stays (it finds nothing until the next code list).
void CMainFrame::ClearFeedRecords() {
  GetSecurityList().RemoveAll();
  GetFeedAdapter().Disconnect();
  m_bForexLinked = FALSE;
  m_bFuturesLinked = FALSE;
}
