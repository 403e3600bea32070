// The saved parameters of the extended indicators: each class writes its
// fields in the settings file's order and reads back what it wrote. Distinct
// values in every field, so that two swapped fields show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "indicators/IndicatorSet.h"
#include "market/KLineSeries.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Collects the expected file content by chained calls, each appending low byte first and returning
// the object; the cases take the finished bytes from b.
struct Expect {
  Bytes b;
  Expect& I(int32_t v) {
    // Shifting the unsigned value makes the result independent of the host's byte order; -2
    // becomes FE FF FF FF.
    for (int k = 0; k < 4; ++k) b.push_back((unsigned char)((uint32_t)v >> (8 * k)));
    return *this;
  }
  Expect& D(double v) {
    uint64_t u;
    // Copies the bit pattern without converting the number, so the comparison with the file is
    // exact to the last bit.
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) b.push_back((unsigned char)(u >> (8 * k)));
    return *this;
  }
  Expect& Days(std::vector<uint32_t> days) {
    // The count takes two bytes, and the high one is fixed at zero, so this helper only suits
    // lists of fewer than 256 days. {7, 3, 50} gives 03 00 and then twelve bytes.
    b.push_back((unsigned char)days.size());
    b.push_back(0);
    for (uint32_t d : days) I((int32_t)d);
    return *this;
  }
};

// Store and LoadFrom both overwrite this one relative path, so these tests must not run side by
// side in the same directory.
const char* kPath = "ext_indicator_params.bin";

Bytes Store(CIndicator& ind) {
  {
    // The inner scope ends the writing before the file is opened again for reading; otherwise the
    // stream below could see an incomplete file.
    CFile file(kPath, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ind.Serialize(ar);
    ar.Close();
  }
  std::ifstream in(kPath, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadFrom(CIndicator& ind, const Bytes& bytes) {
  {
    // Scoped so that the stream is flushed and closed before CFile opens the same path.
    std::ofstream out(kPath, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  }
  CFile file(kPath, CFile::modeRead);
  // Declared after file and therefore destroyed before it, so the archive never outlives the file
  // it refers to.
  CArchive ar(&file, CArchive::load);
  ind.Serialize(ar);
}

// One indicator's check. member picks the same indicator out of whichever set it is given, which
// lets the test apply it to the edited, the loaded and the fresh set alike.
struct Case {
  const char* name;
  std::function<void(CIndicatorSet&)> edit;
  std::function<CIndicator&(CIndicatorSet&)> member;
  Bytes bytes;
};

class ExtendedParameters : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so no file is left for the next test.
  void TearDown() override { std::remove(kPath); }
};

TEST_F(ExtendedParameters, EachClassWritesItsFieldsInOrderAndReadsThemBack) {
  // The expected bytes are spelled out by hand in file order, not derived from the class. A new or
  // moved field in a Serialize method has to be entered here as well.
  const Case cases[] = {
      {"VOLUME",
       [](CIndicatorSet& s) {
         // Cleared first so that the list holds exactly the three days added. They are unsorted on
         // purpose of the check: 7, 3, 50 must come back in that order.
         s.m_volume.m_days.RemoveAll();
         s.m_volume.m_days.Add(7);
         s.m_volume.m_days.Add(3);
         s.m_volume.m_days.Add(50);
         s.m_volume.m_nBottomDivergence = 1;
         s.m_volume.m_nTopDivergence = -2;
         s.m_volume.m_nArrangementBullish = 3;
         s.m_volume.m_nArrangementBearish = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_volume; },
       Expect().Days({7, 3, 50}).I(1).I(-2).I(3).I(-4).b},
      {"INTEREST",
       [](CIndicatorSet& s) {
         // An empty list is still written as a two-byte zero count. Only the top divergence is
         // edited here, so 15, 10 and -10 are the class defaults, and changing a default breaks
         // this case.
         s.m_interest.m_days.RemoveAll();
         s.m_interest.m_nTopDivergence = -9;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_interest; },
       Expect().Days({}).I(15).I(-9).I(10).I(-10).b},
      {"CR",
       [](CIndicatorSet& s) {
         s.m_cr.m_nPeriod = 1;
         // Gives 2, 3, 4 and 5, continuing the count from the period, so that each array slot is
         // distinguishable.
         for (int k = 0; k < 4; ++k) s.m_cr.m_nAverageDays[k] = 2 + k;
         s.m_cr.m_nOversold = 6;
         s.m_cr.m_nOverbought = -7;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_cr; },
       Expect().I(1).I(2).I(3).I(4).I(5).I(6).I(-7).b},
      {"ARBR",
       [](CIndicatorSet& s) {
         s.m_arbr.m_nPeriod = 1;
         s.m_arbr.m_nCrossBullish = 2;
         s.m_arbr.m_nCrossBearish = -3;
         s.m_arbr.m_nOversold = 4;
         s.m_arbr.m_nOverbought = -5;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_arbr; },
       Expect().I(1).I(2).I(-3).I(4).I(-5).b},
      {"SAR",
       [](CIndicatorSet& s) {
         s.m_sar.m_nPeriod = 9;
         s.m_sar.m_nInitialDirection = 0;
         // The two steps are the only doubles in the table. Eight bytes each with four integers
         // around them make 32 bytes in all.
         s.m_sar.m_dStep = 0.05;
         s.m_sar.m_dMaximumStep = 0.5;
         s.m_sar.m_nBullish = 3;
         s.m_sar.m_nBearish = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_sar; },
       Expect().I(9).I(0).D(0.05).D(0.5).I(3).I(-4).b},
      {"MIKE", [](CIndicatorSet& s) { s.m_mike.m_nPeriod = 33; },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_mike; }, Expect().I(33).b},
      {"PSY",
       [](CIndicatorSet& s) {
         s.m_psy.m_nPeriod = 1;
         s.m_psy.m_nOversold = 2;
         s.m_psy.m_nOverbought = -3;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_psy; }, Expect().I(1).I(2).I(-3).b},
      {"MTM",
       [](CIndicatorSet& s) {
         s.m_mtm.m_nPeriod = 1;
         s.m_mtm.m_nAverageDays = 2;
         s.m_mtm.m_nBullish = 3;
         s.m_mtm.m_nBearish = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_mtm; }, Expect().I(1).I(2).I(3).I(-4).b},
      {"CV",
       [](CIndicatorSet& s) {
         s.m_cv.m_nPeriod = 1;
         s.m_cv.m_nLagPeriod = 2;
         s.m_cv.m_nOversold = 3;
         s.m_cv.m_nOverbought = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_cv; }, Expect().I(1).I(2).I(3).I(-4).b},
      {"UOS",
       [](CIndicatorSet& s) {
         s.m_uos.m_nPeriod1 = 1;
         s.m_uos.m_nPeriod2 = 2;
         s.m_uos.m_nPeriod3 = 3;
         s.m_uos.m_nAverageDays = 4;
         s.m_uos.m_nBullish = 5;
         s.m_uos.m_nBearish = -6;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_uos; },
       Expect().I(1).I(2).I(3).I(4).I(5).I(-6).b},
      {"MAOSC",
       [](CIndicatorSet& s) {
         s.m_maosc.m_nPeriod1 = 1;
         s.m_maosc.m_nPeriod2 = 2;
         s.m_maosc.m_nAverageDays = 3;
         s.m_maosc.m_nBullish = 4;
         s.m_maosc.m_nBearish = -5;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_maosc; },
       Expect().I(1).I(2).I(3).I(4).I(-5).b},
      {"3-6BIAS",
       [](CIndicatorSet& s) {
         s.m_bias36.m_nOversold = 1;
         s.m_bias36.m_nOverbought = -2;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_bias36; }, Expect().I(1).I(-2).b},
      {"DPO",
       [](CIndicatorSet& s) {
         s.m_dpo.m_nPeriod = 1;
         s.m_dpo.m_nAverageDays = 2;
         s.m_dpo.m_nBullish = 3;
         s.m_dpo.m_nBearish = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_dpo; }, Expect().I(1).I(2).I(3).I(-4).b},
      {"KST",
       [](CIndicatorSet& s) {
         s.m_kst.m_days.RemoveAll();
         // The longer period comes first, so a load or store that sorted the list would show.
         s.m_kst.m_days.Add(40);
         s.m_kst.m_days.Add(5);
         s.m_kst.m_nAverageDays = 2;
         s.m_kst.m_nBullish = 3;
         s.m_kst.m_nBearish = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_kst; },
       Expect().Days({40, 5}).I(2).I(3).I(-4).b},
      {"REI",
       [](CIndicatorSet& s) {
         s.m_rei.m_nPeriod = 1;
         s.m_rei.m_nBullish = 2;
         s.m_rei.m_nBearish = -3;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_rei; }, Expect().I(1).I(2).I(-3).b},
      {"DMKI",
       [](CIndicatorSet& s) {
         s.m_dmki.m_nPeriod = 1;
         s.m_dmki.m_nOversold = 2;
         s.m_dmki.m_nOverbought = -3;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_dmki; }, Expect().I(1).I(2).I(-3).b},
      {"PCNT",
       [](CIndicatorSet& s) {
         s.m_pcnt.m_nAverageDays = 1;
         s.m_pcnt.m_nBullish = 2;
         s.m_pcnt.m_nBearish = -3;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_pcnt; }, Expect().I(1).I(2).I(-3).b},
      {"HLC",
       [](CIndicatorSet& s) {
         s.m_hlc.m_nPeriod = 1;
         s.m_hlc.m_nAverageDays = 2;
         s.m_hlc.m_nBullish = 3;
         s.m_hlc.m_nBearish = -4;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_hlc; }, Expect().I(1).I(2).I(3).I(-4).b},
      {"ASI",
       [](CIndicatorSet& s) {
         s.m_asi.m_nPeriod = 1;
         s.m_asi.m_nBottomDivergence = 2;
         s.m_asi.m_nTopDivergence = -3;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_asi; }, Expect().I(1).I(2).I(-3).b},
      {"ATR",
       [](CIndicatorSet& s) {
         s.m_atr.m_nPeriod = 1;
         s.m_atr.m_nOversold = 2;
         s.m_atr.m_nOverbought = -3;
       },
       [](CIndicatorSet& s) -> CIndicator& { return s.m_atr; }, Expect().I(1).I(2).I(-3).b},
      {"P/V", [](CIndicatorSet&) {}, [](CIndicatorSet& s) -> CIndicator& { return s.m_pv; },
       Bytes()},
      {"CDP", [](CIndicatorSet&) {}, [](CIndicatorSet& s) -> CIndicator& { return s.m_cdp; },
       Bytes()},
  };
  for (const Case& c : cases) {
    // New sets for every case, so no edit leaks from one indicator's check into the next.
    CIndicatorSet edited, loaded, fresh;
    c.edit(edited);
    const Bytes saved = Store(c.member(edited));
    // Checks writing against the hand-made bytes. Reading is then checked by loading into an
    // untouched set and storing that again: a field read into the wrong place or skipped changes
    // the second output.
    EXPECT_EQ(c.bytes, saved) << c.name;
    LoadFrom(c.member(loaded), saved);
    EXPECT_EQ(saved, Store(c.member(loaded))) << c.name << " read back";
    // A fresh instance writes something else, so the comparison above means something.
    if (!saved.empty()) {
      // If Serialize ignored its input while loading, the loaded set would still equal a fresh
      // one. P/V and CDP write no bytes, so nothing can differ and they are left out.
      EXPECT_NE(saved, Store(c.member(fresh))) << c.name;
    }
  }
}

TEST_F(ExtendedParameters, OverlayCodeInTheStringForm) {
  CIndicatorSet set;
  // A short string is one length byte followed by its characters, here the unedited code.
  EXPECT_EQ((Bytes{4, '1', '4', '1', '4'}), Store(set.m_dj));
  // 300 bytes: the byte 0xFF, then a 16-bit length.
  set.m_dj.m_strCode = CString('7', 300);
  Bytes saved = Store(set.m_dj);
  // One marker byte, two length bytes and 300 characters. It is an ASSERT because the lines below
  // index into the bytes.
  ASSERT_EQ(303u, saved.size());
  EXPECT_EQ(0xFF, saved[0]);
  // The length is stored low byte first: 300 is 2C 01, that is 44 + 256.
  EXPECT_EQ(300, saved[1] | saved[2] << 8);
  CIndicatorSet loaded;
  LoadFrom(loaded.m_dj, saved);
  EXPECT_EQ(set.m_dj.m_strCode, loaded.m_dj.m_strCode);
}

// A saved empty day list loads as empty; the next computation brings the
// defaults back.
TEST_F(ExtendedParameters, EmptyDayListHealsAtTheNextComputation) {
  CIndicatorSet saved;
  saved.m_kst.m_days.RemoveAll();
  CIndicatorSet loaded;
  LoadFrom(loaded.m_kst, Store(saved.m_kst));
  // Shows that loading itself does not fill in defaults; the same list is looked at again after
  // the computation.
  EXPECT_EQ(0, loaded.m_kst.m_days.GetSize());
  CKLineSeries series;
  // Prices climb from 10 to 49, so no base price is zero and there is ample history before bar 30.
  for (int i = 0; i < 40; ++i) {
    KLineBar bar = {};
    bar.open = bar.high = bar.low = bar.close = 10.0f + i;
    series.Add(bar);
  }
  loaded.m_kst.AttachSeries(&series);
  double v = 0;
  // The order matters: it is this computation that refills the list whose size is checked next.
  EXPECT_EQ(1, loaded.m_kst.Calculate1(&v, 30, 0));
  EXPECT_EQ(4, loaded.m_kst.m_days.GetSize());
}

}  // namespace
