/*
 * Checks CArchive against real scratch files, comparing the exact bytes it stores and the values
 * it loads back. Store runs a lambda on a storing archive and returns the file's bytes, Load runs
 * one on a loading archive, and LoadBytes writes chosen bytes first and turns a CArchiveException
 * into its cause. The stream carries no type tags, so a reading lambda has to use the same types
 * in the same order as the writing one. AllocationWatch bounds the memory taken for damaged
 * lengths.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/classlib/base/ClassLib.h"
#include "platform/classlib/base/tests/AllocationWatch.h"
#include "platform/classlib/base/tests/TestFiles.h"

namespace {

// The inner block ends the archive and then the file before the bytes are read back, so nothing is
// left in a buffer or an open handle.
Bytes Store(const ScratchFile& file, const std::function<void(CArchive&)>& write, int bufSize = 4096) {
  {
    CFile f(file.Path(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store, bufSize);
    write(ar);
    ar.Close();
  }
  return file.Read();
}

void Load(const ScratchFile& file, const std::function<void(CArchive&)>& read, int bufSize = 4096) {
  CFile f(file.Path(), CFile::modeRead);
  CArchive ar(&f, CArchive::load, bufSize);
  read(ar);
}

// Runs read over bytes and returns the archive exception's cause, or -1 when
// nothing was thrown.
int LoadBytes(const ScratchFile& file, const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  file.Write(bytes);
  try {
    Load(file, read);
  } catch (CArchiveException* e) {
    // The cause is copied out first, because Delete releases the exception object.
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

CString Pattern(int length) {
  CString s;
  char* p = s.GetBufferSetLength(length);
  // Multiplying by 7, which is odd, runs through all 256 byte values before repeating: 1, 8, 15
  // and so on, with the first zero at index 73.
  for (int i = 0; i < length; ++i) p[i] = static_cast<char>((i * 7 + 1) & 0xFF);  // zeros and high bytes too
  // The explicit length matters: measuring up to the terminator would cut the string at that first
  // zero.
  s.ReleaseBuffer(length);
  return s;
}

}  // namespace

TEST(CArchive, ScalarFormsAreLittleEndianAndByteExact) {
  ScratchFile file("scalars");
  Bytes bytes = Store(file, [](CArchive& ar) {
    ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << -2 << static_cast<LONG>(0x01020304)
       << static_cast<DWORD>(0xA0B0C0D0) << 1.5f << -2.25 << static_cast<short>(-3) << 'z' << true
       << static_cast<LONGLONG>(-1) << 7u;
  });
  // 43 bytes with no padding: int and LONG take four bytes each, bool one and LONGLONG eight. The
  // float 1.5 is 00 00 C0 3F and the short -3 is FD FF.
  Bytes want = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0,
                0xB0, 0xA0, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                0xC0, 0xFD, 0xFF, 0x7A, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                0x07, 0x00, 0x00, 0x00};
  EXPECT_EQ(bytes, want);
  Load(file, [](CArchive& ar) {
    BYTE by;
    WORD w;
    int i;
    LONG l;
    DWORD dw;
    float f;
    double d;
    short s;
    char c;
    bool b;
    LONGLONG ll;
    unsigned int u;
    ar >> by >> w >> i >> l >> dw >> f >> d >> s >> c >> b >> ll >> u;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(dw, 0xA0B0C0D0u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(c, 'z');
    EXPECT_TRUE(b);
    EXPECT_EQ(ll, -1);
    EXPECT_EQ(u, 7u);
  });
}

TEST(CArchive, StringLengthForms) {
  // The length grows by escapes. Up to 254 it is one byte; FF announces a 16-bit length, so 300,
  // which is 0x012C, becomes FF 2C 01. A further FF FF announces 32 bits, as for 70000, or
  // 0x00011170. 65534 takes the 32-bit form too, though its value would fit in 16 bits.
  struct Case {
    int length;
    Bytes header;
  } cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    ScratchFile file("string");
    CString text = Pattern(c.length);
    Bytes bytes = Store(file, [&](CArchive& ar) { ar << text; });
    // Fatal, because the header comparison below builds a range that would run past the end of a
    // shorter result.
    ASSERT_EQ(bytes.size(), c.header.size() + static_cast<size_t>(c.length)) << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.header.size())), c.header) << c.length;
    EXPECT_EQ(0, std::memcmp(bytes.data() + c.header.size(), text.GetString(), static_cast<size_t>(c.length)));
    CString back("stale");
    Load(file, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back.GetLength(), c.length);
    EXPECT_TRUE(back == text) << c.length;
  }
}

TEST(CArchive, GbkStringAndLiteral) {
  ScratchFile file("gbk");
  // The length counts bytes, not characters: the one Chinese character is the GBK pair D6 D0 and
  // gets length 2. A bare literal takes the same form as a CString.
  Bytes bytes = Store(file, [](CArchive& ar) { ar << "中" << CString("a"); });
  EXPECT_EQ(bytes, (Bytes{0x02, 0xD6, 0xD0, 0x01, 'a'}));
}

TEST(CArchive, CountForms) {
  // Counts use two bytes until FF FF, which announces a 32-bit count. 0xFFFF itself must therefore
  // take the long form, or a reader would mistake it for the marker.
  struct Case {
    DWORD_PTR count;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    ScratchFile file("count");
    EXPECT_EQ(Store(file, [&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes) << c.count;
    DWORD_PTR back = 1;
    Load(file, [&](CArchive& ar) { back = ar.ReadCount(); });
    EXPECT_EQ(back, c.count);
  }
}

TEST(CArchive, CollectionForms) {
  ScratchFile file("collections");
  CStringList list;
  list.AddTail("a");
  list.AddTail("中");
  CDWordArray days;
  days.Add(1);
  days.Add(0x10203040);
  Bytes bytes = Store(file, [&](CArchive& ar) {
    list.Serialize(ar);
    days.Serialize(ar);
  });
  // Each collection is a 16-bit count followed by its elements: the strings carry their own length
  // byte, the DWORDs are four plain bytes each.
  EXPECT_EQ(bytes, (Bytes{0x02, 0x00, 0x01, 'a', 0x02, 0xD6, 0xD0, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00,
                          0x40, 0x30, 0x20, 0x10}));
  CStringList list2;
  list2.AddTail("old");
  CDWordArray days2;
  days2.SetSize(7);
  Load(file, [&](CArchive& ar) {
    // The list is emptied by hand, while the array keeps its seven old elements for Serialize to
    // replace.
    list2.RemoveAll();
    list2.Serialize(ar);
    days2.Serialize(ar);
  });
  ASSERT_EQ(list2.GetCount(), 2);
  EXPECT_EQ(list2.GetHead(), "a");
  EXPECT_EQ(list2.GetTail(), "中");
  ASSERT_EQ(days2.GetSize(), 2);  // resized to the stored count
  EXPECT_EQ(days2[1], 0x10203040u);
}

TEST(CArchive, ArrayAndMapRoundTrip) {
  ScratchFile file("arrays");
  CStringArray names;
  names.Add("x");
  names.Add(Pattern(400));
  CMap<CString, LPCTSTR, int, int> map;
  map["one"] = 1;
  map["二"] = 2;
  CArray<double, double> values;
  values.Add(0.1);
  values.Add(-1e300);
  Store(file, [&](CArchive& ar) {
    names.Serialize(ar);
    map.Serialize(ar);
    values.Serialize(ar);
  });
  CStringArray names2;
  CMap<CString, LPCTSTR, int, int> map2;
  CArray<double, double> values2;
  Load(file, [&](CArchive& ar) {
    names2.Serialize(ar);
    map2.Serialize(ar);
    values2.Serialize(ar);
  });
  ASSERT_EQ(names2.GetSize(), 2);
  EXPECT_TRUE(names2[1] == names[1]);
  int v = 0;
  EXPECT_EQ(map2.GetCount(), 2);
  // Found by key, because a hash map promises no order for its entries.
  EXPECT_TRUE(map2.Lookup("二", v));
  EXPECT_EQ(v, 2);
  ASSERT_EQ(values2.GetSize(), 2);
  EXPECT_EQ(values2[0], 0.1);
  EXPECT_EQ(values2[1], -1e300);
}

// Values that straddle the buffer's end in every alignment, for a few buffer sizes.
TEST(CArchive, MixedStreamAcrossBufferBoundaries) {
  for (int bufSize : {16, 100, 4096}) {
    ScratchFile file("mixed");
    // Indexes divisible by 23 give 5000 bytes, more than the largest buffer tried; the others give
    // 0 to 299, so both one-byte and 16-bit length headers occur.
    auto value = [](int i) { return Pattern(i % 23 == 0 ? 5000 : i % 300); };
    Store(file, [&](CArchive& ar) {
      for (int i = 0; i < 3000; ++i) {
        ar << static_cast<WORD>(i) << static_cast<DWORD>(i * 65537u) << i * 0.25 << value(i);
        if (i % 500 == 0) {
          CString big = Pattern(9000);
          // Raw bytes without a length in front, so the reader repeats the same condition and
          // size.
          ar.Write(big.GetString(), 9000);
        }
      }
    }, bufSize);
    Load(file, [&](CArchive& ar) {
      for (int i = 0; i < 3000; ++i) {
        WORD w;
        DWORD dw;
        double d;
        CString s;
        ar >> w >> dw >> d >> s;
        ASSERT_EQ(w, static_cast<WORD>(i));
        ASSERT_EQ(dw, static_cast<DWORD>(i * 65537u));
        ASSERT_EQ(d, i * 0.25);
        ASSERT_TRUE(s == value(i)) << i;
        if (i % 500 == 0) {
          CString big;
          ASSERT_EQ(ar.Read(big.GetBufferSetLength(9000), 9000), 9000u);
          big.ReleaseBuffer(9000);
          ASSERT_TRUE(big == Pattern(9000));
        }
      }
      char extra;
      EXPECT_EQ(ar.Read(&extra, 1), 0u);  // Read reports the end; it does not throw
    }, bufSize);
  }
}

// Every prefix of a valid file fails with endOfFile, and never crashes.
TEST(CArchive, TruncatedAtEveryOffset) {
  ScratchFile file("truncated");
  CStringList list;
  list.AddTail("first");
  list.AddTail(Pattern(300));
  CDWordArray days;
  days.Add(5);
  days.Add(10);
  Bytes full = Store(file, [&](CArchive& ar) {
    // The 254-byte string here and the 255-byte one at the end sit either side of the step in
    // string headers, so cuts also fall inside a three-byte header.
    ar << static_cast<BYTE>(1) << static_cast<WORD>(2) << 3 << 4.0 << 5.0f << CString("中文") << Pattern(254);
    list.Serialize(ar);
    days.Serialize(ar);
    ar << Pattern(255);
  });
  auto read = [](CArchive& ar) {
    BYTE by;
    WORD w;
    int i;
    double d;
    float f;
    CString a, b, c;
    CStringList l;
    CDWordArray dw;
    ar >> by >> w >> i >> d >> f >> a >> b;
    l.Serialize(ar);
    dw.Serialize(ar);
    ar >> c;
    EXPECT_EQ(c.GetLength(), 255);
  };
  // The whole file has to load first; otherwise the failures below would say nothing about the
  // cuts.
  EXPECT_EQ(LoadBytes(file, full, read), -1);
  for (size_t n = 0; n < full.size(); ++n) {
    EXPECT_EQ(LoadBytes(file, Bytes(full.begin(), full.begin() + static_cast<long>(n)), read),
              CArchiveException::endOfFile)
        << "cut at " << n << " of " << full.size();
  }
}

TEST(CArchive, OversizedLengthsAndCountsFailBeforeAllocating) {
  ScratchFile file("oversized");
  Bytes tenBytes(10, 'x');
  // Each input claims more than the ten or eleven bytes that follow. The second string uses a
  // 64-bit length, reached after seven FF bytes. The DWORD array claiming 0x7FFFFFFF elements has
  // a byte size that no longer fits in 32 bits. In the short case, three elements need 12 bytes
  // and 11 are there.
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(CArchive&)> read;
  } cases[] = {
      {"string 32-bit length", Concat({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F}, tenBytes),
       [](CArchive& ar) { CString s; ar >> s; }},
      {"string 64-bit length",
       Concat({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1}, tenBytes),
       [](CArchive& ar) { CString s; ar >> s; }},
      {"string 16-bit length", Concat({0xFF, 0x2C, 0x01}, tenBytes), [](CArchive& ar) { CString s; ar >> s; }},
      {"string list count", Concat({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10}, tenBytes),
       [](CArchive& ar) { CStringList l; l.Serialize(ar); }},
      {"dword array count", Concat({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, tenBytes),
       [](CArchive& ar) { CDWordArray a; a.Serialize(ar); }},
      {"dword array one short", Concat({0x03, 0x00}, Bytes(11, 0)),
       [](CArchive& ar) { CDWordArray a; a.Serialize(ar); }},
      {"string array count", Concat({0xFE, 0xFF}, tenBytes),
       [](CArchive& ar) { CStringArray a; a.Serialize(ar); }},
      {"map count", Concat({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}, tenBytes),
       [](CArchive& ar) { CMap<CString, LPCTSTR, int, int> m; m.Serialize(ar); }},
  };
  for (const Case& c : cases) {
    // Made anew for each case so that its maximum restarts at zero. The 64 KB limit leaves room
    // for the 4096-byte archive buffer and small test allocations.
    AllocationWatch watch;
    EXPECT_EQ(LoadBytes(file, c.bytes, c.read), CArchiveException::endOfFile) << c.what;
    EXPECT_LT(watch.Largest(), 64u * 1024u) << c.what;
  }
  // Exactly enough bytes is fine.
  EXPECT_EQ(LoadBytes(file, Concat({0x03, 0x00}, Bytes(12, 0)), [](CArchive& ar) {
              CDWordArray a;
              a.Serialize(ar);
              EXPECT_EQ(a.GetSize(), 3);
            }),
            -1);
}

TEST(CArchive, WrongDirectionThrows) {
  ScratchFile file("direction");
  file.Write(Bytes{1, 2, 3, 4});
  // Opened for both directions, so a refusal comes from the archive's mode and not from the
  // file's.
  CFile f(file.Path(), CFile::modeReadWrite);
  {
    CArchive ar(&f, CArchive::load);
    try {
      ar << 1;
      ADD_FAILURE() << "stored into a loading archive";
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
      e->Delete();
    }
  }
  {
    CArchive ar(&f, CArchive::store);
    try {
      int i;
      ar >> i;
      ADD_FAILURE() << "loaded from a storing archive";
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
      e->Delete();
    }
  }
}

TEST(CArchive, StoringFlushesOnDestructionUnlessAskedNotTo) {
  ScratchFile file("flush");
  {
    CFile f(file.Path(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    ar << static_cast<DWORD>(0x01020304);
    EXPECT_EQ(ar.GetFile(), &f);
    // Nothing reaches the file before the archive is destroyed at the end of the block, which
    // happens while f is still open because f was declared first.
    EXPECT_EQ(f.GetLength(), 0u);  // still in the buffer
  }
  EXPECT_EQ(file.Read(), (Bytes{4, 3, 2, 1}));
  {
    CFile f(file.Path(), CFile::modeCreate | CFile::modeWrite);
    // With no Close and this flag, the four buffered bytes are dropped and the newly created file
    // stays empty.
    CArchive ar(&f, CArchive::store | CArchive::bNoFlushOnDelete);
    ar << static_cast<DWORD>(0x01020304);
  }
  EXPECT_TRUE(file.Read().empty());
}

TEST(CArchive, ClosingALoadingArchiveGivesBackWhatWasReadAhead) {
  ScratchFile file("readahead");
  file.Write(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  CFile f(file.Path(), CFile::modeRead);
  {
    CArchive ar(&f, CArchive::load);
    WORD w;
    ar >> w;
    EXPECT_EQ(w, 0x0201);
    // The archive has filled its buffer beyond the two bytes asked for. Close moves the file
    // position back to 2, so a direct read continues with byte 3.
    ar.Close();
  }
  EXPECT_EQ(f.GetPosition(), 2u);
  BYTE next = 0;
  EXPECT_EQ(f.Read(&next, 1), 1u);
  EXPECT_EQ(next, 3);
}

TEST(CArchive, TextLines) {
  ScratchFile file("lines");
  // WriteString stores the characters without a length, unlike the insertion operator, so the
  // lines are told apart by their endings.
  Store(file, [](CArchive& ar) {
    ar.WriteString("one\r\n");
    ar.WriteString("二\r\n");
    ar.WriteString("last");
  });
  Load(file, [](CArchive& ar) {
    CString s;
    ASSERT_TRUE(ar.ReadString(s));
    EXPECT_EQ(s, "one");
    ASSERT_TRUE(ar.ReadString(s));
    EXPECT_EQ(s, "二");
    // A last line without an ending still counts as a line; the call after it returns FALSE.
    ASSERT_TRUE(ar.ReadString(s));
    EXPECT_EQ(s, "last");
    EXPECT_FALSE(ar.ReadString(s));
  });
}
