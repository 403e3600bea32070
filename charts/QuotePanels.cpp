/*
 * Computes what the quote panels and the bar readout show, as lists of positioned, coloured texts,
 * without touching a DC. Each Build function takes its numbers from a security or a series,
 * formats them into a table of rows and adds the rows to a PanelLayout through CPanelBuilder. The
 * two quote panels share the heading from Frame and end with as many of the latest ticks as fit.
 * Colours are slot numbers, mostly chosen by comparing a price with a reference price; the drawing
 * code turns them into real colours.
 */
#include "charts/QuotePanels.h"

#include "charts/ChartResources.h"
#include "market/MarketTime.h"

namespace {

// Serves two purposes: a price below it counts as missing, and a difference within it counts as no
// change.
constexpr double kPresent = 0.0001;
constexpr int kPanelFont = 14;
constexpr int kHeaderFont = 18;
constexpr int kLabelColour = 25;
constexpr int kPlainColour = 20;
constexpr int kRowPitch = 16;

// The format must be a printf format that takes exactly one double.
CString Formatted(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Appends texts to a layout it refers to but does not own, so the layout must outlive it. It keeps
// nothing else, which lets Frame and its caller each use a builder of their own on the same
// layout. A label carries a string id and empty text; values and headers carry id 0 and their
// text, and the drawing code tells them apart by the id.
class CPanelBuilder {
 public:
  explicit CPanelBuilder(PanelLayout& layout) : m_layout(layout) {}
  void Label(int x, int y, UINT id, int align = kPanelAlignLeft) {
    m_layout.texts.push_back({x, y, align, kPanelFont, kLabelColour, id, CString()});
  }
  void Value(int x, int y, const CString& text, int colour, int align = kPanelAlignRight) {
    m_layout.texts.push_back({x, y, align, kPanelFont, colour, 0, text});
  }
  void Header(int x, int y, const char* text, int colour) {
    m_layout.texts.push_back({x, y, kPanelAlignCentre, kHeaderFont, colour, 0, CString(text)});
  }

 private:
  PanelLayout& m_layout;
};

// The texts both panels share: the change, its percentage and the amplitude.
CString ChangeText(const QuoteFields& q, const char* format) {
  // Without a last price the difference would show the whole previous close as a loss, so a dash
  // stands instead.
  return q.last < kPresent ? CString("-") : Formatted(format, q.last - q.prevClose);
}
CString ChangePercentText(const QuoteFields& q) {
  // The previous close is the divisor, so it must be present as well as the last price. A last
  // price of 7.56 after a close of 7.20 gives 5.00%.
  if (q.last > kPresent && q.prevClose > kPresent) return Formatted("%.2f%%", 100.0 * (q.last - q.prevClose) / q.prevClose);
  return CString("-");
}
CString AmplitudeText(const QuoteFields& q) {
  // The day's range is measured against the previous close, not the low: 7.30 and 7.10 after a
  // close of 7.20 give 2.78%.
  if (q.prevClose > kPresent) return Formatted("%.2f%%", 100.0 * (q.high - q.low) / q.prevClose);
  return CString("-");
}

void Frame(PanelLayout& layout, const CRect& panel, int headerTop, const CSecurity& security) {
  layout.box = panel;
  CPanelBuilder b(layout);
  const int middle = panel.left + (panel.right - panel.left) / 2;
  b.Header(middle, headerTop + 3, security.GetName(), 24);
  b.Header(middle, headerTop + 22, security.GetShortName(), kLabelColour);
}

// The last n ticks, oldest first, with n what fits below firstRow.
void LastTicks(const CTickArray& ticks, int firstRow, int bottom, int* from, int* count) {
  // With 10 ticks and room for 4, from becomes 6 and count 4. Cutting n to the size keeps from at
  // 0 or above when there are fewer ticks than rows.
  int n = TradeRowsThatFit(firstRow, bottom);
  const int size = ticks.GetSize();
  if (n > size) n = size;
  *from = size - n;
  *count = n;
}

}  // namespace

// Gives 17 above the reference, 18 below it and 20 when they are within kPresent of each other.
// Against 7.2, a value of 7.2005 gives 17 and 7.20005 gives 20.
int QuoteColourSlot(double value, double reference) {
  if (value - reference > kPresent) return 17;
  if (value - reference < -kPresent) return 18;
  return 20;
}

DirectionWord GetDirectionWord(double opened, double closed, double last, double bid, double ask) {
  // The colour depends on opened and closed alone; the prices decide only the word. The dash stays
  // when no test below holds, for instance with both sides present and a last price strictly
  // between bid and ask.
  DirectionWord word = {"-", opened > closed ? 17 : opened < closed ? 18 : 20};
  // Every test that holds replaces the word: the last one wins.
  if (opened > closed && last >= ask) word.text = "多开仓";
  if (opened < closed && last <= bid) word.text = "多平仓";
  if (opened > closed && last <= bid) word.text = "空开仓";
  if (opened < closed && last >= ask) word.text = "空平仓";
  // These two tests come after the four above so that a volume that only opened or only closed
  // overrides the word chosen by price. Volume 100 with an open interest change of 100 gives
  // opened 100 and closed 0.
  if (opened > 0 && closed == 0) word.text = "双开仓";
  if (opened == 0 && closed > 0) word.text = "双平仓";
  if (opened == closed && last >= ask) word.text = "多换手";
  if (opened == closed && last <= bid) word.text = "空换手";
  return word;
}

int TradeRowsThatFit(int firstRow, int bottom) {
  // Counts whole rows and leaves at least one pixel above the bottom. From 268 to 400 there are
  // 131 / 16 = 8 rows, the last one starting at 380. A first row below the bottom would give a
  // negative count, hence the check that follows.
  const int n = (bottom - firstRow - 1) / kRowPitch;
  return n > 0 ? n : 0;
}

bool IsStockType(const CSecurity& security) {
  const int c = security.GetClassification();
  // A range test: it depends on the order of the classification constants, so one inserted between
  // these two would count as a stock type.
  return c >= kClassShanghaiIndex && c <= kClassShenzhenSmall;
}

PanelLayout BuildForexPanel(const CRect& panel, int headerTop, const CSecurity& security, const char* format) {
  PanelLayout layout;
  // A collapsed panel gets no texts at all, not even the heading above it.
  if (panel.IsRectEmpty()) return layout;
  Frame(layout, panel, headerTop, security);
  CPanelBuilder b(layout);
  const QuoteFields& q = security.GetQuote();
  const int top = panel.top, labelX = panel.left + 2, valueX = panel.right - 1;
  // The last price, the change and its percentage share this colour, so the three rows agree.
  const int lastColour = QuoteColourSlot(q.last, q.prevClose);
  // Each of the first two lines stands 8 above the next group of rows, at 114 and 218; the third
  // closes the quotes above the trade list. Moving a row means moving its line as well.
  layout.separators = {top + 106, top + 210, top + 266};
  struct Row {
    int dy;
    UINT label;
    CString value;
    int colour;
  } rows[] = {
      {10, IDS_PANEL_LAST, Formatted(format, q.last), lastColour},
      {34, IDS_PANEL_CHANGE, ChangeText(q, format), lastColour},
      {58, IDS_PANEL_CHANGE_PERCENT, ChangePercentText(q), lastColour},
      {82, IDS_PANEL_AMPLITUDE, AmplitudeText(q), kPlainColour},
      {114, IDS_PANEL_PREV_CLOSE, Formatted(format, q.prevClose), kPlainColour},
      {138, IDS_PANEL_OPEN, Formatted(format, q.open), QuoteColourSlot(q.open, q.prevClose)},
      {162, IDS_PANEL_HIGH, Formatted(format, q.high), QuoteColourSlot(q.high, q.prevClose)},
      {186, IDS_PANEL_LOW, Formatted(format, q.low), QuoteColourSlot(q.low, q.prevClose)},
      {218, IDS_PANEL_BID, Formatted(format, q.bid), QuoteColourSlot(q.bid, q.prevClose)},
      {242, IDS_PANEL_ASK, Formatted(format, q.ask), QuoteColourSlot(q.ask, q.prevClose)},
  };
  // Label and value share a line: the label starts at the left edge, the value ends at the right
  // edge.
  for (const Row& row : rows) {
    b.Label(labelX, top + row.dy, row.label);
    b.Value(valueX, top + row.dy, row.value, row.colour);
  }
  // The day's last trades.
  const int firstRow = top + (IsStockType(security) ? 287 : 268);
  const CTickArray& ticks = security.GetTickArray();
  int from = 0, count = 0;
  LastTicks(ticks, firstRow, panel.bottom, &from, &count);
  for (int k = 0; k < count; ++k) {
    const TickRecord& tick = ticks.GetData()[from + k];
    const int y = firstRow + k * kRowPitch;
    b.Value(panel.left + 5, y, CMarketTime(tick.time).Format("%H:%M"), kLabelColour, kPanelAlignLeft);
    // Trades are coloured against the previous close, not against the trade before.
    b.Value(panel.right - 5, y, Formatted(format, tick.last), QuoteColourSlot(tick.last, q.prevClose));
  }
  return layout;
}

PanelLayout BuildFuturesPanel(const CRect& panel, int headerTop, const CSecurity& security, const char* format) {
  PanelLayout layout;
  if (panel.IsRectEmpty()) return layout;
  Frame(layout, panel, headerTop, security);
  CPanelBuilder b(layout);
  const QuoteFields& q = security.GetQuote();
  const int top = panel.top;
  const int middle = panel.left + (panel.right - panel.left) / 2;
  // The panel is split into two columns at its middle. The values are right aligned, so leftValue
  // and rightValue are where the texts end, not where they start.
  const int leftLabel = panel.left + 4, rightLabel = middle + 2, leftValue = middle - 1, rightValue = panel.right - 1;
  layout.separators = {top + 22, top + 63, top + 180, top + 240, top + 262};
  auto quote = [&](double v) { return QuoteColourSlot(v, q.prevClose); };
  auto whole = [](double v) { return Formatted("%.0f", v); };
  const int lastColour = quote(q.last);

  const double sum = static_cast<double>(q.bidVolume) + q.askVolume;
  // Runs from -100 to 100 for volumes that are not negative: 300 bid against 100 asked gives 100 *
  // 200 / 400 = 50.00%. With no orders on either side it is 0, which avoids dividing by zero.
  const double ratio = sum > 0.000001 ? 100.0 * (q.bidVolume - q.askVolume) / sum : 0.0;
  b.Label(leftLabel, top + 3, IDS_PANEL_ORDER_RATIO);
  b.Value(rightValue, top + 3, Formatted("%.2f%%", ratio), kPlainColour);

  // A trade at the ask or above gets 17, one strictly between bid and ask the plain colour, and
  // one at the bid or below 18. The ask is tested first, so it wins when bid and ask are equal.
  int lastVolumeColour = q.last >= q.ask ? 17 : q.last > q.bid ? kPlainColour : 18;
  const bool average = q.settlement > 0.000001;
  double outer = 0, inner = 0;
  security.GetTickArray().GetInnerOuterVolume(nullptr, &outer, &inner);
  // Solves two equations: opened plus closed is the volume, opened minus closed the change of open
  // interest. Volume 100 with a change of 40 gives 70 opened and 30 closed.
  const double opened = (static_cast<double>(q.openInterestChange) + q.volume) / 2;
  const double closed = q.volume - opened;
  const DirectionWord word = GetDirectionWord(opened, closed, q.last, q.bid, q.ask);
  const int oiColour = q.openInterestChange > kPresent ? 17 : q.openInterestChange < -kPresent ? 18 : kPlainColour;

  struct Half {
    // Used by the ask and bid rows, whose right half is a bare volume that belongs to the price on
    // its left.
    UINT label;  // 0: no label
    CString value;
    int colour;
    // False for the right half beside the total volume, which leaves that place empty.
    bool shown;
  };
  struct Row {
    int dy;
    Half left, right;
  } rows[] = {
      {25, {IDS_PANEL_ASK, Formatted(format, q.ask), quote(q.ask), true},
       {0, Formatted(format, q.askVolume), quote(q.ask), true}},
      {44, {IDS_PANEL_BID, Formatted(format, q.bid), quote(q.bid), true},
       {0, Formatted(format, q.bidVolume), quote(q.bid), true}},
      {66, {IDS_PANEL_TRADE, Formatted(format, q.last), lastColour, true},
       {IDS_PANEL_OPEN, Formatted(format, q.open), quote(q.open), true}},
      {85, {IDS_PANEL_CHANGE, ChangeText(q, format), lastColour, true},
       {IDS_PANEL_PREV_CLOSE, Formatted(format, q.prevClose), kPlainColour, true}},
      {104, {IDS_PANEL_CHANGE_PERCENT, ChangePercentText(q), lastColour, true},
       {IDS_PANEL_HIGH, Formatted(format, q.high), quote(q.high), true}},
      {123, {IDS_PANEL_AMPLITUDE, AmplitudeText(q), kPlainColour, true},
       {IDS_PANEL_LOW, Formatted(format, q.low), quote(q.low), true}},
      {142, {IDS_PANEL_LAST_VOLUME, whole(q.lastTradeVolume), lastVolumeColour, true},
       {IDS_PANEL_AVERAGE, average ? whole(q.settlement) : CString("-"), average ? quote(q.settlement) : kPlainColour,
        true}},
      {161, {IDS_PANEL_TOTAL_VOLUME, whole(q.volume), kPlainColour, true}, {0, CString(), 0, false}},
      {183, {IDS_PANEL_OPEN_INTEREST, whole(q.openInterest), kPlainColour, true},
       {IDS_PANEL_SETTLEMENT, whole(q.settlement), quote(q.settlement), true}},
      {202, {IDS_PANEL_OI_CHANGE, whole(q.openInterestChange), oiColour, true},
       {IDS_PANEL_DIRECTION, CString(word.text), word.colour, true}},
      {221, {IDS_PANEL_UPPER_LIMIT, whole(q.upperLimit), 17, true},
       {IDS_PANEL_LOWER_LIMIT, whole(q.lowerLimit), 18, true}},
      {243, {IDS_PANEL_OUTER, whole(outer), 17, true}, {IDS_PANEL_INNER, whole(inner), 18, true}},
  };
  for (const Row& row : rows) {
    const int y = top + row.dy;
    b.Label(leftLabel, y, row.left.label);
    b.Value(leftValue, y, row.left.value, row.left.colour);
    // Skipping here keeps the placeholder's empty text and colour 0 out of the layout.
    if (!row.right.shown) continue;
    if (row.right.label != 0) b.Label(rightLabel, y, row.right.label);
    b.Value(rightValue, y, row.right.value, row.right.colour);
  }

  // The trade list: a header, then the day's last trades with what each opened and closed.
  const int header = top + 265;
  b.Label(panel.left + 2, header, IDS_TRADE_TIME);
  // The right aligned headings end at the same x as the values of their columns below, so a
  // column's heading and values must be moved together.
  b.Label(panel.left + 85, header, IDS_TRADE_PRICE, kPanelAlignRight);
  b.Label(panel.left + 125, header, IDS_PANEL_LAST_VOLUME, kPanelAlignRight);
  b.Label(panel.left + 160, header, IDS_TRADE_OPENED, kPanelAlignRight);
  b.Label(panel.right, header, IDS_TRADE_CLOSED, kPanelAlignRight);
  const int firstRow = top + (IsStockType(security) ? 300 : 281);
  const CTickArray& ticks = security.GetTickArray();
  int from = 0, count = 0;
  LastTicks(ticks, firstRow, panel.bottom, &from, &count);
  const TickRecord* all = ticks.GetData();
  for (int k = 0; k < count; ++k) {
    const int i = from + k;
    const TickRecord& tick = all[i];
    // Ticks carry running totals, so a trade's own volume is the difference from the tick before:
    // 1200 then 1230 is a trade of 30. The index runs over the whole array, so the top visible row
    // also finds its predecessor even though that one is not shown. The very first tick has none
    // and takes its total as it is.
    const double dv = i == 0 ? tick.volume : static_cast<double>(tick.volume) - all[i - 1].volume;
    // The first tick has no earlier open interest to compare with; the 0 splits its volume evenly
    // between opened and closed.
    const double doi = i == 0 ? 0.0 : static_cast<double>(tick.openInterest) - all[i - 1].openInterest;
    // The same split as for the whole day, applied to one trade: volume 30 with open interest up
    // 10 gives 20 opened and 10 closed.
    const double tradeOpened = (doi + dv) / 2;
    const double tradeClosed = dv - tradeOpened;
    const int flowColour = tradeOpened > tradeClosed ? 17 : tradeOpened == tradeClosed ? kLabelColour : 18;
    // Compares with the bid and ask stored in the tick itself, not with the current quote, so
    // older rows keep their colour as the market moves.
    const int volumeColour = tick.last >= tick.ask ? 17 : tick.last > tick.bid ? kLabelColour : 18;
    const int y = firstRow + k * kRowPitch;
    b.Value(panel.left + 2, y, CMarketTime(tick.time).Format("%H:%M"), kLabelColour, kPanelAlignLeft);
    b.Value(panel.left + 85, y, Formatted(format, tick.last), quote(tick.last));
    b.Value(panel.left + 125, y, Formatted(format, dv), volumeColour);
    b.Value(panel.left + 160, y, Formatted(format, tradeOpened), flowColour);
    b.Value(panel.right, y, Formatted(format, tradeClosed), flowColour);
  }
  return layout;
}

PanelLayout BuildReadout(const CRect& box, const CKLineSeries& series, int index, int cycle, bool forex,
                         const char* format) {
  PanelLayout layout;
  // An index outside the series returns before the box is set, so the layout gets neither a box
  // nor texts from here.
  if (index < 0 || index >= series.GetSize()) return layout;
  layout.box = box;
  CPanelBuilder b(layout);
  const KLineBar& bar = *series.GetAt(index);
  // The first bar has no bar before it and is measured against its own open, so its opening price
  // gets the unchanged colour.
  const double reference = index > 0 ? series.GetAt(index - 1)->close : bar.open;
  const int labelX = box.left + 1, valueX = box.right - 3, top = box.top;
  // Day and longer bars show year, month and day; shorter ones give up the year to make room for
  // hour and minute.
  const char* timeFormat = IsDayOrLongerCycle(cycle) ? "%y-%m-%d" : "%m%d%H%M";
  struct Row {
    int dy;
    UINT label;
    CString value;
    int colour;
  } rows[] = {
      {2, IDS_READOUT_TIME, CMarketTime(bar.time).Format(timeFormat), kPlainColour},
      {37, IDS_READOUT_OPEN, Formatted(format, bar.open), QuoteColourSlot(bar.open, reference)},
      {71, IDS_READOUT_HIGH, Formatted(format, bar.high), QuoteColourSlot(bar.high, reference)},
      {105, IDS_READOUT_LOW, Formatted(format, bar.low), QuoteColourSlot(bar.low, reference)},
      {139, IDS_READOUT_CLOSE, Formatted(format, bar.close), QuoteColourSlot(bar.close, reference)},
      {173, IDS_READOUT_VOLUME, Formatted("%.0f", bar.volume), kPlainColour},
      {207, IDS_READOUT_OPEN_INTEREST, Formatted("%.0f", bar.openInterest), kPlainColour},
  };
  // Foreign exchange has no volume and no open interest.
  const int shown = forex ? 5 : 7;
  // The cut is made by position, so volume and open interest must stay the last two rows of the
  // table.
  for (int k = 0; k < shown; ++k) {
    b.Label(labelX, top + rows[k].dy, rows[k].label);
    // The value stands on its own line, 16 below its label, unlike in the quote panels.
    b.Value(valueX, top + rows[k].dy + 16, rows[k].value, rows[k].colour);
  }
  return layout;
}
