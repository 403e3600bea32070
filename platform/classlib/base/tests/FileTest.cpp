/*
 * Runs CFile and CStdioFile against real scratch files and compares both the return values and the
 * bytes left on disk. Failures are checked in two forms: Open returns FALSE and fills the
 * CFileException passed to it, while constructors and operations throw a pointer that the handler
 * releases with Delete. Files being written are closed, by Close or by the end of a block, before
 * their bytes are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/base/File.h"
#include "platform/classlib/base/StdioFile.h"
#include "platform/classlib/base/tests/TestFiles.h"

TEST(CFile, OpenFailureReportsTheCause) {
  ScratchFile missing("missing");
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(missing.Path(), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_strFileName, missing.Path());
  EXPECT_FALSE(f.IsOpen());
  // Without an exception object the failure is told by the return value alone.
  EXPECT_FALSE(f.Open("", CFile::modeRead));
  try {
    CFile thrown(missing.Path(), CFile::modeRead);
    ADD_FAILURE() << "opened a missing file";
  } catch (CFileException* ex) {
    EXPECT_EQ(ex->m_cause, CFileException::fileNotFound);
    ex->Delete();
  }
}

TEST(CFile, ReadWriteSeekAndLength) {
  ScratchFile file("rw");
  CFile f;
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone));
  f.Write("hello world", 11);
  EXPECT_EQ(f.GetLength(), 11u);
  EXPECT_EQ(f.GetPosition(), 11u);
  // Five back from the end of 11 bytes is 6, the start of world.
  EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // fewer at the end
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(f.Read(buf, 4), 0u);
  f.SeekToBegin();
  f.Write("J", 1);
  // J has replaced the h, so the cut after five bytes leaves Jello.
  f.SetLength(5);
  EXPECT_EQ(f.GetLength(), 5u);
  EXPECT_EQ(f.SeekToEnd(), 5u);
  try {
    f.Seek(-100, CFile::begin);
    ADD_FAILURE() << "seek before the start";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
  f.Flush();
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(file.Read(), (Bytes{'J', 'e', 'l', 'l', 'o'}));
}

TEST(CFile, CreateTruncatesUnlessNoTruncate) {
  ScratchFile file("trunc");
  file.Write(Bytes{1, 2, 3});
  {
    CFile f(file.Path(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(f.GetLength(), 3u);
    // An opened file starts at position 0, so without this the new byte would overwrite the 1.
    f.SeekToEnd();
    f.Write("\x04", 1);
  }
  EXPECT_EQ(file.Read(), (Bytes{1, 2, 3, 4}));
  {
    CFile f(file.Path(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(f.GetLength(), 0u);
  }
  EXPECT_TRUE(file.Read().empty());
}

TEST(CFile, WritingAReadOnlyFileThrows) {
  ScratchFile file("ro");
  file.Write(Bytes{1});
  CFile f(file.Path(), CFile::modeRead);
  try {
    f.Write("x", 1);
    ADD_FAILURE() << "wrote through a read-only handle";
  } catch (CFileException* e) {
    // Any cause but none will do; which one is reported is left open.
    EXPECT_NE(e->m_cause, CFileException::none);
    e->Delete();
  }
}

TEST(CFile, NamesRenameAndRemove) {
  ScratchFile a("a.dat"), b("b.dat");
  {
    CFile f(a.Path(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(f.GetFilePath(), a.Path());
    std::string name = f.GetFileName().GetString();
    EXPECT_EQ(name.find_first_of("\\/"), std::string::npos);
    // Just the ending is checked, so the name may carry a prefix.
    EXPECT_EQ(name.substr(name.size() - 5), "a.dat");
  }
  CFile::Rename(a.Path(), b.Path());
  EXPECT_EQ(b.Read().size(), 0u);
  // The source exists again, so the rename below can fail on account of the target and not of a
  // missing file.
  a.Write(Bytes{1});
  try {
    CFile::Rename(a.Path(), b.Path());  // an existing target is not replaced
    ADD_FAILURE() << "renamed onto an existing file";
  } catch (CFileException* e) {
    e->Delete();
  }
  // The refused rename left the target in place, so the first removal succeeds and the second
  // finds nothing.
  CFile::Remove(b.Path());
  try {
    CFile::Remove(b.Path());
    ADD_FAILURE() << "removed a missing file";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
  }
}

TEST(CStdioFile, TextLinesEndInCrLfAndReadBackWithout) {
  ScratchFile file("text");
  {
    CStdioFile f(file.Path(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    f.WriteString("one\n");
    f.WriteString("中文\n");
    f.WriteString(std::string(300, 'x').c_str());
    // This leading newline ends the line of 300 x.
    f.WriteString("\nlast");
  }
  Bytes bytes = file.Read();
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text, "one\r\n中文\r\n" + std::string(300, 'x') + "\r\nlast");
  CStdioFile f;
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead | CFile::typeText));
  CString line;
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "one");
  char buf[64];
  // This form keeps the line's ending as a single newline, while the CString form drops it.
  ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "中文\n");
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line.GetLength(), 300);
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(f.ReadString(line));
  // A failed read also clears the line left from before.
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(f.ReadString(buf, sizeof buf), nullptr);
}

TEST(CStdioFile, BinaryModeKeepsBytesAndWriteWithoutCreateAppends) {
  ScratchFile file("binary");
  {
    CStdioFile f(file.Path(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    f.WriteString("a\nb");
    // Raw and text writes go to one stream and must keep their order.
    f.Write("\r\n", 2);
  }
  {
    CStdioFile f(file.Path(), CFile::modeWrite | CFile::typeBinary);
    f.WriteString("+");
  }
  EXPECT_EQ(file.Read(), (Bytes{'a', '\n', 'b', '\r', '\n', '+'}));
  CStdioFile f(file.Path(), CFile::modeRead | CFile::typeBinary);
  EXPECT_EQ(f.GetLength(), 6u);
  CString line;
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "b\r");  // binary mode leaves the carriage return
  // The two lines took two and three bytes, leaving the plus sign unread.
  EXPECT_EQ(f.GetPosition(), 5u);
  f.Seek(0, CFile::begin);
  char c;
  EXPECT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, 'a');
}

TEST(CStdioFile, OpenFailure) {
  ScratchFile missing("missing");
  CStdioFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(missing.Path(), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(f.IsOpen());
}
