/*
 * Lists the day bars of the current security and opens its minute chart from a row. Each route to
 * new content, whether first display, activation or arriving bars, goes through OnUpdate with hint
 * 1 to Refill, which reads the security from the settings. Refill also keeps the code in m_szCode,
 * and OpenMinuteChart later uses that copy. Bars that are missing are requested, and
 * WM_FOREX_KLINES then brings a second refill.
 */
#include "zolt/views/HistoryListView.h"

#include <cstring>

#include "market/Security.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/ViewAccess.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/HistoryListTable.h"
#include "zolt/views/QuoteListTable.h"

IMPLEMENT_DYNCREATE(CHistoryListView, CGridListView)

BEGIN_MESSAGE_MAP(CHistoryListView, CGridListView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_FOREX_KLINES, OnKLines)
END_MESSAGE_MAP()

namespace {

COLORREF Color(int slot) { return GetAppSettings().GetColor(slot); }

// Colour of the bars' texts.
const int kColorBarText = 20;
// The day series (cycle 7), asked for with no history bound.
const int kDayCycle = 7;

}  // namespace

CHistoryListView::CHistoryListView() : m_szCode(), m_market(0) {}
CHistoryListView::~CHistoryListView() = default;

void CHistoryListView::OnSize(UINT nType, int cx, int cy) {
  CGridListView::OnSize(nType, cx, cy);
  // Sizing can come before the grid exists.
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  CRect rect;
  GetClientRect(&rect);
  // The top edge and the vertical scroll bar lie outside the view.
  rect.top -= 2;
  // A client area of 800 x 600 gives a grid from (0, -2) to (818, 601).
  rect.right += 18;
  rect.bottom += 1;
  m_Grid.MoveWindow(&rect);
}

// Hands the keyboard on to the grid, so keys arrive with the grid's window handle, which
// PreTranslateMessage checks for.
void CHistoryListView::OnSetFocus(CWnd*) {
  Default();
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  m_Grid.SetFocus();
  m_Grid.SetFocusCell(1, 1);
  // If the grid still has no valid focus cell although there is a bar, the first bar's row is
  // marked as focused cell by cell.
  if (!m_Grid.IsValid(m_Grid.GetFocusCell()) && m_Grid.GetRowCount() >= 2) {
    for (int col = 0; col < m_Grid.GetColumnCount(); ++col)
      m_Grid.SetItemState(1, col, m_Grid.GetItemState(1, col) | GVIS_FOCUSED);
  }
}

void CHistoryListView::OnInitialUpdate() {
  CGridListView::OnInitialUpdate();
  ResetGrid();
}

// Redraw is switched off while the columns are rebuilt and must come back on along both ways out,
// or the grid would stay frozen.
void CHistoryListView::ResetGrid() {
  m_Grid.SetRedraw(FALSE);
  try {
    SetupHistoryColumns(m_Grid);
  } catch (CMemoryException* e) {
    AfxMessageBox(e->GetErrorMessage(), MB_ICONEXCLAMATION);
    e->Delete();
    m_Grid.SetRedraw(TRUE, TRUE);
    return;
  }
  // Rebuilding the columns removed the rows, so the list is filled again at once.
  OnUpdate(nullptr, 1, nullptr);
  m_Grid.SetRedraw(TRUE, TRUE);
  m_Grid.Invalidate();
}

void CHistoryListView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  if (lHint == 1) Refill();
}

void CHistoryListView::Refill() {
  // Without columns the grid has not been set up yet, and there is nowhere to put texts.
  if (m_Grid.GetColumnCount() < 1) return;
  m_Grid.SetRedraw(FALSE);
  const HistoryColours colours = {Color(kColorListBackground), Color(kColorHeaderText), Color(kColorBarText)};
  CAppSettings& settings = GetAppSettings();
  CSecurity current;
  BOOL haveCurrent = settings.GetCurrentSecurity(&current);
  if (!haveCurrent) {
    // The selection can fail as well, so the settings are asked again instead of assuming success.
    settings.SelectSecurityByCode("1414", 0);
    haveCurrent = settings.GetCurrentSecurity(&current);
  }
  if (haveCurrent) {
    // Cuts a code that is too long and always ends it with a zero byte.
    lstrcpynA(m_szCode, current.GetCode(), sizeof(m_szCode));
    m_market = current.GetMarket();
    // Bars not there yet are asked for; their arrival refills the list.
    current.RequestKLineIfEmpty(kDayCycle, -1, 0);
    // The market decides the number format: four decimals for foreign exchange, none for the rest.
    FillHistoryRows(m_Grid, current.GetKLine(kDayCycle), IsForexMarket(m_market), colours);
  } else {
    // Before the log-in there may be no security at all: the header alone.
    m_szCode[0] = '\0';
    m_market = 0;
    FillHistoryRows(m_Grid, CKLineSeries(), false, colours);
  }
  // Row 0 is the header, and Enter opens the minute chart only for a focus row above 0, so a
  // refill leaves no bar chosen by accident.
  m_Grid.SetFocusCell(0, 0);
  m_Grid.SetRedraw(TRUE, TRUE);
  m_Grid.Invalidate();
}

void CHistoryListView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (bActivate) OnUpdate(nullptr, 1, nullptr);
  CGridListView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

LRESULT CHistoryListView::OnKLines(WPARAM, LPARAM) {
  OnUpdate(nullptr, 1, nullptr);
  FocusActiveView();
  return 0;
}

void CHistoryListView::OpenMinuteChart() {
  // The code is empty when Refill found no security, and then there is nothing to open.
  if (m_szCode[0] != '\0') ShowRealTimeByCode(m_szCode);
}

BOOL CHistoryListView::IsOnHeaderRow(const MSG* pMsg) const {
  // The message carries screen coordinates, which are converted to the grid's own. With a header
  // 25 pixels high, y from 0 to 24 counts as the header.
  POINT p = pMsg->pt;
  ::ScreenToClient(m_Grid.m_hWnd, &p);
  return p.y >= 0 && p.y < m_Grid.GetRowHeight(0);
}

BOOL CHistoryListView::PreTranslateMessage(MSG* pMsg) {
  // Only messages for the grid window itself are looked at, not those of its child windows.
  if (m_Grid.GetSafeHwnd() != nullptr && pMsg->hwnd == m_Grid.m_hWnd) {
    const bool enter = pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN;
    if ((enter || pMsg->message == WM_LBUTTONDBLCLK) && m_Grid.GetRowCount() > 0 && m_Grid.GetColumnCount() > 0) {
      // A key's point is where the mouse rests: on the header row Enter opens nothing.
      const int focusRow = m_Grid.GetFocusCell().row;
      if (!IsOnHeaderRow(pMsg) && focusRow > 0 && focusRow < m_Grid.GetRowCount()) OpenMinuteChart();
    } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
      ActivateView(ZoltView::kRealTime);
    }
  }
  // Nothing is swallowed here: the key or double-click still takes its normal way after the view
  // has acted on it.
  return CGridListView::PreTranslateMessage(pMsg);
}
