#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/base/TextWrap.h"

namespace {

// One unit per byte: a GBK character is two wide.
int ByteWidth(const char*, int n) { return n; }

std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> out;
  for (const TextLineSpan& l : WrapTextLines(text.data(), (int)text.size(), width, ByteWidth))
    out.push_back(text.substr(l.start, l.length));
  return out;
}

}  // namespace

TEST(TextWrap, LinesBreakAtLineEndsBlanksAndWholeCharacters) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {""}},
      {"abc", 10, {"abc"}},
      {"ab\r\ncd\nef", 10, {"ab", "cd", "ef"}},
      {"ab\r\n\r\ncd\r\n", 10, {"ab", "", "cd", ""}},
      {"one two three", 8, {"one two ", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a   b", 2, {"a   ", "b"}},
      // 国内期货 as two-byte characters, four bytes to a line: never half a character.
      {"\xB9\xFA\xC4\xDA\xC6\xDA\xBB\xF5", 5, {"\xB9\xFA\xC4\xDA", "\xC6\xDA\xBB\xF5"}},
      {"a\xB9\xFA\xC4\xDA", 4, {"a\xB9\xFA", "\xC4\xDA"}},
      // Narrower than one character: the character still takes a line of its own.
      {"\xB9\xFA" "a", 1, {"\xB9\xFA", "a"}},
      // A trail byte of 0x20 belongs to its character, it is no blank to break at.
      {"ab\x81\x20" "cd", 5, {"ab\x81\x20" "c", "d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text << " / " << c.width;
}
