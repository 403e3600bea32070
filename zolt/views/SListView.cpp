/*
 * Keeps a grid of quote rows in step with one group's security list and turns the user's input
 * into a current security or an opened chart. A group choice fills the view list, sets up the
 * columns, then rebuilds the rows through OnUpdate with hint 1; each step needs the one before.
 * Realtime messages refill the list, update single rows and end in FinishLiveUpdate. Rows are tied
 * to securities by record index, not by row number, because sorting moves rows. The sort column
 * and direction outlive a rebuild and are applied again each time.
 */
#include "zolt/views/SListView.h"

#include <vector>

#include "charts/DrawingHelpers.h"
#include "market/FeedDecoders.h"
#include "market/QuoteField.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/TimerPeriod.h"
#include "zolt/views/MultiView.h"

IMPLEMENT_DYNCREATE(CSListView, CGridListView)

BEGIN_MESSAGE_MAP(CSListView, CGridListView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_FOREX_REALTIME, OnForexQuotes)
  ON_MESSAGE(WM_FUTURES_REALTIME, OnFuturesQuotes)
  ON_MESSAGE(WM_FOREX_SNAPSHOT, OnReloadGroup)
END_MESSAGE_MAP()

namespace {

COLORREF Color(int slot) { return GetAppSettings().GetColor(slot); }

const int kTabWidth = 80;
const int kStripHeight = 19;

// Left and right are missing because they keep the focus in its row, and so on the same security.
bool IsNavigationKey(WPARAM vk) {
  return vk == VK_PRIOR || vk == VK_NEXT || vk == VK_END || vk == VK_HOME || vk == VK_UP || vk == VK_DOWN;
}

}  // namespace

// A sort column of -1 means that no sort has been chosen; the first header click sets it.
CSListView::CSListView()
    : m_nListSelector(0), m_groupTag(kMarketJZWH), m_nCurrentRow(0), m_nSortColumn(-1), m_nSortDirection(0) {}

CSListView::~CSListView() = default;

CZOLTDoc* CSListView::GetDocument() const { return static_cast<CZOLTDoc*>(m_pDocument); }

// ---------------------------------------------------------------- creation and layout

void CSListView::OnSize(UINT nType, int cx, int cy) {
  CGridListView::OnSize(nType, cx, cy);
  // A size message can arrive before the grid window exists.
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // The grid's own scroll bar lies beyond the view's right edge.
  m_Grid.MoveWindow(client.left, client.top + 2, client.Width() + 18, client.Height() - 2 - kStripHeight);
  m_rectStrip = client;
  // With a client area of 600 x 400 the grid covers y 2 to 381 and the strip, after the deflation
  // by 1, y 382 to 399. The tabs then start at x = 1: 1 to 81, 81 to 161 and so on, whatever the
  // view's width.
  m_rectStrip.top = client.bottom - kStripHeight;
  m_rectStrip.DeflateRect(1, 1);
  for (int i = 0; i < kQuoteGroupCount; ++i) {
    m_rectTabs[i] = CRect(m_rectStrip.left + i * kTabWidth, m_rectStrip.top, m_rectStrip.left + (i + 1) * kTabWidth,
                          m_rectStrip.bottom);
  }
}

void CSListView::OnSetFocus(CWnd*) {
  // The focus is handed on so that keys go to the grid; PreTranslateMessage acts only on messages
  // addressed to the grid's window.
  Default();
  if (m_Grid.GetSafeHwnd() != nullptr) m_Grid.SetFocus();
}

// ---------------------------------------------------------------- tabs

void CSListView::OnDraw(CDC* pDC) { DrawGroupTabs(pDC); }

void CSListView::DrawGroupTabs(CDC* pDC) {
  if (m_rectStrip.IsRectEmpty()) return;
  const COLORREF strip = Color(kColorTabStrip), frame = Color(kColorTabFrame), text = Color(kColorHeaderText);
  pDC->FillSolidRect(&m_rectStrip, strip);
  pDC->Draw3dRect(&m_rectStrip, frame, frame);

  // The saved state brings back the caller's font, alignment and colours at the end.
  int saved = pDC->SaveDC();
  SelectChartFont(pDC, 14);
  pDC->SetTextAlign(TA_CENTER | TA_TOP);
  pDC->SetTextColor(text);
  pDC->SetBkMode(OPAQUE);
  for (int i = 0; i < kQuoteGroupCount; ++i) {
    const CRect& tab = m_rectTabs[i];
    pDC->Draw3dRect(&tab, frame, frame);
    pDC->SetBkColor(strip);
    pDC->TextOut((tab.left + tab.right) / 2 + 1, tab.top + 1, GetQuoteGroup(i).tabText,
                 (int)strlen(GetQuoteGroup(i).tabText));
  }
  // The second pass paints the chosen tab over its plain form, with the frame colour as
  // background. The text is drawn opaque, so its background colour has to change along with the
  // fill.
  for (int i = 0; i < kQuoteGroupCount; ++i) {
    if (GetQuoteGroup(i).tag != m_groupTag) continue;
    const CRect& tab = m_rectTabs[i];
    pDC->FillSolidRect(&tab, frame);
    pDC->SetBkColor(frame);
    pDC->TextOut((tab.left + tab.right) / 2 + 1, tab.top + 1, GetQuoteGroup(i).tabText,
                 (int)strlen(GetQuoteGroup(i).tabText));
  }
  pDC->RestoreDC(saved);
}

// PtInRect leaves out the right and bottom edges, so a click at x = 81 belongs to the second tab
// only and at most one group is selected.
void CSListView::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < kQuoteGroupCount; ++i) {
    if (m_rectTabs[i].PtInRect(point)) SelectGroup(GetQuoteGroup(i).tag);
  }
  Default();
}

// ---------------------------------------------------------------- groups and columns

void CSListView::LoadGroup(int listType, LPCTSTR data) {
  // Unlike SelectGroup, this leaves the group tag and the columns as they are and replaces only
  // the records and rows.
  GetViewList().FillByType(listType, data);
  OnUpdate(nullptr, 1, nullptr);
  GetFeedAdapter().Poll();
}

// A tag without a group changes nothing but the focus cell. The list is filled before
// SetupColumns, which builds the rows from it, so no separate OnUpdate is needed here.
void CSListView::SelectGroup(MarketTag tag) {
  const QuoteGroup* group = FindQuoteGroup(tag);
  if (group != nullptr) {
    m_groupTag = tag;
    InvalidateRect(&m_rectStrip, FALSE);
    GetViewList().FillByType(group->listType, "");
    SetupColumns();
  }
  m_Grid.SetFocusCell(1, 3);
}

void CSListView::SetupColumns() {
  CAppSettings& settings = GetAppSettings();
  const CDWordArray& futures = settings.GetFuturesShownColumns();
  const CDWordArray& forex = settings.GetForexShownColumns();
  m_Grid.SetRedraw(FALSE);
  m_Grid.EnableTitleTips(FALSE);
  try {
    SetupQuoteColumns(m_Grid, m_groupTag, IsForexGroup(m_groupTag) ? forex : futures);
  } catch (CMemoryException* e) {
    // On failure the rows are not rebuilt, but drawing must be switched on again or the grid would
    // stay frozen. The exception object has to be released with Delete.
    AfxMessageBox(e->GetErrorMessage(), MB_ICONEXCLAMATION);
    e->Delete();
    m_Grid.SetRedraw(TRUE, TRUE);
    return;
  }
  // The rows come after the columns: RebuildRows gives up on a grid that has none.
  OnUpdate(nullptr, 1, nullptr);
  m_Grid.SetRedraw(TRUE, TRUE);
  m_Grid.Invalidate();
}

// ---------------------------------------------------------------- rows

void CSListView::OnInitialUpdate() {
  CGridListView::OnInitialUpdate();
  SetupColumns();
}

// Other hints, such as the 0 of a plain UpdateAllViews, leave the rows alone.
void CSListView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  if (lHint == 1) RebuildRows();
}

void CSListView::RebuildRows() {
  CAppSettings& settings = GetAppSettings();
  CSecurity current;
  // The rows are filled relative to a current security, so one is chosen by code when none is set.
  if (!settings.GetCurrentSecurity(&current)) {
    settings.SelectSecurityByCode("1414", 0);
    settings.GetCurrentSecurity(&current);
  }
  if (m_Grid.GetColumnCount() < 1) return;
  CMDIFrameWnd* pMain = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
  CFrameWnd* pFrame = GetParentFrame();
  // Only a view in the active MDI child frame is rebuilt; in any other frame the rows stay as they
  // were.
  if (pMain == nullptr || pFrame == nullptr || pMain->GetActiveFrame() != pFrame) return;

  m_Grid.SetRedraw(FALSE);
  CSecurityList& list = GetViewList();
  m_nCurrentRow = FillQuoteRows(m_Grid, list, current.GetMarket(), current.GetCode());
  // The record index is read before the sort. If record 12 stands in row 5 and the sort moves it
  // to row 2, the index 12 still finds it, while row 5 would now be another security.
  const int currentRecord = m_nCurrentRow > 0 ? (int)m_Grid.GetItemData(m_nCurrentRow, 0) : -1;
  // A column that maps to no quote field gives a negative number and is not sorted by.
  if (m_nSortColumn >= 0 && GetQuoteColumnField(m_Grid, m_nSortColumn) >= 0) {
    SortQuoteRows(m_Grid, list, m_nListSelector, GetQuoteColumnField(m_Grid, m_nSortColumn), m_nSortDirection);
  }
  m_Grid.SetRedraw(TRUE, TRUE);
  m_Grid.Invalidate();
  if (currentRecord >= 0) {
    RestoreFocusToRecord(currentRecord, 3, FALSE);
  } else {
    m_Grid.SetFocusCell(1, 3);
  }
}

// A record without a row leaves focus and selection untouched. The selection runs from the first
// column that is not fixed to the last.
void CSListView::RestoreFocusToRecord(int record, int col, BOOL bSelect) {
  int row = FindQuoteRowOfRecord(m_Grid, record);
  if (row < 0) return;
  m_Grid.SetFocusCell(row, col);
  if (bSelect) m_Grid.SetSelectedRange(row, m_Grid.GetFixedColumnCount(), row, m_Grid.GetColumnCount() - 1);
}

void CSListView::SortBySortColumn() {
  const int field = GetQuoteColumnField(m_Grid, m_nSortColumn);
  if (m_nSortColumn < 0 || field < 0) return;
  SortQuoteRows(m_Grid, GetViewList(), m_nListSelector, field, m_nSortDirection);
}

// ---------------------------------------------------------------- live updates

BOOL CSListView::IsActiveQuoteList() {
  // The test is for the class of the active view, not for this very object. Without a document or
  // an active view the answer is FALSE.
  CZOLTDoc* doc = GetAppDocument();
  CView* active = doc != nullptr ? doc->GetActiveView() : nullptr;
  return active != nullptr && active->IsKindOf(RUNTIME_CLASS(CSListView));
}

void CSListView::UpdateRow(const CSecurity& record) {
  // A negative row means that the record has no row in the grid, so there is nothing to redraw.
  int row = UpdateQuoteRow(m_Grid, record, IsActiveQuoteList() != FALSE);
  if (row >= 0) m_Grid.RedrawRow(row);
}

LRESULT CSListView::OnForexQuotes(WPARAM wParam, LPARAM lParam) {
  if (!IsForexGroup(m_groupTag)) return 0;
  GetViewList().FillByType(FindQuoteGroup(m_groupTag)->listType, "");
  CSecurityList& master = GetSecurityList();
  // A message may name a security many times: its row is drawn once.
  std::vector<char> drawn((size_t)master.GetSize(), 0);
  for (const CString& code : ReadForexRealtimeCodes(reinterpret_cast<const uint8_t*>(wParam), (int32_t)lParam)) {
    int index = -1;
    // A failed lookup ends the condition before the index is used, so -1 never reaches the vector.
    if (!master.Lookup(code, nullptr, &index) || drawn[(size_t)index]) continue;
    drawn[(size_t)index] = 1;
    UpdateRow(*master.GetAt(index));
  }
  FinishLiveUpdate();
  return 0;
}

LRESULT CSListView::OnFuturesQuotes(WPARAM wParam, LPARAM lParam) {
  if (!IsFuturesGroup(m_groupTag)) return 0;
  CSecurityList& list = GetViewList();
  list.FillByType(FindQuoteGroup(m_groupTag)->listType, "");
  std::vector<CString> codes = ReadFuturesRealtimeCodes(reinterpret_cast<const uint8_t*>(wParam), (int32_t)lParam);
  // A message without codes ends here, without a new sort and without restarting the highlight
  // timer.
  if (codes.empty()) return 0;
  std::vector<char> drawn((size_t)list.GetSize(), 0);
  for (const CString& code : codes) {
    int index = -1;
    if (!list.Lookup(code, nullptr, &index) || drawn[(size_t)index]) continue;
    drawn[(size_t)index] = 1;
    UpdateRow(*list.GetAt(index));
  }
  FinishLiveUpdate();
  return 0;
}

void CSListView::FinishLiveUpdate() {
  // Focus, record and selection are noted before the sort, since afterwards the same row number
  // may hold another security. Row 0 is the header and has no record.
  const CellId focus = m_Grid.GetFocusCell();
  const int focusRecord = focus.row > 0 ? GetQuoteRowRecord(m_Grid, focus.row, GetViewList()) : -1;
  const BOOL focusSelected = focus.row > 0 && m_Grid.IsCellSelected(focus.row, 0);
  if (m_nSortColumn >= 0) {
    m_Grid.SetRedraw(FALSE);
    SortBySortColumn();
    m_Grid.SetRedraw(TRUE);
    m_Grid.Invalidate();
  }
  // Numbers follow the row order, so they are given out after the sort.
  RenumberQuoteRows(m_Grid);
  m_Grid.RedrawColumn(0);
  // Setting a running timer again restarts it: with a period of 1200 ms, updates at 0 and 1000 ms
  // clear the highlight at about 2200 ms, not at 1200.
  SetTimer(kHighlightTimer, TimerPeriod(kHighlightMs));
  if (m_nSortColumn >= 0 && focusRecord >= 0) {
    RestoreFocusToRecord(focusRecord, focus.col, focusSelected);
  } else {
    m_Grid.SetFocusCell(m_Grid.GetFocusCell());
  }
}

void CSListView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kHighlightTimer) {
    // Stopping the timer makes it fire once per series of updates.
    KillTimer(kHighlightTimer);
    std::vector<int> rows;
    ClearLastHighlight(m_Grid, &rows);
    int last = -1;
    for (int row : rows) {
      // Neighbouring repeats are drawn once: rows 3, 3, 5 cause two redraws. The start value -1
      // equals no row.
      if (row != last) m_Grid.RedrawRow(row);
      last = row;
    }
  }
  Default();
}

LRESULT CSListView::OnReloadGroup(WPARAM, LPARAM) {
  const QuoteGroup* group = FindQuoteGroup(m_groupTag);
  // The kMarketSELF group is not refilled by this message.
  if (group == nullptr || m_groupTag == kMarketSELF) return 0;
  GetViewList().FillByType(group->listType, "");
  OnUpdate(nullptr, 1, nullptr);
  FocusActiveView();
  return 0;
}

// ---------------------------------------------------------------- hand-over

void CSListView::OpenSecurity(int index) {
  CSecurityList& list = GetViewList();
  // The index counts records of the view list, not grid rows, so callers translate a row first.
  if (index < 0 || index >= (int)list.GetSize()) return;
  CString code = list.GetAt(index)->GetCode();
  ShowRealTimeByCode(code);
  FocusActiveView();
}

void CSListView::SelectFocusRowSecurity() {
  const int record = GetQuoteRowRecord(m_Grid, m_Grid.GetFocusCell().row, GetViewList());
  // The header and an empty group's placeholder row have no record and leave the current security
  // as it is.
  if (record < 0) return;
  GetAppSettings().SelectSecurityByCode(GetViewList().GetAt(record)->GetCode(), 0);
  // Only a list with selector 1 goes on to refresh the panes around it, and only if its parent is
  // a CMultiView.
  if (m_nListSelector != 1) return;
  CWnd* parent = GetParent();
  if (CMultiView* multi = parent != nullptr ? DYNAMIC_DOWNCAST(CMultiView, parent) : nullptr) multi->RefreshPanes();
}

// Mouse messages carry the cursor in the grid's coordinates; for a key it is
// where the mouse rests at that moment.
BOOL CSListView::IsInHeaderBand(const MSG* pMsg) {
  int y;
  if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
    // Mouse coordinates are signed 16-bit values: 0xFFFB means -5, a point above the grid, and the
    // cast keeps that sign for the range test below.
    y = (short)HIWORD(pMsg->lParam);
  } else {
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(m_Grid.m_hWnd, &p);
    y = p.y;
  }
  return y >= 0 && y < m_Grid.GetRowHeight(0);
}

void CSListView::OnHeaderClick() {
  // The column comes from the focus cell, not from the mouse position, so the grid must already
  // have moved the focus to the clicked column. Columns 0 to 2 do not sort.
  const int b = m_Grid.GetFocusCell().col;
  if (!(2 < b && b < m_Grid.GetColumnCount())) return;
  const int focusRow = m_Grid.GetFocusCell().row;
  m_Grid.SetRedraw(FALSE);
  // A new column starts with direction 0; further clicks on it alternate 1, 0, 1.
  const int direction = (b == m_nSortColumn && m_nSortDirection == 0) ? 1 : 0;
  // The old mark goes while m_nSortColumn still names its column. The new values are stored before
  // SortBySortColumn, which reads them.
  if (m_nSortColumn >= 0) RemoveQuoteSortMark(m_Grid, m_nSortColumn);
  m_nSortColumn = b;
  m_nSortDirection = direction;
  ShowQuoteSortMark(m_Grid, b, direction);
  SortBySortColumn();
  m_Grid.SetRedraw(TRUE);
  RenumberQuoteRows(m_Grid);
  m_Grid.Invalidate();
  // The focus returns to the same row number, which after the sort may hold a different security.
  m_Grid.SetFocusCell(focusRow, 3);
}

// This sees the grid's messages before the grid handles them, and still passes each one on to the
// base class.
BOOL CSListView::PreTranslateMessage(MSG* pMsg) {
  if (m_Grid.GetSafeHwnd() != nullptr && pMsg->hwnd == m_Grid.m_hWnd) {
    const bool hasCells = m_Grid.GetRowCount() > 0 && m_Grid.GetColumnCount() > 0;
    const int focusRow = m_Grid.GetFocusCell().row;
    const bool dataRow = focusRow > 0 && focusRow < m_Grid.GetRowCount();
    switch (pMsg->message) {
      case WM_KEYUP:
        // The key's press has already moved the focus, so its release reads the new row. Holding a
        // key down therefore selects a security only once, at the end.
        if (IsNavigationKey(pMsg->wParam) && dataRow) SelectFocusRowSecurity();
        break;
      case WM_KEYDOWN:
        if (pMsg->wParam != VK_RETURN) break;
        // Enter opens the row as a double click does.
        [[fallthrough]];
      case WM_LBUTTONDBLCLK:
        if (hasCells && !IsInHeaderBand(pMsg) && dataRow) {
          // An empty group's placeholder row is no security and opens nothing.
          int record = GetQuoteRowRecord(m_Grid, focusRow, GetViewList());
          if (record >= 0) OpenSecurity(record);
        }
        break;
      case WM_LBUTTONUP:
        if (!hasCells) break;
        if (IsInHeaderBand(pMsg)) {
          OnHeaderClick();
        } else if (dataRow) {
          SelectFocusRowSecurity();
        }
        break;
      default:
        break;
    }
  }
  return CGridListView::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- activation

void CSListView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  // A list with a non-zero selector skips the base class's work on activation; deactivation is
  // still passed on.
  if (bActivate && m_nListSelector != 0) return;
  CGridListView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}
