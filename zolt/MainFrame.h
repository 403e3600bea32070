// The terminal's MDI main window: its own caption strip, the menu through the GUI
// kit's menu bar, the hidden toolbar, the news bar, the modeless dialogs, the two
// timers, and the forwarding of chart commands to the K-line view.
#pragma once

#include "market/FeedDecoders.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "platform/guikit/GuiKit.h"
#include "zolt/ConnectDlg.h"
#include "zolt/GenieDlg.h"
#include "zolt/InfoListDlg.h"
#include "zolt/InfoTextDlg.h"
#include "zolt/NewsBar.h"
#include "zolt/NoticeAnimDlg.h"
#include "zolt/NoticeDlg.h"
#include "zolt/ServerSelectDlg.h"

class CMainFrame : public CGuiMDIFrame {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  BOOL IsFullScreen() const { return m_bFullScreen; }
  CRect GetFullScreenRect() const { return m_rcFullScreen; }
  BOOL IsForexLinked() const { return m_bForexLinked; }
  BOOL IsFuturesLinked() const { return m_bFuturesLinked; }
  // The keyboard genie's window is up (it takes the keys then).
  BOOL IsGenieVisible() const;
  // Hides the keyboard genie: the frame and the K-line view do so when they take the focus.
  void HideGenie();
  CGenieDlg& GetGenieDlg() { return m_wndGenieDlg; }
  CNewsBar& GetNewsBar() { return m_wndNewsBar; }
  // The pop-ups over the views. The charts fill and show the information list
  // (CInfoListDlg::ShowTitles) when an information marker is clicked, and call
  // CInfoTextDlg::HideIfOtherSecurity when they change the security.
  CInfoListDlg& GetInfoListDlg() { return m_wndInfoListDlg; }
  CInfoTextDlg& GetInfoTextDlg() { return m_wndInfoTextDlg; }
  CNoticeDlg& GetNoticeDlg() { return m_wndNoticeDlg; }
  CNoticeAnimDlg& GetNoticeAnimDlg() { return m_wndNoticeAnimDlg; }
  // Shows the commentary that came since the last announcement (timer 2).
  void AnnounceCommentary();
  void HidePopups();

  // Caption strip geometry, in client coordinates.
  static constexpr int kStripLeft = 168;
  static constexpr int kStripTop = 5;
  static constexpr int kStripBottom = 25;
  // Draws the strip; nLit 0 none, 1 minimise, 2 maximise, 3 close lit.
  void DrawCaption(CDC* pDC, int nLit);
  void ToggleFullScreen();

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint() override;
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;

  void OnFullScreen();
  void OnUpdateFullScreen(CCmdUI* pCmdUI);
  void OnNewsBar();
  void OnUpdateNewsBar(CCmdUI* pCmdUI);
  void OnChartCommand(UINT nID);
  void OnUpdateChartCommand(CCmdUI* pCmdUI);
  void OnIndicatorCommand(UINT nID);
  void OnSwitchMinuteDay();
  void OnNextPeriod();
  void OnTry() {}
  void OnLiveCommentary();
  void OnAddToCustom();
  void OnRemoveFromCustom();
  void OnSavePicture();
  void OnListColumns();

  // ---- quote-feed message handlers (MainFrameForex.cpp, MainFrameFutures.cpp) ----
  LRESULT OnForexRealtime(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexCodeList(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexSnapshot(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexTicks(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexMinutes(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexKLines(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexIgnored(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexLinkError(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexLinkDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnInfoTitles(WPARAM wParam, LPARAM lParam);
  LRESULT OnInfoContent(WPARAM wParam, LPARAM lParam);
  LRESULT OnPushedMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnNewsTitles(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesNameTable1(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesNameTable2(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesCodeList(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesTicks(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesMinutes(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesKLines(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesRealtime(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesError(WPARAM wParam, LPARAM lParam);
  LRESULT OnFuturesReset(WPARAM wParam, LPARAM lParam);
  // Log-in (MainFrameLogin.cpp).
  LRESULT OnServerChosen(WPARAM wParam, LPARAM lParam);
  LRESULT OnForexReset(WPARAM wParam, LPARAM lParam);
  void OnConnectServer();
  void OnUpdateConnectServer(CCmdUI* pCmdUI);
  void OnDisconnectServer();
  void OnUpdateDisconnectServer(CCmdUI* pCmdUI);
  void OnProxySettings();
  const CArray<PushedMessage, const PushedMessage&>& GetPushedMessages() const { return m_arrPushed; }
  CConnectDlg& GetConnectDlg() { return m_wndConnectDlg; }
  CServerSelectDlg& GetServerSelectDlg() { return m_wndServerSelectDlg; }
  LRESULT OnStateDump(WPARAM wParam, LPARAM lParam);  // for tests driving ZOLT.exe (MainFrameStateDump.cpp)

 protected:
  BOOL CreateToolBar();
  BOOL CreateNewsBar();
  void LoadCaptionBitmaps();
  void DeleteCaptionBitmaps();
  void PostKeyToActiveView(UINT vk);
  // 0 none, 1 minimise, 2 maximise or restore, 3 close: the caption button under
  // a point in screen coordinates.
  int CaptionButtonAt(POINT ptScreen) const;
  BOOL InCaptionStrip(POINT ptScreen, int right) const;

  CToolBar m_wndToolBar;
  BOOL m_bFullScreen;
  CRect m_rcFullScreen;
  BOOL m_bForexLinked;
  BOOL m_bFuturesLinked;
  // A link's error box is up (its own loop runs the next messages).
  BOOL m_bForexErrorShown = FALSE;
  BOOL m_bFuturesErrorShown = FALSE;
  CNewsBar m_wndNewsBar;
  WINDOWPLACEMENT m_wpPrev;
  CRect m_rcClose, m_rcMin, m_rcMax;
  HBITMAP m_hbmLeft, m_hbmBack, m_hbmTitle, m_hbmButtons;
  BOOL m_bCaptionPainted;
  int m_nLitButton;

  // Quote feed and log-in.
  BOOL CreateLoginDialogs();
  FeedLinkFlags LinkFlags() const;
  void PostToConnectDialog(UINT message, WPARAM wParam, LPARAM lParam);
  void ClearFeedRecords();
  CConnectDlg m_wndConnectDlg;
  CServerSelectDlg m_wndServerSelectDlg;
  BOOL CreatePopupDialogs();
  void DestroyPopupDialogs();
  CInfoListDlg m_wndInfoListDlg;
  CInfoTextDlg m_wndInfoTextDlg;
  CNoticeDlg m_wndNoticeDlg;
  CNoticeAnimDlg m_wndNoticeAnimDlg;
  CGenieDlg m_wndGenieDlg;
  CArray<PushedMessage, const PushedMessage&> m_arrPushed;
  FuturesNameTable m_futuresNames;

  DECLARE_MESSAGE_MAP()
};
