// The main frame's handlers of the foreign-exchange library's messages: decode into
// the master list, write the received texts under DATA, pass the same message on
// to the views that show that kind of data.
#include <cstdio>

#include "market/FeedDecoders.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/PathHelpers.h"
#include "zolt/views/SListView.h"

namespace {

void Notify(CView* view, UINT message, WPARAM wParam, LPARAM lParam) {
  if (view != nullptr && ::IsWindow(view->GetSafeHwnd())) ::PostMessageA(view->GetSafeHwnd(), message, wParam, lParam);
}

// Creates or truncates the file and writes exactly the text's bytes; a file that
// cannot be opened is skipped.
void WriteFeedText(const CString& path, const uint8_t* text, uint32_t length) {
  CreateDirectoryChain(path);
  FILE* f = std::fopen(path, "wb");
  if (!f) return;
  if (length) std::fwrite(text, 1, length, f);
  std::fclose(f);
}

// The blocks of a message of the forex library, as big as the library says they
// are: a pointer it did not hand over has no bytes to read.
Part W(WPARAM wParam) { return GetFeedAdapter().ForexBlock((uintptr_t)wParam); }
Part L(LPARAM lParam) { return GetFeedAdapter().ForexBlock((uintptr_t)lParam); }

}  // namespace

FeedLinkFlags CMainFrame::LinkFlags() const {
  FeedLinkFlags f;
  f.forex = m_bForexLinked ? 1 : 0;
  f.futures = m_bFuturesLinked ? 1 : 0;
  return f;
}

void CMainFrame::PostToConnectDialog(UINT message, WPARAM wParam, LPARAM lParam) {
  if (::IsWindow(m_wndConnectDlg.GetSafeHwnd())) ::PostMessageA(m_wndConnectDlg.GetSafeHwnd(), message, wParam, lParam);
}

LRESULT CMainFrame::OnForexRealtime(WPARAM wParam, LPARAM lParam) {
  if (DecodeForexRealtime(GetSecurityList(), W(wParam), (int32_t)lParam) < 0) return 0;
  Notify(GetQuoteListView(), WM_FOREX_REALTIME, wParam, lParam);
  Notify(GetRealTimeView(), WM_FOREX_REALTIME, wParam, lParam);
  Notify(GetGraphView(), WM_FOREX_REALTIME, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_REALTIME, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnForexCodeList(WPARAM wParam, LPARAM lParam) {
  if (!GetFeedAdapter().IsForexOpen()) return 0;
  FeedLinkFlags flags = LinkFlags();
  int both = DecodeForexCodeList(GetSecurityList(), L(lParam), flags);
  if (both < 0) return 0;
  m_bForexLinked = TRUE;
  if (both > 0) PostToConnectDialog(WM_FOREX_CODELIST, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnForexSnapshot(WPARAM wParam, LPARAM lParam) {
  if (DecodeForexSnapshot(GetSecurityList(), L(lParam)) < 0) return 0;
  Notify(GetQuoteListView(), WM_FOREX_SNAPSHOT, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnForexTicks(WPARAM wParam, LPARAM lParam) {
  if (DecodeForexTicks(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetRealTimeView(), WM_FOREX_TICKS, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_TICKS, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnForexMinutes(WPARAM wParam, LPARAM lParam) {
  if (DecodeForexMinutes(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetRealTimeView(), WM_FOREX_MINUTES, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_MINUTES, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnForexKLines(WPARAM wParam, LPARAM lParam) {
  if (DecodeForexKLines(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetGraphView(), WM_FOREX_KLINES, wParam, lParam);
  Notify(GetHistoryListView(), WM_FOREX_KLINES, wParam, lParam);
  Notify(GetMultiView(), WM_FOREX_KLINES, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnForexIgnored(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnForexLinkError(WPARAM wParam, LPARAM lParam) {
  if (m_wndConnectDlg.OwnsLinkErrors()) {
    // A log-in is under way or has just failed: the connect dialog says what
    // became of it, once.
    switch (wParam) {
      case feedpayload::kForexLinkLost:
        m_bForexLinked = FALSE;
        PostToConnectDialog(WM_LOGIN_LINK_FAILED, 0, (LPARAM)ForexLinkErrorText());
        break;
      case feedpayload::kForexServerUnreachable: PostToConnectDialog(WM_FOREX_LINKERROR, 1, lParam); break;
      // The proxy's own texts, the futures library's for the same failures.
      case feedpayload::kForexProxyFailed:
        PostToConnectDialog(WM_LOGIN_LINK_FAILED, 0, (LPARAM)FuturesErrorText(feedpayload::kFuturesProxyFailed));
        break;
      case feedpayload::kForexProxyAuthFailed:
        PostToConnectDialog(WM_LOGIN_LINK_FAILED, 0, (LPARAM)FuturesErrorText(feedpayload::kFuturesProxyAuthFailed));
        break;
      default: break;
    }
    return 0;
  }
  if (wParam == 0) {
    m_bForexLinked = FALSE;
    // The box's own loop handles the next messages: errors that come while it
    // shows say nothing more and open no second box.
    if (m_bForexErrorShown) return 0;
    m_bForexErrorShown = TRUE;
    AfxMessageBox(ForexLinkErrorText(), MB_OK | MB_ICONWARNING);
    m_bForexErrorShown = FALSE;
  } else if (wParam == 1) {
    PostToConnectDialog(WM_FOREX_LINKERROR, 1, lParam);
  }
  return 0;
}

LRESULT CMainFrame::OnForexLinkDown(WPARAM wParam, LPARAM lParam) {
  m_bForexLinked = FALSE;
  PostToConnectDialog(WM_FOREX_LOGINREFUSED, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnInfoTitles(WPARAM wParam, LPARAM lParam) {
  if (DecodeInfoTitles(GetSecurityList(), W(wParam), L(lParam)) < 0) return 0;
  Notify(GetRealTimeView(), WM_INFO_TITLES, wParam, lParam);
  Notify(GetGraphView(), WM_INFO_TITLES, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnInfoContent(WPARAM wParam, LPARAM lParam) {
  InfoContentAction a = DecodeInfoContent(GetSecurityList(), W(wParam), L(lParam));
  if (!a.valid) return 0;
  const CString& home = GetAppSettings().GetHomeDir();
  CString path;
  if (a.isNews) {
    path.Format("%sDATA\\Econ\\%u", (LPCTSTR)home, a.id);
    WriteFeedText(path, a.text, a.length);
    // The block's text has no terminator: the bar gets a copy of exactly its length.
    m_wndNewsBar.SetText(a.length > 0 ? CString((const char*)a.text, (int)a.length) : CString());
  }
  if (a.what == InfoContentAction::kF10) {
    path.Format("%sDATA\\%s.F10", (LPCTSTR)home, a.code);
    WriteFeedText(path, a.text, a.length);
    Notify(GetF10View(), WM_INFO_CONTENT, wParam, lParam);
    return 0;
  }
  for (uint16_t id : a.fileIds) {
    path.Format("%sDATA\\HISTORY\\%s\\INFOFILE\\%d", (LPCTSTR)home, a.code, (int)id);
    WriteFeedText(path, a.text, a.length);
  }
  if (m_wndInfoTextDlg.m_hWnd != nullptr) m_wndInfoTextDlg.Refresh();
  return 0;
}

LRESULT CMainFrame::OnPushedMessage(WPARAM wParam, LPARAM lParam) {
  PushedMessage m;
  if (DecodePushedMessage(W(wParam), L(lParam), m)) KeepPushedMessage(m_arrPushed, m);
  return 0;
}

LRESULT CMainFrame::OnNewsTitles(WPARAM wParam, LPARAM lParam) {
  if (DecodeNewsTitles(GetSecurityList(), W(wParam), L(lParam)) >= 0) m_wndNewsBar.RefillList();
  return 0;
}
