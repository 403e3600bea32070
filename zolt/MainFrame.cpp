/*
 * Runs the terminal's main MDI window, which drops the system caption and draws its own strip
 * inside the client area. OnCreate builds bars, dialogs, timers and bitmaps in a set order, and
 * OnDestroy takes the dialogs and bitmaps down. DrawCaption stores the button rectangles as it
 * paints; PreTranslateMessage tests the mouse against them and turns hits into moves, size changes
 * or closing. Full screen rests on a flag and a rectangle that ToggleFullScreen sets and
 * OnGetMinMaxInfo reads. Chart commands bring up the K-line view and are posted on to it.
 */
#include "zolt/MainFrame.h"

#include "platform/quotefeed/QuoteMessages.h"

#include <algorithm>

#include "zolt/AppConfig.h"
#include "zolt/ChildFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/StateDump.h"
#include "zolt/settings/TimerPeriod.h"

IMPLEMENT_DYNAMIC(CMainFrame, CGuiMDIFrame)

namespace {
const UINT_PTR kTimerConnect = 1;     // once, 500 ms after start-up
const UINT_PTR kTimerCommentary = 2;  // every 5000 ms

// Indicator ids of the indicator menu's commands.
struct IndicatorCommand {
  UINT command;
  int indicator;
};
// The right-hand numbers are what SetChartIndicator takes, so ID_IND_MACD selects 3. An id inside
// the menu's range but without a row here does nothing.
const IndicatorCommand kIndicatorCommands[] = {
    {ID_IND_MA, 1},    {ID_IND_DMI, 2},    {ID_IND_MACD, 3},    {ID_IND_CCI, 4},     {ID_IND_BIAS, 5},
    {ID_IND_KDJ, 6},   {ID_IND_ROC, 7},    {ID_IND_RSI, 8},     {ID_IND_WR, 9},      {ID_IND_OSC, 10},
    {ID_IND_BOLL, 11}, {ID_IND_BBI, 12},   {ID_IND_VOLUME, 13}, {ID_IND_INTEREST, 14}, {ID_IND_CR, 15},
    {ID_IND_ARBR, 16},
};

// Copies a bitmap unscaled; a missing bitmap draws nothing.
void DrawBitmap(CDC* pDC, HBITMAP hbm, int x, int y, int srcX = 0, int width = -1, int height = -1) {
  if (hbm == nullptr) return;
  BITMAP bm;
  if (!::GetObjectA(hbm, sizeof(bm), &bm)) return;
  CDC mem;
  if (!mem.CreateCompatibleDC(pDC)) return;
  // The old bitmap goes back in before the DC dies, because a bitmap still selected into a DC
  // cannot be deleted by DeleteCaptionBitmaps.
  HGDIOBJ old = ::SelectObject(mem, hbm);
  // A negative width or height stands for the bitmap's own size, so callers that compute a width
  // must keep it at 0 or above.
  pDC->BitBlt(x, y, width < 0 ? bm.bmWidth : width, height < 0 ? bm.bmHeight : height, &mem, srcX, 0, SRCCOPY);
  ::SelectObject(mem, old);
}
}  // namespace

// Some handler names differ from their messages: WM_LOGIN_FAILED runs OnForexReset, and
// WM_FOREX_LOGINREFUSED runs OnForexLinkDown.
BEGIN_MESSAGE_MAP(CMainFrame, CGuiMDIFrame)
  ON_MESSAGE(WM_FOREX_REALTIME, OnForexRealtime)
  ON_MESSAGE(WM_FOREX_CODELIST, OnForexCodeList)
  ON_MESSAGE(WM_FOREX_SNAPSHOT, OnForexSnapshot)
  ON_MESSAGE(WM_FOREX_TICKS, OnForexTicks)
  ON_MESSAGE(WM_FOREX_MINUTES, OnForexMinutes)
  ON_MESSAGE(WM_FOREX_KLINES, OnForexKLines)
  ON_MESSAGE(WM_FOREX_IGNORED, OnForexIgnored)
  ON_MESSAGE(WM_FOREX_LINKERROR, OnForexLinkError)
  ON_MESSAGE(WM_FOREX_LOGINREFUSED, OnForexLinkDown)
  ON_MESSAGE(WM_INFO_TITLES, OnInfoTitles)
  ON_MESSAGE(WM_INFO_CONTENT, OnInfoContent)
  ON_MESSAGE(WM_PUSHED_MESSAGE, OnPushedMessage)
  ON_MESSAGE(WM_NEWS_TITLES, OnNewsTitles)
  ON_MESSAGE(WM_FUTURES_NAMETABLE1, OnFuturesNameTable1)
  ON_MESSAGE(WM_FUTURES_NAMETABLE2, OnFuturesNameTable2)
  ON_MESSAGE(WM_FUTURES_CODELIST, OnFuturesCodeList)
  ON_MESSAGE(WM_FUTURES_TICKS, OnFuturesTicks)
  ON_MESSAGE(WM_FUTURES_MINUTES, OnFuturesMinutes)
  ON_MESSAGE(WM_FUTURES_KLINES, OnFuturesKLines)
  ON_MESSAGE(WM_FUTURES_REALTIME, OnFuturesRealtime)
  ON_MESSAGE(WM_FUTURES_ERROR, OnFuturesError)
  ON_MESSAGE(WM_FUTURES_RESET, OnFuturesReset)
  ON_MESSAGE(WM_SERVER_CHOSEN, OnServerChosen)
  ON_MESSAGE(WM_LOGIN_FAILED, OnForexReset)
  ON_MESSAGE(StateDumpMessage(), OnStateDump)
  ON_COMMAND(ID_CONNECT_SERVER, OnConnectServer)
  ON_UPDATE_COMMAND_UI(ID_CONNECT_SERVER, OnUpdateConnectServer)
  ON_COMMAND(ID_DISCONNECT_SERVER, OnDisconnectServer)
  ON_UPDATE_COMMAND_UI(ID_DISCONNECT_SERVER, OnUpdateDisconnectServer)
  ON_COMMAND(ID_PROXY_SETTINGS, OnProxySettings)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ACTIVATE()
  ON_WM_GETMINMAXINFO()
  ON_WM_SETFOCUS()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_COMMAND(ID_FULL_SCREEN, OnFullScreen)
  ON_UPDATE_COMMAND_UI(ID_FULL_SCREEN, OnUpdateFullScreen)
  ON_COMMAND(ID_NEWS_BAR, OnNewsBar)
  ON_UPDATE_COMMAND_UI(ID_NEWS_BAR, OnUpdateNewsBar)
  ON_COMMAND(ID_SWITCH_MINUTE_DAY, OnSwitchMinuteDay)
  ON_COMMAND(ID_NEXT_PERIOD, OnNextPeriod)
  ON_COMMAND(ID_TRY, OnTry)
  ON_COMMAND(ID_LIVE_COMMENTARY, OnLiveCommentary)
  ON_COMMAND(ID_ADD_TO_CUSTOM, OnAddToCustom)
  ON_COMMAND(ID_REMOVE_FROM_CUSTOM, OnRemoveFromCustom)
  ON_COMMAND(ID_SAVE_PICTURE, OnSavePicture)
  ON_COMMAND(ID_LIST_COLUMNS, OnListColumns)
  // Chart commands reach the K-line view even when another view is active.
  ON_COMMAND_RANGE(ID_PERIOD_DAY, ID_PERIOD_MONTH, OnChartCommand)
  ON_COMMAND_RANGE(ID_STYLE_KLINE, ID_STYLE_TOWER, OnChartCommand)
  ON_COMMAND_RANGE(ID_ZOOM_IN, ID_ZOOM_OUT, OnChartCommand)
  ON_COMMAND_RANGE(ID_CHART_ADJUST_2, ID_CHART_ADJUST_1, OnChartCommand)
  ON_COMMAND_RANGE(ID_PREV_SECURITY, ID_NEXT_SECURITY, OnChartCommand)
  ON_COMMAND_RANGE(ID_PERIOD_240MIN, ID_PERIOD_240MIN, OnChartCommand)
  ON_COMMAND_RANGE(ID_PERIOD_1MIN, ID_PERIOD_60MIN, OnChartCommand)
  ON_COMMAND_RANGE(ID_STYLE_PRICE_LINE, ID_STYLE_PRICE_LINE, OnChartCommand)
  ON_COMMAND_RANGE(ID_CHART_ADJUST_3, ID_CHART_ADJUST_6, OnChartCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_DAY, ID_PERIOD_MONTH, OnUpdateChartCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_STYLE_KLINE, ID_STYLE_TOWER, OnUpdateChartCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_240MIN, ID_PERIOD_240MIN, OnUpdateChartCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_1MIN, ID_PERIOD_60MIN, OnUpdateChartCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_STYLE_PRICE_LINE, ID_STYLE_PRICE_LINE, OnUpdateChartCommand)
  ON_COMMAND_RANGE(ID_INDICATOR_FIRST, ID_INDICATOR_LAST, OnIndicatorCommand)
  // ---- quote-feed messages (handlers in MainFrameForex.cpp, MainFrameFutures.cpp) ----
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_bFullScreen(FALSE), m_bForexLinked(FALSE), m_bFuturesLinked(FALSE), m_wpPrev(), m_hbmLeft(nullptr),
      m_hbmBack(nullptr), m_hbmTitle(nullptr), m_hbmButtons(nullptr), m_bCaptionPainted(FALSE), m_nLitButton(0) {
  // GetWindowPlacement and SetWindowPlacement fail unless the length is filled in beforehand.
  m_wpPrev.length = sizeof(m_wpPrev);
}

// Harmless after OnDestroy, since the handles are null by then; it matters for a frame whose
// window never got that far.
CMainFrame::~CMainFrame() { DeleteCaptionBitmaps(); }

// ---- creation ----

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from here or any later step makes Windows give up creating the frame.
  if (CGuiMDIFrame::OnCreate(lpcs) == -1) return -1;
  // Without its menu the frame would be half built: no commands at all.
  if (!InitMenu(IDR_MAINFRAME)) return -1;
  if (!CreateToolBar()) return -1;
  // The modeless dialogs (keyboard genie 141, connect 169, server selection 180,
  // information list 173, information text 283, notice 175, animated notice 174)
  // are created here, hidden, as children of the frame, each with its class.
  CreateLoginDialogs();
  CreatePopupDialogs();
  m_wndGenieDlg.Create(this);
  m_arrPushed.RemoveAll();
  // WM_TIMER is handled only once messages are being dispatched again, so the connect command runs
  // on a finished frame, after the steps below.
  SetTimer(kTimerConnect, 500);
  SetTimer(kTimerCommentary, TimerPeriod(5000));
  // SWP_FRAMECHANGED makes Windows work out the non-client area anew; without it the old caption's
  // space would stay until some later frame change.
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  LoadCaptionBitmaps();
  if (!CreateNewsBar()) return -1;
  return 0;
}

BOOL CMainFrame::CreateToolBar() {
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                 CBRS_SIZE_DYNAMIC) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return FALSE;
  if (CMenuBar* pMenuBar = GetMenuBar()) pMenuBar->SetTabbed(TRUE);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  // The frame needs its dock areas before DockControlBar can place a bar in one.
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  ShowControlBar(&m_wndToolBar, FALSE, FALSE);
  return TRUE;
}

BOOL CMainFrame::CreateNewsBar() {
  if (!m_wndNewsBar.Create("即时资讯", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, this, ID_NEWS_BAR_WINDOW)) return FALSE;
  // The present style bits are read back and kept; passing only the new ones would drop the bottom
  // alignment.
  m_wndNewsBar.SetBarStyle(m_wndNewsBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndNewsBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndNewsBar, AFX_IDW_DOCKBAR_BOTTOM);
  // The bar starts docked but hidden, and OnNewsBar toggles it from there.
  ShowControlBar(&m_wndNewsBar, FALSE, FALSE);
  return TRUE;
}

void CMainFrame::LoadCaptionBitmaps() {
  // Frees any earlier set first, so loading again leaks no handles.
  DeleteCaptionBitmaps();
  // The home directory must end in a backslash: "C:\zolt\" gives "C:\zolt\..\face\", the face
  // folder beside the home folder.
  CString face = GetAppConfig().GetHomeDir() + "..\\face\\";
  // Size 0 by 0 without LR_DEFAULTSIZE keeps the file's own dimensions. A file that cannot be
  // loaded gives null, and DrawBitmap then leaves that part of the strip plain.
  auto load = [&face](const char* name) {
    return (HBITMAP)::LoadImageA(nullptr, face + name, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  };
  m_hbmLeft = load("left.bmp");
  m_hbmBack = load("tback.bmp");
  m_hbmTitle = load("title.bmp");
  m_hbmButtons = load("tbutton.bmp");
}

void CMainFrame::DeleteCaptionBitmaps() {
  // The loop goes over the members' addresses so that each can be set to null, which makes a
  // second call do nothing.
  for (HBITMAP* p : {&m_hbmLeft, &m_hbmBack, &m_hbmTitle, &m_hbmButtons}) {
    if (*p != nullptr) ::DeleteObject(*p);
    *p = nullptr;
  }
}

void CMainFrame::OnDestroy() {
  CGuiMDIFrame::OnDestroy();
  // A parent gets WM_DESTROY before its children are destroyed, so the child dialogs can still be
  // taken down explicitly here.
  DestroyPopupDialogs();
  if (m_wndGenieDlg.m_hWnd != nullptr) m_wndGenieDlg.DestroyWindow();
  DeleteCaptionBitmaps();
}

// ---- timers ----

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerConnect) {
    // Killed before the command goes out: SendMessage returns only when the handler is done, and
    // messages dispatched meanwhile could otherwise bring this timer again.
    KillTimer(kTimerConnect);
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_CONNECT_SERVER, 0), 0);
    return;
  }
  if (nIDEvent == kTimerCommentary) {
    AnnounceCommentary();
    return;
  }
  CGuiMDIFrame::OnTimer(nIDEvent);
}

// ---- caption ----

void CMainFrame::DrawCaption(CDC* pDC, int nLit) {
  CRect rc;
  GetClientRect(&rc);
  CRect strip(rc.left + kStripLeft, rc.top + kStripTop, rc.right, rc.top + kStripBottom);
  // The fill comes first and the bitmaps go over it, so gaps and missing bitmaps show the
  // button-face colour.
  pDC->FillSolidRect(&strip, ::GetSysColor(COLOR_BTNFACE));
  DrawBitmap(pDC, m_hbmLeft, rc.left + kStripLeft, rc.top + kStripTop);
  if (m_hbmBack != nullptr) {
    // The background starts 20 pixels right of the strip's left end. A client width of 1000 leaves
    // 812 pixels, or the bitmap's width if that is less. A width of 150 would give -38, which
    // DrawBitmap would take as the full bitmap, hence the floor of 0.
    int width = std::max(0, (int)(rc.right - (rc.left + 188)));
    BITMAP bm;
    if (::GetObjectA(m_hbmBack, sizeof(bm), &bm)) width = std::min(width, (int)bm.bmWidth);
    DrawBitmap(pDC, m_hbmBack, rc.left + 188, rc.top + kStripTop, 0, width);
  }
  // Centres a title 155 pixels wide between x 188 and the right edge: with a client width of 1000
  // it starts at (1000 + 188 - 155) / 2 = 516.
  DrawBitmap(pDC, m_hbmTitle, (rc.right + rc.left + 188 - 155) / 2, rc.top + kStripTop);

  // The buttons hang from the right edge, 16 by 15 with a pixel between them: at width 1000 they
  // start at 945, 962 and 979. CaptionButtonAt reads these rectangles, so they are right only
  // after a draw at the current size.
  m_rcMin = CRect(rc.right - 55, rc.top + 8, rc.right - 55 + 16, rc.top + 8 + 15);
  m_rcMax = CRect(rc.right - 38, rc.top + 8, rc.right - 38 + 16, rc.top + 8 + 15);
  m_rcClose = CRect(rc.right - 21, rc.top + 8, rc.right - 21 + 16, rc.top + 8 + 15);
  // Cells of 15 pixels: minimise, maximise, restore, close, then the same lit.
  int maxCell = IsZoomed() ? 2 : 1;
  // Lit cells lie four further on. A maximised frame with the middle button lit uses cell 2 + 4 =
  // 6, copied from x 90 of the bitmap.
  int cells[3] = {0, maxCell, 3};
  const CRect* rects[3] = {&m_rcMin, &m_rcMax, &m_rcClose};
  for (int i = 0; i < 3; i++) {
    int cell = cells[i] + (nLit == i + 1 ? 4 : 0);
    DrawBitmap(pDC, m_hbmButtons, rects[i]->left, rects[i]->top, cell * 15, 15, 15);
  }
  m_bCaptionPainted = TRUE;
}

void CMainFrame::OnPaint() {
  CPaintDC dc(this);
  DrawCaption(&dc, m_nLitButton);
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CGuiMDIFrame::OnActivate(nState, pWndOther, bMinimized);
  // A minimised frame has no useful client area; drawing then would also move the button
  // rectangles to wrong places.
  if (!bMinimized) {
    CClientDC dc(this);
    DrawCaption(&dc, m_nLitButton);
  }
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CGuiMDIFrame::OnSize(nType, cx, cy);
  // The buttons and the title follow the right edge.
  CRect band(0, 0, cx, kStripBottom + 5);
  // No erase is asked for, since DrawCaption fills its own background. The repaint also brings the
  // button rectangles up to date with the new width.
  InvalidateRect(&band, FALSE);
}

int CMainFrame::CaptionButtonAt(POINT ptScreen) const {
  CPoint pt = ptScreen;
  // The stored rectangles are in client coordinates, while the point of a MSG is in screen
  // coordinates.
  ScreenToClient(&pt);
  if (m_rcMin.PtInRect(pt)) return 1;
  if (m_rcMax.PtInRect(pt)) return 2;
  if (m_rcClose.PtInRect(pt)) return 3;
  return 0;
}

BOOL CMainFrame::InCaptionStrip(POINT ptScreen, int rightInset) const {
  CRect rc;
  // Measured from the outer window rectangle, which is already in screen coordinates, so the point
  // needs no conversion.
  GetWindowRect(&rc);
  CRect strip(rc.left + kStripLeft, rc.top + kStripTop, rc.right - rightInset, rc.top + 30);
  return strip.PtInRect(ptScreen);
}

// Sees messages for the frame's child windows too, before they are dispatched. The mouse cases
// therefore use pMsg->pt, which is in screen coordinates, and not lParam, which is relative to the
// receiving window. Returning TRUE swallows the message.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_ESCAPE) {
        // Escape undoes everything at once: pop-ups, full screen, and any view other than the
        // quote list, real-time or K-line view, which gives way to the quote list. The key then
        // still goes on to the base class.
        HidePopups();
        FocusActiveView();
        if (m_bFullScreen) ToggleFullScreen();
        CZOLTDoc* doc = GetAppDocument();
        CView* pView = doc != nullptr ? doc->GetActiveView() : nullptr;
        if (!IsViewOf(pView, ZoltView::kQuoteList) && !IsViewOf(pView, ZoltView::kRealTime) &&
            !IsViewOf(pView, ZoltView::kGraph))
          ActivateView(ZoltView::kQuoteList);
      } else if (IsGenieKey((UINT)pMsg->wParam) && ::GetKeyState(VK_CONTROL) >= 0 && m_wndGenieDlg.m_hWnd != nullptr) {
        // Keys typed into the genie stay there; a letter or digit anywhere else
        // in the frame opens it afresh.
        HWND h = pMsg->hwnd;
        // The genie is itself a child of the frame, so the frame test below would accept its keys
        // as well; this test has to rule them out. With Ctrl down this branch is not reached,
        // which leaves Ctrl shortcuts alone.
        bool inGenie = h == m_wndGenieDlg.m_hWnd || ::IsChild(m_wndGenieDlg.m_hWnd, h);
        if (!inGenie && (h == m_hWnd || ::IsChild(m_hWnd, h))) {
          m_wndGenieDlg.Open((UINT)pMsg->wParam);
          // The genie has been given the key, so the focused view must not receive it too.
          return TRUE;
        }
      }
      break;
    case WM_LBUTTONDOWN:
      // The inset of 55 is the distance at which the minimise button starts, which keeps a press
      // on the buttons from starting a move.
      if (InCaptionStrip(pMsg->pt, 55)) {
        ::ReleaseCapture();
        // Windows treats this as a press on a real caption and runs its own move loop. Capture is
        // released first so that the loop can take the mouse.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pMsg->pt.x, pMsg->pt.y));
      }
      break;
    case WM_MOUSEMOVE: {
      int lit = CaptionButtonAt(pMsg->pt);
      // Redraws only when the lit button changes, not on each mouse move.
      if (lit != m_nLitButton) {
        m_nLitButton = lit;
        CClientDC dc(this);
        DrawCaption(&dc, lit);
      }
      break;
    }
    case WM_LBUTTONUP:
      switch (CaptionButtonAt(pMsg->pt)) {
        case 1: ShowWindow(SW_MINIMIZE); break;
        case 2: ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE); break;
        // The frame may be destroyed when WM_CLOSE returns, so nothing after it may touch this
        // object, the base class call included.
        case 3: SendMessage(WM_CLOSE); return TRUE;
        default: break;
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (InCaptionStrip(pMsg->pt, 0)) ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
      break;
    default:
      break;
  }
  return CGuiMDIFrame::PreTranslateMessage(pMsg);
}

// ---- full screen and size limits ----

void CMainFrame::ToggleFullScreen() {
  if (!m_bFullScreen) {
    // Saved before anything changes; leaving full screen depends on it.
    GetWindowPlacement(&m_wpPrev);
    CRect window, pane;
    GetWindowRect(&window);
    GetPaneRect(&pane);
    // Both rectangles must be in screen coordinates for the margins between them to mean anything.
    ClientToScreen(&pane);
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    // Adds the frame's margins around the pane to the screen, so the pane covers it and the rest
    // lies outside. With a window of (100,100)-(900,700), a pane of (110,180)-(890,670) and a 1920
    // by 1080 screen, this gives (-11,-81)-(1932,1112), and the pane runs from -1 to 1922 across.
    m_rcFullScreen = CRect(window.left - pane.left - 1, window.top - pane.top - 1,
                           window.right + cxScreen - pane.right + 2, window.bottom + cyScreen - pane.bottom + 2);
    // Must be set before the placement changes: resizing sends WM_GETMINMAXINFO, and
    // OnGetMinMaxInfo would otherwise apply the work-area limits.
    m_bFullScreen = TRUE;
    WINDOWPLACEMENT wp = m_wpPrev;
    // A maximised frame would ignore the normal position, so it is shown as a normal window.
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = m_rcFullScreen;
    SetWindowPlacement(&wp);
  } else {
    // Cleared first, so the ordinary size limits hold again while the old placement returns.
    m_bFullScreen = FALSE;
    ShowWindow(SW_SHOW);
    // The saved placement includes the show state, so a frame that was maximised comes back
    // maximised.
    SetWindowPlacement(&m_wpPrev);
  }
}

void CMainFrame::OnFullScreen() { ToggleFullScreen(); }
void CMainFrame::OnUpdateFullScreen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bFullScreen); }

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CGuiMDIFrame::OnGetMinMaxInfo(lpMMI);
  // The full-screen window is larger than the screen, and Windows would cut it down unless the
  // maximum tracking size is raised to match.
  if (m_bFullScreen) {
    lpMMI->ptMaxSize.x = lpMMI->ptMaxPosition.x = lpMMI->ptMaxTrackSize.x = m_rcFullScreen.Width();
    lpMMI->ptMaxSize.y = lpMMI->ptMaxPosition.y = lpMMI->ptMaxTrackSize.y = m_rcFullScreen.Height();
    return;
  }
  ApplyWorkAreaLimits(lpMMI, TRUE);
}

// ---- focus and close ----

BOOL CMainFrame::IsGenieVisible() const {
  // The handle is tested first because the dialog may have no window yet, or none any more.
  return m_wndGenieDlg.m_hWnd != nullptr && m_wndGenieDlg.IsWindowVisible();
}

void CMainFrame::HideGenie() {
  if (m_wndGenieDlg.m_hWnd != nullptr) m_wndGenieDlg.ShowWindow(SW_HIDE);
}

void CMainFrame::OnSetFocus(CWnd* pOldWnd) {
  CGuiMDIFrame::OnSetFocus(pOldWnd);
  HideGenie();
}

void CMainFrame::OnClose() {
  // Switches while the views still exist; after the base class has closed the frame there may be
  // none.
  ActivateView(ZoltView::kRealTime);
  CGuiMDIFrame::OnClose();
}

// ---- commands ----

void CMainFrame::OnNewsBar() { ShowHideBar(&m_wndNewsBar); }
void CMainFrame::OnUpdateNewsBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndNewsBar.m_hWnd != nullptr && m_wndNewsBar.IsVisible()); }

void CMainFrame::OnChartCommand(UINT nID) {
  ActivateView(ZoltView::kGraph);
  // The view is looked up after the activation and may still be null. The command is posted, so
  // the view handles it after this handler has returned.
  if (CView* pView = GetGraphView()) pView->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// Reached only when the K-line view is not the one deciding (it comes first on the route).
void CMainFrame::OnUpdateChartCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnIndicatorCommand(UINT nID) {
  for (const IndicatorCommand& c : kIndicatorCommands) {
    if (c.command == nID) {
      SetChartIndicator(c.indicator);
      return;
    }
  }
}

void CMainFrame::PostKeyToActiveView(UINT vk) {
  CZOLTDoc* doc = GetAppDocument();
  CView* pView = doc != nullptr ? doc->GetActiveView() : nullptr;
  // The view gets a key press as if typed, without a key release, so these menu commands do
  // whatever the active view does for F5 and F8.
  if (pView != nullptr) pView->PostMessage(WM_KEYDOWN, vk, 0);
}

void CMainFrame::OnSwitchMinuteDay() { PostKeyToActiveView(VK_F5); }
void CMainFrame::OnNextPeriod() { PostKeyToActiveView(VK_F8); }
