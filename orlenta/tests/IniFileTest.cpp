// The ini editor: which lines are headers, keys and comments, where a key is set
// or added, what a deletion removes, and the file written back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orlenta/IniFile.h"
#include "orlenta/tests/TestTree.h"

namespace {

// Runs the ini editor on small texts and compares the whole text afterwards, so a stray change to
// any other line fails a test. The edit table works in memory: SetText loads a text, one operation
// named by this enum is applied, and Text gives the result. The later tests go through real files
// with Open and Save, and with the destructor, which also writes an opened file back. A block
// around an editor therefore decides when its file may be read again.
enum Op { kSet, kDeleteKey, kDeleteSection };

// One edit with the full text before and after it. In the rows where the result is FALSE the two
// texts are equal, so a refused deletion must not touch anything.
struct EditCase {
  const char* what;
  const char* before;
  Op op;
  const char* section;
  // Empty for a section deletion, which does not use it.
  const char* key;
  // Read by kSet only; the deletions leave it empty.
  const char* value;
  BOOL result;
  const char* after;
};

// A set key replaces its line whole, in the caller's spelling and without blanks: "Path = 2"
// becomes "Path=3" and a tab before "PATH=1" is lost. The header keeps its own spelling, as in "[
// main ]". An added key goes directly above the next header, so blank lines at the end of the
// section stay above it. Section and key names have to match whole, which is why DataPath and
// MainX are left alone.
const EditCase kEdits[] = {
    {"a key added to an empty file", "", kSet, "Main", "Path", "1", TRUE, "[Main]\r\nPath=1\r\n"},
    {"a missing section goes to the end", "[A]\r\nx=1\r\n", kSet, "Main", "Path", "C:\\x", TRUE,
     "[A]\r\nx=1\r\n[Main]\r\nPath=C:\\x\r\n"},
    {"the whole key is replaced, a longer key holding it is not", "[Main]\r\nDataPath=1\r\nPath = 2\r\n", kSet, "Main",
     "Path", "3", TRUE, "[Main]\r\nDataPath=1\r\nPath=3\r\n"},
    {"a key is added just before the next header", "[Main]\r\na=1\r\n\r\n[B]\r\nPath=9\r\n", kSet, "Main", "Path", "1",
     TRUE, "[Main]\r\na=1\r\n\r\nPath=1\r\n[B]\r\nPath=9\r\n"},
    {"a header on the last line gets the key below it, no second header", "[A]\r\nx=1\r\n[Main]", kSet, "Main", "Path",
     "1", TRUE, "[A]\r\nx=1\r\n[Main]\r\nPath=1\r\n"},
    {"a section ending in a comment gets the key at the end", "[Main]\r\na=1\r\n; last\r\n", kSet, "Main", "Path", "1",
     TRUE, "[Main]\r\na=1\r\n; last\r\nPath=1\r\n"},
    {"a value holding ';' is a key line", "[Main]\r\nPath=a;b\r\n", kSet, "Main", "Path", "c", TRUE,
     "[Main]\r\nPath=c\r\n"},
    {"a value holding '[' does not end the section", "[Main]\r\nUrl=[x]\r\nPath=1\r\n[B]\r\n", kSet, "Main", "Path",
     "2", TRUE, "[Main]\r\nUrl=[x]\r\nPath=2\r\n[B]\r\n"},
    {"a commented key is not the key", "[Main]\r\n;Path=1\r\n", kSet, "Main", "Path", "2", TRUE,
     "[Main]\r\n;Path=1\r\nPath=2\r\n"},
    {"names compare without case and blanks", "  [ main ]\r\n\tPATH=1\r\n", kSet, "Main", "Path", "2", TRUE,
     "  [ main ]\r\nPath=2\r\n"},
    {"a section whose name holds the name is another section", "[MainX]\r\nPath=1\r\n", kSet, "Main", "Path", "2", TRUE,
     "[MainX]\r\nPath=1\r\n[Main]\r\nPath=2\r\n"},
    {"GBK names and values", "[\xC9\xCF\xBA\xA3]\r\n", kSet, "\xC9\xCF\xBA\xA3", "\xC3\xFB", "\xD6\xB5", TRUE,
     "[\xC9\xCF\xBA\xA3]\r\n\xC3\xFB=\xD6\xB5\r\n"},

    {"only the whole key is deleted", "[Main]\r\nDataPath=1\r\nPath=1\r\n", kDeleteKey, "Main", "Path", "", TRUE,
     "[Main]\r\nDataPath=1\r\n"},
    {"a key of the next section is not deleted", "[Main]\r\na=1\r\n[B]\r\nPath=1\r\n", kDeleteKey, "Main", "Path", "",
     FALSE, "[Main]\r\na=1\r\n[B]\r\nPath=1\r\n"},
    {"a key behind a value holding '[' is deleted", "[Main]\r\nUrl=[x]\r\nPath=1\r\n", kDeleteKey, "Main", "Path", "",
     TRUE, "[Main]\r\nUrl=[x]\r\n"},
    {"a key is not found without its section", "[B]\r\nPath=1\r\n", kDeleteKey, "Main", "Path", "", FALSE,
     "[B]\r\nPath=1\r\n"},

    {"the last section goes with all its lines", "[A]\r\nx=1\r\n[Main]\r\nPath=1\r\n;c\r\n\r\n", kDeleteSection, "Main",
     "", "", TRUE, "[A]\r\nx=1\r\n"},
    {"a middle section goes up to the next header", "[A]\r\n[Main]\r\nUrl=[x]\r\na=1\r\n[B]\r\nb=2\r\n",
     kDeleteSection, "Main", "", "", TRUE, "[A]\r\n[B]\r\nb=2\r\n"},
    {"every section of the name goes", "[Main]\r\na=1\r\n[B]\r\n[main]\r\nb=2\r\n", kDeleteSection, "Main", "", "", TRUE,
     "[B]\r\n"},
    {"no such section", "[MainX]\r\na=1\r\n; [Main]\r\n", kDeleteSection, "Main", "", "", FALSE,
     "[MainX]\r\na=1\r\n; [Main]\r\n"},
};

TEST(IniFile, EditsChangeOnlyTheLinesTheyMean) {
  for (const EditCase& c : kEdits) {
    // A new editor for each row, filled by SetText and never opened on a file, so its destruction
    // has nothing to write.
    CIniFile ini;
    ini.SetText(c.before);
    BOOL result = c.op == kSet         ? ini.SetValue(c.section, c.key, c.value)
                  : c.op == kDeleteKey ? ini.DeleteKey(c.section, c.key)
                                       : ini.DeleteSection(c.section);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(ini.Text(), c.after) << c.what;
  }
}

TEST(IniFile, FindsKeysAndGivesValuesUntrimmed) {
  CIniFile ini;
  ini.SetText("; [Main]\r\n[Main]\r\nDataPath=1\r\n;Path=0\r\nPath= 1 =x \r\n[Next]\r\nOther=1\r\n");
  // Lines are counted from 0 and comments count too: the commented header is 0, [Main] is 1,
  // DataPath 2, the commented key 3 and Path 4.
  EXPECT_EQ(ini.FindKey("Main", "Path"), 4);
  // The two failures differ: -2 means the section is there but not the key, -1 that the section
  // itself is missing. The key Other exists, but one section further down.
  EXPECT_EQ(ini.FindKey("Main", "Other"), -2);
  EXPECT_EQ(ini.FindKey("Next", "Path"), -2);
  EXPECT_EQ(ini.FindKey("None", "Path"), -1);
  CString value;
  ASSERT_TRUE(ini.GetValue("Main", "Path", value));
  // The value starts right behind the first "=" and runs to the line's end, so the second "=" and
  // the blanks on both sides belong to it.
  EXPECT_STREQ(value, " 1 =x ");
  EXPECT_FALSE(ini.GetValue("Main", "Missing", value));
}

// A lone LF ends a line as CRLF does, and a last line without an ending gets one when written.
// Blanks within untouched lines stay, and an empty text has no lines, so it does not grow a line
// end.
TEST(IniFile, LinesAreReadAsTheyAreAndWrittenWithCrLf) {
  struct {
    const char* file;
    const char* written;
  } cases[] = {
      {"[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n"},
      {"[A]\nx=1", "[A]\r\nx=1\r\n"},
      {"[A]\r\n\r\n  x = 1 \r\n", "[A]\r\n\r\n  x = 1 \r\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    CIniFile ini;
    ini.SetText(c.file);
    EXPECT_EQ(ini.Text(), c.written) << c.file;
  }
}

TEST(IniFile, OpenAndSaveRewriteTheFileWhole) {
  TestTree tree;
  // The endings are mixed on purpose: the line changed below ends in a bare LF, and the whole file
  // comes back with CRLF.
  tree.Write("../cfg.ini", "[Main]\r\nPath=1\n; note\r\n");
  {
    CIniFile ini;
    ASSERT_TRUE(ini.Open("../cfg.ini"));
    ini.SetValue("Main", "Path", "2");
    EXPECT_TRUE(ini.Save());
  }
  // Read after the block, when the editor is gone, so this also covers whatever its destruction
  // did after Save.
  EXPECT_EQ(tree.Read("../cfg.ini"), "[Main]\r\nPath=2\r\n; note\r\n");
  {
    CIniFile ini;
    ASSERT_TRUE(ini.Open("../cfg.ini"));
    // Save is not called here; leaving the block has to write the deletion.
    ini.DeleteSection("Main");
  }
  EXPECT_EQ(tree.Read("../cfg.ini"), "") << "destruction writes an opened file back";
  // The temporary file beside the target must be gone once the writing is over.
  EXPECT_FALSE(tree.Exists("../cfg.ini.tmp~"));

  CIniFile missing;
  EXPECT_FALSE(missing.Open("../none.ini"));
  tree.Write("../ro.ini", "[A]\r\n");
  // The file can still be read, yet Open has to refuse it: an editor that took it would accept
  // edits it could not write back.
  std::filesystem::permissions("../ro.ini", std::filesystem::perms::owner_read);
  CIniFile readOnly;
  EXPECT_FALSE(readOnly.Open("../ro.ini"));
}

TEST(IniFile, AFailedWriteLeavesTheFileAsItWas) {
  TestTree tree;
  tree.Write("../cfg.ini", "[Main]\r\nPath=1\r\n");
  // The temporary file cannot be created where a folder of its name stands.
  std::filesystem::create_directory("../cfg.ini.tmp~");
  // Declared after the tree and so destroyed before it; the destructor writes to a file that must
  // still have its folder.
  CIniFile ini;
  ASSERT_TRUE(ini.Open("../cfg.ini"));
  ini.SetValue("Main", "Path", "2");
  // The new text goes to the temporary file first, so a failure there comes before the target is
  // touched.
  EXPECT_FALSE(ini.Save());
  EXPECT_EQ(tree.Read("../cfg.ini"), "[Main]\r\nPath=1\r\n");
}

}  // namespace
