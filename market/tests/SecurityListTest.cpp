/*
 * Checks the in-memory list of securities together with the named code groups that can fill it.
 * Records come from Make, are appended with Add, and can be found by code only after RebuildIndex,
 * so the tests call it between filling and looking up. FillByType copies matching records from the
 * process-wide master list into a separate view; for the custom group it takes the codes from the
 * process-wide group store. Tests that need both globals use the MasterListTest fixture, which
 * prepares and empties them around each case, while the others work mainly on local objects.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "market/CodeGroup.h"
#include "market/GroupStore.h"
#include "market/MarketTime.h"
#include "market/SecurityList.h"
#include "market/tests/ChinaTime.h"

namespace {

CSecurity Make(MarketTag market, const char* code) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(code);
  return s;
}

// Turning the records into plain strings lets a test compare content, order and duplicates of a
// whole list in one expectation.
std::vector<std::string> CodesOf(const CSecurityList& list) {
  std::vector<std::string> codes;
  for (int i = 0; i < static_cast<int>(list.GetSize()); ++i) codes.push_back(list.GetAt(i)->GetCode());
  return codes;
}

std::vector<std::string> CodesOf(const CStringArray& a) {
  std::vector<std::string> codes;
  for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) codes.push_back(static_cast<const char*>(a[i]));
  return codes;
}

// The master list is a process-wide singleton: each test fills it and empties it again.
class MasterListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSecurityList& master = GetSecurityList();
    master.Clear();
    // The order matters, because views filtered by market keep it: cu0512 at index 1 and ABCDEFGH
    // at index 6 become rows 0 and 1 of the kMarketSHQH view.
    master.Add(Make(kMarketJZWH, "1414"));
    master.Add(Make(kMarketSHQH, "cu0512"));
    master.Add(Make(kMarketGCWH, "1213"));
    master.Add(Make(kMarketDLQH, "a0601"));
    master.Add(Make(kMarketZZQH, "WS601"));
    master.Add(Make(kMarketJZWH, "1415"));
    master.Add(Make(kMarketSHQH, "ABCDEFGH"));  // a futures code of all eight characters
    master.RebuildIndex();
    // Codes that another test left in the shared store would otherwise turn up in fills of type 3.
    GetGroupStore().RemoveAll();
  }
  void TearDown() override {
    GetSecurityList().Clear();
    GetGroupStore().RemoveAll();
  }
};

}  // namespace

TEST(SecurityList, GetAtOutsideGivesAnUnchangeableEmptyRecord) {
  CSecurityList list;
  list.Add(Make(kMarketJZWH, "1414"));
  // With one record, index 1 equals the size and is the first one outside. GetAt still returns an
  // object, so callers can read through it unchecked, while the writable GetRecordAt returns null
  // and must be checked.
  for (int i : {-1, 1, 1000}) {
    const CSecurity* empty = list.GetAt(i);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetMarket(), kMarketUKNW);
    EXPECT_FALSE(empty->HasCode());
    EXPECT_EQ(list.GetRecordAt(i), nullptr);
  }
  EXPECT_STREQ(list.GetAt(0)->GetCode(), "1414");
  list.GetRecordAt(0)->GetQuote().last = 7.5f;
  EXPECT_EQ(list.GetAt(0)->GetQuote().last, 7.5f);
}

// The two directions differ at the ends. Previous wraps from the first record to the last, while
// Next past the last leaves no current record and returns 0. From no current record, Next starts
// at the first but Previous fails.
TEST(SecurityList, PreviousAndNextWrapRules) {
  CSecurityList list;
  CSecurity out;
  EXPECT_EQ(list.Next(&out), 0);
  EXPECT_EQ(list.Previous(&out), 0);
  list.Add(Make(kMarketJZWH, "1"));
  list.Add(Make(kMarketSHQH, "2"));
  list.Add(Make(kMarketGCWH, "3"));

  EXPECT_EQ(list.Previous(&out), 0);  // no current record
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.Next(&out), 1);  // from none to the first
  EXPECT_STREQ(out.GetCode(), "1");
  EXPECT_EQ(list.Previous(&out), 1);  // from the first to the last
  EXPECT_STREQ(out.GetCode(), "3");
  EXPECT_EQ(list.GetListType(), kListGCWH);
  // The output pointer is optional: the position and the list type move even when no copy is
  // wanted, here from index 2 to 1.
  EXPECT_EQ(list.Previous(nullptr), 1);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  EXPECT_EQ(list.GetListType(), kListSHQH);
  EXPECT_EQ(list.Next(&out), 1);
  EXPECT_EQ(list.Next(&out), 0);  // past the last: no current record
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.GetCurrent(&out), 0);
  EXPECT_EQ(list.Next(&out), 1);  // and the next call starts at the first
  EXPECT_STREQ(out.GetCode(), "1");
  EXPECT_EQ(list.GetCurrent(&out), 1);
  EXPECT_EQ(list.GetListType(), kListJZWH);
}

TEST(SecurityList, SetCurrentAndListTypeByMarket) {
  CSecurityList list;
  // A market without a list type of its own falls back to 16, as the last two cases show.
  struct Case {
    MarketTag market;
    int listType;
  } cases[] = {{kMarketSHQH, 12}, {kMarketDLQH, 13}, {kMarketZZQH, 14}, {kMarketGCWH, 17},
               {kMarketJZWH, 16}, {kMarketUKNW, 16}, {kMarketSHSE, 16}};
  for (const Case& c : cases) list.Add(Make(c.market, "9"));
  for (int i = 0; i < static_cast<int>(sizeof cases / sizeof cases[0]); ++i) {
    EXPECT_EQ(list.SetCurrent(i), 1);
    EXPECT_EQ(list.GetListType(), cases[i].listType) << i;
  }
  // An index out of range is refused without touching the position, so the 6 set by the last pass
  // of the loop stays current.
  EXPECT_EQ(list.SetCurrent(-1), 0);
  EXPECT_EQ(list.SetCurrent(100), 0);
  EXPECT_EQ(list.GetCurrentIndex(), 6);
}

TEST(SecurityList, IndexKeysAndLookup) {
  CSecurityList list;
  list.Add(Make(kMarketSHSE, "000001"));  // Shanghai index: key 1A0001
  list.Add(Make(kMarketSZSE, "000001"));  // Shenzhen share: its code
  list.Add(Make(kMarketSHSE, "600000"));
  list.Add(Make(kMarketSHQH, "ABCDEFGH"));
  list.Add(Make(kMarketJZWH, "1414"));
  list.Add(Make(kMarketGCWH, "1414"));  // a later record of the same key wins
  EXPECT_EQ(list.Lookup("000001", nullptr, nullptr), 0);  // not indexed yet
  list.RebuildIndex();
  struct Case {
    const char* code;
    int found;
    int index;
  } cases[] = {{"1A0001", 1, 0}, {"000001", 1, 1}, {"600000", 1, 2}, {"ABCDEFGH", 1, 3},
               {"1414", 1, 5},   {"abcdefgh", 0, -1}, {"", 0, -1}, {nullptr, 0, -1}};
  for (const Case& c : cases) {
    CSecurity out;
    // Starting from -1 lets the same comparison cover failed lookups, after which the index must
    // still read -1.
    int index = -1;
    EXPECT_EQ(list.Lookup(c.code, &out, &index), c.found) << (c.code ? c.code : "null");
    EXPECT_EQ(index, c.index);
    if (c.found) {
      // The code alone cannot tell the two records for 1414 apart, so the market shows that the
      // copy came from index 5 and not from index 4.
      EXPECT_EQ(out.GetMarket(), list.GetAt(c.index)->GetMarket());
    }
  }
  EXPECT_EQ(list.SetCurrentByCode("600000"), 1);
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  // Unlike SetCurrent with a bad index, an unknown code drops the current record.
  EXPECT_EQ(list.SetCurrentByCode("nothing"), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
}

// The index by number finds, for every 16-bit code and past it, what the text
// index finds for the code's "%u" text, and is emptied and rebuilt with it.
TEST(SecurityList, LookupByNumberAgreesWithTheTextIndex) {
  CSecurityList list;
  // Several entries look numeric but are never printed by "%u", such as 01414, +5 and the fives
  // with a space. A lenient number parser would file them under 1414 or 5, and the two indexes
  // would disagree.
  const char* const codes[] = {"1414", "1416", "0", "7", "01414", "65535", "65536", "99999", "2114",
                               "1414", "cu0601", "12a", "000001", "-5", "+5", " 5", "5 ", "3276"};
  for (const char* code : codes) list.Add(Make(kMarketJZWH, code));
  list.Add(Make(kMarketSHSE, "003276"));  // a Shanghai index: filed under 1A3276
  EXPECT_EQ(list.LookupNumber(1414), -1) << "not indexed yet";
  list.RebuildIndex();
  int found = 0;
  // Going past 65535 exposes a lookup that keeps only 16 bits: 66950 is 65536 + 1414 and must not
  // find the record for 1414. The entry 99999 lies beyond the loop and is not in the count of 8.
  for (uint32_t code = 0; code <= 70000; ++code) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", code);
    int index = -1;
    const int byText = list.Lookup(text, nullptr, &index);
    found += byText;
    ASSERT_EQ(list.LookupNumber(code), byText ? index : -1) << code;
  }
  EXPECT_EQ(found, 8);  // 0, 7, 1414, 1416, 2114, 3276, 65535 and 65536
  EXPECT_EQ(list.LookupNumber(1414), 9) << "the later record of a key";
  EXPECT_EQ(list.LookupNumber(0xFFFFFFFFu), -1);
  list.Clear();
  EXPECT_EQ(list.LookupNumber(1414), -1);
  list.Add(Make(kMarketGCWH, "2114"));
  list.RebuildIndex();
  EXPECT_EQ(list.LookupNumber(2114), 0);
}

// A trading day runs from 06:00 China time, so earlier times belong to the day before. The step
// back must follow the calendar: 00:30 on 1 March 2005 gives 20050228.
TEST(SecurityList, TradeDateStartsAtSix) {
  CSecurityList list;
  EXPECT_EQ(list.SetTradeDate(ChinaTime(2005, 10, 18, 5, 59)), 20051017);
  // Only the date is shifted; the feed time is kept as given.
  EXPECT_EQ(list.GetFeedTime(), ChinaTime(2005, 10, 18, 5, 59));
  EXPECT_EQ(list.SetTradeDate(ChinaTime(2005, 10, 18, 6, 0)), 20051018);
  EXPECT_EQ(list.SetTradeDate(ChinaTime(2005, 3, 1, 0, 30)), 20050228);
  EXPECT_EQ(list.GetTradeDate(), 20050228);
}

TEST(SecurityList, ClearAndCopy) {
  CSecurityList list;
  list.Add(Make(kMarketJZWH, "1414"));
  list.GetNewsArray().Add(InfoRecord{});
  list.RebuildIndex();
  list.SetCurrent(0);
  CSecurityList copy;
  copy.CopyFrom(list);
  // Copying a list onto itself must leave its records in place, which a clear before the copy
  // would not.
  copy.CopyFrom(copy);
  EXPECT_EQ(CodesOf(copy), (std::vector<std::string>{"1414"}));
  EXPECT_EQ(copy.Lookup("1414", nullptr, nullptr), 0);  // copying does not index
  EXPECT_EQ(list.Clear(), 1);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.GetNewsArray().GetSize(), 0);
  EXPECT_EQ(list.Lookup("1414", nullptr, nullptr), 0);
  EXPECT_EQ(list.GetListType(), kListJZWH);  // kept
}

TEST_F(MasterListTest, FillByEveryListType) {
  GetGroupStore();  // creates 自选股
  CStringArray codes;
  codes.Add("WS601");
  codes.Add("missing");
  codes.Add("1414");
  GetGroupStore().AddCodes(kCustomGroupName, codes);

  // The cases run in order on one view, so each also proves that the rows of the previous fill are
  // gone. Types 4 and 1 return 0 but still become the list type, while -1 and 18 leave it alone.
  struct Case {
    int type;
    int result;
    int listType;
    std::vector<std::string> codes;
  } cases[] = {
      {0, 1, 0, {}},
      {3, 1, 3, {"1414", "WS601"}},  // the group's sorted order; unknown codes skipped
      {5, 1, 5, {"1414", "cu0512", "1213", "a0601", "WS601", "1415", "ABCDEFGH"}},
      {12, 1, 12, {"cu0512", "ABCDEFGH"}},
      {13, 1, 13, {"a0601"}},
      {14, 1, 14, {"WS601"}},
      {16, 1, 16, {"1414", "1415"}},
      {17, 1, 17, {"1213"}},
      {4, 0, 4, {}},
      {1, 0, 1, {}},
      {-1, 0, 17, {}},  // refused: the list type stays
      {18, 0, 17, {}},
  };
  CSecurityList view;
  view.Add(Make(kMarketJZWH, "old"));
  for (const Case& c : cases) {
    // This fill puts 1213 in the view and sets type 17, so the refused -1 is seen to empty the
    // rows yet keep the type.
    if (c.type == -1) view.FillByType(17, "");
    EXPECT_EQ(view.FillByType(c.type, "自选股"), c.result) << c.type;
    EXPECT_EQ(view.GetListType(), c.listType) << c.type;
    EXPECT_EQ(CodesOf(view), c.codes) << c.type;
  }
  // The filled list is indexed, and its records are copies.
  view.FillByType(12, nullptr);
  int index = -1;
  EXPECT_EQ(view.Lookup("ABCDEFGH", nullptr, &index), 1);
  EXPECT_EQ(index, 1);
  // Row 0 of the view was copied from master index 1, whose quote must stay at zero.
  view.GetRecordAt(0)->GetQuote().last = 1;
  EXPECT_EQ(GetSecurityList().GetAt(1)->GetQuote().last, 0.0f);
  // The master list cannot be filled from itself.
  EXPECT_EQ(GetSecurityList().FillByType(5, nullptr), 0);
  EXPECT_EQ(GetSecurityList().GetSize(), 7);
}

TEST_F(MasterListTest, CustomGroupWithoutCodes) {
  CSecurityList view;
  // An empty group is a successful fill with no rows, and the view still remembers the group name.
  EXPECT_EQ(view.FillByType(3, "自选股"), 1);
  EXPECT_EQ(view.GetSize(), 0);
  EXPECT_EQ(view.GetGroupName(), CString("自选股"));
  CStringArray codes;
  codes.Add("1415");
  codes.Add("1415");
  // FillFromCodes adds a row for each code given, so the repeated code stays, whereas a group
  // would drop it.
  EXPECT_EQ(view.FillFromCodes(codes), 1);
  EXPECT_EQ(CodesOf(view), (std::vector<std::string>{"1415", "1415"}));
}

TEST(CodeGroup, SortedWithoutDuplicatesIgnoringCase) {
  CCodeGroup g("自选股");
  struct Case {
    const char* code;
    int added;
  } cases[] = {{"A3", 1}, {"A1", 1}, {"A2", 1}, {"AB", 1}, {"ab", 0}, {"a1", 0},
               {"", 0},   {nullptr, 0}, {"b", 1}, {"_x", 1}, {"Zz", 1}};
  for (const Case& c : cases) EXPECT_EQ(g.AddCode(c.code), c.added) << (c.code ? c.code : "null");
  // The underscore (0x5F) comes before the letters only if they are compared in lower case, from
  // 0x61 up; in upper case they end at 0x5A and it would come last.
  EXPECT_EQ(CodesOf(g.GetCodes()), (std::vector<std::string>{"_x", "A1", "A2", "A3", "AB", "b", "Zz"}));
  CCodeGroup copy;
  copy = g;
  copy = copy;
  EXPECT_EQ(copy.GetName(), CString("自选股"));
  EXPECT_EQ(copy.GetCount(), 7);
}

TEST(CodeGroup, GbkTrailBytesAreNotFolded) {
  // 癆 is B0 41 and 癮 is B0 61 (GBK): their trail bytes look like 'A' and 'a'.
  const char upper[] = "\xB0\x41";
  const char lower[] = "\xB0\x61";
  // Folding byte by byte would turn 0x41 into 0x61, make the two characters equal, and lose the
  // second one as a duplicate in AddCode.
  EXPECT_NE(CompareCodesNoCase(upper, lower), 0);
  EXPECT_EQ(CompareCodesNoCase("ABC", "abc"), 0);
  EXPECT_LT(CompareCodesNoCase("ab", "abc"), 0);
  // The lead byte has to be compared as unsigned; as a signed char, 0xB0 is negative and would
  // sort before Z.
  EXPECT_GT(CompareCodesNoCase("\xB0\x41", "Z"), 0);  // a two-byte character sorts after ASCII
  CCodeGroup g("g");
  EXPECT_EQ(g.AddCode(upper), 1);
  EXPECT_EQ(g.AddCode(lower), 1);
  EXPECT_EQ(g.GetCount(), 2);
}

TEST(GroupStore, GroupsAndCodes) {
  CGroupStore store;
  // AddGroup returns the new group's index, or -1 for an empty name or one that differs from an
  // existing name only in case.
  EXPECT_EQ(store.AddGroup(CCodeGroup("")), -1);
  EXPECT_EQ(store.AddGroup(CCodeGroup("Mine")), 0);
  EXPECT_EQ(store.AddGroup(CCodeGroup("MINE")), -1);
  EXPECT_EQ(store.AddGroup(CCodeGroup("自选股")), 1);
  CStringArray codes;
  codes.Add("cu0512");
  codes.Add("a0601");
  codes.Add("CU0512");
  // The call succeeds although CU0512 repeats cu0512; the spelling added first is the one kept.
  EXPECT_EQ(store.AddCodes("mine", codes), 1);
  EXPECT_EQ(store.AddCodes("nobody", codes), 0);
  EXPECT_EQ(store.AddCodes(nullptr, codes), 0);
  CStringArray out;
  EXPECT_EQ(store.GetCodes("Mine", out), 1);
  EXPECT_EQ(CodesOf(out), (std::vector<std::string>{"a0601", "cu0512"}));
  EXPECT_EQ(store.GetCodes(nullptr, out), 0);
  EXPECT_EQ(store.RemoveCode("Mine", "CU0512"), 1);
  EXPECT_EQ(store.RemoveCode("Mine", "CU0512"), 0);
  EXPECT_EQ(store.RemoveCode("nobody", "a0601"), 0);
  store.GetCodes("Mine", out);
  EXPECT_EQ(CodesOf(out), (std::vector<std::string>{"a0601"}));
}

// The accessor puts the custom group back whenever it is called on an emptied store. A reference
// obtained earlier does not do so: after RemoveAll through it, the group returns with the next
// GetGroupStore call.
TEST(GroupStore, AccessorAlwaysHoldsTheCustomGroup) {
  GetGroupStore().RemoveAll();
  CGroupStore& store = GetGroupStore();
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_NE(store.FindGroup("自选股"), nullptr);
  store.RemoveAll();
  EXPECT_NE(GetGroupStore().FindGroup("自选股"), nullptr);
  GetGroupStore().RemoveAll();
}
