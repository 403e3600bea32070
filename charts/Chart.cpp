// The portable half of CChart: state, layout, the visible window, bar geometry,
// price scales, the data the chart copies and asks for, the live merge, and the
// rules of the cursor, the moves and the clicks.
#include "charts/Chart.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "charts/AxisScale.h"
#include "charts/ChartSettings.h"
#include "charts/DateKeys.h"
#include "charts/ParameterBytes.h"
#include "indicators/IndicatorTable.h"
#include "market/FeedRequests.h"
#include "market/MarketTime.h"
#include "market/SecurityList.h"

namespace {

// Ascending order matters: WiderStep and NarrowerStep move one index at a time. Each rung also
// needs a case in BodyWidth, or GetBarRect finds no geometry for the bars at that step.
const int kZoomLadder[] = {1, 2, 4, 5, 6, 7, 9, 10, 13, 15};
const int kZoomRungs = sizeof(kZoomLadder) / sizeof(kZoomLadder[0]);

int RungOf(int step) {
  for (int i = 0; i < kZoomRungs; ++i)
    if (kZoomLadder[i] == step) return i;
  return -1;
}

// Body width of a bar by the step; 0 for a step off the ladder.
int BodyWidth(int step) {
  // The widths are odd so that x0 + w / 2 is the exact middle pixel. At step 6 the body takes 5
  // pixels, its centre is x0 + 2, and one pixel stays free before the next bar.
  switch (step) {
    case 1:
    case 2:
      return 1;
    case 4:
    case 5:
      return 3;
    case 6:
    case 7:
      return 5;
    case 9:
    case 10:
      return 7;
    case 13:
    case 15:
      return 11;
    default:
      return 0;
  }
}

// Binds an indicator to the series unless it is bound to it already (binding
// empties its cache).
void BindTo(CIndicator& indicator, CKLineSeries* series) {
  if (indicator.GetSeries() != series) indicator.AttachSeries(series);
}

int Truncate(double v) {
  // No value of a pane lies near the ends of int; NaN maps to 0 rather than to
  // whatever the conversion would make of it.
  if (!(v == v)) return 0;
  // Converting a double outside the range of int is undefined in C++, so large values stop at a
  // billion either way before the cast.
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

}  // namespace

// m_priceRange is given a series that lives inside m_security, so m_security has to stay declared
// before it in the class. The window and cursor start at -1, which makes the first
// ComputeVisibleRange show the newest bars.
CChart::CChart()
    : m_nTitleHeight(19),
      m_nDateAxisHeight(18),
      m_nPlotStrip(15),
      m_nValueTextOrigin(70),
      m_nValueTextPitch(100),
      m_nDefaultStep(6),
      m_pOwner(nullptr),
      m_nCycle(kCycleDay),
      m_nAdjustMode(GetChartSettings().GetPriceAdjustMode()),
      m_nDataOption(GetChartSettings().GetChartViewMode()),
      m_nCursor(-1),
      m_nFirst(-1),
      m_nLast(-1),
      m_nStep(6),
      m_nStyle(kStyleCandle),
      m_bPanelShown(TRUE),
      m_nAxisMode(1),
      m_bHideToggle(FALSE),
      m_priceRange(&m_security.GetKLine(kCycleDay)),
      m_bTitleAfterBody(FALSE) {
  std::strcpy(m_szPriceFormat, "%.0f");
}

CChart::~CChart() {
  // The indicators are bound to series inside m_security, so their results go before the series
  // do.
  ClearIndicatorCaches();
  m_security.Reset();
  m_markers.clear();
}

void CChart::SetMargins(int titleHeight, int dateAxisHeight, int plotStrip, int valueTextOrigin, int valueTextPitch,
                        int defaultStep) {
  m_nTitleHeight = titleHeight;
  m_nDateAxisHeight = dateAxisHeight;
  m_nPlotStrip = plotStrip;
  m_nValueTextOrigin = valueTextOrigin;
  m_nValueTextPitch = valueTextPitch;
  m_nDefaultStep = defaultStep;
}

void CChart::SetCycle(int cycle) {
  // The window and cursor keep their indices across the change; ComputeVisibleRange fits them to
  // the length of the new cycle's series. Reload binds the indicators to that series.
  m_nCycle = cycle;
  Reload(FALSE, 0);
}

void CChart::SetAdjustMode(int mode) {
  m_nAdjustMode = mode;
  // The constructor takes its starting mode from these same settings, so the choice is written
  // there as well as to the member.
  GetChartSettings().SetPriceAdjustMode(mode);
  Reload(FALSE, 0);
}

void CChart::SetDataOption(int option) {
  m_nDataOption = option;
  GetChartSettings().SetChartViewMode(option);
  Reload(FALSE, 0);
}

// Nothing is checked here. ComputeVisibleRange brings the values into the series and drops a
// cursor outside the window.
void CChart::SetWindow(int first, int last, int cursor) {
  m_nFirst = first;
  m_nLast = last;
  m_nCursor = cursor;
}

BOOL CChart::SetBarStep(int step) {
  if (RungOf(step) < 0) return FALSE;
  m_nStep = step;
  return TRUE;
}

int CChart::WiderStep(int step) {
  const int rung = RungOf(step);
  // A step off the ladder has no neighbour and comes back unchanged.
  if (rung < 0) return step;
  return kZoomLadder[rung + 1 < kZoomRungs ? rung + 1 : rung];
}

int CChart::NarrowerStep(int step) {
  const int rung = RungOf(step);
  if (rung < 0) return step;
  return kZoomLadder[rung > 0 ? rung - 1 : 0];
}

// ---- Layout and scales ----

void CChart::Layout(const CRect& client) {
  if (client.IsRectEmpty()) return;
  m_rcClient = client;
  const int L = client.left, T = client.top, R = client.right, B = client.bottom;
  const int H = B - T;
  m_rcReadout.SetRect(L + 1, T + 2 * m_nTitleHeight, L + 66, T + 2 * m_nTitleHeight + 313);
  const int panelTop = T + m_nTitleHeight + 25;
  if (m_bPanelShown) m_rcPanel.SetRect(R - kPanelWidth, panelTop, R, B);
  else m_rcPanel.SetRect(R, panelTop, R, B);
  // The price pane's bottom is measured from 0: the chart is always laid out
  // in a rectangle whose top is 0 (the view's client area, the print page).
  m_rcPricePane.SetRect(L + 68, T + m_nTitleHeight, m_bPanelShown ? R - kPanelWidth - 1 : R - 15, 8 * H / 13);
  // The rectangles from here on are built from the price pane and from each other, so the order of
  // these calls must hold. For a height of 650 and a date axis of 18, the price pane ends at 400,
  // the first sub-pane at 500 and the second at 635.
  m_rcToggle.SetRect(m_rcPricePane.right - 22, T, m_rcPricePane.right - 2, T + kToggleHeight);
  m_rcPlot.SetRect(m_rcPricePane.left, m_rcPricePane.top + m_nPlotStrip, m_rcPricePane.right, m_rcPricePane.bottom);
  m_rcSub1.SetRect(L + 68, m_rcPricePane.bottom, m_rcPricePane.right, m_rcPricePane.bottom + 2 * H / 13);
  m_rcSub2.SetRect(L + 68, m_rcSub1.bottom, m_rcPricePane.right, m_rcSub1.bottom + 3 * H / 13 - m_nDateAxisHeight + 3);
  m_rcColumn.SetRect(m_rcPricePane.left, m_rcPricePane.top, m_rcPricePane.right, B);
}

void CChart::ComputeVisibleRange() {
  const int width = m_rcPlot.right - m_rcPlot.left;
  if (width <= 0 || m_nStep <= 0) return;
  // Whole bars only: 731 pixels at step 6 give 121 bars, and the 5 pixels over stay empty.
  const int n = width / m_nStep;
  if (n <= 0) return;
  const int count = GetSeries().GetSize();
  if (count == 0) {
    m_nFirst = m_nLast = m_nCursor = -1;
    return;
  }
  // The sharing below measures the cursor's distance from m_nLast, so a cursor outside the old
  // window is dropped first.
  if (m_nCursor >= 0 && (m_nCursor < m_nFirst || m_nCursor > m_nLast)) m_nCursor = -1;
  if (m_nFirst == -1 || m_nLast == -1) {
    m_nLast = count - 1;
  } else {
    // Example: window 100 to 199, cursor 150, room for 50 bars. d is 99, the last bar moves back
    // by 50 * 49 / 99 = 24 to 175 and the first becomes 126, so the cursor stays near the middle.
    const int d = m_nLast - m_nFirst;
    // The bars gained or lost are shared out so that the cursor keeps its
    // relative place in the window.
    if (d + 1 < n && m_nCursor >= 0 && d > 0)
      m_nLast += (m_nFirst + n - m_nLast - 1) * (m_nLast - m_nCursor) / d;
    else if (n < d + 1 && m_nCursor >= 0 && d > 0)
      m_nLast -= (d - n + 1) * (m_nLast - m_nCursor) / d;
  }
  if (m_nLast > count - 1) m_nLast = count - 1;
  m_nFirst = m_nLast - n + 1;
  // Too few bars to the left of m_nLast: the window starts at bar 0 and fills to the right as far
  // as the series goes. With 10 bars and room for 121 it becomes 0 to 9.
  if (m_nFirst < 0) {
    m_nFirst = 0;
    m_nLast = n - 1;
    if (m_nLast > count - 1) m_nLast = count - 1;
  }
  // Checked again because the clamping above can move the window off the cursor.
  if (m_nCursor >= 0 && (m_nCursor < m_nFirst || m_nCursor > m_nLast)) m_nCursor = -1;
}

int CChart::GetBarRect(int index, CRect* column, int* bodyLeft, int* bodyRight, int* centre) const {
  // A bar has geometry just while it is inside the window, so ComputeVisibleRange must run before
  // this is asked. The outputs are left untouched when 0 is returned.
  if (index < 0 || m_nFirst < 0 || index < m_nFirst || index > m_nLast) return 0;
  const int w = BodyWidth(m_nStep);
  if (w == 0) return 0;
  const int x0 = m_rcPlot.left + (index - m_nFirst) * m_nStep;
  CRect col(x0, m_rcPricePane.top, x0 + m_nStep, m_rcClient.bottom);
  if (col.IsRectEmpty()) return 0;
  if (column != nullptr) *column = col;
  if (bodyLeft != nullptr) *bodyLeft = x0;
  if (bodyRight != nullptr) *bodyRight = x0 + w;
  if (centre != nullptr) *centre = x0 + w / 2;
  return 1;
}

int CChart::GetPriceRange(int first, int last, double* minimum, double* maximum) {
  CKLineSeries& series = GetSeries();
  const int count = series.GetSize();
  // Both ends must be real bars; an empty series or a window of -1 fails here, before the
  // indicator is asked.
  if (first < 0 || last < 0 || first >= count || last >= count) return 0;
  BindTo(m_priceRange, &series);
  double lo = 0, hi = 0;
  if (!m_priceRange.GetMinMaxInfo(first, last, &lo, &hi)) return 0;
  // Bars that never moved at a price of exactly 100 fall between the range's
  // two minimum spans; they get the span of the prices above 100.
  if (!(hi > lo)) hi = lo + (lo >= 100 ? 3 : 0.03);
  // The overlays are drawn with the user's parameters: the scale must hold
  // them as drawn.
  const CDWordArray& overlays = GetChartSettings().GetMainChartIndicators();
  // Overlays can widen the range but not narrow it: bars from 98 to 110 with an average line from
  // 95 to 105 give 95 to 110. An overlay with no values over these bars is passed over.
  for (int k = 0; k < overlays.GetSize(); ++k) {
    CIndicator* overlay = PrepareIndicator(static_cast<int>(overlays[k]));
    double a = 0, b = 0;
    if (overlay == nullptr || !overlay->GetMinMaxInfo(first, last, &a, &b)) continue;
    if (a < lo) lo = a;
    if (b > hi) hi = b;
  }
  if (minimum != nullptr) *minimum = lo;
  if (maximum != nullptr) *maximum = hi;
  return 1;
}

CChart::Mapping CChart::CandleMapping(double minimum) const {
  // No logarithm of a range that reaches 0: such a scale is drawn linear.
  return m_nAxisMode == kAxisLogarithmic && minimum > 0 ? kMapLogarithmic : kMapFull;
}

int CChart::PriceToY(double v, Mapping mapping, double minimum, double maximum) const {
  // y grows downward, so the minimum maps to the plot's bottom and the maximum to its top. With
  // the plot from 34 to 434 and a range of 10 to 20, a price of 15 lands at 234.
  const double t = m_rcPlot.top, b = m_rcPlot.bottom;
  // A flat or NaN range would divide by zero or spread NaN, so the price goes to the bottom edge.
  if (!(maximum > minimum)) return Truncate(b);
  switch (mapping) {
    case kMapLogarithmic:
      if (minimum > 0) {
        // A price of 0 or less has no logarithm and is put at the bottom edge.
        if (!(v > 0)) return Truncate(b);
        return Truncate(b - (b - t) * (std::log(v) - std::log(minimum)) / (std::log(maximum) - std::log(minimum)));
      }
      // A minimum of 0 or less falls through to the linear formula, the same choice CandleMapping
      // makes.
      break;
    case kMapReduced:
      // Keeps 16 pixels free at the top: in the plot from 34 to 434 the maximum lands at 50
      // instead of 34.
      return Truncate(b - (b - t - 16) * (v - minimum) / (maximum - minimum));
    case kMapFull:
      break;
  }
  return Truncate(b - (b - t) * (v - minimum) / (maximum - minimum));
}

std::vector<DateLabel> CChart::BuildDateLabels(const std::function<int(const CString&)>& width) {
  std::vector<DateLabel> labels;
  if (m_nFirst < 0 || m_nLast < m_nFirst) return labels;
  CKLineSeries& series = GetSeries();
  const bool dayKeys = IsDayOrLongerCycle(m_nCycle);
  // Which part of the date must change for a label, and how it is printed.
  DatePart part;
  if (m_nCycle == kCycleDay) part = kDatePartMonth;
  else if (m_nCycle == kCycleWeek || m_nCycle == kCycleMonth) part = kDatePartYear;
  else if (m_nCycle >= kCycle1Min && m_nCycle <= kCycle240Min) part = kDatePartDay;
  else return labels;
  // Far enough left that the first label cannot be refused for lack of room.
  int endOfLast = m_rcPlot.left - 1000000;
  // Each bar is compared with the one before it, and bar 0 has none.
  const int first = m_nFirst > 0 ? m_nFirst : 1;
  for (int i = first; i <= m_nLast && i < series.GetSize(); ++i) {
    const DateFields* now = LookUpDateKey(series.GetAt(i)->dateKey, dayKeys);
    const DateFields* before = LookUpDateKey(series.GetAt(i - 1)->dateKey, dayKeys);
    if (now == nullptr || before == nullptr || !DatePartDiffers(*now, *before, part)) continue;
    CRect column;
    if (!GetBarRect(i, &column, nullptr, nullptr, nullptr)) continue;
    // A label that would touch the previous one is dropped and does not move endOfLast. After a
    // label at x 100 that is 40 wide, the next must start beyond 140.
    if (column.left <= endOfLast) continue;
    DateLabel label{i, column.left, FormatDatePart(*now, part)};
    endOfLast = column.left + width(label.text);
    labels.push_back(label);
  }
  return labels;
}

// ---- Data ----

BOOL CChart::IsForex() const { return IsForexMarket(m_security.GetMarket()) ? TRUE : FALSE; }

int CChart::SetSecurity(const CSecurity& security) {
  // The old indices mean nothing in another security's bars. The argument must not be the chart's
  // own m_security, since that is reset before the copy is taken.
  SetWindow(-1, -1, -1);
  ClearIndicatorCaches();
  m_security.Reset();
  m_security.CopyFrom(security);
  std::strcpy(m_szPriceFormat, IsForex() ? "%.4f" : "%.0f");
  // The fold base is carried from one MergeLiveQuote to the next and belongs to the bars just
  // replaced.
  m_fold = LiveFoldBase();
  return 1;
}

int CChart::LoadByCode(const char* code) {
  // A missing or unknown code leaves the current security in place. A found one is copied from the
  // list without any feed request; those are made by Reload.
  if (code == nullptr || code[0] == '\0') return 0;
  const CSecurityList& master = GetSecurityList();
  int index = -1;
  if (!master.Lookup(code, nullptr, &index)) return 0;
  return SetSecurity(*master.GetAt(index));
}

void CChart::Reset() {
  ClearIndicatorCaches();
  m_security.Reset();
  m_fold = LiveFoldBase();
}

int CChart::Reload(BOOL force, int historyTime) {
  if (!m_security.HasCode()) return 0;
  std::strcpy(m_szPriceFormat, IsForex() ? "%.4f" : "%.0f");
  const CSecurityList& master = GetSecurityList();
  int index = -1;
  if (master.Lookup(m_security.GetCode(), nullptr, &index)) {
    const CSecurity& record = *master.GetAt(index);
    // The lookup goes by code alone, so the market is compared too before the chart's copy is
    // overwritten. Without a match the chart keeps the data it has.
    if (record.IsSameSecurity(m_security.GetMarket(), m_security.GetCode())) {
      m_security.CopyFrom(record);
      m_fold = LiveFoldBase();
    }
  }
  // Without a feed the chart still refreshes from the security list and rebinds its indicators.
  if (IFeedRequests* feed = GetFeedRequests()) {
    feed->RequestTicks(m_security);
    const CInfoArray& infos = m_security.GetInfoArray(1);
    const uint32_t date = infos.GetSize() == 0 ? 0xFFFFu : static_cast<uint32_t>(infos.GetData()[infos.GetSize() - 1].dateValue);
    feed->RequestInfoList(m_security.GetCode(), 1, date);
  }
  m_security.RequestKLineIfEmpty(m_nCycle, historyTime, force);
  // Done after the copy above, since results computed from the earlier bars no longer fit the
  // series.
  ClearIndicatorCaches();
  m_indicators.AttachSeries(&GetSeries());
  m_priceRange.AttachSeries(&GetSeries());
  return 1;
}

void CChart::MergeLiveQuote() {
  // Minute cycles are left as they are; the live bar built here stands for a whole day.
  if (!IsDayOrLongerCycle(m_nCycle)) return;
  const int32_t reference = GetSecurityList().GetFeedTime();
  // Before the first code list there is no day to show.
  if (reference <= 0) return;
  const KLineBar live = BuildLiveBar(m_security, reference);
  if (!IsLiveBarValid(live, IsForex() != FALSE)) return;
  // m_fold goes in by address so that repeated merges work from one base; it starts afresh
  // whenever the bars are replaced.
  MergeLiveBar(GetSeries(), m_nCycle, live, &m_fold);
}

void CChart::ClearIndicatorCaches() {
  m_indicators.ClearAll();
  m_priceRange.Clear();
}

CIndicator* CChart::PrepareIndicator(int id) {
  CIndicator* mine = m_indicators.GetIndicator(id);
  if (mine == nullptr) return nullptr;
  BindTo(*mine, &GetSeries());
  CIndicator* users = GetChartSettings().GetIndicatorSet().GetIndicator(id);
  // Without a user's instance the chart's own keeps the parameters it has.
  if (users == nullptr) return mine;
  // The results cached under other parameters would mix into the line.
  std::string bytes = SaveParameterBytes(*users);
  std::string& copied = m_copiedParameters[id];
  // The saved bytes are compared rather than copied at each call, so a repaint with unchanged
  // parameters keeps its cached results.
  if (bytes != copied) {
    LoadParameterBytes(*mine, bytes);
    mine->Clear();
    // Swapped last, because LoadParameterBytes still reads the new bytes above.
    copied.swap(bytes);
  }
  return mine;
}

// ---- Cursor and moves ----

int CChart::SetCursorIndex(int index) {
  const int none = m_nCursor < 0 ? 1 : 0;
  m_nCursor = index;
  return none;
}

int CChart::PrepareMove(int delta) {
  int target;
  // Without a cursor a move to the left begins at the newest visible bar and any other at the
  // oldest. The result is just an index; storing it and scrolling are left to the caller.
  if (m_nCursor >= 0) target = m_nCursor + delta;
  else target = delta < 0 ? m_nLast : m_nFirst;
  if (target < 0) {
    // Before the oldest bar: ask for the page before it and stay on bar 0.
    Reload(TRUE, -1);
    target = 0;
  }
  // Read after the possible Reload, which may change the series. An empty series gives -1, so the
  // caller can receive -1 as the target.
  const int newest = GetSeries().GetSize() - 1;
  if (target > newest) target = newest;
  return target;
}

BOOL CChart::ScrollWindowTo(int index) {
  if (index < 0 || m_nFirst < 0 || m_nLast < 0) return FALSE;
  // The window keeps its length and moves no further than needed: from 100 to 199, bar 205 gives
  // 106 to 205 and bar 95 gives 95 to 194.
  const int length = m_nLast - m_nFirst;
  if (index < m_nFirst) {
    m_nFirst = index;
    m_nLast = index + length;
    return TRUE;
  }
  if (index > m_nLast) {
    m_nLast = index;
    m_nFirst = index - length;
    return TRUE;
  }
  return FALSE;
}

int CChart::NextRingIndicator(int id) {
  // The ring runs 2 to 10, then 13 to 16, and back to 2. The ids 1, 11 and 12 lie off it but lead
  // into it.
  if ((id >= 1 && id <= 9) || (id >= 12 && id <= 15)) return id + 1;
  if (id == 10 || id == 11) return 13;
  if (id == -1) return 16;
  return 2;
}

int CChart::PreviousRingIndicator(int id) {
  // The same ring backwards: 13 goes to 10 and 2 goes to 16.
  if (id == 1 || id == 2) return 16;
  if ((id >= 3 && id <= 11) || (id >= 14 && id <= 17)) return id - 1;
  if (id == 12 || id == 13) return 10;
  return 1;
}

void CChart::StepLowerPane(BOOL forward) {
  const CDWordArray& sub = GetChartSettings().GetSubChartIndicators();
  // The last entry is taken as the current one; -1 marks an empty list, which leads to 16 going
  // forward and to 1 going back.
  const int current = sub.GetSize() > 0 ? static_cast<int>(sub[sub.GetSize() - 1]) : -1;
  const int next = forward ? NextRingIndicator(current) : PreviousRingIndicator(current);
  if (m_pOwner != nullptr) m_pOwner->SelectChartIndicator(next);
}

int CChart::HitBar(const CPoint& point) const {
  if (!m_rcColumn.PtInRect(point) || m_nStep <= 0 || m_nFirst < 0) return -1;
  const int offset = point.x - m_rcPlot.left;
  // Integer division rounds toward zero, so a small negative offset would otherwise count as the
  // first bar.
  if (offset < 0) return -1;
  const int bar = m_nFirst + offset / m_nStep;
  CRect column;
  // GetBarRect turns away the space to the right of the last bar. At step 6 an offset of 20 is the
  // fourth visible bar, m_nFirst + 3.
  if (!GetBarRect(bar, &column, nullptr, nullptr, nullptr) || !column.PtInRect(point)) return -1;
  return bar;
}

int CChart::HitMarker(const CPoint& point) const {
  // Markers are 10 pixels wide and overlap when the bars are narrower; the earliest in the list
  // wins.
  for (int i = 0; i < static_cast<int>(m_markers.size()); ++i)
    if (m_markers[i].rect.PtInRect(point)) return i;
  return -1;
}

int CChart::IndicatorAt(const CPoint& point) {
  IChartSettings& settings = GetChartSettings();
  const CDWordArray& sub = settings.GetSubChartIndicators();
  // The column rectangle covers the sub-panes as well, so they have to be tested before it.
  if (m_rcSub2.PtInRect(point)) return sub.GetSize() > 1 ? static_cast<int>(sub[1]) : 0;
  if (m_rcSub1.PtInRect(point)) return sub.GetSize() > 0 ? static_cast<int>(sub[0]) : 0;
  if (m_rcColumn.PtInRect(point)) {
    const CDWordArray& main = settings.GetMainChartIndicators();
    return main.GetSize() > 0 ? static_cast<int>(main[0]) : 0;
  }
  return 0;
}

void CChart::BuildInfoMarkers() {
  CKLineSeries& series = GetSeries();
  if (series.GetSize() == 0) return;
  m_markers.clear();
  if (m_nFirst < 0 || m_nLast < m_nFirst) return;
  const uint32_t firstKey = series.GetAt(m_nFirst)->dateKey;
  const CInfoArray& infos = m_security.GetInfoArray(1);
  for (int r = 0; r < infos.GetSize(); ++r) {
    const InfoRecord& record = infos.GetData()[r];
    const uint32_t date = static_cast<uint32_t>(record.dateValue);
    // Titles older than the first visible bar are skipped without a search.
    if (date < firstKey) continue;
    int bar = -1;
    for (int i = m_nFirst; i <= m_nLast && i < series.GetSize(); ++i) {
      // The match is exact: a title whose date is not the key of a visible bar gets no marker.
      if (series.GetAt(i)->dateKey == date) {
        bar = i;
        break;
      }
    }
    if (bar < 0) continue;
    // At step 6, two bars after the first, with the pane's left at 68: 12 + 3 + 68 = 83, so the
    // marker spans 77 to 87.
    const int c = m_nStep * (bar - m_nFirst) + m_nStep / 2 + m_rcPricePane.left;
    AddInfoMarker(&m_markers, CRect(c - 6, m_rcPricePane.top, c + 4, m_rcPricePane.top + kMarkerSize), record);
  }
}

void AddInfoMarker(std::vector<InfoMarker>* markers, const CRect& rect, const InfoRecord& record) {
  // Just the last marker is compared, so titles of one bar share a marker when they follow each
  // other in the list.
  if (!markers->empty() && markers->back().rect == rect) {
    markers->back().records.Add(record);
    return;
  }
  InfoMarker marker;
  marker.rect = rect;
  marker.records.Add(record);
  markers->push_back(std::move(marker));
}
