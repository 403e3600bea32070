#include "zolt/settings/GenieSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/IndicatorNames.h"

namespace {

CSecurity Make(MarketTag market, const char* code, const char* shortName, const char* name) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetShortName(shortName);
  s.SetName(name);
  return s;
}

// The listed lines as "i<id>", "s<index>" and "#<security index>".
std::string Listed(const GenieCandidates& c) {
  std::string s;
  for (int i : c.listed) {
    GeniePick p = DecodeGenieData(c.data[i]);
    s += p.kind == GenieKind::kIndicator ? "i" : p.kind == GenieKind::kShortcut ? "s" : "#";
    s += std::to_string(p.value) + " ";
  }
  return s;
}

class GenieSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    master.Add(Make(kMarketJZWH, "1414", "USDX", "美元指数"));       // #0
    master.Add(Make(kMarketJZWH, "1001", "EURUSD", "欧元"));         // #1
    master.Add(Make(kMarketGCWH, "2001", "EURGBP", "欧元英镑"));     // #2
    master.Add(Make(kMarketSHQH, "cu0512", "cu0512", "铜0512"));     // #3
    master.Add(Make(kMarketDLQH, "m0509", "m0509", "豆粕0509"));     // #4
    master.Add(Make(kMarketZZQH, "ma0601", "ma0601", "甲醇0601"));   // #5
    master.Add(Make(kMarketSHQH, "x", "x", "\x81\x41\x81\x61"));     // #6 GBK trail bytes 'A' and 'a'
    master.Add(Make(kMarketJZWH, "9001", "abcdefEUR", "远"));        // #7
    master.RebuildIndex();
  }
  CSecurityList master;
  GenieCandidates found;
};

TEST_F(GenieSearch, OrderByPositionThenKindThenListOrder) {
  struct Case {
    const char* pattern;
    const char* listed;
  };
  const Case cases[] = {
      // MA (1) and MACD (3) at 0, before the security at 0; MAOSC (108) is no candidate.
      {"MA", "i1 i3 #5 "},
      {"ma", "i1 i3 #5 "},
      // The nine period shortcuts 91..99 at 0, then securities with a 9 at 0,
      // then later positions; 9001 is the short name's code, not in its text.
      {"9", "s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 #4 "},
      {"05", "#4 #3 "},
      {"EUR", "#1 #2 "},
      {"USD", "#0 #1 "},
      // Only position 6 or later: found, not listed.
      {"EUR远", ""},
      // A pattern never matches inside a two-byte character.
      {"A", "i16 #7 i1 i3 #5 i5 "},
  };
  for (const Case& c : cases) {
    FindGenieCandidates(c.pattern, master, found);
    EXPECT_EQ(Listed(found), c.listed) << c.pattern;
    ASSERT_EQ(found.texts.GetSize(), found.data.GetSize());
    ASSERT_EQ(found.texts.GetSize(), found.positions.GetSize());
    for (INT_PTR i = 0; i < found.texts.GetSize(); ++i) {
      CString upper(c.pattern);
      upper.MakeUpper();
      EXPECT_EQ(found.positions[i], found.texts[i].Find(upper)) << c.pattern << " " << (const char*)found.texts[i];
    }
  }
}

TEST_F(GenieSearch, LinesAreUpperCasedPaddedNamesAndKeepLaterMatches) {
  FindGenieCandidates("ef", master, found);
  // abcdefEUR matches at 4: listed; the text keeps its name after the short name.
  ASSERT_EQ(found.listed.size(), 1u);
  EXPECT_EQ(std::string(found.texts[found.listed[0]]), "ABCDEFEUR远");
  FindGenieCandidates("X", master, found);
  ASSERT_EQ(found.listed.size(), 2u);  // USDX at 3, x at 0
  EXPECT_EQ(Listed(found), "#6 #0 ");
  EXPECT_EQ(std::string(found.texts[found.listed[0]]), "X       \x81\x41\x81\x61");  // trail bytes untouched
  EXPECT_EQ(std::string(found.texts[found.listed[1]]), "USDX    美元指数");
  FindGenieCandidates("ma", master, found);
  EXPECT_EQ(std::string(found.texts[found.listed[0]]), std::string("MA      ") + (const char*)GetIndicatorLongName(1));
  FindGenieCandidates("03", master, found);
  EXPECT_EQ(std::string(found.texts[found.listed[0]]), "03      行情报价");
  // Found at 6 or later: in the arrays, not in the list.
  FindGenieCandidates("远", master, found);
  bool kept = false;
  for (INT_PTR i = 0; i < found.texts.GetSize(); ++i) kept |= found.positions[i] >= 6;
  EXPECT_TRUE(kept);
}

TEST_F(GenieSearch, EmptyPatternKeepsEveryCandidateUnlisted) {
  for (const char* pattern : {"", (const char*)nullptr}) {
    FindGenieCandidates(pattern, master, found);
    EXPECT_TRUE(found.listed.empty());
    EXPECT_EQ(found.texts.GetSize(), (INT_PTR)(kGenieIndicatorCount + kGenieShortcutCount + master.GetSize()));
    for (INT_PTR i = 0; i < found.positions.GetSize(); ++i) EXPECT_EQ(found.positions[i], -1);
  }
}

TEST(GenieKeys, DigitsLettersAndKeypad) {
  struct Case {
    unsigned vk;
    int key;
    unsigned ch;
  };
  const Case cases[] = {
      {0x2F, 0, 0x2F}, {'0', 1, '0'}, {'9', 1, '9'}, {0x3A, 0, 0x3A}, {0x40, 0, 0x40}, {'A', 1, 'A'},
      {'Z', 1, 'Z'},   {0x5B, 0, 0x5B}, {0x5F, 0, 0x5F}, {0x60, 1, '0'}, {0x69, 1, '9'}, {0x6A, 0, 0x6A},
      {0x65, 1, '5'},  {0x0D, 0, 0x0D},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsGenieKey(c.vk), c.key) << c.vk;
    EXPECT_EQ(GenieKeyToChar(c.vk), c.ch) << c.vk;
  }
  EXPECT_EQ(DecodeGenieData(0x80000003u).kind, GenieKind::kIndicator);
  EXPECT_EQ(DecodeGenieData(0x4000000Cu).value, 12);
  EXPECT_EQ(DecodeGenieData(4999).kind, GenieKind::kSecurity);
}

}  // namespace
