// The indicator set: members, binding, defaults and the saved block, which is
// checked byte for byte against a layout written out by hand here.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/IndicatorSet.h"
#include "indicators/IndicatorTable.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian writers of the settings file's forms.
struct Layout {
  Bytes b;
  // The cast to unsigned keeps the right shifts well defined for negative values. For example, -15
  // becomes F1 FF FF FF, low byte first.
  Layout& Int(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(u >> (8 * k)));
    return *this;
  }
  // The bit pattern is copied with memcpy, so the bytes match exactly and nothing is rounded. 2.0
  // comes out as seven zero bytes followed by 0x40.
  Layout& Double(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<unsigned char>(u >> (8 * k)));
    return *this;
  }
  // The count takes 16 bits, and its high byte is fixed at 0, which holds for lists of up to 255
  // days. Each day then takes four bytes, so {5, 10, 20} fills 2 + 12 = 14 bytes.
  Layout& DayList(std::initializer_list<uint32_t> days) {
    b.push_back(static_cast<unsigned char>(days.size()));
    b.push_back(0);
    for (uint32_t d : days) Int(static_cast<int32_t>(d));
    return *this;
  }
  // This is the short string form: one length byte, then the characters without a terminator. It
  // fits lengths below 255, since 0xFF marks the longer form. "1414" takes 5 bytes.
  Layout& Text(const char* s) {
    b.push_back(static_cast<unsigned char>(std::strlen(s)));
    b.insert(b.end(), s, s + std::strlen(s));
    return *this;
  }
  Layout& Ints(std::initializer_list<int32_t> values) {
    for (int32_t v : values) Int(v);
    return *this;
  }
};

// The members in the order of the block, each with the bytes of its defaults.
struct MemberLayout {
  int id;
  std::function<void(Layout&)> write;
};

// The order of this list and the field order inside each entry are the saved format. Moving,
// adding or resizing an entry shifts the bytes of the members after it, and settings saved earlier
// would be read wrongly. P/V and CDP have no parameters and contribute no bytes, but they stay
// listed because the member order is checked too.
const std::vector<MemberLayout>& DefaultLayout() {
  static const std::vector<MemberLayout> members = {
      {kIndicatorMA, [](Layout& l) { l.Int(1).DayList({5, 10, 20}).Ints({15, -15, 10, -10}); }},
      {kIndicatorBBI, [](Layout& l) { l.Ints({3, 6, 12, 24, 10, -10}); }},
      {kIndicatorBOLL, [](Layout& l) { l.Double(2.0).Double(2.0).Ints({20, 10, -10}); }},
      {kIndicatorPV, [](Layout&) {}},
      {kIndicatorSAR, [](Layout& l) { l.Ints({4, 1}).Double(0.02).Double(0.2).Ints({10, -10}); }},
      {kIndicatorDJ, [](Layout& l) { l.Text("1414"); }},
      {kIndicatorMACD, [](Layout& l) { l.Ints({12, 26, 9, 15, -15, 10, -10}); }},
      {kIndicatorMIKE, [](Layout& l) { l.Int(12); }},
      {kIndicatorPSY, [](Layout& l) { l.Ints({12, 10, -10}); }},
      {kIndicatorVOLUME, [](Layout& l) { l.DayList({5, 10}).Ints({15, -15, 10, -10}); }},
      {kIndicatorINTEREST, [](Layout& l) { l.DayList({5, 10}).Ints({15, -15, 10, -10}); }},
      {kIndicatorKDJ, [](Layout& l) { l.Ints({9, 3, 3, 1, 10, -10}); }},
      {kIndicatorWR, [](Layout& l) { l.Int(20); }},
      {kIndicatorRSI, [](Layout& l) { l.DayList({10, 20}).Ints({10, 15, -15}); }},
      {kIndicatorBIAS, [](Layout& l) { l.Ints({10, 10, -10}); }},
      {kIndicatorMTM, [](Layout& l) { l.Ints({10, 10, 10, -10}); }},
      {kIndicatorDMI, [](Layout& l) { l.Int(7); }},
      {kIndicatorROC, [](Layout& l) { l.Ints({10, 10, 10, -10}); }},
      {kIndicatorCCI, [](Layout& l) { l.Int(14).Double(0.015).Ints({10, 10, -10}); }},
      {kIndicatorCV, [](Layout& l) { l.Ints({10, 10, 10, -10}); }},
      {kIndicatorARBR, [](Layout& l) { l.Ints({26, 15, -15, 10, -10}); }},
      {kIndicatorCR, [](Layout& l) { l.Ints({26, 10, 20, 40, 62, 10, -10}); }},
      {kIndicatorOSC, [](Layout& l) { l.Ints({10, 6, 10, -10}); }},
      {kIndicatorUOS, [](Layout& l) { l.Ints({7, 14, 28, 6, 10, -10}); }},
      {kIndicatorMAOSC, [](Layout& l) { l.Ints({6, 12, 6, 10, -10}); }},
      {kIndicator36BIAS, [](Layout& l) { l.Ints({10, -10}); }},
      {kIndicatorDPO, [](Layout& l) { l.Ints({10, 6, 10, -10}); }},
      {kIndicatorKST, [](Layout& l) { l.DayList({9, 12, 18, 24}).Ints({6, 10, -10}); }},
      {kIndicatorREI, [](Layout& l) { l.Ints({8, 10, -10}); }},
      {kIndicatorDMKI, [](Layout& l) { l.Ints({13, 10, -10}); }},
      {kIndicatorPCNT, [](Layout& l) { l.Ints({6, 10, -10}); }},
      {kIndicatorHLC, [](Layout& l) { l.Ints({12, 6, 10, -10}); }},
      {kIndicatorCDP, [](Layout&) {}},
      {kIndicatorASI, [](Layout& l) { l.Ints({6, 10, -10}); }},
      {kIndicatorATR, [](Layout& l) { l.Ints({14, 10, -10}); }},
  };
  return members;
}

// Records the ids in the order ForEachMember visits them, which the tests compare with the order
// of the saved block.
std::vector<int> MemberIds(CIndicatorSet& set) {
  std::vector<int> ids;
  set.ForEachMember([&](CIndicator& x) { ids.push_back(x.GetTypeId()); });
  return ids;
}

// Save and Load go through real files, so the tests see what CArchive puts on disk. Both use the
// same m_path, and each call overwrites what the one before left there; a test must therefore keep
// the returned bytes rather than rely on the file. TearDown removes the file after each test.
class IndicatorSetFile : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(m_path.c_str()); }

  Bytes Save(CIndicatorSet& set) {
    {
      CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      set.Serialize(ar);
      // Close flushes the archive's buffer into the file, and the end of the block then closes the
      // file itself. Both must happen before the stream below reads it, or the returned bytes
      // could be incomplete.
      ar.Close();
    }
    std::ifstream in(m_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Loads the bytes and reports how many were left over.
  ULONGLONG Load(CIndicatorSet& set, const Bytes& bytes) {
    {
      // The stream lives in its own block so that it is flushed and closed before CFile opens the
      // same path.
      std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CFile file(m_path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // A CArchiveException from a short file passes through to the caller, while the archive and
    // file objects are destroyed on the way out.
    set.Serialize(ar);
    return ar.GetBytesRemaining();
  }

  // The expected block of the members present, in their order.
  static Bytes ExpectedDefaults(CIndicatorSet& set) {
    // The order comes from the set itself, so a swapped pair of members would go unnoticed in this
    // comparison; MembersInTheirOrder covers that. An id missing from DefaultLayout adds nothing
    // and shows up as a size difference if the member writes any bytes.
    Layout l;
    for (int id : MemberIds(set)) {
      for (const MemberLayout& m : DefaultLayout())
        if (m.id == id) m.write(l);
    }
    // The block ends with 200 reserved integers of -1, which is 800 bytes of 0xFF.
    for (int i = 0; i < 200; ++i) l.Int(-1);
    return l.b;
  }

  std::string m_path = "indicator_set_test.bin";
};

TEST(IndicatorSet, MembersInTheirOrder) {
  CIndicatorSet set;
  std::vector<int> ids = MemberIds(set);
  std::vector<int> order;
  for (const MemberLayout& m : DefaultLayout()) order.push_back(m.id);
  EXPECT_EQ(ids, order) << "the 35 members in the order of the saved block";
  for (int id : ids) {
    CIndicator* x = set.GetIndicator(id);
    ASSERT_NE(x, nullptr) << id;
    EXPECT_EQ(x->GetTypeId(), id);
    EXPECT_NE(FindIndicatorType(id), nullptr) << id;
  }
  EXPECT_EQ(set.GetIndicator(17), nullptr);
  EXPECT_EQ(set.GetIndicator(0), nullptr);
  // The lookup must return the address of the public member, so that edits made through either
  // path reach the same object.
  EXPECT_EQ(set.GetIndicator(kIndicatorMA), &set.m_ma);
  EXPECT_EQ(set.GetIndicator(kIndicatorOSC), &set.m_osc);
}

TEST_F(IndicatorSetFile, DefaultBlockByteForByte) {
  CIndicatorSet set;
  Bytes saved = Save(set);
  Bytes expected = ExpectedDefaults(set);
  // The sizes are compared first because the loop below indexes both buffers up to the size of the
  // saved one.
  ASSERT_EQ(saved.size(), expected.size());
  for (size_t i = 0; i < saved.size(); ++i) ASSERT_EQ(saved[i], expected[i]) << "byte " << i;
  // The members take 595 bytes and the reserved area 800. This literal also catches a change made
  // to the members and to DefaultLayout together, which the comparison above would let through.
  EXPECT_EQ(saved.size(), 1395u);
}

// The edits mix integers, doubles, a string, negative values and day lists that grow or shrink. MA
// gains one day (+4 bytes), RSI loses one (-4) and KST loses three (-12), so the members after
// them move. A wrongly read count would therefore spoil the later values as well.
TEST_F(IndicatorSetFile, EditedParametersRoundTrip) {
  CIndicatorSet edited;
  edited.m_ma.m_nAverageType = CIndicatorMA::kExponential;
  edited.m_ma.m_days.RemoveAll();
  for (DWORD d : {3u, 8u, 13u, 34u}) edited.m_ma.m_days.Add(d);
  edited.m_boll.m_dUpperWidth = 2.5;
  edited.m_boll.m_dLowerWidth = 0.75;
  edited.m_macd.m_nSignalPeriod = 5;
  edited.m_kdj.m_nJMode = 2;
  edited.m_rsi.m_days.RemoveAll();
  edited.m_rsi.m_days.Add(6);
  edited.m_cci.m_dFactor = 0.02;
  edited.m_dmi.m_nPeriod = 14;
  edited.m_osc.m_nBearish = -3;
  edited.m_wr.m_nPeriod = 99;
  edited.m_sar.m_dStep = 0.03;
  edited.m_kst.m_days.RemoveAll();
  edited.m_kst.m_days.Add(11);
  edited.m_dj.m_strCode = "1415";
  edited.m_atr.m_nOverbought = -2;
  Bytes saved = Save(edited);

  CIndicatorSet loaded;
  EXPECT_EQ(Load(loaded, saved), 0u) << "the block is read to its end";
  EXPECT_EQ(loaded.m_ma.m_nAverageType, CIndicatorMA::kExponential);
  ASSERT_EQ(loaded.m_ma.m_days.GetSize(), 4);
  EXPECT_EQ(loaded.m_ma.m_days[3], 34u);
  EXPECT_EQ(loaded.m_boll.m_dLowerWidth, 0.75);
  EXPECT_EQ(loaded.m_macd.m_nSignalPeriod, 5);
  EXPECT_EQ(loaded.m_kdj.m_nJMode, 2);
  ASSERT_EQ(loaded.m_rsi.m_days.GetSize(), 1);
  EXPECT_EQ(loaded.m_cci.m_dFactor, 0.02);
  EXPECT_EQ(loaded.m_dmi.m_nPeriod, 14);
  EXPECT_EQ(loaded.m_osc.m_nBearish, -3);
  EXPECT_EQ(loaded.m_wr.m_nPeriod, 99);
  EXPECT_EQ(loaded.m_sar.m_dStep, 0.03);
  ASSERT_EQ(loaded.m_kst.m_days.GetSize(), 1);
  EXPECT_EQ(loaded.m_kst.m_days[0], 11u);
  EXPECT_EQ(loaded.m_dj.m_strCode, CString("1415"));
  EXPECT_EQ(loaded.m_atr.m_nOverbought, -2);
  // Saving again also covers the edits not checked one by one above, such as the upper BOLL width
  // and the RSI day itself.
  EXPECT_EQ(Save(loaded), saved) << "what was loaded saves the same bytes";
}

// Loading takes the values as they come; self-heal fixes them when the member
// next computes.
TEST_F(IndicatorSetFile, EmptyDayListAndOutOfRangeValuesLoadAsTheyCome) {
  CIndicatorSet edited;
  edited.m_ma.m_days.RemoveAll();
  edited.m_bias.m_nPeriod = 5000;
  Bytes saved = Save(edited);
  CIndicatorSet defaults;
  // The three default days of four bytes each are gone, while the two-byte count remains.
  EXPECT_EQ(saved.size(), Save(defaults).size() - 12) << "count 0 and no elements";

  CIndicatorSet loaded;
  Load(loaded, saved);
  EXPECT_EQ(loaded.m_ma.m_days.GetSize(), 0);
  EXPECT_FALSE(loaded.m_ma.IsValidParameters());
  // The value 5000 must survive loading unchanged, because the repair belongs to the next
  // computation and not to Serialize.
  EXPECT_EQ(loaded.m_bias.m_nPeriod, 5000);
  CKLineSeries series;
  indicator_test::FillRandomWalk(&series, 50, 3);
  // Without a bound series the members compute nothing, so the repair checked below would not be
  // reached.
  loaded.AttachSeries(&series);
  double v;
  // Asking for a 5-day average at bar 30 restores the default list of 5, 10 and 20 days, hence the
  // size of 3 afterwards. The BIAS period goes from 5000 back to 10 in the same way.
  EXPECT_TRUE(loaded.m_ma.CalculateByDays(&v, 30, 5, FALSE));
  EXPECT_EQ(loaded.m_ma.m_days.GetSize(), 3);
  EXPECT_TRUE(loaded.m_bias.Calculate1(&v, 30, FALSE));
  EXPECT_EQ(loaded.m_bias.m_nPeriod, 10);
}

// A long overlay code takes the string form with the 0xFF escape and a 16-bit length.
TEST_F(IndicatorSetFile, LongOverlayCode) {
  CIndicatorSet edited, defaults;
  CString code;
  // 300 characters exceed what a single length byte can hold, which forces the longer form.
  for (int i = 0; i < 300; ++i) code += static_cast<char>('A' + i % 26);
  edited.m_dj.m_strCode = code;
  Bytes saved = Save(edited);
  Bytes plain = Save(defaults);
  // The default code takes 1 + 4 = 5 bytes. The long one takes 3 bytes of prefix and 300
  // characters, so the block grows by 298.
  ASSERT_EQ(saved.size(), plain.size() - 5 + 3 + 300);
  // The code follows MA, BBI, BOLL, P/V and SAR: 34 + 24 + 28 + 0 + 32 bytes.
  const size_t at = 118;
  EXPECT_EQ(plain[at], 4);
  EXPECT_EQ(saved[at], 0xFF);
  // The length 300 is 0x012C, stored low byte first as 2C 01.
  EXPECT_EQ(saved[at + 1], 300 & 0xFF);
  EXPECT_EQ(saved[at + 2], 300 >> 8);
  EXPECT_EQ(std::string(saved.begin() + at + 3, saved.begin() + at + 303), std::string(code));
  CIndicatorSet loaded;
  EXPECT_EQ(Load(loaded, saved), 0u);
  EXPECT_EQ(loaded.m_dj.m_strCode, code);
}

TEST_F(IndicatorSetFile, ReservedValuesAreReadAndDropped) {
  CIndicatorSet set;
  Bytes saved = Save(set);
  // The sizes are unsigned, so a block shorter than 800 bytes would make the subtraction below
  // wrap to a huge index.
  ASSERT_GE(saved.size(), 800u);
  // The last 800 bytes are the 200 reserved integers. Overwriting them leaves the member values
  // untouched, so the loaded set must still equal the default one.
  for (size_t i = saved.size() - 800; i < saved.size(); ++i) saved[i] = 0x07;
  CIndicatorSet loaded;
  EXPECT_EQ(Load(loaded, saved), 0u);
  EXPECT_EQ(Save(loaded), Save(set)) << "the reserved area is written as -1 again";
}

TEST_F(IndicatorSetFile, TruncatedBlockFailsCleanly) {
  CIndicatorSet set;
  Bytes saved = Save(set);
  // Cutting 801 bytes removes the reserved area and the last byte of the final ATR integer, so the
  // read ends inside a member value.
  saved.resize(saved.size() - 801);
  CIndicatorSet loaded;
  bool failed = false;
  try {
    Load(loaded, saved);
  } catch (CArchiveException* e) {
    failed = true;
    // MFC exceptions are caught by pointer and must be released with Delete, not with the delete
    // operator.
    e->Delete();
  }
  EXPECT_TRUE(failed) << "the settings file decides what a short file means";
}

class CCountingWriter : public CIndicatorSettingsWriter {
 public:
  void SaveSettings() override { ++m_saves; }
  int m_saves = 0;
};

TEST(IndicatorSet, SetDefaultsAllSavesEvenWhenNothingChanged) {
  CCountingWriter writer;
  // The writer is registered globally while the object lives on this test's stack. It has to be
  // unregistered before the test returns, or a later save would call a destroyed object.
  SetIndicatorSettingsWriter(&writer);
  CIndicatorSet set;
  set.SetDefaultsAll();
  // The set still holds its defaults here, yet one save is expected: the call is not skipped when
  // no value differs.
  EXPECT_EQ(writer.m_saves, 1);
  set.m_macd.m_nShortPeriod = 3;
  set.m_ma.m_days.RemoveAll();
  set.SetDefaultsAll();
  // One more save for the whole set, not one for each member restored.
  EXPECT_EQ(writer.m_saves, 2);
  EXPECT_EQ(set.m_macd.m_nShortPeriod, 12);
  EXPECT_EQ(set.m_ma.m_days.GetSize(), 3);
  SetIndicatorSettingsWriter(nullptr);
  // With no writer registered the call must still work, and the count stays at 2.
  set.SetDefaultsAll();
  EXPECT_EQ(writer.m_saves, 2);
}

TEST(IndicatorSet, AttachAndClearAll) {
  CKLineSeries series;
  indicator_test::FillRandomWalk(&series, 300, 11);
  CIndicatorSet set;
  set.AttachSeries(&series);
  set.ForEachMember([&](CIndicator& x) { EXPECT_EQ(x.GetSeries(), &series) << x.GetTypeId(); });
  // The range 0 to -1 covers the series up to its last bar. The results are ignored; the two
  // checks below make sure that some caches were filled, since otherwise the zero counts after
  // ClearAll would prove nothing.
  set.ForEachMember([](CIndicator& x) { x.PrepareCache(0, -1, FALSE); });
  EXPECT_GT(set.m_macd.GetCacheCount(), 0);
  EXPECT_GT(set.m_boll.GetCacheCount(), 0);
  set.ClearAll();
  set.ForEachMember([](CIndicator& x) { EXPECT_EQ(x.GetCacheCount(), 0) << x.GetTypeId(); });
  EXPECT_EQ(set.m_ma.GetSeries(), &series) << "ClearAll keeps the binding";
}

}  // namespace
