/*
 * Pins the texts that the name lookups return against literals, including numbers just outside the
 * valid ranges, which must give an empty string or, for cycles, a fixed fallback word. One test
 * walks the indicator table by position and checks that its ids and short names are unique and
 * that lookup by id leads back to the same entry. The tests share no state, so their order does
 * not matter.
 */
#include <set>

#include <gtest/gtest.h>

#include "indicators/IndicatorNames.h"
#include "indicators/IndicatorTable.h"

namespace {

TEST(IndicatorNames, ShortLongAndFullNames) {
  struct Case { int id; const char* shortName; const char* longName; } cases[] = {
      {1, "MA", "移动平均线"},    {3, "MACD", "指数平滑异同移动平均线"},
      {11, "BOLL", "布林带"},     {16, "ARBR", "人气意愿指标"},
      {101, "P/V", "Tessan均价线"}, {109, "3-6BIAS", "3减6日乖离"},
      {118, "CDP", "逆势操作指标"}, {17, "", ""}, {99, "", ""}, {0, "", ""}, {119, "", ""},
      {-1, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(CString(GetIndicatorShortName(c.id)), CString(c.shortName)) << c.id;
    EXPECT_EQ(CString(GetIndicatorLongName(c.id)), CString(c.longName)) << c.id;
  }
  // The full name is the long name followed directly by the short name, with no separator; an id
  // without an entry gives an empty string.
  EXPECT_EQ(GetIndicatorFullName(11), CString("布林带BOLL"));
  EXPECT_EQ(GetIndicatorFullName(50), CString(""));
}

TEST(IndicatorNames, Categories) {
  struct Case { int id; const char* category; } cases[] = {
      {1, "趋势指标"}, {3, "趋势指标"}, {4, "振荡指标"}, {10, "振荡指标"}, {11, "压力支撑"},
      {12, "压力支撑"}, {13, "能量指标"}, {16, "能量指标"}, {0, ""}, {17, ""}, {100, ""}, {117, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(GetIndicatorCategory(c.id), CString(c.category)) << c.id;
}

TEST(IndicatorNames, TheTableNamesEachIndicatorOnce) {
  std::set<int> ids;
  std::set<CString> names;
  for (int i = 0; i < GetIndicatorTypeCount(); ++i) {
    const IndicatorTypeInfo& t = GetIndicatorTypeAt(i);
    // insert().second is false for a value already in the set, so a repeated id fails here and is
    // named in the message.
    EXPECT_TRUE(ids.insert(t.id).second) << t.id;
    EXPECT_TRUE(names.insert(CString(t.shortName)).second) << t.shortName;
    // Addresses are compared, so the lookup must return the table's own entry and not an equal
    // copy.
    EXPECT_EQ(FindIndicatorType(t.id), &t);
    EXPECT_EQ(t.category != kCategoryNone, t.id <= 16) << t.id;
  }
  EXPECT_EQ(ids.size(), 35u);
  EXPECT_EQ(FindIndicatorType(17), nullptr);
}

TEST(IndicatorNames, CyclesColumnsAndShortcuts) {
  EXPECT_EQ(GetCycleName(1), CString("一分钟线"));
  EXPECT_EQ(GetCycleName(6), CString("二百四十分钟线"));
  EXPECT_EQ(GetCycleName(12), CString("年线"));
  EXPECT_EQ(GetCycleName(0), CString("未知"));
  EXPECT_EQ(GetCycleName(13), CString("未知"));
  EXPECT_EQ(GetQuoteColumnTitle(4), CString("现价"));
  EXPECT_EQ(GetQuoteColumnTitle(12), CString("昨收"));
  EXPECT_EQ(GetQuoteColumnTitle(7), CString(""));
  EXPECT_EQ(GetQuoteColumnTitle(25), CString(""));
  EXPECT_EQ(GetQuoteColumnTitle(26), CString(""));
  EXPECT_EQ(GetShortcutName(1), CString("91      1分钟线"));
  EXPECT_EQ(GetShortcutName(12), CString("03      行情报价"));
  EXPECT_EQ(GetShortcutName(0), CString(""));
  EXPECT_EQ(GetShortcutName(13), CString(""));
}

// Blanks around the digits pass, while a sign, an exponent and a full-width digit fail. The result
// for empty text follows allowEmpty.
TEST(IndicatorNames, NumericText) {
  struct Case { const char* text; BOOL allowEmpty; BOOL expected; } cases[] = {
      {"1.5.3", FALSE, TRUE},  // points are not counted
      {"-1", FALSE, FALSE},   {"", FALSE, FALSE}, {"", TRUE, TRUE},
      {" 2.0\t", FALSE, TRUE}, {"2e3", FALSE, FALSE}, {"１", FALSE, FALSE},  // a GBK full-width digit
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsNumericString(c.text, c.allowEmpty), c.expected) << c.text;
}

}  // namespace
