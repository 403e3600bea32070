#include "zolt/views/MultiView.h"

#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/views/GraphView.h"
#include "zolt/views/QuoteListTable.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/SListView.h"

IMPLEMENT_DYNCREATE(CMultiView, CView)

BEGIN_MESSAGE_MAP(CMultiView, CView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_DESTROY()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_FOREX_KLINES, OnChartData)
  ON_MESSAGE(WM_FOREX_TICKS, OnMinuteData)
  ON_MESSAGE(WM_FOREX_MINUTES, OnMinuteData)
  ON_MESSAGE(WM_FUTURES_REALTIME, OnLiveQuotes)
  ON_MESSAGE(WM_FOREX_REALTIME, OnLiveQuotes)
END_MESSAGE_MAP()

namespace {

// Children of this view with no document: nothing of the document sees them.
template <class View>
View* CreatePane(CWnd* parent, UINT id) {
  View* pane = new View;
  // A view whose window could not be made has deleted itself.
  if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id, nullptr)) return nullptr;
  return pane;
}

// The handlers run while the library's block is still valid: a pane reads it
// inside this call, never from a later post.
void HandOn(CWnd* pane, UINT message, WPARAM wParam, LPARAM lParam) {
  if (pane != nullptr && ::IsWindow(pane->GetSafeHwnd())) pane->SendMessage(message, wParam, lParam);
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

CMultiView::CMultiView()
    : m_pListPane(nullptr),
      m_pChartPane(nullptr),
      m_pMinutePane(nullptr),
      m_bDraggingHorizontal(FALSE),
      m_bDraggingVertical(FALSE),
      m_bDragging(FALSE),
      m_pictureSize(0, 0),
      m_bPictureStale(TRUE) {}

CMultiView::~CMultiView() = default;

CZOLTDoc* CMultiView::GetDocument() const { return static_cast<CZOLTDoc*>(m_pDocument); }

// ---------------------------------------------------------------- panes

void CMultiView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_pListPane = CreatePane<CSListView>(this, kListPaneId);
  if (m_pListPane != nullptr) {
    // The selector first: the rows that the columns' set-up builds come from
    // the pane's own list, which its group fills.
    m_pListPane->SetListSelector(1);
    if (const QuoteGroup* group = FindQuoteGroup(m_pListPane->GetGroupTag()))
      m_pListPane->GetViewList().FillByType(group->listType, "");
    m_pListPane->SetupColumns();
  }
  m_pChartPane = CreatePane<CGraphView>(this, kChartPaneId);
  if (m_pChartPane != nullptr) {
    m_pChartPane->GetChart().SetInfoWindow(FALSE);
    m_pChartPane->GetChart().SetHideToggle(TRUE);
  }
  m_pMinutePane = CreatePane<CRealTimeView>(this, kMinutePaneId);
  if (m_pMinutePane != nullptr) {
    m_pMinutePane->SetPanelShown(FALSE);
    m_pMinutePane->SetMode(CRealTimeChart::kModeTrades);
    m_pMinutePane->SetHidePanel(TRUE);
  }
  LayoutPanes(TRUE);
  RefreshPanes();
}

void CMultiView::RefreshPanes() {
  if (m_pMinutePane != nullptr) m_pMinutePane->OnUpdate(nullptr, CRealTimeView::kHintSecurity, nullptr);
  if (m_pChartPane != nullptr) m_pChartPane->OnUpdate(nullptr, CGraphView::kHintChart, nullptr);
  if (m_pListPane != nullptr) m_pListPane->SetFocus();
}

// The keys belong to the list pane, also when the frame gives this view the focus.
void CMultiView::OnSetFocus(CWnd*) {
  Default();
  if (m_pListPane != nullptr && ::IsWindow(m_pListPane->GetSafeHwnd())) m_pListPane->SetFocus();
}

// The panes' windows go after this one's: nothing reaches them from here after.
void CMultiView::OnDestroy() {
  m_pListPane = nullptr;
  m_pChartPane = nullptr;
  m_pMinutePane = nullptr;
  CView::OnDestroy();
}

// ---------------------------------------------------------------- layout

void CMultiView::LayoutPanes(BOOL bReset) {
  CRect client;
  GetClientRect(&client);
  if (m_rectHSplitter.IsRectEmpty() || bReset) {
    const int y = client.top + client.Height() * 3 / 5;
    m_rectHSplitter = CRect(client.left, y, client.right, y + kSplitterWidth);
  }
  m_rectList = CRect(client.left, client.top, client.right, m_rectHSplitter.top);
  if (m_rectVSplitter.IsRectEmpty() || bReset) {
    const int x = client.left + 2 * client.Width() / 3;
    m_rectVSplitter.left = x;
    m_rectVSplitter.right = x + kSplitterWidth;
  }
  m_rectVSplitter.top = m_rectHSplitter.bottom;
  m_rectVSplitter.bottom = client.bottom;
  m_rectChart = CRect(client.left, m_rectHSplitter.bottom, m_rectVSplitter.left, client.bottom);
  m_rectMinute = CRect(m_rectVSplitter.right, m_rectHSplitter.bottom, client.right, client.bottom);

  m_bPictureStale = TRUE;
  if (m_pChartPane != nullptr) m_pChartPane->MoveWindow(&m_rectChart, TRUE);
  if (m_pListPane != nullptr) m_pListPane->MoveWindow(&m_rectList, TRUE);
  if (m_pMinutePane != nullptr) m_pMinutePane->MoveWindow(&m_rectMinute, TRUE);
}

void CMultiView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  LayoutPanes(TRUE);
}

// ---------------------------------------------------------------- splitters

BOOL CMultiView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  if (pWnd == this && m_rectHSplitter.PtInRect(point)) {
    ::SetCursor(LoadSplitCursor(kSplitCursorUpDown));
    return TRUE;
  }
  if (pWnd == this && m_rectVSplitter.PtInRect(point)) {
    ::SetCursor(LoadSplitCursor(kSplitCursorLeftRight));
    return TRUE;
  }
  return CView::OnSetCursor(pWnd, nHitTest, message);
}

void CMultiView::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_rectHSplitter.PtInRect(point)) {
    m_bDraggingHorizontal = TRUE;
  } else if (m_rectVSplitter.PtInRect(point)) {
    m_bDraggingVertical = TRUE;
  } else {
    CView::OnLButtonDown(nFlags, point);
    return;
  }
  m_bDragging = TRUE;
  SetCapture();
}

void CMultiView::FollowCursor(CPoint point) {
  CRect client;
  GetClientRect(&client);
  // The bar sits just above and left of the cursor, and inside the client
  // area: dragged past an edge it stops there, and no pane is turned inside out.
  if (m_bDraggingHorizontal) {
    m_rectHSplitter.top = Clamp(point.y - 3, client.top, client.bottom - kSplitterWidth);
    m_rectHSplitter.bottom = m_rectHSplitter.top + kSplitterWidth;
  }
  if (m_bDraggingVertical) {
    m_rectVSplitter.left = Clamp(point.x - 3, client.left, client.right - kSplitterWidth);
    m_rectVSplitter.right = m_rectVSplitter.left + kSplitterWidth;
  }
}

void CMultiView::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bDragging) FollowCursor(point);
  CView::OnMouseMove(nFlags, point);
}

void CMultiView::EndDrag() {
  m_bDragging = m_bDraggingHorizontal = m_bDraggingVertical = FALSE;
  LayoutPanes(FALSE);
  Invalidate();
}

void CMultiView::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bDragging) {
    FollowCursor(point);
    EndDrag();
    // Cleared before the release, whose capture change then ends nothing.
    ReleaseCapture();
  }
  CView::OnLButtonUp(nFlags, point);
}

// The capture taken away in a drag (another program in front) ends the drag
// where the bar is, as a release would.
void CMultiView::OnCaptureChanged(CWnd* pWnd) {
  if (m_bDragging) EndDrag();
  CView::OnCaptureChanged(pWnd);
}

// ---------------------------------------------------------------- painting

CBitmap* CMultiView::PreparePicture(CDC* pDC, CDC* memory, const CRect& client) {
  if (m_picture.GetSafeHandle() == nullptr || m_pictureSize != client.Size()) {
    m_picture.DeleteObject();
    if (!m_picture.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) return nullptr;
    m_pictureSize = client.Size();
    m_bPictureStale = TRUE;
  }
  CBitmap* old = memory->SelectObject(&m_picture);
  if (m_bPictureStale) memory->FillSolidRect(&client, RGB(255, 255, 255));
  m_bPictureStale = FALSE;
  return old;
}

void CMultiView::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap* old = PreparePicture(pDC, &memory, client);
  if (old == nullptr) return;
  // A chart without a security draws nothing over its place.
  if (m_pChartPane != nullptr && !m_pChartPane->GetChart().GetSecurity().HasCode())
    memory.FillSolidRect(&m_rectChart, RGB(255, 255, 255));
  // Each pane's picture at that pane's own place. The pane windows stay where
  // they are: a paint that moved them would cause another.
  if (m_pChartPane != nullptr) {
    const int saved = memory.SaveDC();
    memory.SetViewportOrg(m_rectChart.left, m_rectChart.top);
    m_pChartPane->DrawAll(&memory);
    memory.RestoreDC(saved);
  }
  if (m_pListPane != nullptr) {
    const int saved = memory.SaveDC();
    memory.SetViewportOrg(m_rectList.left, m_rectList.top);
    m_pListPane->DrawGroupTabs(&memory);
    memory.RestoreDC(saved);
  }
  if (m_pMinutePane != nullptr) {
    const int saved = memory.SaveDC();
    memory.SetViewportOrg(m_rectMinute.left, m_rectMinute.top);
    m_pMinutePane->PaintAll(&memory);
    memory.RestoreDC(saved);
  }
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

// ---------------------------------------------------------------- the feed's notifications

LRESULT CMultiView::OnChartData(WPARAM wParam, LPARAM lParam) {
  HandOn(m_pChartPane, WM_FOREX_KLINES, wParam, lParam);
  return 0;
}

LRESULT CMultiView::OnMinuteData(WPARAM wParam, LPARAM lParam) {
  HandOn(m_pMinutePane, GetCurrentMessage()->message, wParam, lParam);
  return 0;
}

LRESULT CMultiView::OnLiveQuotes(WPARAM wParam, LPARAM lParam) {
  // Read before the first pane runs: each hand-on is a message of its own.
  const UINT message = GetCurrentMessage()->message;
  HandOn(m_pListPane, message, wParam, lParam);
  HandOn(m_pChartPane, message, wParam, lParam);
  HandOn(m_pMinutePane, message, wParam, lParam);
  return 0;
}
