// The portable half of CRealTimeChart: state, layout, the time axis and grid
// places, the range and its scale, hits, the markers, the trade pages and the
// texts of the trade list and the cursor readout.
#include "charts/RealTimeChart.h"

#include <cmath>
#include <cstring>

#include "charts/ChartResources.h"
#include "market/FeedRequests.h"
#include "market/MarketTime.h"
#include "market/SecurityList.h"

namespace {

// Smallest value that ComputeRange accepts as a price. A field at or near zero stands for a price
// that has not arrived, and comparing with a small bound avoids testing a double for exact zero.
constexpr double kPresent = 0.0001;
// The strip between a forex price plot and the time axis, where futures have
// their volume rows.
constexpr int kForexStrip = 19;
constexpr int kTradeColumnForex = 150;
// The last futures text is right-aligned at column left + 293, so a narrower column would push it
// past the box.
constexpr int kTradeColumnFutures = 295;
// GetTradePageSize and BuildTradePage both inset the pane by this much on the left; the two must
// agree, or paging would count other columns than the page draws.
constexpr int kTradeMargin = 20;
constexpr int kLabelColour = 25;
constexpr int kPlainColour = 20;

// Converting a double outside the range of int is undefined in C++, so NaN becomes 0 and large
// values are held at plus or minus 1000000000 before the cast. The cast drops the fraction towards
// zero: 171.9 gives 171.
int Truncate(double v) {
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

// The format must hold exactly one conversion for a double, since the value goes through a
// variable argument list that checks no types.
CString Formatted(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

PanelText Text(int x, int y, int align, int font, int colour, const CString& text) {
  return PanelText{x, y, align, font, colour, 0, text};
}

PanelText Label(int x, int y, int align, int font, int colour, UINT id) {
  return PanelText{x, y, align, font, colour, id, CString()};
}

}  // namespace

// Starts with the futures settings that ApplyMarket would choose (240 minutes, no decimals). In
// m_nCursor, -1 means no cursor; in m_nFirstTrade it means that the trade list follows the newest
// page.
CRealTimeChart::CRealTimeChart()
    : m_nTitleHeight(19),
      m_nLeftAxisWidth(58),
      m_nRightAxisWidth(42),
      m_nTimeAxisHeight(19),
      m_nRowPitch(18),
      m_nPanelWidth(kPanelWidth),
      m_pOwner(nullptr),
      m_nMode(kModeMinutes),
      m_bPanelShown(TRUE),
      m_nCursor(-1),
      m_nFirstTrade(-1),
      m_nMinutesPerDay(240),
      m_bHidePanel(FALSE) {
  std::strcpy(m_szPriceFormat, "%.0f");
}

CRealTimeChart::~CRealTimeChart() {
  m_markers.clear();
  m_security.Reset();
}

// The two unnamed widths are ignored, so the left and right axes keep the widths set in the
// constructor. A row pitch of zero or less falls back to 18. The rectangles change only at the
// next Layout.
void CRealTimeChart::SetMargins(int titleHeight, int, int, int timeAxisHeight, int rowPitch, int panelWidth) {
  m_nTitleHeight = titleHeight;
  m_nTimeAxisHeight = timeAxisHeight;
  m_nRowPitch = rowPitch > 0 ? rowPitch : 18;
  m_nPanelWidth = panelWidth;
}

void CRealTimeChart::Reset() { m_security.Reset(); }

// Returns 0 for a null, empty or unknown code and leaves the security shown so far in place;
// otherwise the result of SetSecurity.
int CRealTimeChart::LoadByCode(const char* code) {
  if (code == nullptr || code[0] == '\0') return 0;
  const CSecurityList& master = GetSecurityList();
  int index = -1;
  if (!master.Lookup(code, nullptr, &index)) return 0;
  return SetSecurity(*master.GetAt(index));
}

// The cursor is an index into the old security's minutes, so it is dropped first. The argument
// must not be the chart's own m_security, which is reset before the copy is taken.
int CRealTimeChart::SetSecurity(const CSecurity& security) {
  m_nCursor = -1;
  m_security.Reset();
  m_security.CopyFrom(security);
  // A copy of another market must not be shown with the last one's format.
  ApplyMarket();
  return 1;
}

BOOL CRealTimeChart::IsForex() const { return IsForexMarket(m_security.GetMarket()) ? TRUE : FALSE; }

// Sets the two values that depend on the market: the format for prices and volumes, and the number
// of minutes that IndexToX spreads over the plot's width.
void CRealTimeChart::ApplyMarket() {
  const bool forex = IsForex() != FALSE;
  std::strcpy(m_szPriceFormat, forex ? "%.4f" : "%.0f");
  // Forex trades round the clock, 24 * 60 = 1440. The futures day is 9:00 to 11:30 and 13:30 to
  // 15:00, 150 + 90 = 240, which gives the eighths of 30 minutes used by the labels and grid
  // lines.
  m_nMinutesPerDay = forex ? 1440 : 240;
}

// Returns 0 only when the security has no code; with no feed set it still returns 1, having asked
// for nothing. Ticks and minutes are requested only while their arrays are empty, but the info
// list on each call that reaches the feed.
int CRealTimeChart::RequestData() {
  ApplyMarket();
  if (!m_security.HasCode()) return 0;
  IFeedRequests* feed = GetFeedRequests();
  if (feed == nullptr) return 1;
  if (m_security.GetTickArray().GetSize() == 0) feed->RequestTicks(m_security);
  if (m_security.GetMinuteArray().GetSize() == 0) feed->RequestMinutes(m_security);
  // The request carries the dateValue of the last record held, or 0xFFFF when there is none.
  const CInfoArray& infos = m_security.GetInfoArray(kInfoKind);
  const uint32_t date =
      infos.GetSize() == 0 ? 0xFFFFu : static_cast<uint32_t>(infos.GetData()[infos.GetSize() - 1].dateValue);
  feed->RequestInfoList(m_security.GetCode(), kInfoKind, date);
  return 1;
}

// m_bHidePanel overrides the argument. Layout reads the resulting flag, so the rectangles follow
// only after it runs again.
void CRealTimeChart::SetMode(int mode, BOOL panelShown) {
  m_nMode = mode;
  m_bPanelShown = m_bHidePanel ? FALSE : (panelShown ? TRUE : FALSE);
}

// Returns 1 if there was no cursor before the call and 0 if one was moved. The index is stored
// unchecked; a negative one removes the cursor, and BuildCursorReadout tests the upper end.
int CRealTimeChart::SetCursorIndex(int index) {
  const int none = m_nCursor < 0 ? 1 : 0;
  m_nCursor = index;
  return none;
}

// ---- Layout and scales ----

void CRealTimeChart::Layout(const CRect& pane) {
  // An empty pane leaves the earlier rectangles as they were.
  if (pane.IsRectEmpty()) return;
  m_rcPane = pane;
  const int L = pane.left, T = pane.top, R = pane.right, B = pane.bottom;
  m_rcPanel.SetRect(R - m_nPanelWidth, T + m_nTitleHeight + 25, R, B);
  // A hidden panel becomes an empty rectangle and counts as width 0 below, so the price plot
  // widens into its place. This has to come before m_rcPrice.right is worked out.
  if (!m_bPanelShown) m_rcPanel.SetRectEmpty();
  const int panelWidth = m_rcPanel.IsRectEmpty() ? 0 : m_rcPanel.Width();
  m_rcPrice.left = L + m_nLeftAxisWidth;
  m_rcPrice.top = T + m_nTitleHeight;
  m_rcPrice.right = R - panelWidth - m_nRightAxisWidth;
  // For futures, seven tenths of the height left after title and time axis are measured from the
  // pane's top, not the plot's. With T = 0, B = 500 and both strips 19 high, the plot ends at 7 *
  // 462 / 10 = 323 and the volume area runs from 325 to 481.
  if (IsForex()) m_rcPrice.bottom = B - m_nTimeAxisHeight - kForexStrip;
  else m_rcPrice.bottom = T + 7 * (B - T - m_nTitleHeight - m_nTimeAxisHeight) / 10;
  m_rcVolume.SetRect(m_rcPrice.left, m_rcPrice.bottom + 2, m_rcPrice.right, B - m_nTimeAxisHeight);
  m_rcToggle.SetRect(m_rcPrice.right - 21, T, m_rcPrice.right - 1, T + 15);
}

// Multiplies before dividing, in 64 bits, so that neither rounding nor overflow shifts the place:
// in a plot 480 wide, futures minute 150 lies 300 pixels from the left. The index is not clamped;
// the full day's count falls on the right edge.
int CRealTimeChart::IndexToX(int minuteIndex) const {
  const int64_t width = m_rcPrice.right - m_rcPrice.left;
  if (m_nMinutesPerDay <= 0) return m_rcPrice.left;
  return m_rcPrice.left + static_cast<int>(width * minuteIndex / m_nMinutesPerDay);
}

// Looks the trading minute up in a table with one slot per calendar minute, as drawing and hit
// tests ask for the same times again and again. Times within one minute share a slot. Although
// const, the method writes m_minuteIndex, so calls on one chart must not run at the same time.
int CRealTimeChart::TradingMinuteOf(int32_t time) const {
  const MarketTag market = m_security.GetMarket();
  // Times of zero or less bypass the table, whose base is never below 0.
  if (time <= 0) return CMarketTime(time).GetTradingMinute(market);
  // Two days each way of the first minute asked: a forex day crosses midnight.
  const int32_t kSpan = 4 * 1440, minute = time / 60;
  MinuteIndexCache& cache = m_minuteIndex;
  // A change of market, or a minute outside the window, discards the whole table. The market is
  // part of the test because the same time can have another index there.
  if (cache.base < 0 || cache.market != market || minute < cache.base || minute >= cache.base + kSpan) {
    cache.market = market;
    // Centres the window on the minute asked: minute 10000 gives base 7120, covering 7120 to
    // 12879. Early minutes start the window at 0 so that the base stays valid; a negative base
    // means no table yet.
    cache.base = minute >= kSpan / 2 ? minute - kSpan / 2 : 0;
    cache.index.assign(kSpan, -1);
  }
  int16_t& index = cache.index[minute - cache.base];
  // -1 marks a slot not worked out yet. The indexes of a day, up to 1440, fit easily in 16 bits.
  if (index < 0) index = static_cast<int16_t>(CMarketTime(time).GetTradingMinute(market));
  return index;
}

int CRealTimeChart::TimeToX(int32_t time) const { return IndexToX(TradingMinuteOf(time)); }

std::vector<MinuteAxisLabel> CRealTimeChart::TimeAxisLabels() const {
  std::vector<MinuteAxisLabel> labels;
  const int left = m_rcPrice.left, right = m_rcPrice.right, width = right - left;
  if (IsForex()) {
    static const char* const kForex[] = {"6:00", "10:00", "14:00", "18:00", "22:00", "02:00"};
    // Six steps of four hours make the forex day. The division drops up to 5 pixels, so the
    // closing label is placed at the right edge itself rather than at a seventh step.
    for (int k = 0; k < 6; ++k) labels.push_back({left + k * (width / 6), kForex[k]});
    labels.push_back({right, "06:00"});
  } else {
    // One eighth is 30 trading minutes. The midday break takes no width, so 11:30 and 13:30 share
    // the place 5 * s, and 14:30 follows two steps later.
    const int s = width / 8;
    labels = {{left, "9:00"},       {left + 2 * s, "10:00"}, {left + 4 * s, "11:00"},
              {left + 5 * s, "11:30"}, {left + 7 * s, "14:30"}, {left + 8 * s, "15:00"}};
  }
  return labels;
}

std::vector<MinuteGridLine> CRealTimeChart::VerticalGridLines() const {
  std::vector<MinuteGridLine> lines;
  const int left = m_rcPrice.left, width = m_rcPrice.right - m_rcPrice.left;
  if (IsForex()) {
    // Lines stand two hours apart; the even, solid ones belong to the four-hour labels.
    for (int i = 1; i <= 12; ++i)
      lines.push_back({left + i * width / 12, i % 2 == 0 ? MinuteGridLine::kSolid : MinuteGridLine::kDotted});
  } else {
    // Quarter hours are dashed; the midday break is the wide line.
    static const int kStyles[] = {MinuteGridLine::kDashed, MinuteGridLine::kSolid, MinuteGridLine::kDashed,
                                  MinuteGridLine::kSolid,  MinuteGridLine::kWide,  MinuteGridLine::kDashed,
                                  MinuteGridLine::kSolid};
    // Line i stands 30 * i trading minutes after the open: i = 2 is 10:00, i = 5 the break and i =
    // 7 14:30.
    for (int i = 1; i <= 7; ++i) lines.push_back({left + i * width / 8, kStyles[i - 1]});
  }
  return lines;
}

// Rounds down within each half, so the count is even and a grid line can lie on the middle, where
// the reference is. Height 300 with pitch 18 gives 150 / 18 = 8 rows per half, 16 in all.
int CRealTimeChart::GridRows(int height, int rowPitch) {
  if (rowPitch <= 0 || height <= 0) return 0;
  return 2 * ((height / 2) / rowPitch);
}

// Widens the span to one, two or three units so that grid rows fall on round prices; a larger
// distance is used as it is. With 16 rows, no decimals, reference 2000, low 1990 and high 2020,
// the distance is 20 and the unit 16, so the result is 32: 8 rows of 4 on each side. A distance
// equal to a unit takes the next step.
double CRealTimeChart::GridHalfSpan(double reference, double low, double high, int rows, int decimals) {
  const double d = std::fmax(std::fabs(low - reference), std::fabs(high - reference));
  const double unit = rows * std::pow(10.0, -decimals);
  if (d < unit) return unit;
  if (d < 2 * unit) return 2 * unit;
  if (d < 3 * unit) return 3 * unit;
  return d;
}

// Records carry the day's running total, so a minute's own volume is the difference from the
// record before: totals 500 and 530 give 30. A total that falls gives a negative result, which
// BuildMinuteLines does not draw.
double CRealTimeChart::MinuteVolume(int index) const {
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  if (index < 0 || index >= minutes.GetSize()) return 0;
  const MinuteRecord* m = minutes.GetData();
  // The first record has no record before it: everything it carries is its own.
  return index == 0 ? m[0].volume : static_cast<double>(m[index].volume) - m[index - 1].volume;
}

// Returns a price range symmetric about the reference, which puts the reference on the plot's
// middle. With previous close 2000, low 1990 and high 2030 the larger distance is 30, so the range
// is 1970 to 2030. The volume maximum starts at 10, so it can divide even on a day without trades.
MinuteRange CRealTimeChart::ComputeRange() const {
  MinuteRange range;
  double r = m_security.GetQuote().prevClose;
  double low = r, high = r;
  range.maxVolume = 10;
  const CTickArray& ticks = m_security.GetTickArray();
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  const TickRecord* last = ticks.GetSize() > 0 ? &ticks.GetData()[ticks.GetSize() - 1] : nullptr;
  // The last tick's high and low are used only if all three prices are there; otherwise the
  // extremes come from the minute prices, starting from the previous close.
  if (last != nullptr && last->last > kPresent && last->high > kPresent && last->low > kPresent) {
    low = last->low;
    high = last->high;
  } else {
    for (int i = 0; i < minutes.GetSize(); ++i) {
      const double price = minutes.GetData()[i].price;
      // Without a previous close, low starts at 0 and no real price would ever be below it, so the
      // first price replaces it.
      if (low < kPresent) low = price;
      if (price < low) low = price;
      else if (price > high) high = price;
    }
  }
  for (int i = 0; i < minutes.GetSize(); ++i) range.maxVolume = std::fmax(range.maxVolume, MinuteVolume(i));
  // With no previous close the middle of the day's range becomes the reference: 1990 and 2030 give
  // 2010.
  if (r < kPresent) r = (low + high) / 2;
  double d = std::fmax(std::fabs(high - r), std::fabs(low - r));
  // Keeps a small span when the price has not left the reference, so that low and high differ for
  // any positive reference.
  if (d < r * 0.00001) d = r * 0.00001;
  range.reference = r;
  range.low = r - d;
  range.high = r + d;
  return range;
}

// Returns FALSE and leaves *y untouched for a price outside the range; y may be null to test only.
// Higher prices give smaller y: for a plot from 19 to 323 and a range of 1970 to 2030, price 2000
// gives 19 + 304 * 30 / 60 = 171.
BOOL CRealTimeChart::PriceToY(double price, double low, double high, int* y) const {
  if (price < low || price > high) return FALSE;
  const int top = m_rcPrice.top, bottom = m_rcPrice.bottom;
  int v;
  // A day that never moved has no span: its line runs along the middle.
  if (!(high > low)) v = top + (bottom - top) / 2;
  else v = Truncate(top + (bottom - top) * (high - price) / (high - low));
  // Keeps the line one pixel inside the frame at both ends.
  if (v < top + 1) v = top + 1;
  if (v > bottom - 1) v = bottom - 1;
  if (y != nullptr) *y = v;
  return TRUE;
}

// Appends to the vectors without clearing them, and either may be null. low, high and maxVolume
// are meant to share the scale of the axes; Layout must have run, since the places come from its
// rectangles.
void CRealTimeChart::BuildMinuteLines(double low, double high, double maxVolume, std::vector<MinuteSegment>* line,
                                      std::vector<MinuteStick>* sticks) const {
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  const bool withVolume = !IsForex() && sticks != nullptr;
  // The line starts at the left edge on the reference's level, the middle.
  int px = m_rcPrice.left, py = m_rcPrice.top + (m_rcPrice.bottom - m_rcPrice.top) / 2;
  // The stick colour is carried from minute to minute: an unchanged level keeps the last
  // direction's colour, and 17 serves until the first move.
  int previousIndex = 0, colour = 17;
  for (int i = 0; i < minutes.GetSize(); ++i) {
    const MinuteRecord& minute = minutes.GetData()[i];
    const int m = TradingMinuteOf(minute.time);
    const int x = IndexToX(m);
    int y = py;
    // A price outside the range adds no segment, and y stays on the old level. PriceToY relies on
    // that starting value being left alone.
    if (PriceToY(minute.price, low, high, &y)) {
      int fromX = px;
      // A gap of minutes: the old price holds until the new one.
      if (m > previousIndex + 1) {
        // From minute 10 to minute 15 this draws a level piece up to the new x, and the next
        // segment then starts at that x, so it rises or falls vertically. Neighbouring minutes are
        // joined by one slanting segment.
        if (line != nullptr) line->push_back({px, py, x, py});
        fromX = x;
      }
      if (line != nullptr) line->push_back({fromX, py, x, y});
    }
    if (withVolume) {
      // Screen y grows downwards, so a smaller y is a rise.
      if (y < py) colour = 17;
      else if (y > py) colour = 18;
      const double v = MinuteVolume(i);
      if (v >= 0 && v <= maxVolume && maxVolume > 0) {
        const int bottom = m_rcVolume.bottom - 1;
        // The height is in proportion to the volume: in an area from 325 to 481, half the maximum
        // gives a top of 481 - 78 = 403.
        const int top = Truncate(m_rcVolume.bottom - (m_rcVolume.bottom - m_rcVolume.top) * v / maxVolume);
        sticks->push_back({x, top, bottom, colour});
      }
    }
    // Moves on even when no segment was added, so the next one starts at this minute.
    px = x;
    py = y;
    previousIndex = m;
  }
}

// Takes the strip from the plot's top to the time axis, volume included. A futures minute answers
// from x - 2 to x + 1, a forex minute from x - 1 to x. Where these overlap the earlier minute
// wins: with minutes at 100 and 102, point 101 gives the one at 100.
int CRealTimeChart::HitMinute(const CPoint& point) const {
  const CRect area(m_rcPrice.left, m_rcPrice.top, m_rcPrice.right, m_rcPane.bottom - m_nTimeAxisHeight);
  if (!area.PtInRect(point)) return -1;
  const int e = IsForex() ? 1 : 2;
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  for (int i = 0; i < minutes.GetSize(); ++i) {
    const int x = TimeToX(minutes.GetData()[i].time);
    if (x - e <= point.x && point.x < x + e) return i;
  }
  return -1;
}

// Works out the target without moving the cursor. With no cursor, a step back starts at the last
// minute and any other at the first; later steps stop at both ends. Returns -1 when there are no
// minutes.
int CRealTimeChart::PrepareMove(int delta) const {
  const int count = m_security.GetMinuteArray().GetSize();
  if (count == 0) return -1;
  int target;
  if (m_nCursor < 0) target = delta < 0 ? count - 1 : 0;
  else target = m_nCursor + delta;
  if (target < 0) target = 0;
  if (target > count - 1) target = count - 1;
  return target;
}

int CRealTimeChart::HitMarker(const CPoint& point) const {
  for (int i = 0; i < static_cast<int>(m_markers.size()); ++i)
    if (m_markers[i].rect.PtInRect(point)) return i;
  return -1;
}

void CRealTimeChart::BuildInfoMarkers() {
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  if (minutes.GetSize() == 0) return;
  m_markers.clear();
  const int32_t lastTime = minutes.GetData()[minutes.GetSize() - 1].time;
  const CInfoArray& infos = m_security.GetInfoArray(kInfoKind);
  for (int r = 0; r < infos.GetSize(); ++r) {
    const InfoRecord& record = infos.GetData()[r];
    // A record later than the last minute has no place on the line yet. The loop goes on rather
    // than stopping, so the records need no order.
    if (record.time > lastTime) continue;
    const int x = TimeToX(record.time);
    AddInfoMarker(&m_markers, CRect(x - 5, m_rcPrice.top, x + 5, m_rcPrice.top + 10), record);
  }
}

// ---- Trade list ----

int CRealTimeChart::GetTradeColumns(const CRect& area, BOOL forex) {
  // At least one column even in a narrow pane: width 900 gives 3 futures or 6 forex columns, width
  // 200 still one for futures.
  const int n = area.Width() / (forex ? kTradeColumnForex : kTradeColumnFutures);
  return n > 1 ? n : 1;
}

int CRealTimeChart::GetTradeRows(const CRect& area) {
  const int n = (area.Height() - 48) / kTradeRowPitch;
  // At least one row, so a page is never empty and the stepping in GetTradePageStart comes to an
  // end.
  return n > 1 ? n : 1;
}

int CRealTimeChart::GetTradePageSize() const {
  const CRect area(m_rcPane.left + kTradeMargin, m_rcPane.top, m_rcPane.right, m_rcPane.bottom);
  return GetTradeColumns(area) * GetTradeRows(area);
}

// While following, the start is the last whole multiple of the page that leaves trades to show:
// with pages of 100, 250 trades start at 200. The strict comparison keeps a full last page, so 200
// trades start at 100.
int CRealTimeChart::GetTradePageStart() const {
  if (m_nFirstTrade != -1) return m_nFirstTrade;
  const int page = GetTradePageSize();
  const int count = m_security.GetTickArray().GetSize();
  int s = 0;
  while (count - s > page) s += page;
  return s;
}

// With 250 trades and pages of 100, the steps from the newest page go to 100, then 0, and stay
// there. If one page holds all trades, the start turns negative and falls back to -1, so the list
// keeps following.
void CRealTimeChart::TradePageUp() {
  if (m_nMode != kModeTrades) return;
  const int page = GetTradePageSize();
  if (m_nFirstTrade == -1) m_nFirstTrade = GetTradePageStart() - page;
  else if (m_nFirstTrade != 0) m_nFirstTrade -= page;
  if (m_nFirstTrade < 0 || m_nFirstTrade >= m_security.GetTickArray().GetSize()) m_nFirstTrade = -1;
}

// A start past the last trade becomes -1, which returns the list to following: with 250 trades and
// pages of 100, 200 is followed by 300 and so by -1. A list already following stays so.
void CRealTimeChart::TradePageDown() {
  if (m_nMode != kModeTrades) return;
  if (m_nFirstTrade != -1) m_nFirstTrade += GetTradePageSize();
  if (m_nFirstTrade < 0 || m_nFirstTrade >= m_security.GetTickArray().GetSize()) m_nFirstTrade = -1;
}

// The first layout holds just the names, with no box; then comes one per column. The index s runs
// on across columns, filling each from top to bottom, and a column is begun only while trades
// remain.
std::vector<PanelLayout> CRealTimeChart::BuildTradePage() const {
  std::vector<PanelLayout> page;
  const CRect& P = m_rcPane;
  const bool forex = IsForex() != FALSE;
  const QuoteFields& q = m_security.GetQuote();
  PanelLayout names;
  names.texts.push_back(Text(P.left + 21, P.top + 3, kPanelAlignLeft, 18, 24, m_security.GetName()));
  if (forex) names.texts.push_back(Text(P.left + 200, P.top + 3, kPanelAlignLeft, 18, 24, m_security.GetShortName()));
  else names.texts.push_back(Text(P.left + 195, P.top + 3, kPanelAlignLeft, 18, 24, m_security.GetCode()));
  page.push_back(names);

  const CRect area(P.left + kTradeMargin, P.top, P.right, P.bottom);
  const int columns = GetTradeColumns(area), rows = GetTradeRows(area);
  const CTickArray& ticks = m_security.GetTickArray();
  const TickRecord* all = ticks.GetData();
  const int count = ticks.GetSize();
  int s = GetTradePageStart();
  const int columnWidth = forex ? kTradeColumnForex : kTradeColumnFutures;
  int x = area.left;
  const int top = P.top + kTradeHeaderTop;
  for (int k = 0; k < columns && s < count; ++k, x += columnWidth) {
    PanelLayout column;
    column.box.SetRect(x, top, x + columnWidth, P.bottom);
    column.separators.push_back(top + 22);
    const int L = x, R = x + columnWidth, header = top + 2;
    auto& t = column.texts;
    t.push_back(Label(L + 3, header, kPanelAlignLeft, 14, kLabelColour, IDS_TRADE_TIME));
    if (forex) {
      t.push_back(Label(R - 2, header, kPanelAlignRight, 14, kLabelColour, IDS_TRADE_PRICE));
    } else {
      t.push_back(Label(L + 84, header, kPanelAlignRight, 14, kLabelColour, IDS_TRADE_PRICE));
      t.push_back(Label(L + 124, header, kPanelAlignRight, 14, kLabelColour, IDS_PANEL_CHANGE));
      t.push_back(Label(L + 160, header, kPanelAlignRight, 14, kLabelColour, IDS_PANEL_LAST_VOLUME));
      t.push_back(Label(L + 200, header, kPanelAlignRight, 14, kLabelColour, IDS_TRADE_OPENED));
      t.push_back(Label(L + 235, header, kPanelAlignRight, 14, kLabelColour, IDS_TRADE_CLOSED));
      t.push_back(Label(L + 293, header, kPanelAlignRight, 14, kLabelColour, IDS_PANEL_DIRECTION));
    }
    for (int row = 0; row < rows && s < count; ++row, ++s) {
      const TickRecord& tick = all[s];
      const int y = top + 24 + kTradeRowPitch * row;
      const int priceColour = QuoteColourSlot(tick.last, q.prevClose);
      // Forex rows end after date, time and price; the volume figures below are for futures.
      if (forex) {
        t.push_back(Text(L + 2, y, kPanelAlignLeft, 14, kLabelColour, CMarketTime(tick.time).Format("%m/%d %H:%M")));
        t.push_back(Text(R - 1, y, kPanelAlignRight, 14, priceColour, Formatted(m_szPriceFormat, tick.last)));
        continue;
      }
      // Volume is a running total, so differences are taken from the trade before, even if it is
      // on the previous page. The very first trade has none: its whole volume counts, and its
      // changes in price and open interest are 0.
      const TickRecord* before = s > 0 ? &all[s - 1] : nullptr;
      const double change = before != nullptr ? static_cast<double>(tick.last) - before->last : 0.0;
      const double dv = before != nullptr ? static_cast<double>(tick.volume) - before->volume : tick.volume;
      const double doi = before != nullptr ? static_cast<double>(tick.openInterest) - before->openInterest : 0.0;
      // Solves opened + closed = dv and opened - closed = doi: a volume of 10 with open interest
      // up by 4 gives 7 opened and 3 closed.
      const double opened = (doi + dv) / 2, closed = dv - opened;
      const int flow = opened > closed ? 17 : opened == closed ? kLabelColour : 18;
      // At or above the ask takes 17, at or below the bid 18, and strictly between them the label
      // colour.
      const int volumeColour = tick.last >= tick.ask ? 17 : tick.last > tick.bid ? kLabelColour : 18;
      t.push_back(Text(L + 2, y, kPanelAlignLeft, 14, kLabelColour, CMarketTime(tick.time).Format("%H:%M")));
      t.push_back(Text(L + 85, y, kPanelAlignRight, 14, priceColour, Formatted(m_szPriceFormat, tick.last)));
      t.push_back(Text(L + 125, y, kPanelAlignRight, 14, QuoteColourSlot(change, 0), Formatted(m_szPriceFormat, change)));
      t.push_back(Text(L + 160, y, kPanelAlignRight, 14, volumeColour, Formatted(m_szPriceFormat, dv)));
      t.push_back(Text(L + 200, y, kPanelAlignRight, 14, flow, Formatted(m_szPriceFormat, opened)));
      t.push_back(Text(L + 235, y, kPanelAlignRight, 14, flow, Formatted(m_szPriceFormat, closed)));
      const DirectionWord word = GetDirectionWord(opened, closed, tick.last, tick.bid, tick.ask);
      t.push_back(Text(L + 293, y, kPanelAlignRight, 14, flow, CString(word.text)));
    }
    page.push_back(column);
  }
  return page;
}

PanelLayout CRealTimeChart::BuildCursorReadout() const {
  PanelLayout readout;
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  // The cursor can outlast the minutes it pointed into, so both ends are checked; the result is
  // then an empty layout.
  if (m_nCursor < 0 || m_nCursor >= minutes.GetSize()) return readout;
  const MinuteRecord& minute = minutes.GetData()[m_nCursor];
  const int left = m_rcPrice.left, limit = m_rcPrice.right - 10, y = m_rcPane.top + 4;
  auto add = [&](const PanelText& text) {
    // Drops a text that would start within 10 pixels of the plot's right edge or beyond it. In a
    // plot 310 wide the limit is left + 300, so the volume pair at 340 and 405 is left out.
    if (text.x < limit) readout.texts.push_back(text);
  };
  add(Label(left + 180, y, kPanelAlignLeft, 12, kLabelColour, IDS_TRADE_TIME));
  add(Text(left + 210, y, kPanelAlignLeft, 12, kPlainColour, CMarketTime(minute.time).Format("%H:%M")));
  add(Label(left + 260, y, kPanelAlignLeft, 12, kLabelColour, IDS_TRADE_PRICE));
  add(Text(left + 290, y, kPanelAlignLeft, 12, QuoteColourSlot(minute.price, m_security.GetQuote().prevClose),
           Formatted(m_szPriceFormat, minute.price)));
  if (!IsForex()) {
    add(Label(left + 340, y, kPanelAlignLeft, 12, kLabelColour, IDS_MINUTE_VOLUME));
    add(Text(left + 405, y, kPanelAlignLeft, 12, kLabelColour, Formatted(m_szPriceFormat, MinuteVolume(m_nCursor))));
  }
  return readout;
}
