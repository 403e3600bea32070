// Index files: fields, the index's own checksum, where an entry's copies lie,
// date macros and the path helpers.
#include <gtest/gtest.h>

#include <string>

#include "orlenta/FileOps.h"
#include "orlenta/IndexFile.h"
#include "orlenta/tests/TestTree.h"

namespace {

// Runs the index helpers on literal inputs and compares their whole results, so each table row is
// a rule of its own. Tokens walks a text by handing the pointer a call returns to the next call,
// until that pointer stands on the terminating zero. The entry, path and date tests do without
// files; only the folder test at the end works on a real tree. Characters of two bytes are spelled
// in hex, because their second byte may equal a comma or a backslash and a scan by single bytes
// would split them.
std::vector<std::string> Tokens(const char* text, const char* delimiters, bool quoted, size_t size = 64) {
  std::vector<std::string> out;
  std::vector<char> buf(size);
  const char* p = text;
  while (*p) {
    p = quoted ? NextTokenQuoted(p, buf.data(), size, delimiters) : NextToken(p, buf.data(), size, delimiters);
    out.push_back(buf.data());
  }
  return out;
}

TEST(IndexFile, TokensSplitAtTheirDelimiterAndTrim) {
  struct Case {
    const char* text;
    const char* delimiters;
    bool quoted;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a, b,,c", ",", false, {"a", "b", "", "c"}},
      {"pkg/sub/a.dll,1024,1A2B3C4D,0", ",", false, {"pkg/sub/a.dll", "1024", "1A2B3C4D", "0"}},
      {" \tx \n", ",", false, {"x"}},
      {"Backup ..\\cfg.ini", " ", false, {"Backup", "..\\cfg.ini"}},
      {"\"a b\" c", " ", true, {"a b", "c"}},
      {"\"a b\" c", " ", false, {"\"a", "b\"", "c"}},
      {"x\"y z\"w", " ", true, {"xy zw"}},
      // 0x2C (",") as the second byte of a two-byte character is no delimiter.
      {"\x81\x2C,b", ",", false, {"\x81\x2C", "b"}},
      {"one two\tthree", nullptr, false, {"one", "two", "three"}},
  };
  // The input text is the label, so a failure names its row.
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text, c.delimiters, c.quoted), c.tokens) << c.text;
}

TEST(IndexFile, TokensNeverOverrunTheirBufferNorReadPastTheText) {
  // A text that ends in a lead byte: the byte stands alone, the scan stops at the zero.
  std::string text = "ab\xB0";
  // The size given to NextToken counts the terminating zero, so this buffer has room for seven
  // bytes of text.
  char buf[8];
  const char* end = NextToken(text.c_str(), buf, sizeof(buf), ",");
  EXPECT_EQ(end, text.c_str() + text.size());
  EXPECT_STREQ(buf, "ab\xB0");
  // Cut between characters: 3 bytes of room hold "a" and one two-byte character.
  char small[4] = {'#', '#', '#', '#'};
  // What does not fit is dropped and not handed out as the next token: the scan still runs on to
  // the comma, so the following call starts at "z".
  const char* next = NextToken("a\xC9\xCF\xBA\xA3,z", small, sizeof(small), ",");
  EXPECT_STREQ(small, "a\xC9\xCF");
  EXPECT_STREQ(next, "z");
  // Three bytes are exactly one two-byte character and its zero; the second character no longer
  // fits.
  char two[3];
  NextToken("\xC9\xCF\xBA\xA3", two, sizeof(two), ",");
  EXPECT_STREQ(two, "\xC9\xCF");
  // After the zero is set aside one byte is left, which could hold only the lead byte.
  char one[2];
  NextToken("\xC9\xCF", one, sizeof(one), ",");
  EXPECT_STREQ(one, "") << "half a character is never copied";
}

TEST(IndexFile, EntriesHaveFourFields) {
  FileEntry e = SplitFileEntry("pkg/sub/a.dll,1024,1A2B3C4D,0");
  EXPECT_STREQ(e.name, "pkg/sub/a.dll");
  EXPECT_STREQ(e.size, "1024");
  EXPECT_STREQ(e.checksum, "1A2B3C4D");
  EXPECT_STREQ(e.extra, "0");
  // Fields the entry lacks come out as empty strings, so a caller may read them without testing
  // for null.
  FileEntry shortEntry = SplitFileEntry("pkg/a.dll");
  EXPECT_STREQ(shortEntry.checksum, "");
}

TEST(IndexFile, TheIndexSumsFromItsUpdateSection) {
  std::string body = "[UPDATE]\r\nUpdateLevel=1\r\n[FILES]\r\nMaxFileNo=0\r\n";
  std::string index = SignedIndex("SelfCRC=1\r\n", body);
  // The expected sum is taken over the body alone; the SelfCRC text handed to SignedIndex has no
  // part in it.
  EXPECT_TRUE(IndexChecksumMatches(index, CrcOf(body).c_str()));
  std::string lower = CrcOf(body);
  for (char& c : lower) c = (char)tolower(c);
  // A sum made of digits only reads the same in lower case, so the check is made just when the two
  // spellings differ.
  if (lower != CrcOf(body)) {
    EXPECT_FALSE(IndexChecksumMatches(index, lower.c_str())) << "lower case never matches";
  }
  EXPECT_FALSE(IndexChecksumMatches(index, ("0" + CrcOf(body)).c_str())) << "a leading zero never matches";
  std::string changed = index;
  // The third byte from the end is the 0 of "MaxFileNo=0" before its line end. The length stays
  // the same, so only the sum can tell the two texts apart.
  changed[changed.size() - 3] = '1';
  EXPECT_FALSE(IndexChecksumMatches(changed, CrcOf(body).c_str()));
  // Only the first [UPDATE] counts; everything before it is free.
  EXPECT_TRUE(IndexChecksumMatches("; note\r\n" + index, CrcOf(body).c_str()));
  // Without [UPDATE] the whole file and one zero byte are summed.
  std::string noUpdate = "[FILES]\r\nMaxFileNo=0\r\n";
  // The zero byte is built as a string of length one, since appending a "\0" literal would add
  // nothing. The next check leaves the byte out and must fail.
  EXPECT_TRUE(IndexChecksumMatches(noUpdate, CrcOf(noUpdate + std::string(1, '\0')).c_str()));
  EXPECT_FALSE(IndexChecksumMatches(noUpdate, CrcOf(noUpdate).c_str()));
}

// The name is cut after its first slash, and the rest is put behind "../" for the installed copy
// and "UPGRADE/" for the staged one. The first folder's name does not matter: "Bin/orlmain.exe"
// maps to "../orlmain.exe". A rest that is empty, starts with a separator, has a part of two or
// more dots, or holds a colon or a control character is refused; a single dot is kept as it is.
TEST(IndexFile, EntryNamesMapInsideTheSuiteAndTheStagingFolder) {
  struct Case {
    const char* name;
    const char* installed;  // null: refused
    const char* staged;
  } cases[] = {
      {"pkg/sub/a.dll", "../sub/a.dll", "UPGRADE/sub/a.dll"},
      {"Bin/orlmain.exe", "../orlmain.exe", "UPGRADE/orlmain.exe"},
      {"x/\xC9\xCF\xBA\xA3/\xCE\xC4\x5C.txt", "../\xC9\xCF\xBA\xA3/\xCE\xC4\x5C.txt",
       "UPGRADE/\xC9\xCF\xBA\xA3/\xCE\xC4\x5C.txt"},  // trail byte 0x5C is no separator
      {"pkg/./a.dll", ".././a.dll", "UPGRADE/./a.dll"},
      {"pkg\\win\\a.dll", "../win\\a.dll", "UPGRADE/win\\a.dll"},
      {"nofolder.dll", nullptr, nullptr},
      {"pkg/", nullptr, nullptr},
      {"pkg//etc/passwd", nullptr, nullptr},
      {"pkg/\\x.dll", nullptr, nullptr},
      {"pkg/../../x.dll", nullptr, nullptr},
      {"pkg/a/../../x.dll", nullptr, nullptr},
      {"pkg/..", nullptr, nullptr},
      {"pkg/a\\..\\..\\x.dll", nullptr, nullptr},
      {"pkg/.../x.dll", nullptr, nullptr},
      {"pkg/C:/Windows/x.dll", nullptr, nullptr},
      {"pkg/C:x.dll", nullptr, nullptr},
      {"pkg/a.dll:stream", nullptr, nullptr},
      {"pkg/a\x01.dll", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The strings are new for each row, so a reason left by an earlier refusal cannot pass for
    // this one's.
    CString installed, staged, reason;
    bool ok = MapEntryPaths(c.name, installed, staged, reason);
    if (c.installed == nullptr) {
      EXPECT_FALSE(ok) << c.name << " -> " << (LPCTSTR)installed;
      EXPECT_FALSE(reason.IsEmpty()) << c.name;
    } else {
      ASSERT_TRUE(ok) << c.name << ": " << (LPCTSTR)reason;
      EXPECT_STREQ(installed, c.installed);
      EXPECT_STREQ(staged, c.staged);
    }
  }
  // The staged path is the longer one and sets the limit: "UPGRADE/" has 8 characters and the rest
  // 251, together 259. One more "a" makes 260 and is refused.
  std::string longName = "pkg/" + std::string(251, 'a');
  CString installed, staged, reason;
  EXPECT_TRUE(MapEntryPaths(longName.c_str(), installed, staged, reason));
  EXPECT_LE(staged.GetLength(), kMaxPathChars);
  EXPECT_FALSE(MapEntryPaths((longName + "a").c_str(), installed, staged, reason)) << "over-long";
}

// The longest macro goes first: "YYYYY" gives 2007 and leaves one Y, where taking YY first would
// give 0707Y. Macros are found inside words too, so the DD of "ADDRESS" becomes 05, but only in
// capitals.
TEST(IndexFile, DateMacrosTakeTheDayInOrder) {
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"DATA/YYYYMMDD.txt", "DATA/20070305.txt"},
      {"YY", "07"},
      {"YYYYY", "2007Y"},
      {"ADDRESS", "A05RESS"},
      {"MMDDYY", "030507"},
      {"yyyymmdd", "yyyymmdd"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    ExpandDateMacros(text, 2007, 3, 5);
    EXPECT_STREQ(text, c.expanded) << c.text;
  }
  // Each macro is as long as the digits that replace it, so expanding does not lengthen the text;
  // 255 is the length to which the result is cut.
  CString longText(std::string(200, 'x') + "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY");
  ExpandDateMacros(longText, 2007, 3, 5);
  EXPECT_EQ(longText.GetLength(), 255);
}

TEST(IndexFile, PathHelpers) {
  EXPECT_STREQ(DirOfPath("C:\\a\\b.exe"), "C:\\a\\");
  EXPECT_STREQ(DirOfPath("../x/y.dll"), "../x/");
  EXPECT_STREQ(DirOfPath("b.exe"), "");
  // The last byte has the value of a backslash but is the second half of a character, so the
  // folder ends at the slash.
  EXPECT_STREQ(DirOfPath("a/\xB1\x5C"), "a/");
  EXPECT_STREQ(FileNameOfPath("UPGRADE/sub/a.b.dll", true), "a.b.dll");
  // Without the extension the name ends at its first dot, not its last: "a.b.dll" gives "a" and
  // not "a.b".
  EXPECT_STREQ(FileNameOfPath("UPGRADE/sub/a.b.dll", false), "a");
  EXPECT_STREQ(JoinAfterFirstSlash("pkg/sub/a.dll", "../"), "../sub/a.dll");
}

TEST(IndexFile, MakeDirsCreatesFromTheTopDown) {
  TestTree tree;
  EXPECT_TRUE(MakeDirs("../x/y/"));
  EXPECT_TRUE(IsDirectory("../x"));
  EXPECT_TRUE(IsDirectory("../x/y"));
  EXPECT_TRUE(MakeDirs("../x/y/")) << "existing folders succeed";
  // An empty path counts as done. DirOfPath gives one for a bare file name, so the two can be
  // chained without a special case.
  EXPECT_TRUE(MakeDirs(""));
  tree.Write("../file", "f");
  // Starts at zero, so the 80 checked below must have been set by the failing call.
  int error = 0;
  EXPECT_FALSE(MakeDirs("../file/sub", &error));
  EXPECT_EQ(error, 80);
}

}  // namespace
