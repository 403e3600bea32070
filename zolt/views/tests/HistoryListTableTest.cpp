/*
 * Checks how price bars become text and grid rows. Bars built by one helper go straight to the
 * cell formatter, or into a series that fills a grid whose columns must be set up first. The
 * fixed-point formatter is compared with snprintf over chosen, random and neighbouring values. The
 * tests share no state, so each can run alone.
 */
#include "zolt/views/HistoryListTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "market/MarketTime.h"

namespace {

KLineBar Bar(int yyyymmdd, float open, float high, float low, float close) {
  CMarketTime t;
  // Division and remainder split the packed date: 20051017 gives 2005, 10 and 17. The time of day
  // is midnight.
  t.SetDateTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0);
  KLineBar bar = {};
  bar.dateKey = (uint32_t)yyyymmdd;
  bar.time = t.GetTime();
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  return bar;
}

}  // namespace

TEST(HistoryTable, CellsOfABar) {
  struct Case {
    const char* what;
    KLineBar bar;
    bool forex;
    // Order is date, open, low, close, high, change, swing; low and close come before high, unlike
    // the arguments of Bar.
    const char* cells[7];  // columns 0..6
  } cases[] = {
      {"a base rate", Bar(20051017, 7.8f, 7.83f, 7.79f, 7.81f), true,
       {"20051017", "7.8000", "7.7900", "7.8100", "7.8300", "0.1282", "0.5128"}},
      {"a futures bar: whole numbers, the change too", Bar(20051018, 2000, 2010, 1990, 2002), false,
       {"20051018", "2000", "1990", "2002", "2010", "0", "1"}},
      {"a bar that fell", Bar(20051019, 2000, 2000, 1900, 1950), false,
       {"20051019", "2000", "1900", "1950", "2000", "-2", "5"}},  // -2.5 rounds to even
      // Without an open price the change and the swing are nothing, not infinity.
      {"no open price", Bar(20051020, 0, 7.9f, 7.7f, 7.8f), true,
       {"20051020", "0.0000", "7.7000", "7.8000", "7.9000", "", ""}},
      {"an open price at the presence threshold", Bar(20051021, 0.0001f, 1, 0.5f, 0.8f), true,
       {"20051021", "0.0001", "0.5000", "0.8000", "1.0000", "", ""}},
  };
  for (const Case& c : cases) {
    for (int col = 0; col < 7; ++col)
      EXPECT_STREQ(FormatBarCell(c.bar, col, c.forex), c.cells[col]) << c.what << ", column " << col;
    // A column outside 0..6 on either side must give an empty string, not null, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(FormatBarCell(c.bar, 7, c.forex), "") << c.what;
    EXPECT_STREQ(FormatBarCell(c.bar, -1, c.forex), "") << c.what;
  }
}

// The prices' own formatting must give what the C library gives, digit for
// digit: halves either way, leading and trailing zeros, signs, the values a
// float price takes, and what the fast way leaves to the library.
TEST(HistoryTable, FixedFormattingAgreesWithTheCLibrary) {
  std::vector<double> values = {0,        -0.0,      0.5,       1.5,     2.5,      -2.5,     0.03125, -0.03125,
                                0.00005,  -0.00005,  0.00004,   -0.00004, 0.99995, 9.99995,  7.8,     -0.1280,
                                0.0001,   1e-12,     123456.7,  999999999.4, 999999999.6, 4294967295.5, 1e15,
                                -1e15,    1e300,     -7.12345,  2.675,   1.0000499999, 0.9999999};
  values.push_back(std::nan(""));
  values.push_back(HUGE_VAL);
  values.push_back(-HUGE_VAL);
  // A fixed seed repeats the same engine sequence, so a mismatch can be reproduced.
  std::mt19937 random(19);
  const double magnitudes[] = {1e-4, 1, 10, 1000, 1e5, 1e8};
  for (double m : magnitudes) {
    std::uniform_real_distribution<float> price((float)-m, (float)m);
    for (int i = 0; i < 3000; ++i) values.push_back(price(random));
  }
  // Runs of neighbouring floats across the halves of the last digit.
  for (float start : {1.00005f, 7.80015f, 2.5f, 1999.5f}) {
    // Steps 200 floats down, then records 400 going up, so the values lie on both sides of the
    // start. 2.5f and 1999.5f are ties at no decimals; the other two sit near a half of the fourth
    // decimal.
    float f = start;
    for (int n = 0; n < 200; ++n) f = std::nextafter(f, 0.0f);
    for (int n = 0; n < 400; ++n, f = std::nextafter(f, 1e9f)) values.push_back(f);
  }
  for (double v : values)
    for (int decimals = 0; decimals <= 4; ++decimals) {
      // 1e300 needs 301 digits before the point, so a buffer sized for prices would truncate the
      // expected text.
      char want[400];
      std::snprintf(want, sizeof(want), "%.*f", decimals, v);
      ASSERT_STREQ(FormatFixed(v, decimals), want) << "%." << decimals << "f of " << v;
    }
}

// The grid shows six columns: the swing, column 6 of the formatter, has none here. Setup alone
// leaves the header row in place.
TEST(HistoryTable, ColumnsThenOneRowPerBarOldestFirst) {
  CGridModel grid;
  SetupHistoryColumns(grid);
  ASSERT_EQ(grid.GetColumnCount(), 6);
  ASSERT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 0);
  const char* titles[] = {"时间", "开盘", "最低", "收盘", "最高", "涨幅"};
  for (int col = 0; col < 6; ++col) {
    EXPECT_STREQ(grid.GetItemText(0, col), titles[col]);
    EXPECT_EQ(grid.GetItemData(0, col), col);
    EXPECT_EQ(grid.GetItemFormat(0, col), col < 2 ? 37u : 38u);
    EXPECT_EQ(grid.GetColumnWidth(col), 150);
  }

  CKLineSeries series;
  series.Add(Bar(20051017, 7.8f, 7.83f, 7.79f, 7.81f));
  series.Add(Bar(20051018, 7.81f, 7.82f, 7.8f, 7.8f));
  // In order: the background of header and bars alike, the header's text, the bars' text.
  const HistoryColours colours = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
  FillHistoryRows(grid, series, true, colours);
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetRowHeight(0), 25);
  EXPECT_EQ(grid.GetItemBkColour(0, 3), RGB(1, 2, 3));
  EXPECT_EQ(grid.GetItemFgColour(0, 3), RGB(4, 5, 6));
  EXPECT_STREQ(grid.GetItemText(1, 0), "20051017");
  EXPECT_STREQ(grid.GetItemText(2, 0), "20051018");
  EXPECT_STREQ(grid.GetItemText(2, 5), "-0.1280");
  for (int row = 1; row < 3; ++row) {
    // A bar row's first cell carries the bar's index in the series, one less than its row because
    // of the header.
    EXPECT_EQ(grid.GetItemData(row, 0), row - 1);
    EXPECT_EQ(grid.GetRowHeight(row), 22);
    for (int col = 0; col < 6; ++col) {
      EXPECT_EQ(grid.GetItemFormat(row, col), col < 2 ? 37u : 38u);
      EXPECT_EQ(grid.GetItemBkColour(row, col), RGB(1, 2, 3));
      EXPECT_EQ(grid.GetItemFgColour(row, col), RGB(7, 8, 9));
    }
  }
  // A refill starts from the header again: fewer bars, fewer rows.
  CKLineSeries one;
  one.Add(Bar(20060101, 1, 1, 1, 1));
  FillHistoryRows(grid, one, true, colours);
  ASSERT_EQ(grid.GetRowCount(), 2);
  EXPECT_STREQ(grid.GetItemText(1, 0), "20060101");
  FillHistoryRows(grid, CKLineSeries(), true, colours);
  EXPECT_EQ(grid.GetRowCount(), 1) << "no bars: the header alone";
}
