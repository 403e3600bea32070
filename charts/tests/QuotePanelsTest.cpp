// What the quote panels, their trade lists and the cursor readout show.
#include <gtest/gtest.h>

#include <string>

#include "charts/ChartResources.h"
#include "charts/QuotePanels.h"
#include "charts/tests/ChartTestSupport.h"

namespace {

// The text at a place, or null.
const PanelText* At(const PanelLayout& layout, int x, int y) {
  // Both coordinates must match exactly, so a text drawn one pixel off counts as missing. If two
  // texts share a place, the one added first is returned. The pointer goes into the layout's own
  // vector and lasts only as long as that layout is unchanged.
  for (const PanelText& t : layout.texts)
    if (t.x == x && t.y == y) return &t;
  return nullptr;
}

std::string Text(const PanelText* t) { return t == nullptr ? "<none>" : t->text.GetString(); }

// The word and the colour are decided separately. The colour compares opened with closed: 17 when
// more opened, 18 when more closed, 20 when equal. The word also needs the price's place: at
// 100.5, between bid 100 and ask 101, a 10/4 trade has no word but keeps colour 17. A zero on one
// side gives a 双 word wherever the price lies.
TEST(QuotePanels, DirectionWords) {
  struct Case {
    double opened, closed, last, bid, ask;
    const char* word;
    int colour;
  } cases[] = {
      {10, 4, 101, 100, 101, "多开仓", 17},
      {4, 10, 100, 100, 101, "多平仓", 18},
      {10, 4, 100, 100, 101, "空开仓", 17},
      {4, 10, 101, 100, 101, "空平仓", 18},
      {10, 0, 100.5, 100, 101, "双开仓", 17},
      {10, 0, 101, 100, 101, "双开仓", 17},  // the later test wins over 多开仓
      {0, 10, 100.5, 100, 101, "双平仓", 18},
      {5, 5, 101, 100, 101, "多换手", 20},
      {5, 5, 100, 100, 101, "空换手", 20},   // at the bid: the short side changed hands
      {5, 5, 99, 100, 101, "空换手", 20},
      {5, 5, 100.5, 100, 101, "-", 20},
      {10, 4, 100.5, 100, 101, "-", 17},
  };
  for (const Case& c : cases) {
    const DirectionWord w = GetDirectionWord(c.opened, c.closed, c.last, c.bid, c.ask);
    EXPECT_STREQ(w.text, c.word) << c.opened << "/" << c.closed << " at " << c.last;
    EXPECT_EQ(w.colour, c.colour) << c.opened << "/" << c.closed;
  }
}

TEST(QuotePanels, QuoteColoursAndRows) {
  // A difference of 0.00005 still counts as unchanged and 0.0002 does not, so rounding noise in a
  // price does not colour it. Slot 17 is above the reference, 18 below and 20 level with it.
  EXPECT_EQ(QuoteColourSlot(10, 10), 20);
  EXPECT_EQ(QuoteColourSlot(10.00005, 10), 20);
  EXPECT_EQ(QuoteColourSlot(10.0002, 10), 17);
  EXPECT_EQ(QuoteColourSlot(9.9998, 10), 18);
  // A panel 400 pixels tall from 44: 7 futures ticks below top + 281.
  EXPECT_EQ(TradeRowsThatFit(44 + 281, 444), 7);
  // Rows are 16 pixels high. From 325 to 340 there are only 15 pixels, one short of a row.
  EXPECT_EQ(TradeRowsThatFit(44 + 281, 340), 0);
  EXPECT_EQ(TradeRowsThatFit(44 + 281, 100), 0) << "a short panel shows no rows, never a negative count";
}

// The figures are picked so the panel's derived values come out round: last equals ask, which puts
// the trade at the ask, and high less low is 400, or 2.00% of the previous close of 20000.
// Changing one of them changes several expected texts in FuturesPanel.
CSecurity Futures() {
  CSecurity s;
  s.SetCode(kMarketSHQH, "cu0501");
  s.SetName("铜0501");
  s.SetShortName("CU0501");
  QuoteFields& q = s.GetQuote();
  q.prevClose = 20000;
  q.open = 20100;
  q.high = 20300;
  q.low = 19900;
  q.last = 20200;
  q.bid = 20190;
  q.ask = 20200;
  q.bidVolume = 30;
  q.askVolume = 10;
  q.volume = 1000;
  q.openInterest = 5000;
  q.settlement = 20150;
  q.upperLimit = 21000;
  q.lowerLimit = 19000;
  q.lastTradeVolume = 6;
  q.openInterestChange = 200;
  return s;
}

// Volume is the running total, not the size of the trade: ticks of 10, 16 and 20 stand for trades
// of 10, 6 and 4. The fields not set here stay zero.
TickRecord Tick(int32_t time, float last, float bid, float ask, float volume, float openInterest) {
  TickRecord t = {};
  t.time = time;
  t.last = last;
  t.bid = bid;
  t.ask = ask;
  t.volume = volume;
  t.openInterest = openInterest;
  return t;
}

// Quote values stand in two columns, ending at one pixel left of the middle (899) and of the right
// edge (999). Both names use absolute heights, 3 and 22, because they lie above the box, whose top
// is 44.
TEST(QuotePanels, FuturesPanel) {
  CSecurity s = Futures();
  const int32_t t0 = ChinaTime(2024, 1, 5, 9, 30);
  CTickArray& ticks = s.GetTickArray();
  ticks.Add(Tick(t0, 20100, 20090, 20100, 10, 4000));         // at the ask: outer
  ticks.Add(Tick(t0 + 60, 20090, 20090, 20100, 16, 4010));    // at the bid: inner
  ticks.Add(Tick(t0 + 120, 20095, 20090, 20100, 20, 4008));   // between: half each
  const CRect panel(800, 44, 1000, 444);
  const PanelLayout layout = BuildFuturesPanel(panel, 0, s, "%.0f");
  EXPECT_EQ(layout.box, panel);
  EXPECT_EQ(layout.separators, (std::vector<int>{66, 107, 224, 284, 306}));
  const int middle = 900, top = 44;
  struct Case {
    int x, y;
    const char* text;
    int colour;
  } const cases[] = {
      {900, 3, "铜0501", 24},
      {900, 22, "CU0501", 25},
      {999, top + 3, "50.00%", 20},             // (30 - 10) / 40
      {middle - 1, top + 25, "20200", 17},      // ask
      {999, top + 25, "10", 17},                // ask volume
      {middle - 1, top + 44, "20190", 17},
      {middle - 1, top + 66, "20200", 17},      // last
      {999, top + 66, "20100", 17},             // open
      {middle - 1, top + 85, "200", 17},        // change
      {999, top + 85, "20000", 20},             // previous close
      {middle - 1, top + 104, "1.00%", 17},
      {999, top + 104, "20300", 17},
      {middle - 1, top + 123, "2.00%", 20},     // amplitude
      {999, top + 123, "19900", 18},
      {middle - 1, top + 142, "6", 17},         // at the ask
      {999, top + 142, "20150", 17},            // average
      {middle - 1, top + 161, "1000", 20},
      {middle - 1, top + 183, "5000", 20},
      {999, top + 183, "20150", 17},
      {middle - 1, top + 202, "200", 17},
      {999, top + 202, "多开仓", 17},            // opened (200 + 1000) / 2 > closed, at the ask
      {middle - 1, top + 221, "21000", 17},
      {999, top + 221, "19000", 18},
      {middle - 1, top + 243, "12", 17},        // outer: 10 + 2
      {999, top + 243, "8", 18},                // inner: 6 + 2
  };
  for (const Case& c : cases) {
    const PanelText* t = At(layout, c.x, c.y);
    // The assertion stops the test here, because the colour check below reads through the pointer.
    ASSERT_NE(t, nullptr) << c.text;
    EXPECT_EQ(Text(t), c.text) << c.y;
    EXPECT_EQ(t->colour, c.colour) << c.text;
  }
  // Labels are strings of the program, in colour 25.
  const PanelText* label = At(layout, panel.left + 4, top + 142);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->stringId, static_cast<UINT>(IDS_PANEL_LAST_VOLUME));
  EXPECT_EQ(label->colour, 25);

  // The trade list: all three ticks fit (7 rows), oldest first, with the
  // volume and open interest of each from the one before.
  struct Row {
    // Opened is half the sum of the trade's volume and its change of open interest, closed half
    // the difference. At 09:31 the volume is 16 - 10 = 6 and the interest rises by 10, giving 8
    // and -2; a negative count is shown as it is. At 09:32 it is 4 and -2, giving 1 and 3.
    const char* time;
    const char* price;
    const char* dv;
    // The volume's colour tells where the trade was struck: 17 at the ask, 18 at the bid, 25 in
    // between.
    int dvColour;
    const char* opened;
    const char* closed;
    int flowColour;
  } rows[] = {
      {"09:30", "20100", "10", 17, "5", "5", 25},
      {"09:31", "20090", "6", 18, "8", "-2", 17},
      {"09:32", "20095", "4", 25, "1", "3", 18},
  };
  for (int k = 0; k < 3; ++k) {
    const int y = top + 281 + 16 * k;
    EXPECT_EQ(Text(At(layout, panel.left + 2, y)), rows[k].time);
    EXPECT_EQ(Text(At(layout, panel.left + 85, y)), rows[k].price);
    const PanelText* dv = At(layout, panel.left + 125, y);
    EXPECT_EQ(Text(dv), rows[k].dv) << k;
    ASSERT_NE(dv, nullptr);
    EXPECT_EQ(dv->colour, rows[k].dvColour) << k;
    EXPECT_EQ(Text(At(layout, panel.left + 160, y)), rows[k].opened) << k;
    // This column is anchored at the panel's right edge itself, 1000, not one pixel inside it like
    // the quote values above.
    const PanelText* closed = At(layout, panel.right, y);
    EXPECT_EQ(Text(closed), rows[k].closed) << k;
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->colour, rows[k].flowColour) << k;
  }
  // Room for seven rows does not produce blank ones: the place of a fourth row holds no text.
  EXPECT_EQ(At(layout, panel.left + 2, top + 281 + 16 * 3), nullptr);
}

// With only a code set, the change, its percentage and the amplitude have no previous close to be
// measured against and show a dash. The bid and ask volume ratio shows 0.00% instead, though its
// divisor, the sum of both volumes, has nothing in it.
TEST(QuotePanels, FuturesPanelWithoutQuote) {
  CSecurity s;
  s.SetCode(kMarketDLQH, "a0501");
  const PanelLayout layout = BuildFuturesPanel(CRect(0, 44, 200, 400), 0, s, "%.0f");
  EXPECT_EQ(Text(At(layout, 100 - 1, 44 + 85)), "-");
  EXPECT_EQ(Text(At(layout, 100 - 1, 44 + 104)), "-");
  EXPECT_EQ(Text(At(layout, 100 - 1, 44 + 123)), "-");
  EXPECT_EQ(Text(At(layout, 199, 44 + 3)), "0.00%");
  const PanelText* average = At(layout, 199, 44 + 142);
  EXPECT_EQ(Text(average), "-");
  EXPECT_EQ(average->colour, 20);
  // An empty rectangle yields no texts at all, not a layout squeezed into no space.
  EXPECT_TRUE(BuildFuturesPanel(CRect(0, 0, 0, 0), 0, s, "%.0f").texts.empty());
}

TEST(QuotePanels, ForexPanelShowsTheLastTradesThatFit) {
  CSecurity s;
  s.SetCode(kMarketJZWH, "1414");
  s.SetName("美元指数");
  QuoteFields& q = s.GetQuote();
  q.prevClose = 1.2;
  q.last = 1.2006f;
  q.open = 1.19f;
  q.high = 1.21f;
  q.low = 1.19f;
  q.bid = 1.2002f;
  q.ask = 1.2004f;
  const int32_t t0 = ChinaTime(2024, 1, 5, 8, 0);
  // Prices cycle through 1.2000, 1.2001 and 1.2002, a minute apart, so the time of a row tells
  // which tick it is. Tick 12 falls on the start of a cycle and equals the previous close.
  for (int i = 0; i < 20; ++i) s.GetTickArray().Add(Tick(t0 + 60 * i, 1.2f + 0.0001f * (i % 3), 0, 0, 0, 0));
  // 44 + 268 = 312; (450 - 312 - 1) / 16 = 8 rows: ticks 12..19.
  const CRect panel(800, 44, 1000, 450);
  const PanelLayout layout = BuildForexPanel(panel, 0, s, "%.4f");
  EXPECT_EQ(layout.separators, (std::vector<int>{150, 254, 310}));
  struct Case {
    // Offsets from the panel's top. The percentages are taken of the previous close: 0.0006 / 1.2
    // is 0.05%, and the day's span, 1.21 - 1.19 = 0.02, is 1.67%.
    int dy;
    const char* text;
    int colour;
  } cases[] = {
      {10, "1.2006", 17}, {34, "0.0006", 17}, {58, "0.05%", 17}, {82, "1.67%", 20}, {114, "1.2000", 20},
      {138, "1.1900", 18}, {162, "1.2100", 17}, {186, "1.1900", 18}, {218, "1.2002", 17}, {242, "1.2004", 17},
  };
  for (const Case& c : cases) {
    const PanelText* t = At(layout, panel.right - 1, panel.top + c.dy);
    ASSERT_NE(t, nullptr) << c.dy;
    EXPECT_EQ(Text(t), c.text) << c.dy;
    EXPECT_EQ(t->colour, c.colour) << c.dy;
  }
  // The list runs oldest first and ends with the newest trade, so eight rows out of 20 ticks begin
  // at tick 12, 08:12, and end at 08:19.
  EXPECT_EQ(Text(At(layout, panel.left + 5, 312)), "08:12");
  EXPECT_EQ(Text(At(layout, panel.left + 5, 312 + 16 * 7)), "08:19");
  EXPECT_EQ(At(layout, panel.left + 5, 312 + 16 * 8), nullptr);
  const PanelText* price = At(layout, panel.right - 5, 312);  // tick 12: 1.2000, unchanged
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(Text(price), "1.2000");
  EXPECT_EQ(price->colour, 20);
}

// The second bar's prices are coloured against the close of the bar before it, 11: its open of 11
// is level (20), its high of 13 above (17), its low of 10.5 and close of 10.9 below (18).
TEST(QuotePanels, Readout) {
  CKLineSeries series;
  series.Add(charttest::DayBar(20240104, 10, 12, 9, 11, 500, 7));
  series.Add(charttest::DayBar(20240105, 11, 13, 10.5f, 10.9f, 600, 8));
  const CRect box(1, 38, 66, 351);
  PanelLayout layout = BuildReadout(box, series, 1, kCycleDay, false, "%.2f");
  EXPECT_EQ(layout.box, box);
  struct Case {
    int dy;
    const char* text;
    int colour;
  } cases[] = {
      {18, "24-01-05", 20}, {53, "11.00", 20}, {87, "13.00", 17}, {121, "10.50", 18},
      {155, "10.90", 18},   {189, "600", 20},  {223, "8", 20},
  };
  for (const Case& c : cases) {
    const PanelText* t = At(layout, box.right - 3, box.top + c.dy);
    ASSERT_NE(t, nullptr) << c.dy;
    EXPECT_EQ(Text(t), c.text) << c.dy;
    EXPECT_EQ(t->colour, c.colour) << c.dy;
  }
  // The first bar is measured against its own open; foreign exchange has no
  // volume rows; intraday bars show the minute.
  layout = BuildReadout(box, series, 0, kCycle60Min, true, "%.2f");
  EXPECT_EQ(At(layout, box.right - 3, box.top + 53)->colour, 20);
  EXPECT_EQ(At(layout, box.right - 3, box.top + 87)->colour, 17);
  // Month, day, hour and minute run together without separators. The bar carries only a date,
  // hence the 0000.
  EXPECT_EQ(Text(At(layout, box.right - 3, box.top + 18)), "01040000");
  EXPECT_EQ(At(layout, box.right - 3, box.top + 189), nullptr);
  EXPECT_EQ(At(layout, box.left + 1, box.top + 173), nullptr);
  // Index 2 is one past the last of the two bars, and gives an empty readout.
  EXPECT_TRUE(BuildReadout(box, series, 2, kCycleDay, false, "%.2f").texts.empty());
}

}  // namespace
