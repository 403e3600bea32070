/*
 * Checks the settings object against file images that the test support builds from plain
 * SettingsValues. Most tests write such an image into a temporary directory, load it into a
 * CAppSettings, save it again and compare the bytes, so one comparison covers every stored member.
 * Others call the getters and setters directly to pin down defaults, cleaning and ranges.
 * SetHomeDir has to come before Load or Save, otherwise the file beside the program is used. A few
 * tests work on the global settings or the master security list and put back what they changed
 * there, because both outlive the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/SettingsPlatform.h"
#include "zolt/settings/tests/SettingsTestSupport.h"

namespace {

using namespace settings_test;

// Member chunks in file order (see MemberChunks).
enum Member {
  // The values index the vector that MemberChunks returns, so a new stored member needs its
  // enumerator at the same place here. Used as a count, a value means all members before it:
  // kSchemes stands for the 8 members from kVersion to kReservedText4.
  kVersion,
  kReservedText1,
  kReservedList1,
  kReservedNumber1,
  kReservedText2,
  kReservedNumber2,
  kReservedText3,
  kReservedText4,
  kSchemes,
  kReservedList2,
  kReservedText5,
  kReservedNumber3,
  kReservedText6,
  kReservedText7,
  kReservedText8,
  kChartOption,
  kForexShown,
  kForexAll,
  kFuturesShown,
  kFuturesAll,
  kReservedNumber4,
  // Numbers 4 to 10 are seven chunks without enumerators of their own apart from the first, so
  // number 11 comes seven places later, at index 27.
  kReservedNumber11 = kReservedNumber4 + 7,
  kSubChart,
  kMainChart,
  kIndicatorIds,
  kPriceAdjustMode,
  kChartViewMode,
  kStartDate,
  kListFont,
  kFixedFont,
  kIndicatorSet,
  kMemberCount
};

Bytes FontBytes(LONG height, LONG weight, BYTE charset, const char* face) {
  LogFontRecord r;
  r.lfHeight = height;
  r.lfWeight = weight;
  r.lfCharSet = charset;
  // Copies at most kFaceSize - 1 bytes, which leaves the last byte of the name as the record's
  // constructor set it.
  std::strncpy(r.lfFaceName, face, LogFontRecord::kFaceSize - 1);
  BYTE b[LogFontRecord::kSize];
  r.ToBytes(b);
  return Bytes(b, b + sizeof b);
}

// The defaults of a freshly constructed object.
SettingsValues Defaults() {
  SettingsValues v;
  v.indicatorSet = IndicatorBlock();
  return v;
}

std::vector<uint32_t> Colours(int n, uint32_t step) {
  std::vector<uint32_t> c;
  // Gives each slot its own value within 24 bits, so a colour read from the wrong slot shows up:
  // Colours(20, 9) starts with 0x000009, 0x01020C, 0x02040F.
  for (int i = 0; i < n; ++i) c.push_back((0x010203u * static_cast<uint32_t>(i) + step) & 0xFFFFFF);
  return c;
}

// Settings where every stored member differs from its default.
SettingsValues EditedValues() {
  SettingsValues v = Defaults();
  v.reservedText1 = "甲乙丙";
  // 300 characters do not fit a length of one byte, so this text also exercises the longer form of
  // the length prefix.
  v.reservedList1 = {"one", std::string(300, 'x')};
  v.reservedNumber1 = 77;
  v.reservedText2 = "r2";
  v.reservedNumber2 = 0xBEEF;
  v.reservedText3 = "r3";
  v.reservedText4 = "r4";
  v.currentScheme = 1;
  // One scheme fills 38 colours and the other only 20. The short one is the current scheme, which
  // the colour tests use to look at slots without a stored colour.
  v.schemes = {{"自定义方案", Colours(38, 5)}, {"短方案", Colours(20, 9)}};
  v.reservedList2 = {"表"};
  v.reservedText5 = "r5";
  v.reservedNumber3 = -5;
  v.reservedText6 = "r6";
  v.reservedText7 = "r7";
  v.reservedText8 = "r8";
  v.chartOption = 7;
  v.forexShown = {1, 2, 5};
  v.forexAll = {1, 2, 3, 4, 5};
  v.futuresShown = {1, 2, 16};
  v.futuresAll = {1, 2, 16, 17};
  // Seven different values, 40 to 46, so two swapped numbers would change the bytes.
  for (int i = 0; i < 7; ++i) v.reservedNumbers4To10[i] = 40 + i;
  v.reservedNumber11 = 11;
  v.subChart = {8, 4};
  v.mainChart = {11};
  v.indicatorIds = {1, 2, 3};
  v.priceAdjustMode = 2;
  v.chartViewMode = 4;
  v.startDate = 20050101;
  v.listFont = FontBytes(-14, 700, 134, "宋体");
  v.fixedFont = FontBytes(16, 400, 134, "新宋体");
  IndicatorValues indicators;
  indicators.maDays = {7, 14};
  indicators.bollUpper = 2.5;
  indicators.djCode = std::string(300, '9');
  indicators.atrPeriod = 20;
  v.indicatorSet = IndicatorBlock(indicators);
  return v;
}

// What a load starts from: the defaults with the four built-in schemes.
SettingsValues LoadDefaults() {
  SettingsValues v = Defaults();
  v.schemes = BuiltInSchemes();
  return v;
}

// The file a load should leave behind when it took over the first n members
// of `loaded` and kept the defaults for the rest.
Bytes ExpectedAfterLoad(const SettingsValues& loaded, int nMembers) {
  std::vector<Bytes> got = MemberChunks(loaded);
  std::vector<Bytes> def = MemberChunks(LoadDefaults());
  // Replaces chunks from nMembers on: with kSchemes, chunks 0 to 7 stay as loaded and 8 onwards
  // become defaults. With kMemberCount nothing is replaced.
  for (int i = std::max(nMembers, 0); i < static_cast<int>(def.size()); ++i) got[i] = def[i];
  got[kVersion] = def[kVersion];  // the writer always writes its own version
  return Join(got);
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
  // Compares the common length first, so a size message means that the shorter file is a true
  // beginning of the longer one.
  size_t n = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    if (actual[i] != expected[i])
      return ::testing::AssertionFailure() << "first difference at offset " << i << ": 0x" << std::hex
                                           << int(actual[i]) << " instead of 0x" << int(expected[i]);
  }
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "size " << actual.size() << " instead of " << expected.size();
  return ::testing::AssertionSuccess();
}

// Gives each test its own temporary directory and the path of the settings file inside it. The
// tests write an image there, and LoadAndResave turns whatever was loaded back into bytes for
// SameBytes.
class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return m_dir.File("VTLZOLT"); }

  void WriteFile(const Bytes& b) { WriteBytes(Path(), b); }

  // Loads the file in the directory into fresh settings and writes them back,
  // giving the bytes that stand for every stored member.
  Bytes LoadAndResave(BOOL* pLoaded = NULL) {
    CAppSettings s;
    s.SetHomeDir(m_dir.Dir().c_str());
    BOOL bLoaded = s.Load();
    if (pLoaded) *pLoaded = bLoaded;
    // Saving has to work after a failed load too, as the bad-file tests read the outcome from the
    // saved bytes. The check is an EXPECT because ASSERT macros need a function that returns void.
    // The save overwrites the input file.
    EXPECT_TRUE(s.Save());
    return ReadBytes(Path());
  }

  TempDir m_dir;
};

TEST_F(SettingsFileTest, DefaultsAreWrittenByteForByte) {
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  ASSERT_TRUE(s.Save());
  Bytes file = ReadBytes(Path());
  EXPECT_TRUE(SameBytes(file, FileImage(Defaults())));
  // Fixes the size of the default indicator block, so a change of its layout is noticed even if
  // the expected image changes along with it.
  EXPECT_EQ(IndicatorBlock().size(), 1395u);
  // Seven signature letters, then the version 0x20051017 with its lowest byte first.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 11), (Bytes{'V', 'T', 'L', 'Z', 'O', 'L', 'T', 0x17, 0x10, 0x05, 0x20}));
  // The save goes through a temporary file, which must be gone once it has succeeded.
  EXPECT_FALSE(FileExists(Path() + ".tmp"));
}

TEST_F(SettingsFileTest, LoadWithoutFileLeavesDefaultsAndTheFourBuiltInSchemes) {
  // Starts at the opposite of the expected result, so the check below cannot pass on the initial
  // value.
  BOOL bLoaded = TRUE;
  Bytes file = LoadAndResave(&bLoaded);
  EXPECT_FALSE(bLoaded);
  EXPECT_TRUE(SameBytes(file, FileImage(LoadDefaults())));
}

TEST_F(SettingsFileTest, EveryStoredMemberSurvivesLoadAndSave) {
  SettingsValues edited = EditedValues();
  WriteFile(FileImage(edited));
  BOOL bLoaded = FALSE;
  EXPECT_TRUE(SameBytes(LoadAndResave(&bLoaded), FileImage(edited)));
  EXPECT_TRUE(bLoaded);
}

TEST_F(SettingsFileTest, ChangesMadeThroughTheSettingsComeBackAfterSaveAndLoad) {
  {
    CAppSettings s;
    s.SetHomeDir(m_dir.Dir().c_str());
    // The first getter call fills the default columns, 1 to 12, so index 3 holds id 4, the one
    // missing from the expected list below.
    s.GetForexShownColumns().RemoveAt(3);
    s.GetFuturesAllColumns().RemoveAt(0);
    // Removing id 1 from the front and adding it at the end keeps 25 entries with 1 at index 24.
    // This shows that the order of the columns is stored, not just their set.
    s.GetFuturesAllColumns().Add(1);
    // Replaces the 6 of the default pair 3 and 6; the main chart list, 1 by default, grows to two
    // entries.
    s.GetSubChartIndicators().SetAt(1, 9);
    s.GetMainChartIndicators().Add(12);
    s.SetPriceAdjustMode(3);
    s.SetChartViewMode(5);
    s.GetIndicatorSet().m_kdj.m_nPeriod = 21;
    s.GetIndicatorSet().m_rsi.m_days.Add(30);
    ASSERT_TRUE(s.Save());
  }
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  ASSERT_TRUE(s.Load());
  std::vector<DWORD> forex(s.GetForexShownColumns().GetData(),
                           s.GetForexShownColumns().GetData() + s.GetForexShownColumns().GetSize());
  EXPECT_EQ(forex, (std::vector<DWORD>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(s.GetFuturesAllColumns().GetSize(), 25);
  EXPECT_EQ(s.GetFuturesAllColumns()[24], 1u);
  ASSERT_EQ(s.GetSubChartIndicators().GetSize(), 2);
  EXPECT_EQ(s.GetSubChartIndicators()[1], 9u);
  ASSERT_EQ(s.GetMainChartIndicators().GetSize(), 2);
  EXPECT_EQ(s.GetMainChartIndicators()[1], 12u);
  EXPECT_EQ(s.GetPriceAdjustMode(), 3);
  EXPECT_EQ(s.GetChartViewMode(), 5);
  EXPECT_EQ(s.GetIndicatorSet().m_kdj.m_nPeriod, 21);
  ASSERT_EQ(s.GetIndicatorSet().m_rsi.m_days.GetSize(), 3);
  EXPECT_EQ(s.GetIndicatorSet().m_rsi.m_days[2], 30u);
  // A period nobody touched keeps its default next to the edited ones.
  EXPECT_EQ(s.GetIndicatorSet().m_macd.m_nShortPeriod, 12);
  // Saved from constructed settings: their single unnamed scheme.
  EXPECT_EQ(s.GetColorSchemes().GetCount(), 1);
}

struct BadFileCase {
  const char* what;
  bool missing;
  Bytes bytes;
  int loadedMembers;  // members taken over from `EditedValues`
  bool loadResult;
};

// The edited file's first n member chunks followed by some other bytes.
Bytes EditedPrefix(int nMembers, const Bytes& tail) {
  std::vector<Bytes> chunks = MemberChunks(EditedValues());
  // Drops every member from nMembers on, so the tail starts exactly where that member would have
  // been read.
  chunks.resize(nMembers);
  chunks.push_back(tail);
  return Join(chunks);
}

Bytes WithVersion(int32_t version) {
  Bytes b = FileImage(EditedValues());
  Bytes v = ByteImage().I32(version).bytes();
  // The version follows the seven signature bytes, hence offset 7; its four bytes are overwritten
  // in place and the size stays the same.
  std::copy(v.begin(), v.end(), b.begin() + 7);
  return b;
}

Bytes PaddedTo(size_t size) {
  Bytes b = FileImage(EditedValues());
  // The added bytes lie after the last member, so a load that accepts the file has to ignore them.
  b.resize(size, 0xCD);
  return b;
}

TEST_F(SettingsFileTest, BadFilesLoadWhatCanBeTrustedAndDefaultTheRest) {
  // Bytes that follow a damaged count, so the reader meets a count that is too large for what is
  // left, and not simply the end of the file.
  const Bytes rest = ByteImage().Raw(Bytes(64, 0)).bytes();
  Bytes wrongSignature = FileImage(EditedValues());
  wrongSignature[6] = 'U';
  // Each damaged member names itself as loadedMembers: the members before it are taken over, and
  // it and all later ones fall back to defaults. A wrong signature, an older version or a file
  // over 524288 bytes loads nothing, whereas a newer version loads fully and is saved under the
  // writer's own version.
  const BadFileCase cases[] = {
      {"missing", true, {}, 0, false},
      {"empty", false, {}, 0, false},
      {"cut inside the signature", false, {'V', 'T', 'L'}, 0, false},
      {"wrong signature", false, wrongSignature, 0, false},
      {"older version", false, WithVersion(0x20051016), 0, false},
      {"newer version", false, WithVersion(0x20070101), kMemberCount, true},
      {"one byte over the size limit", false, PaddedTo(524289), 0, false},
      {"at the size limit, with trailing bytes", false, PaddedTo(524288), kMemberCount, true},
      {"huge string-list count", false, EditedPrefix(kReservedList1, ByteImage().Count(0x7FFFFFFF).Raw(rest).bytes()),
       kReservedList1, false},
      {"huge string length", false,
       EditedPrefix(kReservedText2, ByteImage().U8(0xFF).U16(0xFFFF).U32(0xFFFFFFF0).Raw(rest).bytes()),
       kReservedText2, false},
      {"string longer than the file", false, EditedPrefix(kReservedText3, ByteImage().U8(200).U8('a').bytes()),
       kReservedText3, false},
      {"huge scheme count", false, EditedPrefix(kSchemes, ByteImage().I32(0).I32(0x7FFFFFFF).Raw(rest).bytes()),
       kSchemes, false},
      {"negative scheme count", false, EditedPrefix(kSchemes, ByteImage().I32(0).I32(-1).Raw(rest).bytes()),
       kSchemes, false},
      {"huge colour count", false,
       EditedPrefix(kSchemes, ByteImage().I32(0).I32(1).Str("a").Count(0x40000000).Raw(rest).bytes()), kSchemes,
       false},
      {"huge column-list count", false,
       EditedPrefix(kFuturesShown, ByteImage().U16(0xFFFF).U32(0xFFFFFFF0).Raw(rest).bytes()), kFuturesShown, false},
      {"huge indicator-list count", false, EditedPrefix(kMainChart, ByteImage().U16(0xFFFE).Raw(rest).bytes()),
       kMainChart, false},
      {"cut inside the list font", false, EditedPrefix(kListFont, Bytes(59, 1)), kListFont, false},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // LoadAndResave leaves a file behind in every round, so without this the "missing" case would
    // depend on being the first.
    std::remove(Path().c_str());
    if (!c.missing) WriteFile(c.bytes);
    // Set to the opposite of the expected result, so a value that was not assigned fails the
    // check.
    BOOL bLoaded = !c.loadResult;
    Bytes file = LoadAndResave(&bLoaded);
    EXPECT_EQ(bLoaded != FALSE, c.loadResult);
    EXPECT_TRUE(SameBytes(file, ExpectedAfterLoad(EditedValues(), c.loadedMembers)));
  }
}

TEST_F(SettingsFileTest, FileCutAtEveryOffsetKeepsTheWholeMembersBeforeTheCut) {
  const SettingsValues edited = EditedValues();
  const std::vector<Bytes> chunks = MemberChunks(edited);
  const Bytes whole = Join(chunks);
  std::vector<size_t> ends;  // file offset just past each member
  // Member ends are file offsets, so the count starts behind the signature: the version ends at 7
  // + 4 = 11.
  size_t end = kSignature.size();
  for (const Bytes& c : chunks) ends.push_back(end += c.size());

  // Stops one byte short of the full size, so the last member is incomplete in every round and
  // Load has to report failure each time.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    WriteFile(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    // A member counts as whole when the cut lies at or past its end: a cut at 10 leaves no whole
    // member, a cut at 11 leaves the version.
    int nWhole = static_cast<int>(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= cut; }));
    BOOL bLoaded = TRUE;
    Bytes file = LoadAndResave(&bLoaded);
    ASSERT_FALSE(bLoaded) << "cut at " << cut;
    Bytes expected = ExpectedAfterLoad(edited, nWhole);
    if (nWhole == kIndicatorSet) {
      // Cut inside the indicator set: every member before it is loaded; the
      // set keeps what it read (its own concern) and must not crash.
      size_t setStart = ends[kIndicatorSet - 1];
      // Only the bytes before the indicator set are compared. Taking the smaller size keeps resize
      // from padding a file that came out too short, so SameBytes still reports it.
      file.resize(std::min(file.size(), setStart));
      expected.resize(setStart);
    }
    ASSERT_TRUE(SameBytes(file, expected)) << "cut at " << cut;
  }
}

class SettingsColoursTest : public SettingsFileTest {
 protected:
  // Loads a file that holds the given schemes and current index.
  void LoadSchemes(int32_t current, const std::vector<StoredScheme>& schemes) {
    SettingsValues v = Defaults();
    v.currentScheme = current;
    v.schemes = schemes;
    WriteFile(FileImage(v));
    m_settings.SetHomeDir(m_dir.Dir().c_str());
    ASSERT_TRUE(m_settings.Load());
  }
  CAppSettings m_settings;
};

TEST_F(SettingsColoursTest, FileSchemesReplaceTheBuiltIns) {
  // Index 1 selects the short scheme, whose 20 colours are compared slot by slot below.
  LoadSchemes(1, EditedValues().schemes);
  EXPECT_EQ(m_settings.GetColorSchemes().GetCount(), 2);
  EXPECT_EQ(m_settings.GetColorSchemes().GetAt(0).m_strName, CString("自定义方案"));
  const std::vector<uint32_t> shortScheme = Colours(20, 9);
  for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(m_settings.GetColor(slot), shortScheme[slot]) << slot;
  // The second scheme holds only 20 colours: the rest draw white.
  for (int slot = 20; slot < kSlots; ++slot) EXPECT_EQ(m_settings.GetColor(slot), 0xFFFFFFu) << slot;
  // A slot below zero is answered with white, like one past the end of the scheme.
  EXPECT_EQ(m_settings.GetColor(-1), 0xFFFFFFu);
}

TEST_F(SettingsColoursTest, CurrentIndexOutsideTheListGivesTheFirstScheme) {
  // The four built-in schemes have the indexes 0 to 3, so 4 is the first value past the end. Three
  // loads in a row must still leave four schemes.
  for (int32_t current : {7, 4, -1}) {
    SCOPED_TRACE(current);
    LoadSchemes(current, BuiltInSchemes());
    for (const SlotRow& row : kBuiltInRows) EXPECT_EQ(m_settings.GetColor(row.slot), row.classic) << row.slot;
    EXPECT_EQ(m_settings.GetColorSchemes().GetCount(), 4);
  }
}

TEST_F(SettingsColoursTest, EmptySchemeListInstallsTheBuiltInsOnFirstUse) {
  LoadSchemes(2, {});
  EXPECT_EQ(m_settings.GetColorSchemes().GetCount(), 0);
  // Asking for a colour is what installs the built-in schemes; GetCount alone left the list empty
  // above. The order of these checks therefore matters.
  EXPECT_EQ(m_settings.GetColor(7), 0xC08080u);
  EXPECT_EQ(m_settings.GetColorSchemes().GetCount(), 4);
  // The stored index 2 belonged to the empty list and is not kept: the first scheme becomes
  // current.
  EXPECT_EQ(m_settings.GetColorSchemes().GetCurrent(), 0);
  EXPECT_EQ(m_settings.GetColor(17), 0x0000FFu);
}

TEST(SettingsColours, ConstructedSettingsUseTheClassicColours) {
  CAppSettings s;
  for (const SlotRow& row : kBuiltInRows) EXPECT_EQ(s.GetColor(row.slot), row.classic) << row.slot;
  EXPECT_EQ(s.GetColor(38), 0xFFFFFFu);
}

// Copies the ids, so a later getter call that cleans the array does not alter what is being
// compared.
std::vector<DWORD> ToVector(const CDWordArray& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

// Works on the reference a getter returned, after that getter has filled or cleaned the list. The
// ids added here therefore stay raw until the next getter call.
void SetList(CDWordArray& a, const std::vector<DWORD>& v) {
  a.RemoveAll();
  for (DWORD x : v) a.Add(x);
}

const std::vector<DWORD> kForexDefault = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The order counts: 13 stands sixth and 6 follows 12, 17 stands ninth and 9 follows 16. Every id
// from 1 to 25 still occurs exactly once.
const std::vector<DWORD> kFuturesDefault = {1,  2,  3,  4,  5,  13, 7,  8,  17, 10, 11, 12, 6,
                                            14, 15, 16, 9,  18, 19, 20, 21, 22, 23, 24, 25};

TEST(SettingsColumns, EmptyListsGetTheDefaultColumnSets) {
  CAppSettings s;
  EXPECT_EQ(ToVector(s.GetForexShownColumns()), kForexDefault);
  EXPECT_EQ(ToVector(s.GetForexAllColumns()), kForexDefault);
  EXPECT_EQ(ToVector(s.GetFuturesShownColumns()), kFuturesDefault);
  EXPECT_EQ(ToVector(s.GetFuturesAllColumns()), kFuturesDefault);
}

TEST(SettingsColumns, AnEmptyListResetsAllFour) {
  CAppSettings s;
  // The futures lists get valid contents of their own, so finding the defaults in them afterwards
  // can only come from the reset that the emptied forex list causes.
  SetList(s.GetFuturesShownColumns(), {1, 2, 16});
  SetList(s.GetFuturesAllColumns(), {1, 2, 16, 17});
  s.GetForexShownColumns().RemoveAll();
  EXPECT_EQ(ToVector(s.GetForexShownColumns()), kForexDefault);
  EXPECT_EQ(ToVector(s.GetFuturesShownColumns()), kFuturesDefault);
  EXPECT_EQ(ToVector(s.GetFuturesAllColumns()), kFuturesDefault);
}

TEST(SettingsColumns, RepeatsAreDroppedKeepingTheFirst) {
  struct Case {
    std::vector<DWORD> stored, returned;
  } cases[] = {
      {{1, 4, 4, 2}, {1, 4, 2}},
      {{3, 1, 3, 1, 3}, {3, 1}},
      {{7}, {7}},
      {{2, 2, 2, 2}, {2}},
  };
  for (const Case& c : cases) {
    CAppSettings s;
    // One list of each kind gets the same ids, since the forex and futures getters have to drop
    // repeats alike. In {3, 1, 3, 1, 3} the first 3 and the first 1 stay, in that order.
    SetList(s.GetForexShownColumns(), c.stored);
    SetList(s.GetFuturesAllColumns(), c.stored);
    EXPECT_EQ(ToVector(s.GetForexShownColumns()), c.returned);
    EXPECT_EQ(ToVector(s.GetFuturesAllColumns()), c.returned);
  }
}

// Only ids that name a field stay, each once: a set cannot grow past its fields.
TEST(SettingsColumns, OnlyFieldsStayEachOnce) {
  // Built-in fields end at 25, so 0, 26, 99 and 9999 go, and the second 1 goes as a repeat. Ids
  // from 10001 on stand for formulas and stay only when the formula list holds them.
  struct Case {
    std::vector<DWORD> stored, returned;
  } cases[] = {
      {{1, 99, 0, 26, 9999, 4, 1}, {1, 4}},
      {{25, 10001, 10002, 10001, 2}, {25, 10001, 2}},  // 10002 is no formula of the user's
      {{99, 10002}, kForexDefault},                     // nothing left: the defaults
  };
  for (const Case& c : cases) {
    CAppSettings s;
    CFormula f;
    // The list has just this formula, so 10001 names a column while 10002 does not.
    f.SetId(10001);
    s.GetFormulaList().Add(f);
    SetList(s.GetForexShownColumns(), c.stored);
    EXPECT_EQ(ToVector(s.GetForexShownColumns()), c.returned);
  }
}

// A file with a huge set (the getters once let a set grow and Save wrote it as it
// was) loads as the fields it names, each once.
TEST_F(SettingsFileTest, AHugeColumnSetLoadsAsItsFieldsOnce) {
  {
    CAppSettings s;
    s.SetHomeDir(m_dir.Dir().c_str());
    // Holds on to the array, because another getter call would clean it and undo the growth. Save
    // is expected to write the list as it stands.
    CDWordArray& shown = s.GetFuturesShownColumns();
    shown.RemoveAll();
    // Each id divisible by 40 becomes a 7, which makes 3000 repeats; the rest are numbers above
    // 200000 that name no field. With the 3 added last, only 7 and 3 should remain.
    for (DWORD id = 120000; id > 0; --id) shown.Add(id % 40 == 0 ? 7 : 200000 + id);
    shown.Add(3);
    ASSERT_TRUE(s.Save());
  }
  // At four bytes an id, the 120001 entries alone take 480004 bytes, which proves that Save did
  // not clean the list. The file still has to stay within the 524288 bytes a load accepts.
  ASSERT_GT(ReadBytes(Path()).size(), 480000u);
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  s.Load();
  EXPECT_EQ(ToVector(s.GetFuturesShownColumns()), (std::vector<DWORD>{7, 3}));
  EXPECT_EQ(ToVector(s.GetFuturesAllColumns()), kFuturesDefault);
}

TEST(SettingsChartIndicators, FirstCallFillsTheDefaultsOnce) {
  CAppSettings s;
  EXPECT_EQ(ToVector(s.GetSubChartIndicators()), (std::vector<DWORD>{3, 6}));
  EXPECT_EQ(ToVector(s.GetMainChartIndicators()), (std::vector<DWORD>{1}));
  // Unlike the column lists, an emptied indicator list stays empty: the defaults are filled in by
  // the first call only, so a chart can be left without indicators.
  s.GetSubChartIndicators().RemoveAll();
  s.GetMainChartIndicators().RemoveAll();
  EXPECT_EQ(s.GetSubChartIndicators().GetSize(), 0);
  EXPECT_EQ(s.GetMainChartIndicators().GetSize(), 0);
}

TEST_F(SettingsFileTest, SubChartDefaultsAlsoFillTheIndicatorIdList) {
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  // Called for its side effect alone: it fills the sub-chart list and the id list. The main chart
  // getter is not called, so its list is expected as constructed.
  s.GetSubChartIndicators();
  ASSERT_TRUE(s.Save());
  SettingsValues expected = Defaults();
  expected.subChart = {3, 6};
  // The id list is expected to run from 1 to 118 without gaps.
  for (uint32_t id = 1; id <= 118; ++id) expected.indicatorIds.push_back(id);
  EXPECT_TRUE(SameBytes(ReadBytes(Path()), FileImage(expected)));
}

TEST_F(SettingsFileTest, StoredChartIndicatorListsAreCleanedOnEveryCall) {
  // The sub-chart list loses 1 and 11 but keeps repeats, as {8, 8, 12} shows. The main chart list
  // keeps 1, 11 and 12 and drops repeats, so {12, 3, 12, 1} becomes {12, 1}. A stored list with no
  // usable entry comes back empty and does not get the defaults.
  struct Case {
    std::vector<uint32_t> sub, main;
    std::vector<DWORD> subReturned, mainReturned;
  } cases[] = {
      {{1, 3, 11, 6}, {12, 3, 12, 1}, {3, 6}, {12, 1}},
      {{11, 1}, {2, 4, 5}, {}, {}},
      {{8, 8, 12}, {11, 11, 1}, {8, 8, 12}, {11, 1}},
  };
  for (const Case& c : cases) {
    SettingsValues v = Defaults();
    v.subChart = c.sub;
    v.mainChart = c.main;
    WriteFile(FileImage(v));
    CAppSettings s;
    s.SetHomeDir(m_dir.Dir().c_str());
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(ToVector(s.GetSubChartIndicators()), c.subReturned);
    EXPECT_EQ(ToVector(s.GetMainChartIndicators()), c.mainReturned);
    // Later entries added by callers are cleaned at the next call.
    s.GetSubChartIndicators().Add(1);
    s.GetMainChartIndicators().Add(5);
    EXPECT_EQ(ToVector(s.GetSubChartIndicators()), c.subReturned);
    EXPECT_EQ(ToVector(s.GetMainChartIndicators()), c.mainReturned);
  }
}

TEST_F(SettingsFileTest, OptionsOutsideTheirRangeReadAsTheirDefaults) {
  // The four options treat the same number differently. The chart option and start date replace
  // only 0 and -1 and keep even -2; the price adjust mode accepts 1 to 3 and the view mode 1 to 5,
  // with 1 for everything else.
  struct Case {
    int32_t stored;
    int chartOption, startDate, priceAdjust, viewMode;
  } cases[] = {
      {0, 11, 20020101, 1, 1},
      {-1, 11, 20020101, 1, 1},
      {1, 1, 1, 1, 1},
      {3, 3, 3, 3, 3},
      {4, 4, 4, 1, 4},
      {5, 5, 5, 1, 5},
      {6, 6, 6, 1, 1},
      {-2, -2, -2, 1, 1},
      {20040506, 20040506, 20040506, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SettingsValues v = Defaults();
    // One value goes into all four members, so each row of the table tests four getters with a
    // single file.
    v.chartOption = v.startDate = v.priceAdjustMode = v.chartViewMode = c.stored;
    WriteFile(FileImage(v));
    CAppSettings s;
    s.SetHomeDir(m_dir.Dir().c_str());
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.GetChartOption(), c.chartOption);
    EXPECT_EQ(s.GetStartDate(), c.startDate);
    EXPECT_EQ(s.GetPriceAdjustMode(), c.priceAdjust);
    EXPECT_EQ(s.GetChartViewMode(), c.viewMode);
    // The getters store what they give.
    ASSERT_TRUE(s.Save());
    // Starts as a copy of what was stored, so a getter that changed any other member would show as
    // a difference.
    SettingsValues after = v;
    after.chartOption = c.chartOption;
    after.startDate = c.startDate;
    after.priceAdjustMode = c.priceAdjust;
    after.chartViewMode = c.viewMode;
    EXPECT_TRUE(SameBytes(ReadBytes(Path()), FileImage(after)));
  }
}

TEST(SettingsOptions, SettersKeepModesInRange) {
  CAppSettings s;
  for (int mode : {0, 4, -1}) {
    // Sets a valid mode other than 1 first. A setter that merely ignored the bad value would leave
    // 2, so the check proves that it falls back to 1.
    s.SetPriceAdjustMode(2);
    s.SetPriceAdjustMode(mode);
    EXPECT_EQ(s.GetPriceAdjustMode(), 1) << mode;
  }
  s.SetPriceAdjustMode(3);
  EXPECT_EQ(s.GetPriceAdjustMode(), 3);
  for (int mode : {0, 6, -1}) {
    s.SetChartViewMode(2);
    s.SetChartViewMode(mode);
    EXPECT_EQ(s.GetChartViewMode(), 1) << mode;
  }
  s.SetChartViewMode(5);
  EXPECT_EQ(s.GetChartViewMode(), 5);
}

TEST_F(SettingsFileTest, StoredFontsAreGivenAndZeroFontsMeanTheSystemFonts) {
  LogFontRecord systemList = GetSystemMessageFont();
  LogFontRecord systemFixed = GetSystemFixedFont();
  // A failed system query gives a default record; without this check the comparisons below could
  // pass with two failures.
  EXPECT_FALSE(systemList.IsAllZero());
  EXPECT_FALSE(systemFixed.IsAllZero());

  // Settings that were not loaded hold zero fonts, so their getters have to answer with the
  // system's.
  CAppSettings fresh;
  LogFontRecord font;
  fresh.GetListFont(font);
  EXPECT_EQ(font, systemList);
  fresh.GetFixedFont(font);
  EXPECT_EQ(font, systemFixed);

  SettingsValues v = Defaults();
  v.listFont = FontBytes(-14, 700, 134, "宋体");
  v.fixedFont = FontBytes(16, 400, 134, "新宋体");
  WriteFile(FileImage(v));
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  ASSERT_TRUE(s.Load());
  s.GetListFont(font);
  EXPECT_EQ(font.lfHeight, -14);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfCharSet, 134);
  EXPECT_STREQ(font.lfFaceName, "宋体");
  s.GetFixedFont(font);
  EXPECT_EQ(font.lfHeight, 16);
  EXPECT_STREQ(font.lfFaceName, "新宋体");
#ifdef _WIN32
  LOGFONTA lf;
  s.GetListFont(lf);
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_STREQ(lf.lfFaceName, "宋体");
  // The system's fonts come back as records that make real fonts.
  for (int fixed = 0; fixed < 2; ++fixed) {
    // Runs the same checks on both system fonts: the list font in the first round, the fixed font
    // in the second.
    fixed ? fresh.GetFixedFont(lf) : fresh.GetListFont(lf);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    EXPECT_NE(hFont, (HFONT)NULL) << fixed;
    LOGFONTA back;
    // Reads the record back from the created font, so the face name is compared with what Windows
    // actually stored.
    ASSERT_NE(::GetObjectA(hFont, sizeof back, &back), 0);
    EXPECT_STREQ(back.lfFaceName, lf.lfFaceName);
    ::DeleteObject(hFont);
  }
#endif
}

TEST_F(SettingsFileTest, FormulasAreHeldButNotSaved) {
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  CFormula formula;
  formula.SetText("(最高价+最低价)/2");
  s.GetFormulaList().Add(formula);
  ASSERT_TRUE(s.Save());
  // The file equals that of untouched settings although a formula is held, so formulas leave no
  // trace in it.
  EXPECT_TRUE(SameBytes(ReadBytes(Path()), FileImage(Defaults())));
  EXPECT_EQ(s.GetFormulaList().GetSize(), 1);
  CAppSettings loaded;
  loaded.SetHomeDir(m_dir.Dir().c_str());
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.GetFormulaList().GetSize(), 0);
}

TEST(SettingsFormulas, ColumnTitlesComeFromTheSettings) {
  // GetColumnTitle takes nothing but an id and looks the formula up in the global settings, so a
  // local object would not do here.
  CAppSettings& s = GetAppSettings();
  CFormula formula;
  formula.SetId(10001);
  formula.SetTitle("双倍现价");
  formula.SetText("现价 * 2");
  s.GetFormulaList().Add(formula);
  // Formula columns are titled from the user's formula list ...
  EXPECT_EQ(GetColumnTitle(10001), CString("双倍现价"));
  EXPECT_EQ(GetColumnTitle(10002), CString(""));
  // ... and the quote columns from the quote column titles, which the
  // formulas are written in.
  EXPECT_EQ(GetColumnTitle(3), CString("昨收"));
  EXPECT_EQ(GetColumnTitle(5), CString("现价"));
  CSecurity security;
  // 7.5 and its double 15 are exact in binary, which allows the plain equality check on the
  // result.
  security.GetQuote().last = 7.5f;
  double value = 0;
  EXPECT_TRUE(s.GetFormulaList()[0].Evaluate(&value, security, NULL, NULL));
  // The normalized text has the column title replaced by its field name and the blanks removed.
  EXPECT_EQ(s.GetFormulaList()[0].GetNormalizedText(), CString("close*2"));
  EXPECT_EQ(value, 15.0);
  // Empties the global list again, so later tests in the same process do not see this formula.
  s.GetFormulaList().RemoveAll();
  EXPECT_EQ(GetColumnTitle(10001), CString(""));
}

TEST_F(SettingsFileTest, FailedSaveKeepsThePreviousFile) {
  // Differs from what the fresh settings would write, so a save that reached the real file would
  // be noticed.
  const Bytes previous = FileImage(EditedValues());
  WriteFile(previous);
  // Something in the way of the temporary file: the save cannot be written.
  std::filesystem::create_directory(Path() + ".tmp");
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(SameBytes(ReadBytes(Path()), previous));
}

TEST_F(SettingsFileTest, SaveIntoAMissingDirectoryWritesNothing) {
  CAppSettings s;
  // The home directory is joined to the file name as it stands, so it must end in a separator;
  // this takes the kind the temporary directory already uses.
  std::string missing = m_dir.Dir() + "nowhere" + (m_dir.Dir().back() == '/' ? "/" : "\\");
  s.SetHomeDir(missing.c_str());
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(FileExists(missing));
}

TEST_F(SettingsFileTest, LeftoversOfAnInterruptedSaveDoNotMatter) {
  const Bytes previous = FileImage(EditedValues());
  WriteFile(previous);
  WriteBytes(Path() + ".tmp", Bytes{'V', 'T', 'L'});  // a save killed half-way
  // The cut-off temporary file must be neither loaded nor mixed into the new one: the load takes
  // the real file, and the save that follows replaces the leftover.
  EXPECT_TRUE(SameBytes(LoadAndResave(), previous));
  EXPECT_FALSE(FileExists(Path() + ".tmp"));
}

TEST_F(SettingsFileTest, SaveReplacesTheExistingFile) {
  CAppSettings s;
  s.SetHomeDir(m_dir.Dir().c_str());
  ASSERT_TRUE(s.Save());
  // Changes one member between the saves, so the comparison shows that the second file took the
  // place of the first.
  s.SetChartViewMode(3);
  ASSERT_TRUE(s.Save());
  SettingsValues expected = Defaults();
  expected.chartViewMode = 3;
  EXPECT_TRUE(SameBytes(ReadBytes(Path()), FileImage(expected)));
}

TEST(SettingsHomeDir, IsTheProgramDirectoryWithItsSeparator) {
  CAppSettings s;
  // No directory was set, so this is the program's own. The checks below look for the test program
  // itself in it.
  CString dir = s.GetHomeDir();
  ASSERT_FALSE(dir.IsEmpty());
#ifdef _WIN32
  EXPECT_EQ(dir.Right(1), CString("\\"));
  EXPECT_TRUE(FileExists(std::string(dir) + "zolt_settings_tests.exe")) << dir.GetString();
#else
  EXPECT_EQ(dir.Right(1), CString("/"));
  EXPECT_TRUE(FileExists(std::string(dir) + "zolt_settings_tests")) << dir.GetString();
#endif
  // The path is the directory and the file name put together with nothing in between.
  EXPECT_EQ(s.GetFilePath(), dir + "VTLZOLT");
  s.SetHomeDir("C:\\elsewhere\\");
  EXPECT_EQ(s.GetFilePath(), CString("C:\\elsewhere\\VTLZOLT"));
}

TEST_F(SettingsFileTest, RestoringEveryIndicatorDefaultSavesTheUserSettingsAtOnce) {
  CAppSettings& s = GetAppSettings();
  s.SetHomeDir(m_dir.Dir().c_str());
  s.GetIndicatorSet().m_cci.m_nPeriod = 40;
  // Has nothing to do with the indicators, so finding it in the file shows that the whole settings
  // are saved and not only the indicator set.
  s.SetChartViewMode(2);
  ASSERT_FALSE(FileExists(Path()));
  // No Save call follows: restoring all defaults on the global indicator set has to write the file
  // by itself, with the CCI period back at its default.
  s.GetIndicatorSet().SetDefaultsAll();
  SettingsValues expected = Defaults();
  expected.chartViewMode = 2;
  EXPECT_TRUE(SameBytes(ReadBytes(Path()), FileImage(expected)));
  // The global object lives on after this test while the temporary directory does not, so both
  // changes are taken back.
  s.SetChartViewMode(1);
  s.SetHomeDir("");
}

TEST(SettingsCurrentSecurity, IsTheCurrentRecordOfTheMasterList) {
  CSecurityList& master = GetSecurityList();
  master.Clear();
  const char* codes[] = {"1414", "EURUSD", "cu0612"};
  const MarketTag markets[] = {kMarketJZWH, kMarketGCWH, kMarketSHQH};
  for (int i = 0; i < 3; ++i) {
    CSecurity record;
    record.SetCode(markets[i], codes[i]);
    master.Add(record);
  }
  // Rebuilt after the last Add, so that the lookups by code below work on all three records.
  master.RebuildIndex();

  CAppSettings s;
  CSecurity current;
  // Nothing has been selected yet, so there is no current record and the result is 0.
  EXPECT_EQ(s.GetCurrentSecurity(&current), 0);
  EXPECT_EQ(s.SelectSecurityByCode("EURUSD", 0), 1);
  ASSERT_EQ(s.GetCurrentSecurity(&current), 1);
  EXPECT_STREQ(current.GetCode(), "EURUSD");
  // The selection made through the settings object is the master list's own current index, not a
  // private copy.
  EXPECT_EQ(master.GetCurrentIndex(), 1);
  EXPECT_EQ(s.SelectNextSecurity(&current), 1);
  EXPECT_STREQ(current.GetCode(), "cu0612");
  EXPECT_EQ(s.SelectNextSecurity(&current), 0);  // past the last: none current
  EXPECT_EQ(s.GetCurrentSecurity(NULL), 0);
  // Moving back from the first record wraps round to the last, whereas moving on from the last
  // ended with no current record.
  EXPECT_EQ(s.SelectSecurity(0), 1);
  EXPECT_EQ(s.SelectPreviousSecurity(&current), 1);  // from the first to the last
  EXPECT_STREQ(current.GetCode(), "cu0612");
  // The indexes run from 0 to 2, so 3 is refused; after this and the unknown code no record is
  // current.
  EXPECT_EQ(s.SelectSecurity(3), 0);
  EXPECT_EQ(s.SelectSecurityByCode("nothing"), 0);
  EXPECT_EQ(s.GetCurrentSecurity(NULL), 0);
  // The master list is shared by the whole process, so it is left empty for other tests.
  master.Clear();
}

}  // namespace
