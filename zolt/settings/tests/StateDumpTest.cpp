/*
 * Fills records by hand, formats them with FormatStateDump or FormatGridDump and compares the
 * whole text with a literal. Since the comparison is exact, a changed order of lines, a different
 * separator or another number format fails a test. Tabs separate the fields and a newline ends
 * each line, so the tests also feed in text that holds those characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zolt/settings/StateDump.h"

namespace {

// The record starts zeroed, so every field but kind and title stays zero.
InfoRecord Title(char kind, const char* title) {
  InfoRecord r = {};
  r.kind = kind;
  std::strncpy(r.title, title, sizeof r.title);
  return r;
}

TEST(StateDump, OneLinePerSecurityWithItsCountsAndTheFeedWideValues) {
  CSecurityList list;
  CSecurity usdx;
  usdx.SetCode(kMarketJZWH, "1414");
  usdx.SetName("美元指数");
  usdx.GetQuote().last = 88.5123f;
  // The bar counts print as twelve comma-separated numbers in the order of the cycles. Counting
  // from 0, the 254 bars of kCycle15Min land at place 2, the 3 of kCycleDay at place 6 and the one
  // of kCycleYear below at place 11.
  usdx.GetKLine(kCycle15Min).SetSize(254);
  usdx.GetKLine(kCycleDay).SetSize(3);
  usdx.GetTickArray().SetSize(7);
  usdx.GetMinuteArray().SetSize(60);
  // One title in array 2 and two in array 3 give the last columns 1 and 2; unequal counts would
  // show a swapped pair.
  usdx.GetInfoArray(2).Add(Title('A', "a"));
  usdx.GetInfoArray(3).Add(Title('B', "b"));
  usdx.GetInfoArray(3).Add(Title('B', "c"));
  list.Add(usdx);
  CSecurity cu;
  cu.SetCode(kMarketSHQH, "cu0601");
  cu.SetName("铜0601");
  cu.GetKLine(kCycleYear).SetSize(1);
  list.Add(cu);

  list.GetNewsArray().Add(Title('A', "非农就业数据好于预期"));
  // Each control character becomes one space, so the \r\n leaves two and the title stays on its
  // line.
  list.GetNewsArray().Add(Title('D', "line\tbreak\r\nhere"));
  InfoRecord full = {};
  std::memset(full.title, 'x', sizeof full.title);  // no terminator in the field
  full.kind = 'B';
  list.GetNewsArray().Add(full);

  StateDumpFrame frame{1, 0, 2};
  frame.commentary = {{1, "美元走强"}, {0, "two\tlines\r\n"}};
  frame.customCodes = {"1414", "cu0601"};
  std::string dump = FormatStateDump(list, frame);
  std::string expected =
      "links\t1\t0\n"
      "commentary\t2\n"
      "pushed\t1\t美元走强\n"
      "pushed\t0\ttwo lines  \n"
      "custom\t2\n"
      "code\t1414\n"
      "code\tcu0601\n"
      "news\t3\n"
      "title\tA\t非农就业数据好于预期\n"
      "title\tD\tline break  here\n"
      "title\tB\t" + std::string(sizeof full.title, 'x') + "\n"
      "securities\t2\n"
      "security\tJZWH\t1414\t美元指数\t88.5123\t0,0,254,0,0,0,3,0,0,0,0,0\t7\t60\t1\t2\n"
      "security\tSHQH\tcu0601\t铜0601\t0.0000\t0,0,0,0,0,0,0,0,0,0,0,1\t0\t0\t0\t0\n";
  EXPECT_EQ(dump, expected);
}

TEST(StateDump, EmptyListBeforeTheLogIn) {
  CSecurityList list;
  EXPECT_EQ(FormatStateDump(list, StateDumpFrame{0, 0, 0}),
            "links\t0\t0\ncommentary\t0\ncustom\t0\nnews\t0\nsecurities\t0\n");
}

TEST(StateDump, MarketTagsAsTheirLetters) {
  struct Case {
    MarketTag tag;
    const char* text;
  } cases[] = {
      {kMarketJZWH, "JZWH"}, {kMarketGCWH, "GCWH"}, {kMarketSHQH, "SHQH"}, {kMarketDLQH, "DLQH"},
      {kMarketZZQH, "ZZQH"}, {kMarketUKNW, "UKNW"}, {0, "????"},        {0x4A5A0048u, "????"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarketTagText(c.tag), c.text) << std::hex << c.tag;
}

// Cells never set print as empty text but keep their tab: row 0 has two tabs together for column
// 1, and row 1 ends in a tab for column 2.
TEST(StateDump, AGridsCellsRowByRowOnOneLineEach) {
  CGridModel grid;
  grid.SetRowCount(2);
  grid.SetColumnCount(3);
  grid.SetItemText(0, 0, "时间");
  grid.SetItemText(0, 2, "涨幅");
  grid.SetItemText(1, 0, "20051017");
  grid.SetItemText(1, 1, "a\tb\r\nc");
  EXPECT_EQ(FormatGridDump("history", grid),
            "grid\thistory\t2\t3\n"
            "cells\thistory\t0\t时间\t\t涨幅\n"
            "cells\thistory\t1\t20051017\ta b  c\t\n");
}

}  // namespace
