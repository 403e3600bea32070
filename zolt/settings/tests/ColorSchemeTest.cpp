/*
 * Pins the four built-in colour schemes to the kBuiltInRows table and checks what a scheme answers
 * for slots it holds no colour for. The table is written apart from the scheme class, so a
 * deliberate colour change has to be made in both places. ExpectScheme does the comparison for a
 * lone scheme and for entries of a list. The list tests cover two states, both with index 0
 * current: one unnamed classic scheme after construction, four named ones after ResetToBuiltIns.
 */
#include <gtest/gtest.h>

#include "zolt/settings/ColorScheme.h"
#include "zolt/settings/ColorSchemeList.h"
#include "zolt/settings/tests/SettingsTestSupport.h"

namespace {

using settings_test::kBuiltInRows;
using settings_test::SlotRow;

// The member pointer picks the table column to compare. A failed ASSERT leaves this helper but not
// the calling test, which goes on to the next scheme.
void ExpectScheme(const CColorScheme& scheme, const char* name, uint32_t SlotRow::*column) {
  EXPECT_EQ(scheme.m_strName, CString(name));
  ASSERT_EQ(scheme.m_arrColors.GetSize(), CColorScheme::kColorCount) << name;
  for (const SlotRow& row : kBuiltInRows)
    EXPECT_EQ(scheme.GetColor(row.slot), row.*column) << name << " slot " << row.slot;
}

TEST(ColorScheme, BuiltInSchemesHoldTheirThirtyEightColours) {
  static_assert(sizeof kBuiltInRows / sizeof kBuiltInRows[0] == CColorScheme::kColorCount, "");
  CColorScheme scheme;
  scheme.SetClassic();
  ExpectScheme(scheme, "传统式配色方案", &SlotRow::classic);
  // Reusing one object shows that a Set call replaces the old colours: appending would leave 76
  // instead of 38.
  scheme.SetByzantine();
  ExpectScheme(scheme, "拜占庭式配色方案", &SlotRow::byzantine);
  scheme.SetGothic();
  ExpectScheme(scheme, "哥特式配色方案", &SlotRow::gothic);
  scheme.SetBaroque();
  ExpectScheme(scheme, "巴洛克式配色方案", &SlotRow::baroque);
}

TEST(ColorScheme, DefaultsAreTheClassicColoursAndKeepTheName) {
  CColorScheme scheme;
  scheme.m_strName = "mine";
  scheme.SetDefaults();
  EXPECT_EQ(scheme.m_strName, CString("mine"));
  ASSERT_EQ(scheme.m_arrColors.GetSize(), CColorScheme::kColorCount);
  for (const SlotRow& row : kBuiltInRows) EXPECT_EQ(scheme.GetColor(row.slot), row.classic) << row.slot;
}

TEST(ColorScheme, SlotOutsideTheSchemeIsWhite) {
  CColorScheme scheme;
  scheme.SetGothic();
  // 38 is the first number past the last slot, 37.
  for (int slot : {-1, -1000, 38, 39, 100000}) EXPECT_EQ(scheme.GetColor(slot), 0xFFFFFFu) << slot;

  // A scheme with fewer colours than slots (as a settings file may hold).
  scheme.m_arrColors.SetSize(20);
  // Slot 19 is the last colour kept by the cut to 20. Gothic slot 20 was black, so white there
  // must come from the fallback.
  EXPECT_EQ(scheme.GetColor(19), 0x5E8A48u);
  for (int slot = 20; slot < CColorScheme::kColorCount; ++slot) EXPECT_EQ(scheme.GetColor(slot), 0xFFFFFFu) << slot;

  CColorScheme empty;
  EXPECT_EQ(empty.GetColor(0), 0xFFFFFFu);
}

TEST(ColorScheme, AssignmentCopiesNameAndColours) {
  CColorScheme a;
  a.SetBaroque();
  CColorScheme b;
  b.SetClassic();
  b = a;
  // Editing the source after the copy would show through in b if the two shared their colours.
  a.m_arrColors[17] = 0x123456;
  a.m_strName = "changed";
  EXPECT_EQ(b.m_strName, CString("巴洛克式配色方案"));
  EXPECT_EQ(b.GetColor(17), 0xBF9DFFu);
  CColorScheme c(b);
  EXPECT_EQ(c.m_strName, b.m_strName);
  EXPECT_EQ(c.GetColor(26), 0x4AD7FFu);
}

TEST(ColorSchemeList, StartsWithOneUnnamedClassicScheme) {
  CColorSchemeList list;
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetCurrent(), 0);
  EXPECT_TRUE(list.GetAt(0).m_strName.IsEmpty());
  for (const SlotRow& row : kBuiltInRows) EXPECT_EQ(list.GetColor(row.slot), row.classic) << row.slot;
}

TEST(ColorSchemeList, ResetInstallsTheFourBuiltInsInOrder) {
  CColorSchemeList list;
  list.ResetToBuiltIns();
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetCurrent(), 0);
  ExpectScheme(list.GetAt(0), "传统式配色方案", &SlotRow::classic);
  ExpectScheme(list.GetAt(1), "拜占庭式配色方案", &SlotRow::byzantine);
  ExpectScheme(list.GetAt(2), "哥特式配色方案", &SlotRow::gothic);
  ExpectScheme(list.GetAt(3), "巴洛克式配色方案", &SlotRow::baroque);
}

}  // namespace
