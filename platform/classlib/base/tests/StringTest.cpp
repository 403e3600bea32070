/*
 * Checks the string class in two halves. The CStringGbk tests feed text whose trail bytes equal
 * ASCII letters or backslashes, and expect searching, case mapping, comparing, replacing, trimming
 * and reversing to work on whole characters while positions and lengths still count bytes. The
 * CString tests cover clamping of positions, embedded zero bytes, printf-style formatting, direct
 * buffer access, editing and tokenizing. Many tests run a table of cases and print the failing
 * input.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/classlib/base/String.h"

// GBK text whose trail bytes look like ASCII: 0xB1 0x5C has '\\' as its trail
// byte, 0x81 0x41 has 'A', 0x81 0x61 has 'a'. Hex escapes are kept as bytes.
#define BACKSLASH_TRAIL "\xB1\x5C"
#define UPPER_A_TRAIL "\x81\x41"
#define LOWER_A_TRAIL "\x81\x61"

// With bytes 81 41 78 41 and a start of 1, the search begins on a trail byte that equals 'A',
// passes over it and finds the real 'A' at 3. A negative start counts as 0, and a start past the
// end finds nothing.
TEST(CStringGbk, FindCharSkipsTrailBytes) {
  struct Case {
    const char* text;
    char ch;
    int start;
    int found;
  } cases[] = {
      {BACKSLASH_TRAIL "\\x", '\\', 0, 2},
      {BACKSLASH_TRAIL BACKSLASH_TRAIL, '\\', 0, -1},
      {UPPER_A_TRAIL "A", 'A', 0, 2},
      {UPPER_A_TRAIL "xA", 'A', 1, 3},
      {"a\\" BACKSLASH_TRAIL "\\", '\\', 2, 4},
      {"abc", 'c', 5, -1},
      {"abc", 'a', -3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.text).Find(c.ch, c.start), c.found) << c.text;
}

// In B1 5C 78 5C 78 the bytes of the searched text also occur at 1, but that is the middle of a
// character, so the match is at 3. Empty text is found at the start position itself.
TEST(CStringGbk, FindSubstringStartsOnCharacterBoundaries) {
  struct Case {
    const char* text;
    const char* sub;
    int start;
    int found;
  } cases[] = {
      {BACKSLASH_TRAIL "x\\x", "\\x", 0, 3},
      {UPPER_A_TRAIL "B", "AB", 0, -1},
      {UPPER_A_TRAIL "B", "B", 0, 2},
      {"ab" BACKSLASH_TRAIL "cd", BACKSLASH_TRAIL "c", 0, 2},
      {"abcabc", "bc", 2, 4},
      {"abc", "", 1, 1},
      {"abc", "x", 0, -1},
      {"abc", "abcd", 0, -1},
      {"abc", "c", 9, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.found) << c.text;
}

TEST(CStringGbk, ReverseFindAndFindOneOf) {
  // The last 5C byte, at 8, is a trail byte; the last real backslash is at 6.
  EXPECT_EQ(CString("C:\\dir\\" BACKSLASH_TRAIL).ReverseFind('\\'), 6);
  EXPECT_EQ(CString(BACKSLASH_TRAIL).ReverseFind('\\'), -1);
  EXPECT_EQ(CString("a\\b\\c").ReverseFind('\\'), 3);
  EXPECT_EQ(CString(UPPER_A_TRAIL "xA").FindOneOf("AB"), 3);
  EXPECT_EQ(CString(BACKSLASH_TRAIL "/").FindOneOf("\\/"), 2);
}

TEST(CStringGbk, CaseMappingNeverChangesTrailBytes) {
  // Mapping byte by byte would turn 81 61 into 81 41, which is a different character.
  CString upper(LOWER_A_TRAIL "ab" BACKSLASH_TRAIL "z");
  upper.MakeUpper();
  EXPECT_EQ(upper, CString(LOWER_A_TRAIL "AB" BACKSLASH_TRAIL "Z"));
  CString lower(UPPER_A_TRAIL "AB" "\xC1\x5A");
  lower.MakeLower();
  EXPECT_EQ(lower, CString(UPPER_A_TRAIL "ab" "\xC1\x5A"));
}

TEST(CStringGbk, CompareNoCaseFoldsOnlySingleByteLetters) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},
      {"ab" BACKSLASH_TRAIL "x", "AB" BACKSLASH_TRAIL "X", 0},
      {LOWER_A_TRAIL, UPPER_A_TRAIL, 1},  // trail bytes compare as they are
      {UPPER_A_TRAIL, LOWER_A_TRAIL, -1},
      {"a", "B", -1},
      {"_", "a", -1},  // letters fold to lower case, as _mbsicmp does
      {"ab", "abc", -1},
      {"\xB1\xA1", "z", 1},  // a two-byte character sorts after ASCII
      {"", "", 0},
  };
  for (const Case& c : cases) {
    int r = CString(c.a).CompareNoCase(c.b);
    // Reduces the result to -1, 0 or 1, since only its sign matters.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  // Compare keeps case, so 'a' (0x61) sorts after 'B' (0x42); CompareNoCase gives the opposite
  // order for this pair.
  EXPECT_GT(CString("a").Compare("B"), 0);
  EXPECT_LT(CString("\x7F").Compare("\x80"), 0);  // bytes compare unsigned
  EXPECT_EQ(CString("x").Compare("x"), 0);
}

TEST(CStringGbk, ReplaceAndRemoveLeaveTrailBytesAlone) {
  CString path("C:\\" BACKSLASH_TRAIL "\\x");
  // The text holds three 5C bytes, but only two are backslashes, and the return value counts the
  // replacements.
  EXPECT_EQ(path.Replace("\\", "/"), 2);
  EXPECT_EQ(path, CString("C:/" BACKSLASH_TRAIL "/x"));
  CString chars("C:\\" BACKSLASH_TRAIL "\\x");
  EXPECT_EQ(chars.Replace('\\', '/'), 2);
  EXPECT_EQ(chars, CString("C:/" BACKSLASH_TRAIL "/x"));
  CString removed("\\" BACKSLASH_TRAIL "\\");
  EXPECT_EQ(removed.Remove('\\'), 2);
  EXPECT_EQ(removed, CString(BACKSLASH_TRAIL));
  CString longer("aXbX");
  // The replacement is longer than the text it replaces, so the string has to grow from 4 to 12
  // bytes.
  EXPECT_EQ(longer.Replace("X", "[xyz]"), 2);
  EXPECT_EQ(longer, "a[xyz]b[xyz]");
  CString none("abc");
  // Empty search text matches nothing here, unlike in Find.
  EXPECT_EQ(none.Replace("", "x"), 0);
  EXPECT_EQ(none, "abc");
}

TEST(CStringGbk, TrimKeepsTwoByteCharacters) {
  // Stripping 5C bytes blindly from the end would take the trail byte too and leave a lone B1.
  CString s(BACKSLASH_TRAIL "\\\\");
  s.TrimRight('\\');
  EXPECT_EQ(s, CString(BACKSLASH_TRAIL));
  CString t(" \t" BACKSLASH_TRAIL " \r\n");
  t.Trim();
  EXPECT_EQ(t, CString(BACKSLASH_TRAIL));
  CString set("xy" UPPER_A_TRAIL "AyxA");
  set.Trim("Axy");
  EXPECT_EQ(set, CString(UPPER_A_TRAIL));
  CString left("\\\\" BACKSLASH_TRAIL);
  left.TrimLeft('\\');
  EXPECT_EQ(left, CString(BACKSLASH_TRAIL));
  EXPECT_EQ(CString(BACKSLASH_TRAIL "\\").SpanExcluding("\\"), CString(BACKSLASH_TRAIL));
  // 'A' is in the set, yet the span ends at 3 because the next character is the two-byte one, not
  // its trail byte.
  EXPECT_EQ(CString("123" UPPER_A_TRAIL).SpanIncluding("0123456789A"), CString("123"));
}

TEST(CStringGbk, MakeReverseKeepsCharacterBytesInOrder) {
  CString s("a" BACKSLASH_TRAIL "b");
  s.MakeReverse();
  EXPECT_EQ(s, CString("b" BACKSLASH_TRAIL "a"));
}

TEST(CString, LeftMidRightAreClamped) {
  // Mid(-5, 2) moves the start to 0 and keeps the count, giving "ab"; a negative count gives an
  // empty string.
  const CString s("abcdef");
  struct Case {
    CString got;
    const char* want;
  } cases[] = {
      {s.Left(2), "ab"},      {s.Left(-1), ""},      {s.Left(99), "abcdef"},
      {s.Mid(2), "cdef"},     {s.Mid(2, 3), "cde"},  {s.Mid(-5, 2), "ab"},
      {s.Mid(4, 99), "ef"},   {s.Mid(6), ""},        {s.Mid(99, 2), ""},
      {s.Mid(1, -4), ""},     {s.Right(2), "ef"},    {s.Right(99), "abcdef"},
      {s.Right(-2), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CString, HoldsHighBytesAndEmbeddedNul) {
  // The length is passed because the text contains a zero byte. The literal is split so that 'b'
  // is not read as another hex digit of the escape.
  CString s("a\0\xFF" "b", 4);
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(static_cast<unsigned char>(s[2]), 0xFF);
  EXPECT_EQ(s[9], '\0');  // out of range reads as 0
  CString rep('*', 3);
  EXPECT_EQ(rep, "***");
  EXPECT_EQ(CString('x', 0), "");
  EXPECT_TRUE(CString(static_cast<const char*>(NULL)).IsEmpty());
  s.SetAt(0, 'z');
  // A write out of range is ignored and does not lengthen the string.
  s.SetAt(99, 'q');
  EXPECT_EQ(s.GetAt(0), 'z');
  EXPECT_EQ(s.GetLength(), 4);
}

TEST(CString, FormatCommonConversions) {
  CString s;
  s.Format("%d|%5s|%.2f|%x|%ld|%c|%03d", -12, "ab", 3.14159, 255, 123456789L, 'Q', 7);
  EXPECT_EQ(s, "-12|   ab|3.14|ff|123456789|Q|007");
  CString name("中文");
  s.Format("[%s]", name);  // a CString passed as it is, as the class library allows
  EXPECT_EQ(s, CString("[") + name + "]");
  CString big;
  // A long argument must not be cut: 300 characters plus 3 give 303.
  big.Format("%s%s", CString('x', 300).GetString(), "end");
  EXPECT_EQ(big.GetLength(), 303);
  EXPECT_EQ(big.Right(3), "end");
  s.Format("%.4f", 0.5);
  EXPECT_EQ(s, "0.5000");
  s.AppendFormat("+%d", 2);
  EXPECT_EQ(s, "0.5000+2");
}

// Both builds print through a C99 printf, so they agree to the last digit:
// exact halves round to even, 64-bit integers take either length prefix.
TEST(CString, FormatIsTheSameInBothBuilds) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"%.0f", 2.5, "2"},    {"%.0f", 3.5, "4"},   {"%.2f", 0.125, "0.12"},
      {"%.2f", 2.675, "2.67"}, {"%.3f", -0.0005, "-0.001"}, {"%g", 1e21, "1e+21"},
      {"%.2f%%", 12.345, "12.35%"},
  };
  // 0.125 is an exact half and goes to the even 0.12, while 2.675 is stored slightly below its
  // decimal value and gives 2.67.
  for (const Case& c : cases) {
    CString s;
    s.Format(c.format, c.value);
    EXPECT_EQ(s, c.text) << c.format << " " << c.value;
  }
  CString s;
  // The last item is an escaped percent sign followed by plain text, so its I64 must come out
  // unchanged.
  s.Format("%I64d|%lld|%5I64d|%%I64d", 1LL << 40, -(1LL << 40), 7LL);
  EXPECT_EQ(s, "1099511627776|-1099511627776|    7|%I64d");
}

TEST(CString, BufferAccess) {
  CString s("old");
  char* p = s.GetBuffer(16);
  std::strcpy(p, "hello");
  // Measures the text up to its terminator; until then the string does not know the length written
  // through the pointer.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(s.GetLength(), 5);
  p = s.GetBuffer(0);
  EXPECT_EQ(std::strcmp(p, "hello"), 0);
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, "he");
  // Makes the length 3 while keeping "he", so the third byte can be written directly.
  p = s.GetBufferSetLength(3);
  p[2] = 'y';
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hey");
  s.ReleaseBuffer(99);  // never longer than what is there
  EXPECT_EQ(s, "hey");
}

TEST(CString, EditingAndOperators) {
  CString s("ace");
  EXPECT_EQ(s.Insert(1, 'b'), 4);
  // Positions outside the text are clamped: 99 appends and -1 inserts at the front. Insert and
  // Delete both return the new length.
  EXPECT_EQ(s.Insert(99, "fg"), 6);
  EXPECT_EQ(s.Insert(-1, ">"), 7);
  EXPECT_EQ(s, ">abcefg");
  EXPECT_EQ(s.Delete(0), 6);
  EXPECT_EQ(s.Delete(3, 99), 3);
  EXPECT_EQ(s.Delete(99, 1), 3);
  EXPECT_EQ(s, "abc");
  CString t = s + 'd' + "ef" + CString("g");
  t = "<" + t + '>';
  t = 'x' + t;
  EXPECT_EQ(t, "x<abcdefg>");
  t += 'y';
  t += "z";
  t += CString("!");
  EXPECT_EQ(t, "x<abcdefg>yz!");
  EXPECT_TRUE(CString("a") < "b");
  EXPECT_TRUE("b" > CString("a"));
  EXPECT_TRUE(CString("a") != "b");
  EXPECT_TRUE(CString("a") <= CString("a"));
  const char* raw = t;
  EXPECT_STREQ(raw, "x<abcdefg>yz!");
  t.Empty();
  EXPECT_TRUE(t.IsEmpty());
  t = s;
  // The source pointer lies in the string's own buffer, so the assignment must not lose the text
  // before copying it.
  t = t.GetString();  // assigning its own text
  EXPECT_EQ(t, "abc");
}

TEST(CString, Tokenize) {
  // Empty fields are skipped, so five commas yield three tokens. The position carries the state
  // between calls and becomes -1 once nothing is left.
  CString s(",a,," BACKSLASH_TRAIL ",b");
  int pos = 0;
  EXPECT_EQ(s.Tokenize(",", pos), "a");
  EXPECT_EQ(s.Tokenize(",", pos), CString(BACKSLASH_TRAIL));
  EXPECT_EQ(s.Tokenize(",", pos), "b");
  EXPECT_EQ(s.Tokenize(",", pos), "");
  EXPECT_EQ(pos, -1);
}
