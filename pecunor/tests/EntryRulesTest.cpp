// What the entry pages read from their boxes and show, the dividend page's rule,
// and the code picker's search and keys.
#include <gtest/gtest.h>

#include <cstring>

#include "pecunor/EntryRules.h"
#include "pecunor/PickerSearch.h"
#include "pecunor/tests/SuiteFiles.h"

namespace {

TEST(EntryRules, SharesAndYuanAsTheBoxesHoldThem) {
  struct Shares {
    const char* text;
    bool ok;
    int32_t value;
  } shares[] = {{"", true, 0}, {"  ", true, 0}, {"1200", true, 1200}, {" 300 ", true, 300}, {"0", true, 0},
                {"12.5", false, 0}, {"-100", false, 0}, {"+100", false, 0}, {"1e3", false, 0}, {"abc", false, 0},
                {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"99999999999999999999", false, 0}};
  for (const Shares& c : shares) {
    int32_t v = -7;
    EXPECT_EQ(ParseShares(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  struct Yuan {
    const char* text;
    bool ok;
    double value;
  } yuan[] = {{"", true, 0}, {"10", true, 10}, {" 12.345 ", true, 12.345}, {".5", true, 0.5}, {"7.", true, 7},
              {"0", true, 0}, {"-1", false, 0}, {"1.2.3", false, 0}, {"1e5", false, 0}, {"inf", false, 0},
              {"12元", false, 0}, {".", false, 0}};
  for (const Yuan& c : yuan) {
    double v = -7;
    EXPECT_EQ(ParseYuan(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(EntryRules, RecordAmountsLoseOneTrailingZero) {
  struct Case {
    double v;
    const char* shown;
  } cases[] = {{12.34, "12.34"}, {12.345, "12.345"}, {12.3, "12.30"}, {100, "100.00"}, {0, "0.00"},
               {1.2345, "1.234"}, {41, "41.00"}};
  for (const Case& c : cases) EXPECT_STREQ(FormatRecordAmount(c.v), c.shown) << c.v;
}

TEST(EntryRules, TheDividendPageHoldsOneRecordOrAMistake) {
  struct Case {
    double d;
    int32_t b;
    double rp;
    int32_t rq;
    DividendEntry kind;
  } cases[] = {
      {0.5, 0, 0, 0, DividendEntry::kDividend},
      {0, 300, 0, 0, DividendEntry::kBonus},
      {0, 0, 8.0, 100, DividendEntry::kRights},
      // With nothing in it the page makes no rights issue of price 0 and quantity 0.
      {0, 0, 0, 0, DividendEntry::kRightsIncomplete},
      {0.00005, 0, 0, 0, DividendEntry::kRightsIncomplete},
      {0.5, 10, 0, 0, DividendEntry::kMixed},
      {0.5, 0, 8, 100, DividendEntry::kMixed},
      {0, 10, 8, 100, DividendEntry::kMixed},
      {0, 0, 0, 100, DividendEntry::kRightsIncomplete},
      {0, 0, 8, 0, DividendEntry::kRightsIncomplete},
      // A price with a dividend is no rights issue: the dividend stands.
      {0.5, 0, 8, 0, DividendEntry::kRightsIncomplete},
      {0, 10, 8, 0, DividendEntry::kRightsIncomplete},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyDividend(c.d, c.b, c.rp, c.rq), c.kind) << c.d << " " << c.b << " " << c.rp << " " << c.rq;
}

const char* SUITE_CALL FixedPY(const char* name) {
  // Seven initials for the long name, so that its display text runs past 13.
  if (std::strcmp(name, "中国石油天然气") == 0) return "ZGSYTRQ";
  if (std::strcmp(name, "浦发银行") == 0) return "PFYH";
  if (std::strcmp(name, "上证指数") == 0) return "SZZS";
  if (std::strcmp(name, "平安银行") == 0) return "PAYH";
  return "";
}

class Picker : public ::testing::Test {
 protected:
  void SetUp() override {
    table.AddFile(suitefiles::StockInfo({{"000001", "平安银行"}, {"000600", "中国石油天然气"}}), 1, FixedPY);
    // 圓 has the trail byte 0x41 ("A"), which no search for A may match, and 坅
    // the trail byte 0x61 ("a"), which upper case must leave alone.
    table.AddFile(suitefiles::StockInfo({{"000001", "上证指数"}, {"600000", "浦发银行"}, {"601600", "圓坅"}}), 0,
                  FixedPY);
    table.BuildIndex();
  }
  std::vector<CString> Texts(const char* typed) {
    std::vector<CString> out;
    for (const PickerCandidate& c : SearchStocks(table, typed)) out.push_back(c.text);
    return out;
  }
  CStockTable table;
};

TEST_F(Picker, DisplayTextsAndWhatEachSearchLists) {
  EXPECT_STREQ(PickerDisplayText(table.GetAt(0)), "000001(PAYH) 平安银行");
  // Six or seven initials run past 13 characters: the name starts later.
  EXPECT_STREQ(PickerDisplayText(table.GetAt(1)), "000600(ZGSYTRQ)中国石油");
  EXPECT_STREQ(table.GetAt(1).name, "中国石油");  // cut to 9 bytes, never inside a character

  struct Case {
    const char* typed;
    std::vector<int> items;  // table order
  } cases[] = {
      {"", {0, 1, 2, 3, 4}},
      {"PF", {3}},
      {"pf", {3}},      // typed letters count as upper case
      {"600", {1, 3, 4}},  // anywhere in the text
      {"A00", {2}},     // the Shanghai composite index in its held form
      {"a00", {2}},
      {"YH", {0, 3}},
      {"银行", {0, 3}},
      {"石油", {1}},
      {"A", {0, 2}},    // PAYH and A00001, not the trail byte of 圓
      {"ZGSYTRQ", {1}},
      {"QQ", {}},
  };
  for (const Case& c : cases) {
    std::vector<int> items;
    for (const PickerCandidate& p : SearchStocks(table, c.typed)) items.push_back(p.item);
    EXPECT_EQ(items, c.items) << c.typed;
  }
  std::vector<CString> listed = Texts("A00");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_STREQ(listed[0], "A00001(SZZS) 上证指数");
  listed = Texts("601");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_STREQ(listed[0], "601600()     圓坅");
}

TEST(PickerKeys, DigitsLettersAndTheKeypadTypeTheirCharacters) {
  struct Case {
    unsigned vk;
    bool types;
    char c;
  } cases[] = {{'0', true, '0'}, {'9', true, '9'}, {'A', true, 'A'}, {'P', true, 'P'}, {'Z', true, 'Z'},
               {0x60, true, '0'}, {0x65, true, '5'}, {0x69, true, '9'}, {0x2F, false, 0}, {0x3A, false, 0},
               {0x40, false, 0}, {0x5B, false, 0}, {0x6A, false, 0}, {0x26, false, 0}, {0x0D, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsPickerKey(c.vk), c.types) << c.vk;
    if (c.types) {
      EXPECT_EQ(KeyToChar(c.vk), c.c) << c.vk;
    }
  }
}

}  // namespace
