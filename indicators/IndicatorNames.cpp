/*
 * Turns numeric ids into display text and checks whether a text consists of numeric characters.
 * The indicator, category, quote and shortcut texts sit in static tables that are filled on first
 * use, and the public getters check the index before they touch a table. Out-of-range ids
 * therefore give an empty text, while chart periods come from a switch with its own fallback text.
 */
#include "indicators/IndicatorNames.h"

#include "indicators/IndicatorTable.h"

namespace {

// Each size is the highest usable index plus one, because element 0 is taken by the table's own
// name.
enum {
  kIndicatorNameSlots = kLastIndicatorTypeId + 1,
  kCategorySlots = 5,
  kQuoteTitleSlots = 26,
  kShortcutSlots = 13,
};

// Each table keeps its own name in element 0 and is filled once, when that
// element is still empty.
const CString* IndicatorNames() {
  static CString names[kIndicatorNameSlots];
  if (names[0].IsEmpty()) {
    names[0] = "STTNames";
    for (int i = 0; i < GetIndicatorTypeCount(); ++i) {
      const IndicatorTypeInfo& t = GetIndicatorTypeAt(i);
      // Entries are placed by type id, not by position in the type table, so ids without a type
      // stay empty; an id above kLastIndicatorTypeId would write past the array.
      names[t.id] = t.longName;
    }
  }
  return names;
}

const CString* IndicatorShortNames() {
  static CString names[kIndicatorNameSlots];
  if (names[0].IsEmpty()) {
    names[0] = "STTShortNames";
    for (int i = 0; i < GetIndicatorTypeCount(); ++i) {
      const IndicatorTypeInfo& t = GetIndicatorTypeAt(i);
      names[t.id] = t.shortName;
    }
  }
  return names;
}

const CString* CategoryNames() {
  static CString names[kCategorySlots];
  if (names[0].IsEmpty()) {
    names[0] = "STTClassNames";
    // The category constants serve as indexes and must stay within 1 to 4.
    names[kCategoryTrend] = "趋势指标";
    names[kCategoryOscillator] = "振荡指标";
    names[kCategoryPressureSupport] = "压力支撑";
    names[kCategoryEnergy] = "能量指标";
  }
  return names;
}

const CString* QuoteTitles() {
  static CString titles[kQuoteTitleSlots];
  if (titles[0].IsEmpty()) {
    titles[0] = "SLHTitles";
    titles[1] = "代码";
    titles[2] = "名称";
    titles[3] = "开盘价";
    titles[4] = "现价";
    titles[5] = "涨跌";
    titles[6] = "涨幅%";
    // Slots 7, 8 and 13 to 25 are not filled and read as empty titles.
    titles[9] = "震幅%";
    titles[10] = "最高价";
    titles[11] = "最低价";
    titles[12] = "昨收";
  }
  return titles;
}

const CString* ShortcutNames() {
  static CString names[kShortcutSlots];
  if (names[0].IsEmpty()) {
    names[0] = "ACCENames";
    names[1] = "91      1分钟线";
    names[2] = "92      5分钟线";
    names[3] = "93      15分钟线";
    names[4] = "94      30分钟线";
    names[5] = "95      60分钟线";
    names[6] = "96      240分钟线";
    names[7] = "97      日线";
    names[8] = "98      周线";
    names[9] = "99      月线";
    // The code at the start of the text is independent of the index: entry 10 carries 59.
    names[10] = "59      切换实时解盘";
    names[11] = "71      实时资讯";
    names[12] = "03      行情报价";
  }
  return names;
}

// Id 0 is refused because that slot holds the table's name, not an indicator.
BOOL IsIndicatorId(int id) { return id >= 1 && id <= kLastIndicatorTypeId; }

}  // namespace

CString GetIndicatorShortName(int id) {
  return IsIndicatorId(id) ? IndicatorShortNames()[id] : CString();
}

CString GetIndicatorLongName(int id) {
  return IsIndicatorId(id) ? IndicatorNames()[id] : CString();
}

CString GetIndicatorFullName(int id) { return GetIndicatorLongName(id) + GetIndicatorShortName(id); }

CString GetIndicatorCategory(int id) {
  // The category comes from the type's entry, so an id with no entry gives an empty text.
  const IndicatorTypeInfo* t = FindIndicatorType(id);
  return t ? GetIndicatorCategoryName(t->category) : CString();
}

CString GetIndicatorCategoryName(int category) {
  return category >= 1 && category < kCategorySlots ? CategoryNames()[category] : CString();
}

CString GetCycleName(int cycle) {
  switch (cycle) {
    case 1: return "一分钟线";
    case 2: return "五分钟线";
    case 3: return "十五分钟线";
    case 4: return "三十分钟线";
    case 5: return "六十分钟线";
    case 6: return "二百四十分钟线";
    case 7: return "日线";
    case 8: return "周线";
    case 9: return "月线";
    case 10: return "季线";
    case 11: return "半年线";
    case 12: return "年线";
    default: return "未知";
  }
}

CString GetQuoteColumnTitle(int field) {
  return field >= 1 && field < kQuoteTitleSlots ? QuoteTitles()[field] : CString();
}

CString GetShortcutName(int index) {
  return index >= 1 && index < kShortcutSlots ? ShortcutNames()[index] : CString();
}

BOOL IsNumericString(const char* text, BOOL allowEmpty) {
  // A null pointer counts as an empty text.
  if (!text || !*text) return allowEmpty ? TRUE : FALSE;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned char c = *p;
    const bool digit = c >= '0' && c <= '9';
    const bool space = c == ' ' || (c >= '\t' && c <= '\r');
    // Characters are judged one at a time: "1.2.3" and a single blank pass, "-5" and "1e3" do not.
    if (!digit && c != '.' && !space) return FALSE;
  }
  return TRUE;
}
