/*
 * Checks that FitWholeCharacters returns the byte length of the longest prefix that fits a width
 * without splitting a two-byte character. The first test runs a table of texts and widths and
 * compares the prefix that is kept; the second records each length passed to the measuring
 * callback. Extent stands in for real font metrics, so the expected cuts follow from plain
 * arithmetic.
 */
#include "grid/TextFit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A face where a single-byte character is 5 units wide and a two-byte one 10,
// so a width can stop inside any character.
int Extent(const char* text, int bytes) {
  int w = 0;
  for (int i = 0; i < bytes; ++i) {
    unsigned char c = (unsigned char)text[i];
    if (c >= 0x81 && c <= 0xFE && i + 1 < bytes) {
      w += 10;
      ++i;
    } else {
      w += c >= 0x81 && c <= 0xFE ? 10 : 5;  // a lone lead byte still draws a glyph
    }
  }
  return w;
}

struct Case {
  const char* name;
  const char* text;
  int width;
  const char* expected;  // the prefix that is drawn
};

}  // namespace

TEST(TextFit, CutsAfterTheLastWholeCharacterThatFits) {
  const Case cases[] = {
      {"everything fits", "历史最高值", 50, "历史最高值"},
      {"one unit short of the whole text", "历史最高值", 49, "历史最高"},
      {"width ends inside the fourth character", "历史最高值", 35, "历史最"},
      {"width ends after the lead byte of the second", "历史", 15, "历"},
      {"narrower than the first character", "历史", 9, ""},
      {"no room at all", "历史", 0, ""},
      {"single-byte before two-byte", "A历史", 14, "A"},
      {"two-byte before single-byte", "历A5", 20, "历A5"},
      {"digits and letters cut at any byte", "12345.67", 22, "1234"},
      {"a lone lead byte at the end is one character", "AB\xC0", 10, "AB"},
  };
  for (const Case& c : cases) {
    int length = (int)std::strlen(c.text);
    int fit = FitWholeCharacters(c.text, length, c.width, [&](int n) { return Extent(c.text, n); });
    EXPECT_EQ(std::string(c.text, fit), c.expected) << c.name;
  }
}

TEST(TextFit, MeasuresOnlyWholeCharacterPrefixes) {
  // Five two-byte characters and three letters make 13 bytes and eight characters, so the ends of
  // whole characters are the offsets listed below.
  const char* text = "历史最高值ABC";
  const std::set<int> boundaries = {2, 4, 6, 8, 10, 11, 12, 13};
  std::vector<int> measured;
  int fit = FitWholeCharacters(text, 13, 27, [&](int n) {
    measured.push_back(n);
    return Extent(text, n);
  });
  // Two characters take 20 units and a third would need 30, so 27 units hold 4 bytes.
  EXPECT_EQ(fit, 4);
  for (int n : measured) EXPECT_EQ(boundaries.count(n), 1u) << n << " ends inside a character";
  EXPECT_LE(measured.size(), 4u) << "halving over eight characters";
  EXPECT_EQ(FitWholeCharacters(nullptr, 0, 100, [](int) { return 0; }), 0);
}
