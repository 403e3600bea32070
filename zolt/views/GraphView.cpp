/*
 * Draws the K-line chart of one security, lets the user lay figures over its price pane, and
 * prints the result. Menu commands, keys and clicks become calls on m_chart; handlers then draw
 * through Repaint, or leave it to the chart, whose own repaints come back through OnChartRepainted
 * so that the figures reappear. OnUpdate takes the security from the settings, while OnData takes
 * it from the master list when the feed reports news. A figure starts as the command id in
 * m_nArmedTool, lives in m_pDrawing while the mouse button is down, and moves to m_tools once
 * EndTracking finds it placed.
 */
#include "zolt/views/GraphView.h"

#include "market/MarketTag.h"
#include "market/Security.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/IndicatorParamDlg.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/RealTimeView.h"

// The framework creates the view through its run-time class, so the class must keep a constructor
// without arguments.
IMPLEMENT_DYNCREATE(CGraphView, CView)

namespace {

// The cycle of each period command, in the order of the cycles.
const UINT kCycleCommands[] = {ID_PERIOD_1MIN, ID_PERIOD_5MIN,   ID_PERIOD_15MIN, ID_PERIOD_30MIN, ID_PERIOD_60MIN,
                               ID_PERIOD_240MIN, ID_PERIOD_DAY, ID_PERIOD_WEEK, ID_PERIOD_MONTH};
// The position plus one is the chart's style number, so the order matters: ID_STYLE_TOWER at index
// 2 sets style 3.
const UINT kStyleCommands[] = {ID_STYLE_KLINE, ID_STYLE_AMERICAN, ID_STYLE_TOWER, ID_STYLE_PRICE_LINE};

// Takes the array by reference so that its length is deduced. The result is zero-based, or -1 when
// the id is not in the table.
template <size_t N>
int IndexOf(const UINT (&ids)[N], UINT id) {
  for (size_t i = 0; i < N; ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}

// The result 0 means that the id is no scale command; OnAxis then leaves the chart as it is.
int AxisModeOf(UINT id) {
  switch (id) {
    case ID_SCALE_NORMAL: return 1;
    case ID_SCALE_LOG: return 3;
    case ID_SCALE_PERCENT: return 4;
    default: return 0;
  }
}

// OnTool stores the command id and OnLButtonDown passes it unchanged to CChartTool::Create, so
// each pair must stay equal. A renumbered resource id stops the build here instead of creating the
// wrong figure.
static_assert(ID_TOOL_SEGMENT == CChartTool::kSegment && ID_TOOL_EIGHTHS == CChartTool::kEighthLines &&
                  ID_TOOL_FAN == CChartTool::kAngleFan && ID_TOOL_EXTENDED_LINE == CChartTool::kExtendedLine &&
                  ID_TOOL_ELLIPSE == CChartTool::kEllipse && ID_TOOL_FIBONACCI == CChartTool::kFibonacciLines &&
                  ID_TOOL_RECTANGLE == CChartTool::kRectangle,
              "the tools' commands are the figures' ids");

const int kColorBackground = 15;
const char* const kDefaultCode = "1414";

}  // namespace

// A range takes its lower id first, so the entries follow the ids' numeric order and not their
// names: ID_CHART_ADJUST_2 comes before ID_CHART_ADJUST_1. Ids outside a run have a range of their
// own. The four feed messages share OnData, which reads neither parameter.
BEGIN_MESSAGE_MAP(CGraphView, CView)
  ON_WM_CREATE()
  ON_WM_KEYDOWN()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
  ON_MESSAGE(WM_FOREX_KLINES, OnData)
  ON_MESSAGE(WM_FOREX_REALTIME, OnData)
  ON_MESSAGE(WM_INFO_TITLES, OnData)
  ON_MESSAGE(WM_FUTURES_REALTIME, OnData)
  ON_COMMAND_RANGE(ID_PERIOD_1MIN, ID_PERIOD_60MIN, OnCycle)
  ON_COMMAND_RANGE(ID_PERIOD_240MIN, ID_PERIOD_240MIN, OnCycle)
  ON_COMMAND_RANGE(ID_PERIOD_DAY, ID_PERIOD_MONTH, OnCycle)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_1MIN, ID_PERIOD_60MIN, OnUpdateCycle)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_240MIN, ID_PERIOD_240MIN, OnUpdateCycle)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_DAY, ID_PERIOD_MONTH, OnUpdateCycle)
  ON_COMMAND_RANGE(ID_STYLE_KLINE, ID_STYLE_TOWER, OnStyle)
  ON_COMMAND_RANGE(ID_STYLE_PRICE_LINE, ID_STYLE_PRICE_LINE, OnStyle)
  ON_UPDATE_COMMAND_UI_RANGE(ID_STYLE_KLINE, ID_STYLE_TOWER, OnUpdateStyle)
  ON_UPDATE_COMMAND_UI_RANGE(ID_STYLE_PRICE_LINE, ID_STYLE_PRICE_LINE, OnUpdateStyle)
  ON_COMMAND_RANGE(ID_SCALE_LOG, ID_SCALE_NORMAL, OnAxis)
  ON_UPDATE_COMMAND_UI_RANGE(ID_SCALE_LOG, ID_SCALE_NORMAL, OnUpdateAxis)
  ON_COMMAND_RANGE(ID_CHART_ADJUST_2, ID_CHART_ADJUST_1, OnCursorCommand)
  ON_COMMAND_RANGE(ID_CHART_ADJUST_3, ID_CHART_ADJUST_6, OnCursorCommand)
  ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
  ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
  ON_COMMAND(ID_PREV_SECURITY, OnPreviousSecurity)
  ON_COMMAND(ID_NEXT_SECURITY, OnNextSecurity)
  ON_COMMAND_RANGE(ID_TOOL_SEGMENT, ID_TOOL_SEGMENT, OnTool)
  ON_COMMAND_RANGE(ID_TOOL_EIGHTHS, ID_TOOL_EXTENDED_LINE, OnTool)
  ON_COMMAND_RANGE(ID_TOOL_ELLIPSE, ID_TOOL_RECTANGLE, OnTool)
  ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SEGMENT, ID_TOOL_SEGMENT, OnUpdateTool)
  ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_EIGHTHS, ID_TOOL_EXTENDED_LINE, OnUpdateTool)
  ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_ELLIPSE, ID_TOOL_RECTANGLE, OnUpdateTool)
  ON_COMMAND(ID_TOOL_CLEAR, OnClearTools)
  ON_COMMAND(ID_INFO_WINDOW, OnTogglePanel)
  ON_UPDATE_COMMAND_UI(ID_INFO_WINDOW, OnUpdateTogglePanel)
  ON_COMMAND(ID_INDICATOR_PARAMS, OnIndicatorParameters)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CGraphView::CGraphView()
    : m_nArmedTool(0),
      m_bTracking(FALSE),
      m_hArrow(::LoadCursor(nullptr, IDC_ARROW)),
      m_hCross(::LoadCursor(nullptr, IDC_CROSS)),
      m_pDrawing(nullptr),
      m_bUpdating(FALSE) {}

// The view owns its figures. The unfinished one is not in m_tools yet, since EndTracking clears
// m_pDrawing before it stores the figure, so nothing is destroyed twice here.
CGraphView::~CGraphView() {
  if (m_pDrawing != nullptr) m_pDrawing->Destroy();
  for (CChartTool* tool : m_tools) tool->Destroy();
  m_tools.clear();
}

int CGraphView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  // Stock fonts belong to the system, so there is nothing to delete later.
  HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
  if (font == nullptr) font = ::GetStockObject(ANSI_VAR_FONT);
  SendMessage(WM_SETFONT, (WPARAM)font, 0);
  m_chart.SetOwner(this);
  return 0;
}

void CGraphView::OnInitialUpdate() {
  m_chart.SetOwner(this);
  CView::OnInitialUpdate();
}

// ---- drawing ----

void CGraphView::Repaint() {
  // A client DC draws at once, without invalidating the window, so no background erase comes
  // before the drawing.
  CClientDC dc(this);
  OnDraw(&dc);
}

void CGraphView::OnDraw(CDC* pDC) { DrawAll(pDC); }

// The chart goes first: drawn later it would cover the figures, and they are clipped to its price
// pane.
void CGraphView::DrawAll(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  m_chart.Draw(pDC, client.left, client.top, client.right, client.bottom, FALSE);
  DrawTools(pDC);
  DrawFigureInProgress(pDC);
}

// The chart can repaint itself without going through DrawAll, which wipes what lies over it. Both
// kinds of figure are put back on the same DC.
void CGraphView::OnChartRepainted(CDC* pDC) {
  DrawTools(pDC);
  DrawFigureInProgress(pDC);
}

// Runs before each use of a figure rather than once at its creation, because the price pane
// changes with the window's size and with the chart's layout.
void CGraphView::PrepareTool(CChartTool* tool) {
  const CRect& pane = m_chart.GetPricePaneRect();
  tool->SetOwner(this);
  tool->SetClipRect(pane.left, pane.top, pane.right, pane.bottom);
}

void CGraphView::DrawTools(CDC* pDC) {
  for (CChartTool* tool : m_tools) {
    PrepareTool(tool);
    tool->Draw(pDC);
  }
}

void CGraphView::DrawFigureInProgress(CDC* pDC) {
  if (!m_bTracking || m_pDrawing == nullptr) return;
  PrepareTool(m_pDrawing);
  // In XOR mode a second drawing of the same shape restores the pixels below it, which a rubber
  // band relies on. The old mode goes back because the DC belongs to the caller.
  const int oldMode = pDC->SetROP2(R2_XORPEN);
  m_pDrawing->Draw(pDC);
  pDC->SetROP2(oldMode);
}

BOOL CGraphView::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, GetAppSettings().GetColor(kColorBackground));
  // TRUE tells Windows that the background is done, so the default erase does not follow.
  return TRUE;
}

void CGraphView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  if (CMainFrame* frame = GetMainFrame()) frame->HideGenie();
}

// ---- the mapping of the figures ----

ToolMapping CGraphView::CurrentMapping() {
  ToolMapping map;
  map.plot = m_chart.GetPlotRect();
  map.first = m_chart.GetFirstVisible();
  map.last = m_chart.GetLastVisible();
  map.step = m_chart.GetBarStep();
  // Without a price range there is no vertical scale. Setting both bar limits to -1 marks the
  // mapping as one without visible bars.
  if (!m_chart.GetPriceRange(map.first, map.last, &map.minimum, &map.maximum)) map.first = map.last = -1;
  return map;
}

BOOL CGraphView::DataToScreen(int bar, float price, CPoint* point) {
  return ToolDataToScreen(CurrentMapping(), bar, price, point);
}

// The mapping works in double and the result is narrowed to float. A caller that needs only the
// bar may pass null for price.
int CGraphView::ScreenToData(int x, int y, float* price) {
  double value = 0;
  const int bar = ToolScreenToData(CurrentMapping(), x, y, &value);
  if (price != nullptr) *price = static_cast<float>(value);
  return bar;
}

// Gives -1 when the chart has no rectangle for the bar, so callers must test for it before using
// the result as a coordinate.
int CGraphView::BarCentreX(int bar) {
  int centre = 0;
  return m_chart.GetBarRect(bar, nullptr, nullptr, nullptr, &centre) ? centre : -1;
}

// ---- update and data ----

void CGraphView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  // Reloads on each activation, so a security chosen in another view shows up when the chart comes
  // to the front.
  if (bActivate) OnUpdate(nullptr, kHintChart, nullptr);
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CGraphView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  // Hint 0 comes with a security shown by code or index: while the chart is on
  // the screen already, its activation brings no update of its own.
  if ((lHint != kHintChart && lHint != kHintShowSecurity) || m_bUpdating) return;
  // The info windows are handled before the visibility test, so this happens even when the chart
  // itself is hidden and the rest is skipped.
  if (CMainFrame* frame = GetMainFrame()) {
    if (frame->GetInfoListDlg().GetSafeHwnd() != nullptr) frame->GetInfoListDlg().ShowWindow(SW_HIDE);
    if (frame->GetInfoTextDlg().GetSafeHwnd() != nullptr) frame->GetInfoTextDlg().HideIfOtherSecurity();
  }
  if (!IsWindowVisible()) return;
  // Taking the focus may activate the view again.
  m_bUpdating = TRUE;
  // Activation calls OnUpdate again through OnActivateView; m_bUpdating makes that inner call
  // return at once, and the outer one does the loading.
  SetFocus();
  m_bUpdating = FALSE;
  CAppSettings& settings = GetAppSettings();
  CSecurity current;
  if (settings.GetCurrentSecurity(&current)) {
    m_chart.SetSecurity(current);
    m_chart.Reload(FALSE, 0);
  } else {
    // With no current security the default code is loaded into the chart and then also selected in
    // the settings, so that both name the same security and the next update finds it there.
    m_chart.LoadByCode(kDefaultCode);
    m_chart.Reload(TRUE, 0);
    settings.SelectSecurityByCode(kDefaultCode, 0);
  }
  const MarketTag market = m_chart.GetSecurity().GetMarket();
  // True for every market except the two named ones. Only those two keep the 240-minute cycle
  // here; a chart left on it by one of them falls back to 60 minutes. SetCycle repaints by itself,
  // hence the else.
  const BOOL futures = market != kMarketJZWH && market != kMarketGCWH;
  if (futures && m_chart.GetCycle() == kCycle240Min) SetCycle(kCycle60Min);
  else Repaint();
}

LRESULT CGraphView::OnData(WPARAM, LPARAM) {
  // The master list's current record itself: a copy of it first would copy
  // the day's trades twice for every notification.
  const CSecurityList& master = GetSecurityList();
  // The index may be out of range, for instance while the list is empty. The chart then keeps its
  // security and is only drawn again.
  const int current = master.GetCurrentIndex();
  if (current >= 0 && current < master.GetSize()) m_chart.SetSecurity(*master.GetAt(current));
  Repaint();
  FocusActiveView();
  return 0;
}

// The arguments of SetWindow are the first bar, the last bar and the cursor. Bar indexes of the
// old cycle point at other times in the new series, so all three are given up before the repaint.
void CGraphView::SetCycle(int cycle) {
  m_chart.SetCycle(cycle);
  m_chart.SetWindow(-1, -1, -1);
  Repaint();
}

// Only empties the caches; the caller has to repaint to show new values, as
// OpenIndicatorParameters does.
void CGraphView::RecomputeIndicators() { m_chart.ClearIndicatorCaches(); }

// The settings move their own selection, and OnUpdate then reads it back from there; the local
// security is needed only for the call. When there is no step to make, nothing is reloaded.
void CGraphView::StepSecurity(BOOL next) {
  CSecurity security;
  CAppSettings& settings = GetAppSettings();
  const int stepped = next ? settings.SelectNextSecurity(&security) : settings.SelectPreviousSecurity(&security);
  if (stepped) OnUpdate(nullptr, kHintChart, nullptr);
}

// ---- commands ----

void CGraphView::OnCycle(UINT nID) {
  const int i = IndexOf(kCycleCommands, nID);
  // Cycles count from 1 in the table's order: ID_PERIOD_5MIN has index 1 and sets cycle 2.
  // Inserting a command in the middle would shift the ones after it.
  if (i >= 0) SetCycle(i + 1);
}

void CGraphView::OnUpdateCycle(CCmdUI* pCmdUI) {
  // An id outside the table gives -1 + 1 = 0, while the table's own commands give 1 to 9.
  pCmdUI->SetCheck(m_chart.GetCycle() == IndexOf(kCycleCommands, pCmdUI->m_nID) + 1);
}

void CGraphView::OnUpdateCycleDay(CCmdUI* pCmdUI) { OnUpdateCycle(pCmdUI); }

void CGraphView::OnStyle(UINT nID) {
  const int i = IndexOf(kStyleCommands, nID);
  if (i < 0) return;
  m_chart.SetStyle(i + 1);
  Repaint();
}

void CGraphView::OnUpdateStyle(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_chart.GetStyle() == IndexOf(kStyleCommands, pCmdUI->m_nID) + 1);
}

void CGraphView::OnAxis(UINT nID) {
  const int mode = AxisModeOf(nID);
  if (mode == 0) return;
  m_chart.SetAxisMode(mode);
  Repaint();
  FocusActiveView();
}

void CGraphView::OnUpdateAxis(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_chart.GetAxisMode() == AxisModeOf(pCmdUI->m_nID)); }

// These commands do the same as the arrow, Ctrl+arrow, Home and End keys in OnKeyDown; a change to
// one belongs in the other too. No Repaint follows here, so the redraw is left to the chart.
void CGraphView::OnCursorCommand(UINT nID) {
  switch (nID) {
    case ID_CHART_ADJUST_1: m_chart.CursorLeft(); break;
    case ID_CHART_ADJUST_2: m_chart.CursorRight(); break;
    case ID_CHART_ADJUST_3: m_chart.PageLeft(); break;
    case ID_CHART_ADJUST_4: m_chart.PageRight(); break;
    case ID_CHART_ADJUST_5: m_chart.CursorHome(); break;
    case ID_CHART_ADJUST_6: m_chart.CursorEnd(); break;
    default: break;
  }
}

void CGraphView::OnZoomIn() { m_chart.ZoomIn(); }
void CGraphView::OnZoomOut() { m_chart.ZoomOut(); }
void CGraphView::OnPreviousSecurity() { StepSecurity(FALSE); }
void CGraphView::OnNextSecurity() { StepSecurity(TRUE); }

// Choosing the armed tool again disarms it, and choosing another replaces it. Zero means that no
// tool is armed, so no tool's id may be zero.
void CGraphView::OnTool(UINT nID) { m_nArmedTool = m_nArmedTool == nID ? 0 : nID; }
void CGraphView::OnUpdateTool(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nArmedTool == pCmdUI->m_nID); }

// Removes the finished figures only; one still being drawn stays in m_pDrawing.
void CGraphView::OnClearTools() {
  for (CChartTool* tool : m_tools) tool->Destroy();
  m_tools.clear();
  m_nArmedTool = 0;
  Repaint();
}

void CGraphView::OnTogglePanel() {
  m_chart.SetInfoWindow(!m_chart.GetInfoWindow());
  Repaint();
}

void CGraphView::OnUpdateTogglePanel(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_chart.GetInfoWindow()); }

// Opens the dialog at the first overlay of the main chart, or at indicator 0 when there is none.
void CGraphView::OnIndicatorParameters() {
  const CDWordArray& overlays = GetAppSettings().GetMainChartIndicators();
  OpenIndicatorParameters(overlays.GetSize() > 0 ? static_cast<int>(overlays[0]) : 0);
}

// ---- the chart's calls out ----

void CGraphView::ShowInfoList(const char* code, const CInfoArray& records, int kind) {
  CMainFrame* frame = GetMainFrame();
  if (frame != nullptr && frame->GetInfoListDlg().GetSafeHwnd() != nullptr)
    frame->GetInfoListDlg().ShowTitles(records, code, kind);
}

void CGraphView::OpenIndicatorParameters(int indicatorId) {
  CIndicatorParamDlg dialog(GetMainFrame());
  // The starting indicator must be set before DoModal, which returns only when the dialog closes.
  // Any result but IDOK leaves caches and chart untouched.
  dialog.SetInitialIndicator(indicatorId);
  if (dialog.DoModal() != IDOK) return;
  RecomputeIndicators();
  Repaint();
}

void CGraphView::SelectChartIndicator(int indicatorId) { SetChartIndicator(indicatorId); }

// ---- keys ----

BOOL CGraphView::PreTranslateMessage(MSG* pMsg) {
  // F5 is the frame's accelerator of the chart itself: here it leads to the
  // minute chart, shown with its price line.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
    ActivateView(ZoltView::kRealTime);
    if (CRealTimeView* minutes = DYNAMIC_DOWNCAST(CRealTimeView, GetRealTimeView())) {
      minutes->SetMode(CRealTimeChart::kModeMinutes);
      minutes->OnUpdate(nullptr, CRealTimeView::kHintSecurity, nullptr);
    }
    // TRUE ends the message here, so the frame's accelerator never sees this F5.
    return TRUE;
  }
  return CView::PreTranslateMessage(pMsg);
}

void CGraphView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_RETURN:
      ActivateView(ZoltView::kQuoteList);
      break;
    case VK_ESCAPE:
      // Escape works in two steps: depending on what SetCursorIndex(-1) returns, it either leaves
      // for the quote list or stays and repaints the chart without its cursor.
      if (m_chart.SetCursorIndex(-1)) ActivateView(ZoltView::kQuoteList);
      else Repaint();
      break;
    case VK_PRIOR: StepSecurity(FALSE); break;
    case VK_NEXT: StepSecurity(TRUE); break;
    case VK_HOME: m_chart.CursorHome(); break;
    case VK_END: m_chart.CursorEnd(); break;
    case VK_LEFT:
      if (::GetKeyState(VK_CONTROL) < 0) m_chart.PageLeft();
      else m_chart.CursorLeft();
      break;
    case VK_RIGHT:
      if (::GetKeyState(VK_CONTROL) < 0) m_chart.PageRight();
      else m_chart.CursorRight();
      break;
    case VK_UP: m_chart.ZoomIn(); break;
    case VK_DOWN: m_chart.ZoomOut(); break;
    // Steps to the next cycle and wraps around: from 60 minutes (5) to 240 minutes (6), and from
    // the month (9) back to 1 minute.
    case VK_F8: SetCycle(m_chart.GetCycle() >= kCycleMonth ? kCycle1Min : m_chart.GetCycle() + 1); break;
    default: break;
  }
  // The figures are drawn once more after the key's action. The window is tested first because the
  // action may have switched views.
  if (::IsWindow(m_hWnd)) {
    CClientDC dc(this);
    DrawTools(&dc);
  }
  CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- mouse ----

void CGraphView::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_nArmedTool != 0 && !m_bTracking) {
    CChartTool* tool = CChartTool::Create(m_nArmedTool);
    // Disarmed before the result is known, so one command gives one figure, and a failed creation
    // does not leave the tool armed for the next click.
    m_nArmedTool = 0;
    if (tool != nullptr) {
      PrepareTool(tool);
      tool->Begin(point.x, point.y);
      m_pDrawing = tool;
      m_bTracking = TRUE;
      SetCapture();
      ::SetCursor(m_hCross);
      // ClipCursor works in screen coordinates, so the pane is converted first. The mouse then
      // stays inside the price pane until EndTracking frees it.
      CRect pane = m_chart.GetPricePaneRect();
      ClientToScreen(&pane);
      ::ClipCursor(&pane);
    }
  } else if (!m_bTracking) {
    m_chart.OnClick(point);
  }
  CView::OnLButtonDown(nFlags, point);
}

void CGraphView::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bTracking && m_pDrawing != nullptr) {
    ::SetCursor(m_hCross);
    // The feed can repaint the chart between two moves, so the clip is set again from the current
    // pane.
    PrepareTool(m_pDrawing);
    m_pDrawing->Track(point.x, point.y);
  }
  CView::OnMouseMove(nFlags, point);
}

// Reached from button-up, lost capture and cancel mode, sometimes twice for one figure. The flag
// is cleared first, so a second call returns at once and the figure is stored or destroyed exactly
// once.
void CGraphView::EndTracking() {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  CChartTool* tool = m_pDrawing;
  m_pDrawing = nullptr;
  // A figure whose anchors were never placed could never be drawn.
  if (tool != nullptr && tool->IsPlaced()) m_tools.push_back(tool);
  else if (tool != nullptr) tool->Destroy();
  ::SetCursor(m_hArrow);
  ::ClipCursor(nullptr);
}

void CGraphView::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    // ReleaseCapture sends WM_CAPTURECHANGED, whose handler calls EndTracking too. Ending first
    // turns that second call into a no-op.
    EndTracking();
    ::ReleaseCapture();
  }
  CView::OnLButtonUp(nFlags, point);
}

// When another window takes the mouse, no button-up will come, so the figure ends here and the
// cursor's clip is lifted.
void CGraphView::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) EndTracking();
  CView::OnCaptureChanged(pWnd);
}

LRESULT CGraphView::OnCancelMode(WPARAM, LPARAM) {
  if (m_bTracking) {
    EndTracking();
    // The capture may already belong to another window, and that one must not lose it.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  return Default();
}

void CGraphView::OnLButtonDblClk(UINT, CPoint point) { m_chart.OnDoubleClick(point); }

// ---- printing ----

BOOL CGraphView::OnPreparePrinting(CPrintInfo* pInfo) {
  pInfo->SetMaxPage(1);
  return DoPreparePrinting(pInfo);
}

void CGraphView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  // The zoom and the cursor are saved because drawing for the page changes the chart's layout;
  // they are put back at the end.
  const int first = m_chart.GetFirstVisible(), last = m_chart.GetLastVisible(), cursor = m_chart.GetCursor();
  const CRect& page = pInfo->m_rectDraw;
  // One unit has the same length on both axes in this mode, so the picture keeps its shape. On a
  // page area of 2040 x 2000 the scale is 2 and the picture takes 2040 x 1172. The window extent
  // must be set before the viewport extent, or the scale would be worked out from the wrong size.
  const int oldMode = pDC->SetMapMode(MM_ISOTROPIC);
  pDC->SetWindowOrg(0, 0);
  pDC->SetWindowExt(kPrintWidth, kPrintHeight);
  pDC->SetViewportOrg(page.left, page.top);
  pDC->SetViewportExt(page.Width(), page.Height());
  m_chart.Draw(pDC, 0, 0, kPrintWidth, kPrintHeight, FALSE);
  m_chart.DrawReadout(pDC, m_chart.GetReadoutRect());
  pDC->SetMapMode(oldMode);
  // The page's layout must not stay: zoom, cursor and clicks map through the client.
  CRect client;
  GetClientRect(&client);
  m_chart.Layout(client);
  // Follows Layout so that the saved bars apply to the client's panes, and precedes the range
  // calculation, which needs them.
  m_chart.SetWindow(first, last, cursor);
  m_chart.ComputeVisibleRange();
}
