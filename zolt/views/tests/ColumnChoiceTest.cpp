/*
 * Checks the conversion between two stored arrays of column ids, those shown and the pool on
 * offer, and the rows of checkable columns made from them. Cases fill the arrays, convert one way,
 * and compare the result flattened by Text, so order counts as well as content.
 */
#include "zolt/views/ColumnChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Fill(CDWordArray& list, const std::vector<DWORD>& ids) {
  list.RemoveAll();
  for (DWORD id : ids) list.Add(id);
}

// Each row becomes its id, + or - for its check, and a space, so expected strings need the
// trailing space.
std::string Text(const std::vector<ColumnChoice>& rows) {
  std::string s;
  for (const ColumnChoice& r : rows) s += std::to_string(r.field) + (r.checked ? "+ " : "- ");
  return s;
}

std::string Text(const CDWordArray& list) {
  std::string s;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) s += std::to_string(list[i]) + " ";
  return s;
}

// Rows follow the pool's order, not that of shown: shown 4 1 2 with pool 4 2 5 1 6 drops 1 and 2
// and gives "4+ 5- 6- ".
TEST(ColumnChoice, RowsLeaveOutCodeAndNameWhereverTheyStand) {
  struct Case {
    const char* what;
    std::vector<DWORD> shown, pool;
    // When set, rows come out checked even if shown lacks them, as 3 and 4 do.
    bool checkAll;
    const char* rows;
  };
  const Case cases[] = {
      {"forex defaults", {1, 2, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}, false, "3- 4+ 5+ 6+ 9- 10- 11- 12- "},
      {"check all", {1, 2}, {1, 2, 3, 4}, true, "3+ 4+ "},
      {"code and name moved inside", {4, 1, 2}, {4, 2, 5, 1, 6}, false, "4+ 5- 6- "},
      {"only code and name", {1, 2}, {1, 2}, false, ""},
      {"user's order kept", {1, 2, 12, 3}, {1, 2, 12, 11, 3}, false, "12+ 11- 3+ "},
  };
  for (const Case& c : cases) {
    CDWordArray shown, pool;
    Fill(shown, c.shown);
    Fill(pool, c.pool);
    EXPECT_EQ(Text(ListColumnChoices(shown, pool, c.checkAll)), c.rows) << c.what;
  }
}

// An unchecked row stays in the pool but leaves shown: 12+ 3- 5+ stores 1 2 12 3 5 and 1 2 12 5.
TEST(ColumnChoice, StoringPutsCodeAndNameFirstOnce) {
  struct Case {
    const char* what;
    std::vector<ColumnChoice> rows;
    const char* pool;
    const char* shown;
  };
  const Case cases[] = {
      {"all unchecked", {{3, false}, {4, false}}, "1 2 3 4 ", "1 2 "},
      {"order of the rows", {{12, true}, {3, false}, {5, true}}, "1 2 12 3 5 ", "1 2 12 5 "},
      {"rows naming code or name", {{2, true}, {6, true}, {1, false}}, "1 2 6 ", "1 2 6 "},
      {"no rows", {}, "1 2 ", "1 2 "},
  };
  for (const Case& c : cases) {
    CDWordArray shown, pool;
    // Leftover ids that no case expects, so storing must replace both arrays, not append.
    Fill(shown, {9, 9});
    Fill(pool, {7});
    StoreColumnChoices(c.rows, shown, pool);
    EXPECT_EQ(Text(pool), c.pool) << c.what;
    EXPECT_EQ(Text(shown), c.shown) << c.what;
  }
}

TEST(ColumnChoice, ForexGroupsTakeTheForexSet) {
  EXPECT_TRUE(UsesForexColumns(kMarketJZWH));
  EXPECT_TRUE(UsesForexColumns(kMarketGCWH));
  EXPECT_FALSE(UsesForexColumns(kMarketSHQH));
  EXPECT_FALSE(UsesForexColumns(kMarketSELF));
}

}  // namespace
