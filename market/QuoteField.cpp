/*
 * Turns a field id and a security's quote into a title, a number, an ordering, a cell text or a
 * colour slot. Numbers come from GetQuoteFieldValue, which either reads a float through PlainField
 * or computes it against the previous close; CompareQuoteField and FormatQuoteField build on its
 * result, while GetQuoteFieldColorIndex compares quote prices directly. The column table is
 * shared, writable state without a lock: GetColumnTitle fills its titles lazily from the callbacks
 * that SetColumnTitleSources registers, so registration has to come first.
 */
#include "market/QuoteField.h"

#include <cstring>

namespace {

// Indexed directly by QuoteField, so the order must follow the enum. Slot 0 is filler that lets id
// 1 land on index 1.
const char* const kFieldTitles[] = {
    "",           "代码",   "名称",   "开盘价",   "最新价", "涨跌",   "涨幅%",  "买入价",   "卖出价",
    "震幅%",      "最高价", "最低价", "昨收",     "现手",   "买量",   "卖量",   "成交量",   "持仓量",
    "结算价",     "上限",   "下限",   "成交额",   "前结算价", "倍率", "历史最高值", "历史最低值",
};

// The float a plain field reads; null for the computed and text fields.
const float* PlainField(int id, const QuoteFields& q) {
  switch (id) {
    case kFieldOpen: return &q.open;
    case kFieldLast: return &q.last;
    case kFieldBid: return &q.bid;
    case kFieldAsk: return &q.ask;
    case kFieldHigh: return &q.high;
    case kFieldLow: return &q.low;
    case kFieldPrevClose: return &q.prevClose;
    case kFieldLastTradeVolume: return &q.lastTradeVolume;
    case kFieldBidVolume: return &q.bidVolume;
    case kFieldAskVolume: return &q.askVolume;
    case kFieldVolume: return &q.volume;
    case kFieldOpenInterest: return &q.openInterest;
    case kFieldSettlement: return &q.settlement;
    case kFieldUpperLimit: return &q.upperLimit;
    case kFieldLowerLimit: return &q.lowerLimit;
    case kFieldAmount: return &q.amount;
    case kFieldPrevSettlement: return &q.prevSettlement;
    case kFieldMultiplier: return &q.multiplier;
    case kFieldHistoricalHigh: return &q.historicalHigh;
    case kFieldHistoricalLow: return &q.historicalLow;
    default: return nullptr;
  }
}

// Equal values give the level colour, as do the two zeros of a freshly reset quote.
int Against(float x, float y) {
  if (x > y) return kColorRising;
  if (x < y) return kColorFalling;
  return kColorLevel;
}

// The index is the column position, not the field id: position 1 shows kFieldName although its id
// is 2. Rows without an initialiser start zeroed, with id 0.
QuoteColumn g_columns[kQuoteColumnCount] = {
    {-1, "", ""},
    {kFieldName, "", ""},
    {kFieldCode, "", ""},
    {kFieldPrevClose, "", "lastclose"},
    {kFieldOpen, "", "open"},
    {kFieldLast, "", "close"},
    {kFieldHigh, "", "high"},
    {kFieldLow, "", "low"},
    {kFieldChange, "", "diff"},
    {kFieldChangePercent, "", "diffpercent"},
    {kFieldRangePercent, "", "scope"},
};

ColumnTitleSource g_quoteColumnTitle = nullptr;
ColumnTitleSource g_formulaTitle = nullptr;

}  // namespace

const char* GetQuoteFieldTitle(int id) {
  if (id < kFieldCode || id > kFieldHistoricalLow) return "SLHTitles";
  return kFieldTitles[id];
}

// For a plain field out is written even when the result is 0, so callers must test the return
// value and not whether out changed.
int GetQuoteFieldValue(int id, const CSecurity& security, double* out) {
  if (out == nullptr || id < kFieldOpen || id > kFieldHistoricalLow) return 0;
  const QuoteFields& q = security.GetQuote();
  if (const float* field = PlainField(id, q)) {
    *out = *field;
    return IsPresent(*field) ? 1 : 0;
  }
  // Widened to double so that the subtraction and the percentages below are not computed in float.
  double last = q.last, prevClose = q.prevClose;
  switch (id) {
    case kFieldChange:
      *out = last - prevClose;
      // Presence is judged by the last price, not by the difference, so a change of 0 or -0.5
      // still counts as a value.
      return IsPresent(last) ? 1 : 0;
    case kFieldChangePercent:
    case kFieldRangePercent:
      // Without a previous close there is nothing to divide by: out is left alone.
      if (!IsPresent(prevClose)) return 0;
      // With a previous close of 10, a last of 10.5 gives 5 percent; a high of 11 and a low of 9.5
      // give a range of 15 percent.
      if (id == kFieldChangePercent)
        *out = (last - prevClose) * 100 / prevClose;
      else
        *out = (static_cast<double>(q.high) - q.low) * 100 / prevClose;
      return IsPresent(last) ? 1 : 0;
    default:
      return 0;
  }
}

// Ids without a numeric value, such as code and name, are missing on both sides and therefore
// compare equal.
int CompareQuoteField(int id, const CSecurity& a, const CSecurity& b) {
  double va = 0, vb = 0;
  bool pa = GetQuoteFieldValue(id, a, &va) != 0;
  bool pb = GetQuoteFieldValue(id, b, &vb) != 0;
  // Settles the missing cases before va and vb are compared, because a missing value may still
  // have left a number in them. Two missing values are equal.
  if (!pa || !pb) return pa == pb ? 0 : (pa ? 1 : -1);
  if (va > vb) return 1;
  if (va < vb) return -1;
  return 0;
}

CString FormatQuoteField(int id, const CSecurity& security) {
  CString text;
  double value = 0;
  if (id == kFieldCode) {
    text = security.GetShortName();
  } else if (id == kFieldName) {
    text = security.GetName();
  } else if (id == kFieldChangePercent || id == kFieldRangePercent || id < kFieldCode || id > kFieldHistoricalLow) {
    // Ids outside 1..25 also come here; GetQuoteFieldValue refuses them, so they end up as "-".
    if (GetQuoteFieldValue(id, security, &value)) text.Format("%.2f", value);
  } else if (GetQuoteFieldValue(id, security, &value)) {
    // A last price of 1.2345 prints as "1.2345" in a forex market and as "1" elsewhere.
    text.Format(IsForexMarket(security.GetMarket()) ? "%.4f" : "%.0f", value);
  }
  if (text.IsEmpty()) text = "-";
  return text;
}

int GetQuoteFieldColorIndex(int id, const CSecurity& security) {
  const QuoteFields& q = security.GetQuote();
  switch (id) {
    case kFieldCode:
    case kFieldName:
      return kColorCodeAndName;
    case kFieldOpen:
      return Against(q.open, q.prevClose);
    case kFieldLast:
    case kFieldChange:
    case kFieldChangePercent:
    case kFieldLastTradeVolume:
    case kFieldVolume:
    case kFieldOpenInterest:
    case kFieldAmount:
      // Volumes, open interest and amount have no direction of their own and take that of the last
      // price.
      return Against(q.last, q.prevClose);
    case kFieldBid:
    case kFieldBidVolume:
    case kFieldMultiplier:
      return Against(q.bid, q.prevClose);
    case kFieldAsk:
    case kFieldAskVolume:
      return Against(q.ask, q.prevClose);
    case kFieldHigh:
      return Against(q.high, q.prevClose);
    case kFieldLow:
      return Against(q.low, q.prevClose);
    case kFieldSettlement:
      // Settlement is measured against the previous settlement, not the previous close used by the
      // other price cells.
      return Against(q.settlement, q.prevSettlement);
    case kFieldUpperLimit:
    case kFieldHistoricalHigh:
      return kColorRising;
    case kFieldLowerLimit:
    case kFieldHistoricalLow:
      return kColorFalling;
    // Reached by the range percentage, the previous close, the previous settlement and unknown
    // ids.
    default:
      return kColorLevel;
  }
}

QuoteColumn* GetQuoteColumns() { return g_columns; }

// Titles already cached in the table are kept, so a source registered later affects just the rows
// still unfilled.
void SetColumnTitleSources(ColumnTitleSource quoteColumnTitle, ColumnTitleSource formulaTitle) {
  g_quoteColumnTitle = quoteColumnTitle;
  g_formulaTitle = formulaTitle;
}

CString GetColumnTitle(int position) {
  if (position >= 1 && position < kQuoteColumnCount) {
    QuoteColumn& row = g_columns[position];
    // Without a source the row stays unfilled, so a later call can still fetch the title once one
    // is registered.
    if (row.title[0] == '\0' && g_quoteColumnTitle != nullptr) {
      CString title = g_quoteColumnTitle(row.id);
      std::strncpy(row.title, title, 256);
      // strncpy writes no terminator when the title has 256 or more bytes; title holds 260, so
      // index 256 is in range.
      row.title[256] = '\0';
    }
    return CString(row.title);
  }
  return g_formulaTitle != nullptr ? g_formulaTitle(position) : CString();
}
