// The stock table over generated stock files, and the pinyin initials it keeps.
#include <gtest/gtest.h>

#include "pecunor/StockTable.h"
#include "pecunor/tests/LedgerTestSupport.h"
#include "pecunor/tests/SuiteFiles.h"
#include "platform/suite/pinyin/PinyinInitials.h"

namespace {

const char* SUITE_CALL GetPYForTest(const char* text) {
  static char buf[256];
  PinyinInitials(text, buf, sizeof(buf));
  return buf;
}
const char* SUITE_CALL NullPY(const char*) { return nullptr; }
const char* SUITE_CALL LongPY(const char*) {
  static std::string s(1000, 'q');
  return s.c_str();
}

TEST(Pinyin, InitialsOfBothLevelsAsciiAndStrayBytes) {
  struct Case {
    const char* text;
    const char* initials;
  } cases[] = {
      {"浦发银行", "PFYX"},  // 行 lies among the "xing" codes of level 1
      {"平安银行", "PAYX"},
      {"上证指数", "SZZS"},
      {"啊", "A"},              // 0xB0A1, the first of level 1
      {"座", "Z"},              // 0xD7F9, the last of level 1
      {"亍", "C"},              // 0xD8A1, the first of level 2
      {"鼾", "H"},              // 0xF7FD, near the end of level 2
      {"鑫", "X"},              // level 2
      {"TCL集团", "TCLJT"},     // letters stay, in upper case
      {"*st长油", "STCY"},      // other signs are left out
      {"Ａ股", "G"},            // a full-width letter has no initial
      {"中\xb0", "Z"},          // a lead byte at the end
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    PinyinInitials(c.text, out, sizeof(out));
    EXPECT_STREQ(out, c.initials) << c.text;
  }
  char small[3];
  EXPECT_EQ(PinyinInitials("浦发银行", small, sizeof(small)), 2u);
  EXPECT_STREQ(small, "PF");
}

TEST(StockTable, ShenzhenFirstAFormDuplicatesNamesAndInitials) {
  ScratchSuite suite;
  using suitefiles::Stock;
  suite.Write("DATA/sznse/STKINFO.DTA",
              suitefiles::StockInfo({{"000001", "平安银行"}, {"399001", "深证成指"}, {"600036", "深市同码"}}));
  suite.Write("DATA/SHase/STKINFO.DTA",
              suitefiles::StockInfo({{"000001", "上证指数"}, {"600000", "浦发银行"}, {"600036", "招商银行"},
                                     {"600123", "兰花科创能源股份"}}));
  CStockTable table;
  CLedgerPaths paths = suite.Paths();
  ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), GetPYForTest));
  EXPECT_EQ(table.GetCount(), 7);
  CStockItem item;
  int index = -1;
  ASSERT_TRUE(table.Lookup("000001", &item, &index));
  EXPECT_STREQ(item.name, "平安银行");
  EXPECT_EQ(item.market, 1);
  EXPECT_EQ(index, 0);
  ASSERT_TRUE(table.Lookup("A00001", &item));
  EXPECT_STREQ(item.name, "上证指数");
  EXPECT_STREQ(item.initials, "SZZS");
  EXPECT_EQ(item.market, 0);
  // A code in both files maps to the first item: Shenzhen's.
  ASSERT_TRUE(table.Lookup("600036", &item, &index));
  EXPECT_STREQ(item.name, "深市同码");
  EXPECT_EQ(index, 2);
  // Names are cut to 9 bytes on a character boundary; initials to 7 letters.
  ASSERT_TRUE(table.Lookup("600123", &item));
  EXPECT_STREQ(item.name, "兰花科创");
  EXPECT_STREQ(item.initials, "LHKCNYG");
  EXPECT_FALSE(table.Lookup("", &item));
  EXPECT_FALSE(table.Lookup("600999", &item));
}

TEST(StockTable, MissingPinyinOneMissingFileAndDamagedFiles) {
  ScratchSuite suite;
  CLedgerPaths paths = suite.Paths();
  suite.Write("DATA/SHase/STKINFO.DTA", suitefiles::StockInfo({{"600000", "浦发银行"}}));
  CStockTable table;
  EXPECT_FALSE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), nullptr));
  EXPECT_TRUE(table.IsEmpty());
  ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), NullPY));
  ASSERT_EQ(table.GetCount(), 1);  // the Shenzhen file is missing
  EXPECT_STREQ(table.GetAt(0).initials, "");  // no initials from a null answer
  ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), LongPY));
  EXPECT_STREQ(table.GetAt(0).initials, "QQQQQQQ");

  // A count beyond the records, and every truncation: only whole records count.
  std::string two = suitefiles::StockInfo({{"600000", "浦发银行"}, {"600036", "招商银行"}}, 1000);
  for (size_t n = 0; n <= two.size(); n++) {
    table.Clear();
    table.AddFile(two.substr(0, n), 0, GetPYForTest);
    int whole = n < 12 ? 0 : (int)((n - 12) / 237);
    EXPECT_EQ(table.GetCount(), whole > 2 ? 2 : whole) << n;
  }
}

}  // namespace
