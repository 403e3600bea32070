// The minute chart's portable half: where minutes, labels and grid lines fall
// per market, the range and the grid's half-span, the price line and volume
// sticks, hits, markers, what it asks of the feed, and the trade pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ChartResources.h"
#include "charts/RealTimeChart.h"
#include "market/FeedRequests.h"
#include "market/SecurityList.h"
#include "market/tests/ChinaTime.h"

namespace {

// Records in these tests share one calendar date, so a test differs from another only by hour and
// minute. For foreign exchange, whose axis starts at 6:00, an hour such as 0:00 on this date still
// lands late on the axis.
int32_t Day(int h, int m) { return ChinaTime(2005, 10, 18, h, m); }

// The previous close is the reference that the range, the colours and the first line segment are
// measured from. Zero stands for a security without one. Only kMarketJZWH gets the dollar names;
// other markets, kMarketGCWH included, get the copper ones.
CSecurity Make(MarketTag market, const char* code, float prevClose) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(market == kMarketJZWH ? "美元指数" : "铜0601");
  s.SetShortName(market == kMarketJZWH ? "USDX" : "CU");
  s.GetQuote().prevClose = prevClose;
  return s;
}

// Volume is the day's running total up to this minute, and the chart works out each minute's own
// share by subtraction. Records are appended as they come, so callers add them in time order.
void AddMinute(CSecurity& s, int h, int m, float price, float cumulative) {
  MinuteRecord r = {};
  r.valid = 1;
  r.time = Day(h, m);
  r.price = price;
  r.volume = cumulative;
  s.GetMinuteArray().Add(r);
}

// High and low both start at the last price. A test that needs a wider day range overwrites them
// after the call.
TickRecord Tick(int h, int m, float last, float bid, float ask, float volume, float openInterest) {
  TickRecord t = {};
  t.time = Day(h, m);
  t.last = last;
  t.bid = bid;
  t.ask = ask;
  t.volume = volume;
  t.openInterest = openInterest;
  t.high = last;
  t.low = last;
  return t;
}

// A pane whose price plot is exactly `plotWidth` wide with the panel shown.
CRect PaneFor(int plotWidth, int height = 500) { return CRect(0, 0, 58 + plotWidth + 42 + 200, height); }

// Stands in for the feed and writes down what is asked, in order, with the arguments that matter,
// so a test can compare the whole sequence. Requests for candles are answered but leave no entry.
class CFeed : public IFeedRequests {
 public:
  int RequestKLines(const char*, MarketTag, int, const CKLineSeries&, int) override { return 1; }
  int RequestTicks(const CSecurity& s) override {
    calls.push_back(std::string("ticks ") + s.GetCode());
    return 1;
  }
  int RequestMinutes(const CSecurity& s) override {
    calls.push_back(std::string("minutes ") + s.GetCode());
    return 1;
  }
  int RequestInfoList(const char* code, int kind, uint32_t date) override {
    calls.push_back(std::string("info ") + code + " " + std::to_string(kind) + " " + std::to_string(date));
    return 1;
  }
  std::vector<std::string> calls;
};

// A minute's index along the day per market.
struct MinuteCase {
  MarketTag market;
  int h, m;
  // Minutes from the start of the market's trading day. Foreign exchange starts at 6:00 and wraps
  // past midnight, so 0:00 is 18 * 60 = 1080 and 5:59 is the last, 1439. Futures start at 9:00 and
  // leave out the midday break: 11:30, 12:15 and 13:30 all give 150, and 15:00 gives 150 + 90 =
  // 240. Times outside the session fall back to 0.
  int index;
};
const MinuteCase kMinuteCases[] = {
    {kMarketJZWH, 5, 59, 1439}, {kMarketJZWH, 6, 0, 0},     {kMarketJZWH, 14, 0, 480},
    {kMarketGCWH, 0, 0, 1080},  {kMarketSHQH, 9, 0, 0},      {kMarketSHQH, 9, 1, 1},
    {kMarketSHQH, 11, 30, 150}, {kMarketDLQH, 12, 15, 150},  {kMarketZZQH, 13, 30, 150},
    {kMarketSHQH, 13, 31, 151}, {kMarketSHQH, 15, 0, 240},   {kMarketSHQH, 8, 59, 0},
    {kMarketDLQH, 15, 1, 0},    {kMarketZZQH, 20, 0, 0},
};

// The code only has to suit the market; what matters to the callers is the market tag, which
// decides how many minutes the day has.
CSecurity MakeFor(MarketTag market) {
  return Make(market, market == kMarketJZWH || market == kMarketGCWH ? "1414" : "cu0601", 100);
}

TEST(RealTimeChart, MinuteIndexToXPerMarket) {
  for (const MinuteCase& c : kMinuteCases) {
    CRealTimeChart chart;
    chart.SetSecurity(MakeFor(c.market));
    // The count depends on the market, so it is read after SetSecurity and before Layout, whose
    // pane is sized from it: 1440 minutes for foreign exchange, 240 for futures.
    const int perDay = chart.GetMinutesPerDay();
    // Two pixels a minute: x lies at twice the index from the plot's left.
    chart.Layout(PaneFor(2 * perDay));
    // Checks the margins that PaneFor assumes. Were they to change in the chart, the offsets below
    // would all be off, and this stops first with a clearer message.
    ASSERT_EQ(chart.GetPricePlot().Width(), 2 * perDay);
    EXPECT_EQ(chart.TimeToX(Day(c.h, c.m)) - chart.GetPricePlot().left, 2 * c.index)
        << std::hex << c.market << std::dec << " " << c.h << ":" << c.m;
  }
}

// One chart, each minute asked in turn of forex and futures markets, at two
// widths, on two days a month apart, at the minute's first and last second:
// what the chart keeps of the minutes it placed follows a security of another
// market, a new layout and another day.
TEST(RealTimeChart, MinutesPlacedFollowTheMarketTheWidthAndTheDay) {
  struct Case {
    int h, m;
    // Expected indices for the two kinds of market. They differ on most rows, so a place kept from
    // the wrong market shows up at once: 14:00 is 480 for one and 180 for the other.
    int forex, futures;
  } cases[] = {
      {5, 59, 1439, 0}, {6, 0, 0, 0},       {8, 59, 179, 0},    {9, 0, 180, 0},   {9, 1, 181, 1},
      {11, 30, 330, 150}, {12, 15, 375, 150}, {13, 30, 450, 150}, {13, 31, 451, 151}, {14, 0, 480, 180},
      {15, 0, 540, 240},  {15, 1, 541, 0},    {20, 0, 840, 0},    {0, 0, 1080, 0},
  };
  const MarketTag markets[] = {kMarketJZWH, kMarketSHQH, kMarketGCWH, kMarketDLQH, kMarketZZQH};
  // One chart has to live through all the loops. A fresh one per case would start with nothing
  // kept and would pass even if old places were never dropped.
  CRealTimeChart chart;
  for (int pixels : {2, 1}) {
    // Adding 30 to the 18th asks for the 48th of October, which stands for 17 November. The time
    // of day is the same, so the expected offset is too.
    for (int dayShift : {0, 30}) {
      for (const Case& c : cases) {
        for (MarketTag market : markets) {
          // The market changes in the innermost loop over markets, so the same minute is asked
          // again straight after a switch, the case in which a kept place would be out of date.
          chart.SetSecurity(MakeFor(market));
          const bool forex = market == kMarketJZWH || market == kMarketGCWH;
          chart.Layout(PaneFor(pixels * chart.GetMinutesPerDay()));
          const int32_t at = ChinaTime(2005, 10, 18 + dayShift, c.h, c.m);
          // Both ends of a minute must fall on the same x, as seconds take no part in the
          // position.
          for (int second : {0, 59})
            EXPECT_EQ(chart.TimeToX(at + second) - chart.GetPricePlot().left, pixels * (forex ? c.forex : c.futures))
                << std::hex << market << std::dec << " " << c.h << ":" << c.m << ":" << second << " day +"
                << dayShift << " at " << pixels << " px";
        }
      }
    }
  }
}

TEST(RealTimeChart, LayoutPerMarketAndPanel) {
  CRealTimeChart forex, futures;
  forex.SetSecurity(Make(kMarketJZWH, "1414", 85));
  futures.SetSecurity(Make(kMarketSHQH, "cu0601", 30000));
  const CRect pane(10, 20, 810, 520);
  forex.Layout(pane);
  futures.Layout(pane);
  EXPECT_EQ(forex.GetPanelRect(), CRect(610, 20 + 44, 810, 520));
  // The plot stands 58 pixels in from the pane's left and 19 below its top. On the right it gives
  // up 42 pixels for the scale and 200 for the panel, at the bottom 38.
  EXPECT_EQ(forex.GetPricePlot(), CRect(68, 39, 810 - 200 - 42, 520 - 38));
  EXPECT_EQ(forex.GetVolumePlot(), CRect(68, 520 - 36, 568, 501)) << "a 17-pixel strip";
  EXPECT_EQ(forex.GetToggleRect(), CRect(568 - 21, 20, 567, 35));
  // Futures give seven tenths of the height to the price, in whole numbers: 7 * 462 / 10 is 323,
  // so the price plot ends at 343. The volume plot starts two pixels lower, at 345, and ends at
  // 501 as it does for foreign exchange.
  EXPECT_EQ(futures.GetPricePlot().bottom, 20 + 7 * (500 - 38) / 10);
  EXPECT_EQ(futures.GetVolumePlot(), CRect(68, 20 + 7 * 462 / 10 + 2, 568, 501));

  // A hidden panel gives its width to the plot; an empty pane keeps the layout.
  futures.SetMode(1, FALSE);
  // The panel's rectangle and the plot's width are read after a new Layout; the mode is set first
  // so that this Layout can take it into account.
  futures.Layout(pane);
  EXPECT_TRUE(futures.GetPanelRect().IsRectEmpty());
  EXPECT_EQ(futures.GetPricePlot().right, 810 - 42);
  futures.Layout(CRect(0, 0, 0, 0));
  EXPECT_EQ(futures.GetPricePlot().right, 810 - 42);
  // Inside the multi-window view the panel never shows.
  futures.SetHidePanel(TRUE);
  // The mode itself still changes to 2. Only the request to show the panel is overruled.
  futures.SetMode(2, TRUE);
  EXPECT_FALSE(futures.GetPanelShown());
  EXPECT_EQ(futures.GetMode(), 2);
}

TEST(RealTimeChart, TimeLabelsAndGridLines) {
  struct Case {
    MarketTag market;
    int plotWidth;
    // Labels advance by a whole step rounded down once, so the remainder does not build up in them
    // but is left at the end. Futures 803 wide step by 803 / 8 = 100, and the 15:00 label stands
    // at 800, not 803.
    std::vector<int> labels;  // offsets from the plot's left
    std::vector<const char*> texts;
    // Lines are placed one by one from their minute, so they can drift from the labels: at 605
    // wide the line for 02:00 is at 605 * 1200 / 1440 = 504, its label at 500. Foreign exchange
    // has a line every two hours, the right edge included; futures have one every half hour, with
    // none at the edge.
    std::vector<int> lines;
    // Style 0 marks lines at the labelled hours, and 3 or 2 the ones in between, for foreign
    // exchange and futures. The single 1 is the midday break, where 11:30 and 13:30 share one x.
    std::vector<int> styles;
  } cases[] = {
      {kMarketJZWH, 600, {0, 100, 200, 300, 400, 500, 600},
       {"6:00", "10:00", "14:00", "18:00", "22:00", "02:00", "06:00"},
       {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600},
       {3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0}},
      // 605 / 6 = 100: the last label alone stands at the right edge.
      {kMarketJZWH, 605, {0, 100, 200, 300, 400, 500, 605},
       {"6:00", "10:00", "14:00", "18:00", "22:00", "02:00", "06:00"},
       {50, 100, 151, 201, 252, 302, 352, 403, 453, 504, 554, 605},
       {3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0}},
      {kMarketSHQH, 800, {0, 200, 400, 500, 700, 800}, {"9:00", "10:00", "11:00", "11:30", "14:30", "15:00"},
       {100, 200, 300, 400, 500, 600, 700}, {2, 0, 2, 0, 1, 2, 0}},
      {kMarketDLQH, 803, {0, 200, 400, 500, 700, 800}, {"9:00", "10:00", "11:00", "11:30", "14:30", "15:00"},
       {100, 200, 301, 401, 501, 602, 702}, {2, 0, 2, 0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    CRealTimeChart chart;
    chart.SetSecurity(Make(c.market, "x", 100));
    chart.Layout(PaneFor(c.plotWidth));
    const int left = chart.GetPricePlot().left;
    const std::vector<MinuteAxisLabel> labels = chart.TimeAxisLabels();
    // Sizes are asserted first because the loop indexes the expected lists by the chart's own
    // count.
    ASSERT_EQ(labels.size(), c.labels.size()) << c.plotWidth;
    for (size_t k = 0; k < labels.size(); ++k) {
      EXPECT_EQ(labels[k].x - left, c.labels[k]) << c.plotWidth << " label " << k;
      EXPECT_STREQ(labels[k].text, c.texts[k]);
    }
    const std::vector<MinuteGridLine> lines = chart.VerticalGridLines();
    ASSERT_EQ(lines.size(), c.lines.size()) << c.plotWidth;
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].x - left, c.lines[k]) << c.plotWidth << " line " << k;
      EXPECT_EQ(lines[k].style, c.styles[k]) << c.plotWidth << " line " << k;
    }
  }
}

// The larger distance from the reference is used on both sides. With 100 as reference and prices
// from 97 to 102, the distances are 3 and 2, so the range is 97 to 103 although nothing traded
// above 102.
TEST(RealTimeChart, RangeIsSymmetricAroundTheReference) {
  struct Case {
    const char* what;
    float prevClose;
    std::vector<float> prices;
    bool withTrade;
    float tradeLow, tradeHigh;
    double reference, low, high;
  } cases[] = {
      {"minutes above and below", 100, {101, 97, 102}, false, 0, 0, 100, 97, 103},
      {"the last trade's low and high win", 100, {101, 99}, true, 95, 101, 100, 95, 105},
      {"no previous close: the middle of the day", 0, {10, 14, 12}, false, 0, 0, 12, 10, 14},
      {"a flat day at the reference: the least span", 100, {100, 100}, false, 0, 0, 100, 100 - 0.001, 100 + 0.001},
      {"no minutes, no reference", 0, {}, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CSecurity s = Make(kMarketSHQH, "cu0601", c.prevClose);
    // Minutes run from 9:00 on, and the running volume grows by 10 with each, so no minute has a
    // negative share.
    for (size_t i = 0; i < c.prices.size(); ++i) AddMinute(s, 9, static_cast<int>(i), c.prices[i], 10.0f * (i + 1));
    if (c.withTrade) {
      // The last price, 99, lies inside the range of the minutes. Only the low of 95, set after
      // Tick has made it equal to the last price, widens the range.
      TickRecord t = Tick(9, 5, 99, 98, 100, 50, 0);
      t.low = c.tradeLow;
      t.high = c.tradeHigh;
      s.GetTickArray().Add(t);
    }
    CRealTimeChart chart;
    chart.SetSecurity(s);
    const MinuteRange r = chart.ComputeRange();
    EXPECT_NEAR(r.reference, c.reference, 1e-6) << c.what;
    EXPECT_NEAR(r.low, c.low, 1e-6) << c.what;
    EXPECT_NEAR(r.high, c.high, 1e-6) << c.what;
  }
}

TEST(RealTimeChart, MinuteVolumesAndTheirLargest) {
  CSecurity s = Make(kMarketSHQH, "cu0601", 100);
  AddMinute(s, 9, 0, 100, 40);   // the first minute's own volume: 40
  AddMinute(s, 9, 1, 100, 45);   // 5
  AddMinute(s, 9, 2, 100, 75);   // 30
  AddMinute(s, 9, 3, 100, 70);   // a correction: -5, no stick
  CRealTimeChart chart;
  // The minute volumes are differences of neighbouring totals, 45 - 40 = 5 and 75 - 45 = 30. The
  // first record has none before it and counts in full, which makes it the largest here.
  chart.SetSecurity(s);
  EXPECT_EQ(chart.MinuteVolume(0), 40);
  EXPECT_EQ(chart.MinuteVolume(1), 5);
  EXPECT_EQ(chart.MinuteVolume(2), 30);
  EXPECT_EQ(chart.MinuteVolume(3), -5);
  EXPECT_EQ(chart.MinuteVolume(4), 0) << "past the records";
  EXPECT_EQ(chart.ComputeRange().maxVolume, 40) << "the first minute is scaled like the others";

  CSecurity quiet = Make(kMarketSHQH, "cu0601", 100);
  // The shares are 2 and 1. Scaled to their own largest, they would fill the strip and look like
  // heavy trading; the floor of 10 keeps them low.
  AddMinute(quiet, 9, 0, 100, 2);
  AddMinute(quiet, 9, 1, 100, 3);
  chart.SetSecurity(quiet);
  EXPECT_EQ(chart.ComputeRange().maxVolume, 10) << "at least 10";
}

// One unit is the number of rows times the smallest price step: 20 rows with no decimals give 20,
// and 16 rows with four decimals give 0.0016. The larger distance from the reference is raised to
// one, two or three units, whichever it is first below, and from three units on it is kept as it
// is. A distance of 45 with a unit of 20 becomes 60.
TEST(RealTimeChart, GridHalfSpans) {
  struct Case {
    double reference, low, high;
    int rows, decimals;
    double half;
  } cases[] = {
      {100, 99, 101, 20, 0, 20},           // inside one unit: exactly n units
      {100, 100, 100, 20, 0, 20},
      {100, 80.5, 100, 20, 0, 20},         // 19.5 < 20
      {100, 80, 100, 20, 0, 40},           // 20 is not below one unit: two
      {100, 60.5, 100, 20, 0, 40},
      {100, 100, 145, 20, 0, 60},
      {100, 40, 100, 20, 0, 60},           // 60 is not below three units: itself
      {100, 30, 100, 20, 0, 70},
      {85.1234, 85.1230, 85.1240, 16, 4, 0.0016},
      {85.1234, 85.12, 85.13, 16, 4, 0.0066},  // beyond three units
      {85.1234, 85.1230, 85.1240, 0, 4, 0.0006},  // no rows: no unit, the span itself
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CRealTimeChart::GridHalfSpan(c.reference, c.low, c.high, c.rows, c.decimals), c.half, 1e-9)
        << c.reference << " " << c.low << ".." << c.high << " n=" << c.rows;
  // Whole pitches only: 300 / 18 is 16. A pitch of zero gives zero rows and is never divided by.
  EXPECT_EQ(CRealTimeChart::GridRows(300, 18), 16);
  EXPECT_EQ(CRealTimeChart::GridRows(35, 18), 0) << "under two pitches";
  // GridHalfSpan accepts this zero as its row count, so the two can be chained for a plot too low
  // for a grid.
  EXPECT_EQ(CRealTimeChart::GridRows(300, 0), 0);
}

// The range is passed in as 80 to 120 around the reference of 100, so the reference lies at the
// middle of the plot and 110 a quarter of the way down. At two pixels a minute, 9:02 is at left +
// 4 and 9:07 at left + 14.
TEST(RealTimeChart, PriceLineStepsAndVolumeSticks) {
  CSecurity s = Make(kMarketSHQH, "cu0601", 100);
  AddMinute(s, 9, 2, 110, 10);   // later than the open: a step leads to it
  AddMinute(s, 9, 3, 90, 30);    // down: falling stick
  AddMinute(s, 9, 7, 90, 40);    // a gap of minutes at the same price
  AddMinute(s, 9, 8, 200, 50);   // outside the range: no line, the y stays
  AddMinute(s, 9, 9, 105, 60);
  CRealTimeChart chart;
  chart.SetSecurity(s);
  chart.Layout(PaneFor(480, 400));  // two pixels a minute
  const CRect price = chart.GetPricePlot(), volume = chart.GetVolumePlot();
  const int left = price.left, mid = price.top + price.Height() / 2;
  int y110 = 0, y90 = 0, y105 = 0;
  ASSERT_TRUE(chart.PriceToY(110, 80, 120, &y110));
  ASSERT_TRUE(chart.PriceToY(90, 80, 120, &y90));
  ASSERT_TRUE(chart.PriceToY(105, 80, 120, &y105));
  // A price outside the range is refused, and in that case no place to write the y is needed.
  EXPECT_FALSE(chart.PriceToY(200, 80, 120, nullptr));
  EXPECT_EQ(y110, price.top + price.Height() / 4);

  std::vector<MinuteSegment> line;
  std::vector<MinuteStick> sticks;
  chart.BuildMinuteLines(80, 120, 20, &line, &sticks);
  // The first minute and a minute after a gap give two segments, a level one and then a step; a
  // minute right after its neighbour gives one slanting segment. That makes 2 + 1 + 2 + 0 + 1 = 6
  // for the five records.
  const std::vector<std::vector<int>> want = {
      {left, mid, left + 4, mid},        // from the reference at the left edge
      {left + 4, mid, left + 4, y110},   // then up at the first minute
      {left + 4, y110, left + 6, y90},
      {left + 6, y90, left + 14, y90},   // the old price holds over the gap
      {left + 14, y90, left + 14, y90},
      // 09:08 is outside: nothing, and 09:09 starts from 09:08's x at 09:07's y
      {left + 16, y90, left + 18, y105},
  };
  // The count must match before segments are compared by index.
  ASSERT_EQ(line.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ((std::vector<int>{line[k].ax, line[k].ay, line[k].bx, line[k].by}), want[k]) << "segment " << k;

  // Sticks of 10, 20, 10, 10, 10 against 20 (the first record's own 10).
  ASSERT_EQ(sticks.size(), 5u);
  const int vb = volume.bottom, vh = volume.Height();
  // Colour 17 goes with a rise of the line and 18 with a fall. The unchanged 09:07 is 18 as well,
  // and so is 09:08: its price of 200 is higher, but the line's y stayed at 90. The next one, 105,
  // rises from there.
  const int colours[] = {17, 18, 18, 18, 17};
  const double volumes[] = {10, 20, 10, 10, 10};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(sticks[k].bottom, vb - 1);
    // The height is cut to whole pixels after the division, so the expected value is formed in the
    // same order, in floating point and then cast. A volume of 10 against 20 reaches half the
    // strip.
    EXPECT_EQ(sticks[k].top, static_cast<int>(vb - vh * volumes[k] / 20)) << k;
    EXPECT_EQ(sticks[k].colour, colours[k]) << k;
  }

  // Foreign exchange has no sticks; a flat day with no span lies at the middle.
  CSecurity flat = Make(kMarketJZWH, "1414", 0);
  AddMinute(flat, 7, 0, 0, 0);
  chart.SetSecurity(flat);
  chart.Layout(PaneFor(1440));
  int y = 0;
  ASSERT_TRUE(chart.PriceToY(0, 0, 0, &y));
  EXPECT_EQ(y, chart.GetPricePlot().top + chart.GetPricePlot().Height() / 2);
  // The vectors still hold the futures result. Emptying them makes the counts below speak for this
  // call alone.
  line.clear();
  sticks.clear();
  chart.BuildMinuteLines(0, 0, 10, &line, &sticks);
  EXPECT_TRUE(sticks.empty());
  // A first minute later than 6:00 gives the level segment and the step even when the price equals
  // the reference. 7:00 is 60 minutes in, at one pixel each.
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[1].bx - chart.GetPricePlot().left, 60);
  EXPECT_EQ(line[1].by, y);
}

// Futures minutes can be hit over four pixels, from two left of their x to one right of it.
// Foreign exchange, with six times as many minutes in a day, takes only the x and the pixel before
// it.
TEST(RealTimeChart, ClicksAndMovesSelectMinutes) {
  CSecurity s = Make(kMarketSHQH, "cu0601", 100);
  AddMinute(s, 9, 10, 100, 1);
  AddMinute(s, 9, 20, 101, 2);
  CRealTimeChart chart;
  chart.SetSecurity(s);
  chart.Layout(PaneFor(480, 400));
  const int x = chart.TimeToX(Day(9, 20)), y = chart.GetPricePlot().top + 20;
  struct Case {
    int dx;
    int hit;
  } futures[] = {{-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, -1}, {-3, -1}};
  for (const Case& c : futures) EXPECT_EQ(chart.HitMinute(CPoint(x + c.dx, y)), c.hit) << c.dx;
  // The volume plot ends 19 pixels above the pane's bottom, and that edge no longer belongs to it.
  // Clicks on the volume sticks above it are still inside.
  EXPECT_EQ(chart.HitMinute(CPoint(x, chart.GetPaneRect().bottom - 19)), -1) << "on the time axis";
  EXPECT_EQ(chart.HitMinute(CPoint(x, chart.GetPricePlot().top - 1)), -1) << "above the plot";

  CSecurity fx = Make(kMarketJZWH, "1414", 85);
  AddMinute(fx, 7, 0, 85, 0);
  chart.SetSecurity(fx);
  chart.Layout(PaneFor(1440 * 2));
  const int fxX = chart.TimeToX(Day(7, 0));
  EXPECT_EQ(chart.HitMinute(CPoint(fxX - 1, y)), 0);
  EXPECT_EQ(chart.HitMinute(CPoint(fxX, y)), 0);
  EXPECT_EQ(chart.HitMinute(CPoint(fxX + 1, y)), -1);

  // Setting a security leaves the chart without a cursor, which the next two checks depend on.
  // PrepareMove only works out the target: the first call returns 1, yet the second still answers
  // as if there were no cursor.
  chart.SetSecurity(s);
  EXPECT_EQ(chart.PrepareMove(-1), 1) << "no cursor: left selects the last";
  EXPECT_EQ(chart.PrepareMove(1), 0) << "no cursor: right selects the first";
  EXPECT_EQ(chart.SetCursorIndex(1), 1);
  EXPECT_EQ(chart.PrepareMove(1), 1) << "clamped";
  // A step larger than the distance to the end stops at the first minute.
  EXPECT_EQ(chart.PrepareMove(-5), 0);
  EXPECT_EQ(chart.SetCursorIndex(-1), 0);
  chart.SetSecurity(Make(kMarketSHQH, "cu0601", 100));
  EXPECT_EQ(chart.PrepareMove(1), -1) << "no minutes";
}

TEST(RealTimeChart, MarkersOfTheDayShareTheirPlace) {
  CSecurity s = Make(kMarketSHQH, "cu0601", 100);
  AddMinute(s, 9, 0, 100, 1);
  AddMinute(s, 10, 0, 100, 2);
  // Adds to s directly, so the records must be in place before s is handed to the chart below.
  auto info = [&](int h, int m, uint16_t id) {
    InfoRecord r = {};
    r.time = Day(h, m);
    r.dateValue = 20051018;
    r.id = id;
    s.GetInfoArray(2).Add(r);
  };
  info(9, 5, 1);
  info(9, 5, 2);   // same minute: the same marker
  info(9, 30, 3);
  info(10, 1, 4);  // after the last minute: none
  CRealTimeChart chart;
  chart.SetSecurity(s);
  // Markers take their x from the plot, so the layout comes before they are built.
  chart.Layout(PaneFor(480, 400));
  chart.BuildInfoMarkers();
  const std::vector<InfoMarker>& markers = chart.GetMarkers();
  // A marker needs no price record in its own minute: 9:05 and 9:30 have none. What counts is
  // lying no later than the last minute held, 10:00.
  ASSERT_EQ(markers.size(), 2u);
  const int x = chart.TimeToX(Day(9, 5)), top = chart.GetPricePlot().top;
  // Ten pixels square, centred on the minute and hanging from the plot's top. The bottom edge is
  // outside, so top + 10 no longer hits.
  EXPECT_EQ(markers[0].rect, CRect(x - 5, top, x + 5, top + 10));
  EXPECT_EQ(markers[0].records.GetSize(), 2);
  EXPECT_EQ(markers[1].records.GetSize(), 1);
  EXPECT_EQ(chart.HitMarker(CPoint(x, top + 3)), 0);
  EXPECT_EQ(chart.HitMarker(CPoint(x, top + 10)), -1);
}

// Covers three states of a security: no code, a code without data, and one with ticks, minutes and
// info already held.
TEST(RealTimeChart, RequestsWhatTheCopyLacks) {
  CFeed feed;
  // The feed is set for the whole program, not for this chart, so it has to be taken out again
  // before the test ends.
  SetFeedRequests(&feed);
  CRealTimeChart chart;
  EXPECT_EQ(chart.RequestData(), 0) << "no code, no request";
  EXPECT_TRUE(feed.calls.empty());

  CSecurity bare = Make(kMarketJZWH, "1414", 85);
  chart.SetSecurity(bare);
  EXPECT_EQ(chart.RequestData(), 1);
  // Ticks and minutes are asked for because both arrays are empty. The info request goes out as
  // well, with 65535 in the place of a date.
  EXPECT_EQ(feed.calls, (std::vector<std::string>{"ticks 1414", "minutes 1414", "info 1414 2 65535"}));
  EXPECT_STREQ(chart.GetPriceFormat(), "%.4f");
  EXPECT_EQ(chart.GetMinutesPerDay(), 1440);

  feed.calls.clear();
  CSecurity held = Make(kMarketSHQH, "cu0601", 30000);
  AddMinute(held, 9, 0, 30000, 1);
  held.GetTickArray().Add(Tick(9, 0, 30000, 29990, 30010, 1, 0));
  InfoRecord r = {};
  r.dateValue = 20051018;
  held.GetInfoArray(2).Add(r);
  chart.SetSecurity(held);
  chart.RequestData();
  // Ticks and minutes are held and not asked for again. Info is requested even so, now with the
  // date of the record held, 20051018.
  EXPECT_EQ(feed.calls, (std::vector<std::string>{"info cu0601 2 20051018"}));
  EXPECT_STREQ(chart.GetPriceFormat(), "%.0f");
  EXPECT_EQ(chart.GetMinutesPerDay(), 240);
  // The feed object is local to this test. Leaving its address behind would let a later test call
  // into an object that is gone.
  SetFeedRequests(nullptr);

  // Loading by code: the master list's record, or nothing changes.
  GetSecurityList().Clear();
  GetSecurityList().Add(Make(kMarketJZWH, "1001", 1.2f));
  // The index is rebuilt after the record is added, so that the lookup by code can find it.
  GetSecurityList().RebuildIndex();
  EXPECT_EQ(chart.LoadByCode("1001"), 1);
  EXPECT_STREQ(chart.GetSecurity().GetCode(), "1001");
  // An unknown or an empty code returns 0 and leaves the chart on 1001, which is checked after
  // both failures.
  EXPECT_EQ(chart.LoadByCode("9999"), 0);
  EXPECT_EQ(chart.LoadByCode(""), 0);
  EXPECT_STREQ(chart.GetSecurity().GetCode(), "1001");
  // The master list is shared by the whole program; emptying it keeps this record out of other
  // tests.
  GetSecurityList().Clear();
}

TEST(RealTimeChart, TradePagesAndPaging) {
  // A futures pane 620 wide: (600 / 295) = 2 columns; 400 high: (400 - 48) / 16 = 22 rows.
  const CRect pane(0, 0, 620, 400);
  EXPECT_EQ(CRealTimeChart::GetTradeColumns(CRect(20, 0, 620, 400), FALSE), 2);
  // Foreign exchange columns are 150 pixels wide against 295 for futures, so 600 pixels hold four.
  // A width below one column still counts as one.
  EXPECT_EQ(CRealTimeChart::GetTradeColumns(CRect(20, 0, 620, 400), TRUE), 4);
  EXPECT_EQ(CRealTimeChart::GetTradeColumns(CRect(20, 0, 300, 400), FALSE), 1) << "300 wide: one column";
  EXPECT_EQ(CRealTimeChart::GetTradeColumns(CRect(20, 0, 100, 400), FALSE), 1);
  EXPECT_EQ(CRealTimeChart::GetTradeRows(CRect(0, 0, 100, 400)), 22);
  // Thirty pixels are less than the 48 that the headings take, which would make the count
  // negative. At least one row keeps the page size above zero.
  EXPECT_EQ(CRealTimeChart::GetTradeRows(CRect(0, 0, 100, 30)), 1) << "never fewer than one";

  struct Step {
    const char* key;  // "up", "down" or "" for the start
    // A stored -1 means that the list follows the newest trades, so its last page is shown. Paging
    // down past the end returns to -1. At 100 trades, the second "down" stores 88 and the third
    // -1; both show the same page, but only -1 moves on as trades arrive.
    int first;        // the stored start after it
    // Pages start at multiples of the page size, 44. The last one therefore holds what is left
    // over: with 100 trades it starts at 88 and has 12.
    int shown;        // the first trade of the page drawn
  };
  struct Case {
    int trades;
    std::vector<Step> steps;
  } cases[] = {
      // Fewer than a page (44): the only page stays whatever is pressed.
      {30, {{"", -1, 0}, {"up", -1, 0}, {"down", -1, 0}}},
      // 100 trades: pages at 0, 44, 88 (the last).
      {100,
       {{"", -1, 88}, {"up", 44, 44}, {"up", 0, 0}, {"up", 0, 0}, {"down", 44, 44}, {"down", 88, 88},
        {"down", -1, 88}, {"down", -1, 88}}},
      // Exactly two pages: the last page starts at 44.
      {88, {{"", -1, 44}, {"up", 0, 0}, {"down", 44, 44}, {"down", -1, 44}}},
      {0, {{"", -1, 0}, {"up", -1, 0}, {"down", -1, 0}}},
  };
  for (const Case& c : cases) {
    CSecurity s = Make(kMarketSHQH, "cu0601", 100);
    for (int i = 0; i < c.trades; ++i) s.GetTickArray().Add(Tick(9, i % 60, 100, 99, 101, 1.0f * i, 0));
    CRealTimeChart chart;
    chart.SetSecurity(s);
    chart.Layout(pane);
    chart.TradePageUp();
    // In the chart's first mode the key leaves the stored start alone, so the steps below begin
    // from -1.
    EXPECT_EQ(chart.GetFirstTradeShown(), -1) << "paging is for the trade list only";
    chart.SetMode(2, TRUE);
    ASSERT_EQ(chart.GetTradePageSize(), 44);
    // The steps of a case run on the same chart, each starting where the one before it ended.
    for (const Step& step : c.steps) {
      if (std::string(step.key) == "up") chart.TradePageUp();
      if (std::string(step.key) == "down") chart.TradePageDown();
      EXPECT_EQ(chart.GetFirstTradeShown(), step.first) << c.trades << " trades, " << step.key;
      EXPECT_EQ(chart.GetTradePageStart(), step.shown) << c.trades << " trades, " << step.key;
    }
  }
}

// The text of a page's column at a place, or "<none>".
std::string TextAt(const PanelLayout& column, int x, int y) {
  // A label taken from the string table is given as "#" and its number, so labels and written
  // texts can be compared through one function.
  for (const PanelText& t : column.texts)
    if (t.x == x && t.y == y) return t.stringId != 0 ? "#" + std::to_string(t.stringId) : t.text.GetString();
  return "<none>";
}

int ColourAt(const PanelLayout& column, int x, int y) {
  for (const PanelText& t : column.texts)
    if (t.x == x && t.y == y) return t.colour;
  // No colour slot used here is negative, so -1 makes a missing text fail the comparison.
  return -1;
}

// Each row is worked out from the trade before it. For the last one, volume 48 - 38 = 10 and
// interest 996 - 1002 = -6 give (10 - 6) / 2 = 2 opened and (10 + 6) / 2 = 8 closed. The price
// change is also against the trade before, not the previous close.
TEST(RealTimeChart, FuturesTradeRowsAndDirectionWords) {
  CSecurity s = Make(kMarketSHQH, "cu0601", 100);
  struct Row {
    TickRecord tick;
    const char* change;
    const char* volume;
    int volumeColour;
    const char* opened;
    const char* closed;
    const char* word;
    // Used for the closed count's direction word: 17 when more opened, 18 when more closed. Equal
    // counts give 25 in this list, where GetDirectionWord gives 20.
    int flowColour;
  } rows[] = {
      // the first trade: its own cumulative volume, no change of open interest
      {Tick(9, 0, 101, 100, 101, 10, 1000), "0", "10", 17, "5", "5", "多换手", 25},
      // +6 volume, +6 interest: all opened, at the bid
      {Tick(9, 1, 100, 100, 101, 16, 1006), "-1", "6", 18, "6", "0", "双开仓", 17},
      // +8 volume, -8 interest: all closed, at the ask
      {Tick(9, 2, 102, 101, 102, 24, 998), "2", "8", 17, "0", "8", "双平仓", 18},
      // +4 volume, no change of interest, at the bid: the short side changed hands
      {Tick(9, 3, 100, 100, 102, 28, 998), "-2", "4", 18, "2", "2", "空换手", 25},
      // +10 volume, +4 interest, at the ask: more opened
      {Tick(9, 4, 102, 100, 102, 38, 1002), "2", "10", 17, "7", "3", "多开仓", 17},
      // between bid and ask, more closed
      {Tick(9, 5, 101, 100, 102, 48, 996), "-1", "10", 25, "2", "8", "-", 18},
  };
  for (const Row& r : rows) s.GetTickArray().Add(r.tick);
  CRealTimeChart chart;
  chart.SetSecurity(s);
  chart.SetMode(2, TRUE);
  chart.Layout(CRect(0, 0, 620, 400));
  const std::vector<PanelLayout> page = chart.BuildTradePage();
  // The pane has room for two columns, but six trades fill only part of the first, and a column
  // without trades is not built.
  ASSERT_EQ(page.size(), 2u) << "the names and one column";
  EXPECT_EQ(TextAt(page[0], 21, 3), "铜0601");
  EXPECT_EQ(TextAt(page[0], 195, 3), "cu0601");
  const PanelLayout& column = page[1];
  // The first 20 pixels of the pane are left free and the names take the top 24. The column is 295
  // wide, so it ends at 315.
  EXPECT_EQ(column.box, CRect(20, 24, 315, 400));
  EXPECT_EQ(column.separators, (std::vector<int>{46}));
  EXPECT_EQ(TextAt(column, 23, 26), "#" + std::to_string(IDS_TRADE_TIME));
  EXPECT_EQ(TextAt(column, 20 + 293, 26), "#" + std::to_string(IDS_PANEL_DIRECTION));
  for (int k = 0; k < 6; ++k) {
    const Row& r = rows[k];
    // Rows begin 24 pixels below the column's top, under its headings, and follow each other every
    // 16.
    const int L = 20, y = 24 + 24 + 16 * k;
    EXPECT_EQ(TextAt(column, L + 2, y), "09:0" + std::to_string(k)) << k;
    EXPECT_EQ(TextAt(column, L + 125, y), r.change) << k;
    EXPECT_EQ(TextAt(column, L + 160, y), r.volume) << k;
    EXPECT_EQ(ColourAt(column, L + 160, y), r.volumeColour) << k;
    EXPECT_EQ(TextAt(column, L + 200, y), r.opened) << k;
    EXPECT_EQ(TextAt(column, L + 235, y), r.closed) << k;
    EXPECT_EQ(TextAt(column, L + 293, y), r.word) << k;
    EXPECT_EQ(ColourAt(column, L + 293, y), r.flowColour) << k;
  }
}

TEST(RealTimeChart, ForexTradeColumnsAndTheReadout) {
  CSecurity s = Make(kMarketJZWH, "1414", 85);
  for (int i = 0; i < 30; ++i) s.GetTickArray().Add(Tick(7, i, 85.0f + 0.001f * i, 0, 0, 0, 0));
  AddMinute(s, 7, 0, 85.5f, 0);
  CRealTimeChart chart;
  chart.SetSecurity(s);
  chart.SetMode(2, TRUE);
  // 20 rows a column: (368 - 48) / 16; 30 trades fill one column and a half.
  chart.Layout(CRect(0, 0, 800, 368));
  const std::vector<PanelLayout> page = chart.BuildTradePage();
  // The names and two columns. The pane could hold five columns, but 30 trades at 20 a column need
  // only two.
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(TextAt(page[0], 200, 3), "USDX");
  EXPECT_EQ(page[1].box, CRect(20, 24, 170, 368));
  EXPECT_EQ(page[2].box, CRect(170, 24, 320, 368));
  EXPECT_EQ(TextAt(page[1], 22, 48), "10/18 07:00");
  EXPECT_EQ(TextAt(page[1], 169, 48), "85.0000");
  EXPECT_EQ(ColourAt(page[1], 169, 48), 20);
  // Columns are filled downwards and then to the right: the last trade, number 29, is in the
  // second column at row 29 - 20 = 9.
  EXPECT_EQ(TextAt(page[2], 172, 48 + 16 * 9), "10/18 07:29");
  EXPECT_EQ(TextAt(page[2], 172, 48 + 16 * 10), "<none>");

  // The readout of the cursor's minute; futures add the minute's volume.
  chart.SetMode(1, TRUE);
  chart.Layout(CRect(0, 0, 800, 368));
  EXPECT_TRUE(chart.BuildCursorReadout().texts.empty()) << "no cursor";
  // The cursor is an index into the minute records, here the only one, 7:00.
  chart.SetCursorIndex(0);
  PanelLayout readout = chart.BuildCursorReadout();
  const int left = chart.GetPricePlot().left;
  EXPECT_EQ(TextAt(readout, left + 210, 4), "07:00");
  EXPECT_EQ(TextAt(readout, left + 290, 4), "85.5000");
  EXPECT_EQ(ColourAt(readout, left + 290, 4), 17);
  // Futures have two more texts than these four: the volume's label at 340 from the plot's left
  // and its value at 405.
  EXPECT_EQ(readout.texts.size(), 4u);

  CSecurity f = Make(kMarketSHQH, "cu0601", 30000);
  AddMinute(f, 9, 0, 29990, 120);
  chart.SetSecurity(f);
  // The cursor is set after the security, since a new security drops it, and it survives the two
  // layouts that follow.
  chart.SetCursorIndex(0);
  chart.Layout(CRect(0, 0, 900, 368));
  readout = chart.BuildCursorReadout();
  EXPECT_EQ(TextAt(readout, chart.GetPricePlot().left + 340, 4), "#" + std::to_string(IDS_MINUTE_VOLUME));
  EXPECT_EQ(TextAt(readout, chart.GetPricePlot().left + 405, 4), "120");
  // A narrow plot leaves out what would start within 10 pixels of its right.
  chart.Layout(CRect(0, 0, 58 + 351 + 42 + 200, 368));
  readout = chart.BuildCursorReadout();
  // The plot is 351 wide, so texts must start before 341. The label at 340 just fits and the value
  // at 405 does not, which leaves five.
  EXPECT_EQ(readout.texts.size(), 5u);
  EXPECT_EQ(TextAt(readout, chart.GetPricePlot().left + 340, 4), "#" + std::to_string(IDS_MINUTE_VOLUME));
  EXPECT_EQ(TextAt(readout, chart.GetPricePlot().left + 405, 4), "<none>");
}

}  // namespace
