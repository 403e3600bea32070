/*
 * Drives the functions that turn a numeric field id and a security into a title, a value, a sort
 * order, a text and a colour index. Most tests are tables of ids and prices, with ids outside 1 to
 * 25 included to show the fallback. The value function reports separately whether a value counts
 * as present, and ordering and text must agree with that: a missing value sorts first and prints
 * as a dash. The column test depends on state shared between calls, so the order of its steps
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "market/QuoteField.h"

namespace {

CSecurity Quote(MarketTag market, float last, float prevClose) {
  CSecurity s;
  s.SetCode(market, "x");
  s.GetQuote().last = last;
  s.GetQuote().prevClose = prevClose;
  return s;
}

// Puts the id into the text, so a test can see which source was asked and with which number. The
// formula source below uses another prefix.
CString TitleOfQuoteColumn(int id) {
  CString t;
  t.Format("col%d", id);
  return t;
}

CString TitleOfFormula(int id) {
  CString t;
  t.Format("formula%d", id);
  return t;
}

}  // namespace

TEST(QuoteField, Titles) {
  EXPECT_STREQ(GetQuoteFieldTitle(1), "代码");
  EXPECT_STREQ(GetQuoteFieldTitle(4), "最新价");
  EXPECT_STREQ(GetQuoteFieldTitle(13), "现手");
  EXPECT_STREQ(GetQuoteFieldTitle(25), "历史最低值");
  EXPECT_STREQ(GetQuoteFieldTitle(0), "SLHTitles");
  EXPECT_STREQ(GetQuoteFieldTitle(26), "SLHTitles");
  EXPECT_STREQ(GetQuoteFieldTitle(10000), "SLHTitles");
}

TEST(QuoteField, ValuesOfComputedFields) {
  struct Case {
    int id;
    float last, prevClose, high, low;
    // Being present and being written are separate. With last 0 and previous close 10, field 5
    // writes -10 and field 6 writes -100, yet both report 0 because there is no trade. Percentages
    // need a previous close above 0.0001 to divide by; without it nothing is written.
    int present;
    // Field 5 is last minus previous close, 6 is that difference in percent, and 9 is the high-low
    // range in percent of the previous close: (11 - 9) / 10 * 100 = 20.
    double value;  // NAN: out left untouched
  } cases[] = {
      {5, 10.5f, 10, 0, 0, 1, 0.5},
      {5, 0, 10, 0, 0, 0, -10},
      {5, 9, 0, 0, 0, 1, 9},
      {6, 11, 10, 0, 0, 1, 10},
      {6, 9, 10, 0, 0, 1, -10},
      {6, 0, 10, 0, 0, 0, -100},  // written, but not a value
      {6, 10, 0, 0, 0, 0, NAN},
      {6, 10, 0.0001f, 0, 0, 0, NAN},
      {9, 10, 10, 11, 9, 1, 20},
      {9, 0, 10, 11, 9, 0, 20},
      {9, 10, 0, 11, 9, 0, NAN},
      {4, 0.0001f, 0, 0, 0, 0, 0.0001f},
      {4, 0.0002f, 0, 0, 0, 1, 0.0002f},
      {4, -3, 0, 0, 0, 0, -3},
      {1, 10, 10, 0, 0, 0, NAN},
      {2, 10, 10, 0, 0, 0, NAN},
      {0, 10, 10, 0, 0, 0, NAN},
      {26, 10, 10, 0, 0, 0, NAN},
      {10000, 10, 10, 0, 0, 0, NAN},
  };
  for (const Case& c : cases) {
    CSecurity s = Quote(kMarketSHQH, c.last, c.prevClose);
    s.GetQuote().high = c.high;
    s.GetQuote().low = c.low;
    double out = 12345;
    EXPECT_EQ(GetQuoteFieldValue(c.id, s, &out), c.present) << c.id;
    if (std::isnan(c.value))
      EXPECT_EQ(out, 12345) << c.id;
    else
      EXPECT_NEAR(out, c.value, 1e-6) << c.id;
  }
  // With nowhere to write, even a field that has a value reports 0.
  EXPECT_EQ(GetQuoteFieldValue(4, Quote(kMarketSHQH, 10, 10), nullptr), 0);
}

TEST(QuoteField, EveryPlainFieldReadsItsOwnValue) {
  CSecurity s;
  QuoteFields& q = s.GetQuote();
  // This list and ids run in parallel, so a change to one needs the same change in the other.
  float* fields[] = {&q.open, &q.last, &q.bid, &q.ask, &q.high, &q.low, &q.prevClose, &q.lastTradeVolume,
                     &q.bidVolume, &q.askVolume, &q.volume, &q.openInterest, &q.settlement, &q.upperLimit,
                     &q.lowerLimit, &q.amount, &q.prevSettlement, &q.multiplier, &q.historicalHigh,
                     &q.historicalLow};
  int ids[] = {3, 4, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  // Distinct values from 100 to 119 expose an id that reads its neighbour's field.
  for (int i = 0; i < 20; ++i) *fields[i] = static_cast<float>(100 + i);
  for (int i = 0; i < 20; ++i) {
    double out = 0;
    EXPECT_EQ(GetQuoteFieldValue(ids[i], s, &out), 1);
    EXPECT_EQ(out, 100 + i) << ids[i];
  }
}

TEST(QuoteField, Ordering) {
  CSecurity missing = Quote(kMarketSHQH, 0, 10);
  CSecurity low = Quote(kMarketSHQH, 9, 10);
  CSecurity high = Quote(kMarketSHQH, 11, 10);
  // A missing value sorts below a present one whatever its number, and two missing values are
  // equal.
  EXPECT_EQ(CompareQuoteField(4, missing, low), -1);
  EXPECT_EQ(CompareQuoteField(4, low, missing), 1);
  EXPECT_EQ(CompareQuoteField(4, missing, missing), 0);
  EXPECT_EQ(CompareQuoteField(4, low, high), -1);
  EXPECT_EQ(CompareQuoteField(4, high, low), 1);
  EXPECT_EQ(CompareQuoteField(4, high, high), 0);
  EXPECT_EQ(CompareQuoteField(6, low, high), -1);  // -10% before +10%
  EXPECT_EQ(CompareQuoteField(5, high, low), 1);
}

TEST(QuoteField, Texts) {
  struct Case {
    int id;
    MarketTag market;
    float last, prevClose;
    // Prices in the two forex markets get four decimals, in the others shown here none: 2300 -
    // 2345 prints as -45. The percentage has two, so -1.234 becomes -1.23.
    const char* text;
  } cases[] = {
      {4, kMarketJZWH, 7.8123f, 0, "7.8123"},
      {4, kMarketGCWH, 1.5f, 0, "1.5000"},
      {4, kMarketSHQH, 2345, 0, "2345"},
      {4, kMarketSHQH, 0.0001f, 0, "-"},  // absent
      {4, kMarketSHQH, -5, 0, "-"},       // a negative price is no value
      {5, kMarketSHQH, 2300, 2345, "-45"},
      {5, kMarketJZWH, 7.8f, 7.9f, "-0.1000"},
      {6, kMarketSHQH, 101.234f, 100, "1.23"},
      {6, kMarketSHQH, 98.766f, 100, "-1.23"},
      {6, kMarketSHQH, 0, 100, "-"},
      {6, kMarketSHQH, 100, 0, "-"},
      {12, kMarketDLQH, 0, 2345, "2345"},
      {16, kMarketDLQH, 1, 1, "-"},  // no volume
      {10000, kMarketSHQH, 10, 10, "-"},
      {0, kMarketSHQH, 10, 10, "-"},
  };
  for (const Case& c : cases) {
    CSecurity s = Quote(c.market, c.last, c.prevClose);
    EXPECT_EQ(std::string(FormatQuoteField(c.id, s)), c.text) << c.id << " " << c.last;
  }
  CSecurity named = Quote(kMarketSHQH, 1, 1);
  // Field 1 shows the short name and does not fall back to the code, which Quote has set.
  EXPECT_EQ(std::string(FormatQuoteField(1, named)), "-");  // no short name
  named.SetName("铜");
  named.SetShortName("CU");
  EXPECT_EQ(std::string(FormatQuoteField(1, named)), "CU");
  EXPECT_EQ(std::string(FormatQuoteField(2, named)), "铜");
}

TEST(QuoteField, ColourIndexes) {
  struct Case {
    int id;
    float value;  // written to the field the colour compares
    // Index 17 means above the previous close of 10, 18 below it and 20 equal. A price of 0 is
    // compared like any other and so counts as below.
    int color;
  } cases[] = {
      {4, 11, 17}, {4, 9, 18}, {4, 10, 20}, {4, 0, 18},  // no trade yet: falling colour
      {5, 11, 17}, {6, 9, 18}, {13, 11, 17}, {16, 9, 18}, {17, 10, 20}, {21, 11, 17},
      {3, 11, 17}, {7, 9, 18}, {14, 11, 17}, {23, 10, 20}, {8, 11, 17}, {15, 9, 18},
      {10, 11, 17}, {11, 9, 18},
  };
  for (const Case& c : cases) {
    CSecurity s = Quote(kMarketSHQH, 10, 10);
    QuoteFields& q = s.GetQuote();
    // Shows which price decides the colour. Volume-like fields borrow one: 14 follows the bid, 15
    // the ask, and 13, 16, 17 and 21 the last price.
    switch (c.id) {
      case 3: q.open = c.value; break;
      case 7: case 14: case 23: q.bid = c.value; break;
      case 8: case 15: q.ask = c.value; break;
      case 10: q.high = c.value; break;
      case 11: q.low = c.value; break;
      default: q.last = c.value; break;
    }
    EXPECT_EQ(GetQuoteFieldColorIndex(c.id, s), c.color) << c.id << " " << c.value;
  }
  CSecurity s = Quote(kMarketSHQH, 10, 10);
  // Field 18 is judged against the previous settlement instead of the previous close: 5 against 5
  // is level, 6 against 5 is up.
  s.GetQuote().settlement = 5;
  s.GetQuote().prevSettlement = 5;
  EXPECT_EQ(GetQuoteFieldColorIndex(18, s), 20);
  s.GetQuote().settlement = 6;
  EXPECT_EQ(GetQuoteFieldColorIndex(18, s), 17);
  struct Fixed {
    // These colours do not come from a price comparison; the limit and historical extremes have
    // the rising colour for the upper one and the falling colour for the lower.
    int id, color;
  } fixed[] = {{1, 24}, {2, 24}, {9, 20}, {12, 20}, {22, 20}, {19, 17},
               {24, 17}, {20, 18}, {25, 18}, {0, 20}, {10000, 20}};
  for (const Fixed& f : fixed) EXPECT_EQ(GetQuoteFieldColorIndex(f.id, s), f.color) << f.id;
}

TEST(QuoteField, ColumnTable) {
  // Column positions and field ids are different numbers: column 5 holds field 4, and column 6 is
  // asked for field 10 below.
  QuoteColumn* columns = GetQuoteColumns();
  EXPECT_EQ(columns[0].id, -1);
  EXPECT_EQ(columns[1].id, 2);
  EXPECT_EQ(columns[2].id, 1);
  EXPECT_STREQ(columns[3].varName, "lastclose");
  EXPECT_EQ(columns[5].id, 4);
  EXPECT_STREQ(columns[5].varName, "close");
  EXPECT_STREQ(columns[10].varName, "scope");
  EXPECT_EQ(columns[11].id, 0);
  EXPECT_STREQ(columns[25].varName, "");

  // Titles are cached in the shared table, so column 6 must not have been titled before this
  // point. The empty answer is not cached, which lets the same column get its title once a source
  // is set.
  SetColumnTitleSources(nullptr, nullptr);
  EXPECT_EQ(std::string(GetColumnTitle(6)), "");  // nothing cached without a source
  SetColumnTitleSources(TitleOfQuoteColumn, TitleOfFormula);
  EXPECT_EQ(std::string(GetColumnTitle(4)), "col3");
  EXPECT_STREQ(columns[4].title, "col3");  // cached
  EXPECT_EQ(std::string(GetColumnTitle(6)), "col10");
  // Column 0 and positions beyond the table go to the formula source, which receives the position
  // itself.
  EXPECT_EQ(std::string(GetColumnTitle(0)), "formula0");
  EXPECT_EQ(std::string(GetColumnTitle(10001)), "formula10001");
  // With the sources gone, column 4 still answers from its cache while column 0 is empty, so
  // formula titles are asked for anew each time. It also leaves no source installed for later
  // tests.
  SetColumnTitleSources(nullptr, nullptr);
  EXPECT_EQ(std::string(GetColumnTitle(4)), "col3");
  EXPECT_EQ(std::string(GetColumnTitle(0)), "");
}
