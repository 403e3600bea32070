/*
 * Shows the current security's minute line or trade list in CRealTimeChart panes and keeps it in
 * step with the settings and the feed. The settings hold which security is current: OnUpdate with
 * kHintSecurity copies it into the first pane, requests its data and paints, and the data
 * notifications copy the record again when something arrives. Keys and commands change the mode,
 * move within the panes, or step the current security and then run OnUpdate. Painting is done at
 * once through Repaint, and PaintAll also draws into a caller's own DC, as CMultiView needs.
 */
#include "zolt/views/RealTimeView.h"

#include <vector>

#include "market/FeedDecoders.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"

IMPLEMENT_DYNCREATE(CRealTimeView, CView)

BEGIN_MESSAGE_MAP(CRealTimeView, CView)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_FOREX_MINUTES, OnMinuteHistory)
  ON_MESSAGE(WM_FOREX_TICKS, OnTickHistory)
  ON_MESSAGE(WM_INFO_TITLES, OnInfoTitles)
  ON_MESSAGE(WM_FOREX_REALTIME, OnForexRealtime)
  ON_MESSAGE(WM_FUTURES_REALTIME, OnFuturesRealtime)
  ON_COMMAND(ID_RT_PREV_SECURITY, OnPrevSecurity)
  ON_COMMAND(ID_RT_NEXT_SECURITY, OnNextSecurity)
  ON_COMMAND(ID_RT_MOVE_LEFT, OnMoveLeft)
  ON_COMMAND(ID_RT_MOVE_RIGHT, OnMoveRight)
  ON_COMMAND(ID_RT_MOVE_FIRST, OnMoveHome)
  ON_COMMAND(ID_RT_MOVE_LAST, OnMoveEnd)
  ON_COMMAND(ID_TRADE_DETAILS, OnTradeList)
  ON_UPDATE_COMMAND_UI(ID_TRADE_DETAILS, OnUpdateTradeList)
  ON_COMMAND(ID_RT_PRICE_LINE, OnMinuteLine)
  ON_UPDATE_COMMAND_UI(ID_RT_PRICE_LINE, OnUpdateMinuteLine)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// Loaded by OnUpdate when the settings have no current security, and then made the current one
// there.
const char* const kFallbackCode = "1414";

}  // namespace

CRealTimeView::CRealTimeView() : m_nPaneCount(1) {}

CRealTimeView::~CRealTimeView() = default;

CZOLTDoc* CRealTimeView::GetDocument() const { return static_cast<CZOLTDoc*>(m_pDocument); }

int CRealTimeView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
  if (font == nullptr) font = ::GetStockObject(ANSI_VAR_FONT);
  SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
  // Goes over the whole array and not just the first m_nPaneCount panes, so each has its owner
  // before it can be used.
  for (CRealTimeChart& pane : m_panes) pane.SetOwner(this);
  return 0;
}

BOOL CRealTimeView::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, GetAppSettings().GetColor(15));
  return TRUE;
}

void CRealTimeView::OnInitialUpdate() { CView::OnInitialUpdate(); }

// ---- Modes and painting ----

void CRealTimeView::SetMode(int mode) {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].SetMode(mode, m_nPaneCount == 1 ? TRUE : FALSE);
  Repaint();
}

void CRealTimeView::SetPanelShown(BOOL shown) {
  // Unlike SetMode this does not paint, and neither does SetHidePanel: the change is seen at the
  // next paint.
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].SetPanelShown(shown);
}

void CRealTimeView::SetHidePanel(BOOL hide) {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].SetHidePanel(hide);
}

void CRealTimeView::Repaint() {
  // Mode and security can be set before the window exists; then there is nothing to paint yet.
  // Otherwise the drawing happens inside this call, without waiting for a WM_PAINT.
  if (!IsWindow()) return;
  CClientDC dc(this);
  OnDraw(&dc);
}

CRect CRealTimeView::PaneRect(int i, const CRect& rect) const {
  if (m_nPaneCount <= 1) return rect;
  // Side by side in equal columns; nothing in the program shows more than one.
  const int width = rect.Width() / m_nPaneCount;
  // The division drops the remainder: a width of 101 with two panes gives 0 to 50 and 50 to 100,
  // and the last pixel column keeps the background.
  return CRect(rect.left + i * width, rect.top, rect.left + (i + 1) * width, rect.bottom);
}

void CRealTimeView::DrawPanes(CDC* pDC, const CRect& rect) {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].Draw(pDC, PaneRect(i, rect), FALSE);
}

// The size comes from this view's own client area and not from pDC, so a caller with its own DC
// must have sized the window first. The blit goes to 0, 0 in pDC's coordinates; CMultiView moves
// the viewport origin beforehand to put the picture in its place. With no DC, no area or no
// bitmap, nothing is drawn.
void CRealTimeView::PaintAll(CDC* pDC) {
  if (pDC == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) return;
  CBitmap* old = memory.SelectObject(&bitmap);
  // A new compatible bitmap has undefined contents, so whatever the panes leave open must be
  // filled first.
  memory.FillSolidRect(&client, RGB(0, 0, 0));
  DrawPanes(&memory, client);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is declared after the DC and so is destroyed before it; GDI does not delete a
  // bitmap that is still selected, hence the old one goes back in first.
  memory.SelectObject(old);
}

void CRealTimeView::OnDraw(CDC* pDC) { PaintAll(pDC); }

BOOL CRealTimeView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CRealTimeView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  const CRect& page = pInfo->m_rectDraw;
  pDC->SetMapMode(MM_ISOTROPIC);
  pDC->SetWindowOrg(0, 0);
  // In MM_ISOTROPIC the window extent has to be set before the viewport extent. Windows then
  // shrinks one side of the viewport to keep both axes at the same scale, so the picture fits the
  // page undistorted but may not fill it.
  pDC->SetWindowExt(kPrintWidth, kPrintHeight);
  pDC->SetViewportOrg(page.left, page.top);
  pDC->SetViewportExt(page.Width(), page.Height());
  DrawPanes(pDC, CRect(0, 0, kPrintWidth, kPrintHeight));
  // The cursor keys draw on the window at the window's layout.
  CRect client;
  GetClientRect(&client);
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].Layout(PaneRect(i, client));
}

// ---- The security shown ----

void CRealTimeView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (bActivate) OnUpdate(nullptr, kHintSecurity, nullptr);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRealTimeView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  // Other hints are ignored. CMultiView, OnActivateView and the stepping commands call this
  // directly with kHintSecurity.
  if (lHint != kHintSecurity) return;
  if (CMainFrame* frame = GetMainFrame()) {
    if (frame->GetInfoListDlg().GetSafeHwnd() != nullptr) frame->GetInfoListDlg().ShowWindow(SW_HIDE);
    if (frame->GetInfoTextDlg().GetSafeHwnd() != nullptr) frame->GetInfoTextDlg().HideIfOtherSecurity();
  }
  // A hidden view must not take the keys from the one in front.
  if (IsWindow() && IsWindowVisible()) SetFocus();
  CAppSettings& settings = GetAppSettings();
  CSecurity current;
  if (settings.GetCurrentSecurity(&current)) {
    m_panes[0].SetSecurity(current);
    m_panes[0].RequestData();
  } else {
    m_panes[0].LoadByCode(kFallbackCode);
    m_panes[0].RequestData();
    // From here on the settings name a current security too, which Reload and ReloadIfListed need:
    // without one they leave the pane as it is.
    settings.SelectSecurityByCode(kFallbackCode, 0);
  }
  Repaint();
}

// Moves only the settings' current security, going round at both ends. The pane still shows the
// old one until the caller runs OnUpdate.
void CRealTimeView::StepSecurity(BOOL forward) {
  CAppSettings& settings = GetAppSettings();
  if (forward) {
    // Past the last record no security is current: the next step starts again
    // at the first.
    if (!settings.SelectNextSecurity(nullptr)) settings.SelectNextSecurity(nullptr);
  } else if (!settings.SelectPreviousSecurity(nullptr)) {
    // Without a current security there is nothing to step back from: from
    // the first record a step back reaches the last.
    if (settings.SelectNextSecurity(nullptr)) settings.SelectPreviousSecurity(nullptr);
  }
}

void CRealTimeView::OnPrevSecurity() {
  // One command with two meanings: in the minute mode it changes the security, in the trade list
  // it turns a page and the security stays. OnNextSecurity does the same the other way.
  if (GetMode() == CRealTimeChart::kModeMinutes) {
    StepSecurity(FALSE);
    OnUpdate(nullptr, kHintSecurity, nullptr);
    return;
  }
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].TradePageUp();
  Repaint();
}

void CRealTimeView::OnNextSecurity() {
  if (GetMode() == CRealTimeChart::kModeMinutes) {
    StepSecurity(TRUE);
    OnUpdate(nullptr, kHintSecurity, nullptr);
    return;
  }
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].TradePageDown();
  Repaint();
}

// ---- Cursor ----

void CRealTimeView::OnMoveLeft() {
  // No Repaint in the four cursor handlers: the panes draw the cursor on the window themselves,
  // using their last layout. That is why OnPrint has to lay them out for the window again.
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].CursorLeft();
}
void CRealTimeView::OnMoveRight() {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].CursorRight();
}
void CRealTimeView::OnMoveHome() {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].CursorHome();
}
void CRealTimeView::OnMoveEnd() {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].CursorEnd();
}

void CRealTimeView::OnTradeList() { SetMode(CRealTimeChart::kModeTrades); }
void CRealTimeView::OnMinuteLine() { SetMode(CRealTimeChart::kModeMinutes); }
void CRealTimeView::OnUpdateTradeList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(GetMode() == CRealTimeChart::kModeTrades); }
void CRealTimeView::OnUpdateMinuteLine(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(GetMode() == CRealTimeChart::kModeMinutes);
}

// ---- Mouse and keys ----

void CRealTimeView::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < m_nPaneCount; ++i) m_panes[i].OnClick(point);
  // Hands the message on to the default window procedure after the panes have had it.
  Default();
}

void CRealTimeView::OnLButtonDblClk(UINT, CPoint) {
  SetMode(GetMode() == CRealTimeChart::kModeTrades ? CRealTimeChart::kModeMinutes : CRealTimeChart::kModeTrades);
  Default();
}

void CRealTimeView::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case VK_RETURN:
      ActivateView(ZoltView::kGraph);
      break;
    case VK_ESCAPE: {
      // Read before SetMode changes it, or an Esc in the trade list would already count as one in
      // the minute mode. From the trade list Esc goes back to the minutes; there it first removes
      // a cursor; only with no cursor left does it open the quote list.
      const BOOL wasTrades = GetMode() == CRealTimeChart::kModeTrades;
      if (wasTrades) SetMode(CRealTimeChart::kModeMinutes);
      const BOOL hadNone = m_panes[0].SetCursorIndex(-1);
      if (hadNone && !wasTrades) ActivateView(ZoltView::kQuoteList);
      else Repaint();
      break;
    }
    case VK_PRIOR:
      OnPrevSecurity();
      break;
    case VK_NEXT:
      OnNextSecurity();
      break;
    case VK_HOME:
      OnMoveHome();
      break;
    case VK_END:
      OnMoveEnd();
      break;
    case VK_LEFT:
      OnMoveLeft();
      break;
    case VK_RIGHT:
      OnMoveRight();
      break;
    case VK_F1:
      // Works in one direction only; Esc or a double click leads back to the minutes.
      if (GetMode() == CRealTimeChart::kModeMinutes) SetMode(CRealTimeChart::kModeTrades);
      break;
    default:
      break;
  }
  Default();
}

void CRealTimeView::ShowInfoList(const char* code, const CInfoArray& records, int kind) {
  CMainFrame* frame = GetMainFrame();
  // Without the frame or the dialog's window the titles are dropped, not kept for later.
  if (frame == nullptr || frame->GetInfoListDlg().GetSafeHwnd() == nullptr) return;
  frame->GetInfoListDlg().ShowTitles(records, code, kind);
}

// ---- Data notifications ----

BOOL CRealTimeView::Reload() {
  CSecurity current;
  if (!GetAppSettings().GetCurrentSecurity(&current)) return FALSE;
  // No RequestData here, unlike in OnUpdate: this runs when a reply has come in, and asking again
  // each time could go on without end.
  m_panes[0].SetSecurity(current);
  return TRUE;
}

LRESULT CRealTimeView::OnMinuteHistory(WPARAM, LPARAM) {
  // The result is not needed: with no current security the pane keeps what it had, and the rest
  // runs as usual.
  Reload();
  // In the trade list the new minutes are not on the screen.
  if (GetMode() == CRealTimeChart::kModeMinutes) Repaint();
  FocusActiveView();
  return 0;
}

LRESULT CRealTimeView::OnTickHistory(WPARAM, LPARAM) {
  Reload();
  Repaint();
  FocusActiveView();
  return 0;
}

// Neither parameter is used on the way; the titles only cause a reload and a repaint.
LRESULT CRealTimeView::OnInfoTitles(WPARAM wParam, LPARAM lParam) { return OnTickHistory(wParam, lParam); }

void CRealTimeView::ReloadIfListed(const std::vector<CString>& codes) {
  CSecurity current;
  if (!GetAppSettings().GetCurrentSecurity(&current)) return;
  // A message that names the security several times shows it once: each
  // reload would copy the same record again.
  for (const CString& code : codes) {
    // The message gives codes without a market, so kMarketUKNW is passed in place of one.
    if (!current.IsSameSecurity(kMarketUKNW, code)) continue;
    m_panes[0].SetSecurity(current);
    Repaint();
    return;
  }
}

LRESULT CRealTimeView::OnForexRealtime(WPARAM wParam, LPARAM lParam) {
  // wParam is the address of the feed's block, which is valid only during this call. The codes are
  // copied out of it here, so the message has to be sent and cannot be posted on.
  ReloadIfListed(ReadForexRealtimeCodes(reinterpret_cast<const uint8_t*>(wParam), (int32_t)lParam));
  FocusActiveView();
  return 0;
}

LRESULT CRealTimeView::OnFuturesRealtime(WPARAM wParam, LPARAM lParam) {
  // An empty or negative length ends here, before the block is touched and before the focus is
  // moved.
  if ((int32_t)lParam <= 0) return 0;
  ReloadIfListed(ReadFuturesRealtimeCodes(reinterpret_cast<const uint8_t*>(wParam), (int32_t)lParam));
  FocusActiveView();
  return 0;
}
