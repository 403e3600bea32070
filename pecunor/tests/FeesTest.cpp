// Fees of the default table, and the rules of prices and codes.
#include <gtest/gtest.h>

#include "pecunor/Fees.h"
#include "pecunor/LedgerText.h"
#include "pecunor/StockCodes.h"

namespace {

TEST(Fees, DefaultTableCases) {
  std::vector<FeeParameter> rows = DefaultFeeParameters();
  ASSERT_EQ(rows.size(), 13u);
  struct Case {
    const char* code;
    int q;
    double p;
    double fee;
  } cases[] = {
      {"600000", 1000, 10.00, 41.00},  // 30 commission + 10 stamp duty + 1 transfer
      {"000001", 1000, 10.00, 40.00},  // 深证A股: no transfer fee
      {"600000", 100, 1.00, 6.10},     // minimum commission 5 + 0.1 + minimum transfer 1
      {"600000", 1000, 0, 0},          // a price of 0 costs nothing
      {"600000", 0, 10, 0},
      // every default prefix, 1000 shares at 10.00 (10000 yuan)
      {"900901", 1000, 10.00, 30 + 5 + 10},        // 上证B股: settlement 0.05%
      {"500001", 1000, 10.00, 30},                 // 上证基金1
      {"A10001", 1000, 10.00, 10},                 // "A" form is "0": 上证债券1
      {"010107", 1000, 10.00, 10},                 // 上证债券1
      {"110001", 1000, 10.00, 10},                 // "11" first: 深证债券2
      {"130001", 1000, 10.00, 10},                 // "1": 上证债券2
      {"002001", 1000, 10.00, 40},                 // 深证A股
      {"200001", 1000, 10.00, 30 + 5 + 10},        // 深证B股
      {"184688", 1000, 10.00, 30},                 // 深证基金
      {"160105", 1000, 10.00, 30},                 // "16" is charged as "18"
      {"150001", 1000, 10.00, 30},                 // 深证LOF
      {"100001", 1000, 10.00, 10},                 // 深证债券1
      {"120001", 1000, 10.00, 10},                 // 深证债券3
      {"300001", 1000, 10.00, 0},                  // no row
      {"200001", 1000000, 10.00, 30000 + 500 + 10000},  // B-share settlement above 500 is 500
  };
  for (const Case& c : cases) EXPECT_NEAR(ComputeFee(rows, c.q, c.p, c.code), c.fee, 1e-9) << c.code << " " << c.q;
}

TEST(Fees, FirstRowOfAPrefixWinsAndLongPrefixesNeverMatch) {
  std::vector<FeeParameter> rows = DefaultFeeParameters();
  FeeParameter cheap = rows[0];
  cheap.commission = 0.1;
  cheap.minCommission = 0;
  rows.push_back(cheap);  // a second "6" row, after the first
  EXPECT_NEAR(ComputeFee(rows, 1000, 10, "600000"), 41.00, 1e-9);
  FeeParameter four;
  SetFixedText(four.prefix, "6000");
  SetFixedText(four.category, "四位");
  four.orderFee = 99;
  rows.insert(rows.begin(), four);
  EXPECT_NEAR(ComputeFee(rows, 1000, 10, "600000"), 41.00, 1e-9);
}

TEST(StockCodes, MarketsDecimalsHeldAndShownForms) {
  struct Case {
    const char* code;
    bool shenzhen;
    bool threeDecimals;
  } cases[] = {
      {"000001", true, false}, {"600000", false, false}, {"200001", true, true},  {"900901", false, true},
      {"500001", false, true}, {"184688", true, true},   {"150001", true, true},   {"160105", true, false},
      {"030001", true, false}, {"A00001", false, false}, {"110001", true, false},  {"", false, false},
      {"1", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsShenzhenCode(c.code), c.shenzhen) << c.code;
    EXPECT_EQ(HasThreeDecimals(c.code), c.threeDecimals) << c.code;
  }
  EXPECT_STREQ(HeldCode("000001", 0), "A00001");
  EXPECT_STREQ(HeldCode("000001", 1), "000001");
  EXPECT_STREQ(HeldCode("00001", 0), "00001");
  EXPECT_STREQ(ShownCode("A00001"), "000001");
  EXPECT_STREQ(ShownCode("600000"), "600000");
  EXPECT_TRUE(IsShanghaiHeldCode("A00001"));
  EXPECT_FALSE(IsShanghaiHeldCode("000001"));

  EXPECT_NEAR(RoundPrice(12.345, "600000"), 12.35, 1e-9);
  EXPECT_NEAR(RoundPrice(12.344, "600000"), 12.34, 1e-9);
  EXPECT_DOUBLE_EQ(RoundPrice(12.345, "500001"), 12.345);
  EXPECT_STREQ(FormatPrice(12.345, "500001"), "12.345");
  EXPECT_STREQ(FormatPrice(12.3, "600000"), "12.30");
}

}  // namespace
