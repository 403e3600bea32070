// Test support for the settings file: the layout of the file written out field
// by field from its description, independently of the code under test, and a
// temporary program directory.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace settings_test {

typedef std::vector<uint8_t> Bytes;

// The four built-in schemes, slot by slot.
struct SlotRow {
  int slot;
  // One column per scheme, selected in the tests through a member pointer such as
  // &SlotRow::gothic.
  uint32_t classic, byzantine, gothic, baroque;
};
// Rows must stay in slot order without gaps: BuiltInSchemes appends colours row by row and never
// looks at the slot number.
const SlotRow kBuiltInRows[] = {
      {0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {2, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {3, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {4, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {5, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {6, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {7, 0xC08080, 0xF1FAF8, 0xFAFAFA, 0x7B5300},
      {8, 0xFFFFFF, 0x000000, 0x000000, 0xFCC147},
      {9, 0xD7D4CE, 0xF1FAF8, 0xFAFAFA, 0x7B5300},
      {10, 0x000000, 0x000000, 0x000000, 0xFCC147},
      {11, 0x000000, 0xF1FAF8, 0xFAFAFA, 0x7B5300},
      {12, 0xCC9999, 0xC08000, 0xC08000, 0xC7C1A0},
      {13, 0x000000, 0xF1FAF8, 0xFAFAFA, 0x7B5300},
      {14, 0x00FFFF, 0x000000, 0x000000, 0xFCC147},
      {15, 0x000000, 0xF1FAF8, 0xFAFAFA, 0x7B5300},
      {16, 0x0000A8, 0xC08000, 0xC08000, 0xC7C1A0},
      {17, 0x0000FF, 0x6200AA, 0x6A02EA, 0xBF9DFF},
      {18, 0x00FF00, 0x5A854E, 0x5E8A48, 0xFFFF00},
      {19, 0xFFFF00, 0x5A854E, 0x5E8A48, 0xFFFF00},
      {20, 0xFFFFFF, 0x000000, 0x000000, 0xFCC147},
      {21, 0xE9F3F7, 0x9CDFF7, 0x9CDFF7, 0x9CDFF7},
      {22, 0x7F7F00, 0xB5BEC6, 0xB5BEC6, 0xB5BEC6},
      {23, 0x808080, 0xC6C3C6, 0xC6C3C6, 0xC6C3C6},
      {24, 0x00FFFF, 0x88300F, 0x000000, 0x00FFFF},
      {25, 0xFFFF00, 0x000000, 0x000000, 0xFCC147},
      {26, 0xFFFFFF, 0xBC01BC, 0x0080FF, 0x4AD7FF},
      {27, 0x00FFFF, 0xB09842, 0x9F983E, 0xFFFFFF},
      {28, 0xFF54FF, 0x008000, 0x008000, 0x008000},
      {29, 0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00},
      {30, 0x00FF00, 0x000080, 0x000080, 0xA00000},
      {31, 0xE9F3F7, 0x800000, 0x800000, 0x800000},
      {32, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {33, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {34, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {35, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {36, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {37, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
};
const int kSlots = 38;

// Builds the expected bytes by appending values in little-endian order. The appenders return the
// image itself, so calls chain and the order in the source is the order in the file.
class ByteImage {
 public:
  ByteImage& U8(unsigned v) {
    // Keeps the low 8 bits only; the wider writers do the shifting before they get here.
    m_b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  ByteImage& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  // Low half first: 0x20051017 becomes 17 10 05 20. Shifting instead of copying memory makes the
  // result independent of the host's byte order.
  ByteImage& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  // Negative numbers go out in two's complement, so -15 becomes F1 FF FF FF.
  ByteImage& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  // Copies the bit pattern into an integer and writes its low half first; 2.0 becomes seven zero
  // bytes and then 40.
  ByteImage& F64(double d) {
    uint64_t u;
    static_assert(sizeof u == sizeof d, "");
    std::memcpy(&u, &d, sizeof u);
    return U32(static_cast<uint32_t>(u)).U32(static_cast<uint32_t>(u >> 32));
  }
  // Adds no length, so whatever reads the bytes back has to know the size already.
  ByteImage& Raw(const Bytes& b) {
    m_b.insert(m_b.end(), b.begin(), b.end());
    return *this;
  }
  ByteImage& Raw(const std::string& s) { return Raw(Bytes(s.begin(), s.end())); }
  // The class library's count: 16 bits, or 0xFFFF and 32 bits.
  ByteImage& Count(uint32_t n) { return n < 0xFFFF ? U16(n) : U16(0xFFFF).U32(n); }
  // The class library's string: length byte, or 0xFF and 16 bits, or 0xFF,
  // 0xFFFF and 32 bits; then the bytes, no terminator.
  ByteImage& Str(const std::string& s) {
    // The length counts bytes, not characters, which matters for the Chinese scheme names.
    size_t n = s.size();
    // The limits keep marker values out of the shorter forms. 254 bytes still fit the single
    // length byte, 255 gives FF FF 00, and 300 gives FF 2C 01. A length of 0xFFFE already takes
    // the 32-bit form.
    if (n < 0xFF)
      U8(static_cast<unsigned>(n));
    else if (n < 0xFFFE)
      U8(0xFF).U16(static_cast<unsigned>(n));
    else
      U8(0xFF).U16(0xFFFF).U32(static_cast<uint32_t>(n));
    return Raw(s);
  }
  // An empty list is just its count, two zero bytes.
  ByteImage& StrList(const std::vector<std::string>& list) {
    Count(static_cast<uint32_t>(list.size()));
    for (const std::string& s : list) Str(s);
    return *this;
  }
  // {5, 10, 20} takes 14 bytes: 03 00 and then three 32-bit values.
  ByteImage& DwList(const std::vector<uint32_t>& list) {
    Count(static_cast<uint32_t>(list.size()));
    for (uint32_t v : list) U32(v);
    return *this;
  }
  // Refers to the image's own buffer, so copy it before a temporary image goes away.
  const Bytes& bytes() const { return m_b; }

 private:
  Bytes m_b;
};

// The colour count is written from the vector's size, so a test can store a scheme with fewer or
// more colours than there are slots.
struct StoredScheme {
  std::string name;
  std::vector<uint32_t> colors;
};

// Turns the table's columns into one colour list per scheme. The order classic, byzantine, gothic,
// baroque is the one ResetToBuiltIns is expected to give.
inline std::vector<StoredScheme> BuiltInSchemes() {
  std::vector<StoredScheme> s = {{"传统式配色方案", {}}, {"拜占庭式配色方案", {}}, {"哥特式配色方案", {}},
                                 {"巴洛克式配色方案", {}}};
  for (const SlotRow& r : kBuiltInRows) {
    s[0].colors.push_back(r.classic);
    s[1].colors.push_back(r.byzantine);
    s[2].colors.push_back(r.gothic);
    s[3].colors.push_back(r.baroque);
  }
  return s;
}

// The state of a newly constructed list: the classic colours under an empty name.
inline std::vector<StoredScheme> ConstructorSchemes() {
  std::vector<StoredScheme> s = BuiltInSchemes();
  // Keeps the classic scheme because it comes first.
  s.resize(1);
  s[0].name.clear();
  return s;
}

// The indicator set's block, indicator by indicator in set order; the few
// values a test edits are parameters, the rest are the class defaults.
struct IndicatorValues {
  std::vector<uint32_t> maDays = {5, 10, 20};
  double bollUpper = 2.0;
  std::string djCode = "1414";
  int32_t atrPeriod = 14;
};

// Values follow each other with no tags or block length, so order and width are the whole format.
// One more entry in maDays moves everything after it by four bytes.
inline Bytes IndicatorBlock(const IndicatorValues& v = IndicatorValues()) {
  ByteImage b;
  // Writes plain 32-bit numbers in the order given. Lists, doubles and strings need their own
  // calls, which is why an indicator's values are often split over several lines.
  auto ints = [&b](std::initializer_list<int32_t> list) {
    for (int32_t n : list) b.I32(n);
  };
  ints({1});  // MA
  b.DwList(v.maDays);
  ints({15, -15, 10, -10});
  ints({3, 6, 12, 24, 10, -10});  // BBI
  b.F64(v.bollUpper).F64(2.0);    // BOLL
  ints({20, 10, -10});
  // P/V: nothing
  ints({4, 1});  // SAR
  b.F64(0.02).F64(0.2);
  ints({10, -10});
  // Variable in length: "1414" takes five bytes, 04 and then the four digits.
  b.Str(v.djCode);                         // DJ
  ints({12, 26, 9, 15, -15, 10, -10});     // MACD
  ints({12});                              // MIKE
  ints({12, 10, -10});                     // PSY
  b.DwList({5, 10});                       // VOLUME
  ints({15, -15, 10, -10});
  b.DwList({5, 10});                       // INTEREST
  ints({15, -15, 10, -10});
  ints({9, 3, 3, 1, 10, -10});             // KDJ
  ints({20});                              // WR
  b.DwList({10, 20});                      // RSI
  ints({10, 15, -15});
  ints({10, 10, -10});                     // BIAS
  ints({10, 10, 10, -10});                 // MTM
  ints({7});                               // DMI
  ints({10, 10, 10, -10});                 // ROC
  ints({14});                              // CCI
  b.F64(0.015);
  ints({10, 10, -10});
  ints({10, 10, 10, -10});                 // CV
  ints({26, 15, -15, 10, -10});            // ARBR
  ints({26, 10, 20, 40, 62, 10, -10});     // CR
  ints({10, 6, 10, -10});                  // OSC
  ints({7, 14, 28, 6, 10, -10});           // UOS
  ints({6, 12, 6, 10, -10});               // MAOSC
  ints({10, -10});                         // 3-6BIAS
  ints({10, 6, 10, -10});                  // DPO
  b.DwList({9, 12, 18, 24});               // KST
  ints({6, 10, -10});
  ints({8, 10, -10});                      // REI
  ints({13, 10, -10});                     // DMKI
  ints({6, 10, -10});                      // PCNT
  ints({12, 6, 10, -10});                  // HLC
  // CDP: nothing
  ints({6, 10, -10});                      // ASI
  ints({v.atrPeriod, 10, -10});            // ATR
  // 200 values of -1 make 800 bytes of FF.
  for (int i = 0; i < 200; ++i) b.I32(-1);  // reserved
  return b.bytes();
}

// Every stored member of the settings, in file order, with its default.
struct SettingsValues {
  int32_t version = 0x20051017;
  std::string reservedText1;
  std::vector<std::string> reservedList1;
  int32_t reservedNumber1 = 1;
  std::string reservedText2;
  uint16_t reservedNumber2 = 80;
  std::string reservedText3;
  std::string reservedText4;
  // Zero-based index into schemes.
  int32_t currentScheme = 0;
  std::vector<StoredScheme> schemes = ConstructorSchemes();
  std::vector<std::string> reservedList2;
  std::string reservedText5;
  int32_t reservedNumber3 = 0;
  std::string reservedText6, reservedText7, reservedText8;
  int32_t chartOption = 11;
  std::vector<uint32_t> forexShown, forexAll, futuresShown, futuresAll;
  // Written as seven separate numbers with no count in front, unlike the lists.
  int32_t reservedNumbers4To10[7] = {-1, -1, -1, -1, -1, -1, -1};
  int32_t reservedNumber11 = 0;
  std::vector<uint32_t> subChart, mainChart, indicatorIds;
  int32_t priceAdjustMode = 1;
  int32_t chartViewMode = 1;
  int32_t startDate = 20020101;
  // Parentheses matter: Bytes(60, 0) is 60 zero bytes, while braces would give the two bytes 60
  // and 0. The block is stored without a length, so another size would shift all that follows.
  Bytes listFont = Bytes(60, 0);
  Bytes fixedFont = Bytes(60, 0);
  // Left empty, it is omitted and the file ends after fixedFont; assign IndicatorBlock() to
  // include it.
  Bytes indicatorSet;  // the indicator set's own block
};

// One chunk per member as the loader takes it over (the version first), so a
// cut file can be matched member by member.
inline std::vector<Bytes> MemberChunks(const SettingsValues& v) {
  std::vector<Bytes> chunks;
  // Copies the bytes out before the temporary image in the call is destroyed.
  auto add = [&](const ByteImage& img) { chunks.push_back(img.bytes()); };
  add(ByteImage().I32(v.version));
  add(ByteImage().Str(v.reservedText1));
  add(ByteImage().StrList(v.reservedList1));
  add(ByteImage().I32(v.reservedNumber1));
  add(ByteImage().Str(v.reservedText2));
  add(ByteImage().U16(v.reservedNumber2));
  add(ByteImage().Str(v.reservedText3));
  add(ByteImage().Str(v.reservedText4));
  // Current index, scheme count and all schemes form a single chunk, since they are taken over
  // together. The scheme count is a plain 32-bit number, while the colour count inside a scheme
  // uses the short Count form. The default single unnamed scheme takes 4 + 4 + 1 + 2 + 152 = 163
  // bytes.
  ByteImage schemes;
  schemes.I32(v.currentScheme).I32(static_cast<int32_t>(v.schemes.size()));
  for (const StoredScheme& s : v.schemes) schemes.Str(s.name).DwList(s.colors);
  add(schemes);
  add(ByteImage().StrList(v.reservedList2));
  add(ByteImage().Str(v.reservedText5));
  add(ByteImage().I32(v.reservedNumber3));
  add(ByteImage().Str(v.reservedText6));
  add(ByteImage().Str(v.reservedText7));
  add(ByteImage().Str(v.reservedText8));
  add(ByteImage().I32(v.chartOption));
  add(ByteImage().DwList(v.forexShown));
  add(ByteImage().DwList(v.forexAll));
  add(ByteImage().DwList(v.futuresShown));
  add(ByteImage().DwList(v.futuresAll));
  // One chunk per number, so a cut can fall between any two of them.
  for (int32_t n : v.reservedNumbers4To10) add(ByteImage().I32(n));
  add(ByteImage().I32(v.reservedNumber11));
  add(ByteImage().DwList(v.subChart));
  add(ByteImage().DwList(v.mainChart));
  add(ByteImage().DwList(v.indicatorIds));
  add(ByteImage().I32(v.priceAdjustMode));
  add(ByteImage().I32(v.chartViewMode));
  add(ByteImage().I32(v.startDate));
  add(ByteImage().Raw(v.listFont));
  add(ByteImage().Raw(v.fixedFont));
  // An empty block adds no chunk at all: the result has 36 chunks without it and 37 with it.
  if (!v.indicatorSet.empty()) add(ByteImage().Raw(v.indicatorSet));
  return chunks;
}

// Goes out as seven raw bytes, with neither length nor terminator.
const std::string kSignature = "VTLZOLT";

// Passing just the first k chunks gives a file that ends exactly after member k.
inline Bytes Join(const std::vector<Bytes>& chunks) {
  ByteImage img;
  img.Raw(kSignature);
  for (const Bytes& c : chunks) img.Raw(c);
  return img.bytes();
}

inline Bytes FileImage(const SettingsValues& v) { return Join(MemberChunks(v)); }

// A fresh directory standing in for the program directory.
class TempDir {
 public:
  TempDir() {
    // Shared by all TempDir objects in the process, so several can exist at once under different
    // names.
    static int s_nSerial = 0;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      m_path = base / ("zolt-settings-" + std::to_string(Pid()) + "-" + std::to_string(++s_nSerial));
      // Returns false when the directory already exists, for example left over from an earlier
      // process with the same id, and the loop tries the next number. Other errors throw, so the
      // loop can't spin on them.
      if (std::filesystem::create_directory(m_path)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; a directory that can't be
    // removed is left behind.
    std::filesystem::remove_all(m_path, ec);
  }
  // With the trailing separator, as the program directory has it.
  std::string Dir() const {
#ifdef _WIN32
    return m_path.string() + "\\";
#else
    return m_path.string() + "/";
#endif
  }
  // Relies on the separator that Dir() puts at the end.
  std::string File(const std::string& name) const { return Dir() + name; }

 private:
  static long Pid() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
  }
  std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& path, const Bytes& b) {
  // Binary mode stops Windows from turning a 0A byte into 0D 0A, and trunc drops any longer
  // content from before.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A missing file gives an empty vector, the same as an empty file; FileExists tells them apart.
inline Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace settings_test
