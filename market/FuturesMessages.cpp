// Decoding of the futures library's messages (WM_USER+62 to +92).
#include <cstdio>
#include <cstring>

#include "market/FeedDecoders.h"
#include "market/LiveMinutes.h"
#include "market/MarketTime.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

// Defined with the forex decoders and declared by hand here; a signature changed there must be
// changed here too, or the link fails.
void StoreKLineReply(CSecurity& record, int cycle, uint32_t count, const KLineBar* bars);

namespace {

// An empty code is turned away before the lookup; like an unknown one, it gives null.
CSecurity* FindFutures(CSecurityList& list, const char* code) {
  int index = -1;
  if (!code[0] || !list.Lookup(code, nullptr, &index)) return nullptr;
  return list.GetRecordAt(index);
}

bool Fits(uint32_t message, const Part& w, const Part& l, int32_t lValue = 0) {
  return MessageFits(kFuturesLibrary, message, w, l, 0, lValue);
}

// Maps exchange letters to market tags. An unknown letter still gets a tag, so its codes are
// listed rather than dropped.
MarketTag FuturesMarketOf(char exchange) {
  switch (exchange) {
    case 'A': return kMarketSHQH;
    case 'B': return kMarketZZQH;
    case 'C': return kMarketDLQH;
    default: return kMarketUKNW;
  }
}

// Volume changes between the last two ticks. The counters are cumulative, but a
// correction can make one fall: the difference is signed, never wrapped.
void UpdateTradeVolumes(CSecurity& r) {
  const CTickArray& ticks = r.GetTickArray();
  int n = ticks.GetSize();
  // With fewer than two ticks there is no difference to take, and the quote keeps its values.
  if (n < 2) return;
  const TickRecord* last = ticks.ElementAt(n - 1);
  const TickRecord* before = ticks.ElementAt(n - 2);
  QuoteFields& q = r.GetQuote();
  // Saved before the next line overwrites it. Volumes of 1000 and then 1012 make lastTradeVolume
  // 12, and its former value moves here.
  q.prevTradeVolume = q.lastTradeVolume;
  q.lastTradeVolume = (float)((double)last->volume - (double)before->volume);
  q.openInterestChange = (float)((double)last->openInterest - (double)before->openInterest);
}

}  // namespace

// Finds where a contract code's number starts: 2 for "ab2405", and -1 for a null code or one
// without digits.
int FindFirstDigit(const char* code) {
  if (!code) return -1;
  for (int i = 0; code[i]; ++i)
    if (code[i] >= '0' && code[i] <= '9') return i;
  return -1;
}

// length is in bytes, count in whole entries. A rejected table leaves the earlier one in place.
// The table must arrive before the code list, whose records take their names from it.
void StoreFuturesNameTable(FuturesNameTable& table, const Part& w, int32_t length) {
  if (length <= 0 || (uint32_t)length > kMaxFeedEntries * kNameTableEntrySize) return;
  if (!Fits(kMsgFuturesNameTable2, w, Part(), length)) return;
  table.bytes.assign(w.data, w.data + length);
  table.count = length / (int32_t)kNameTableEntrySize;
}

// Joins the name listed for the code's letters with the rest of the code: if prefix "ab" is named
// "X", "ab2405" becomes "X2405". The first exact match wins; without one, name is empty. size must
// be at least 1.
void FuturesNameFromTable(const FuturesNameTable& table, const char* code, char* name, size_t size) {
  name[0] = 0;
  int digit = FindFirstDigit(code);
  std::string prefix = digit < 0 ? std::string() : std::string(code, (size_t)digit);
  for (int i = 0; i < table.count; ++i) {
    NameTableEntry e = ReadNameTableEntry(table.bytes.data() + i * kNameTableEntrySize);
    if (prefix == e.prefix) {
      std::snprintf(name, size, "%s%s", e.name, digit < 0 ? "" : code + digit);
      return;
    }
  }
}

// Counterpart of DecodeForexCodeList: 1 once both lists are in, 0 while the forex one is awaited,
// -1 for a reply it rejects.
int DecodeFuturesCodeList(CSecurityList& list, const Part& w, const Part& l, FuturesNameTable& names,
                          FeedLinkFlags& flags) {
  if (!Fits(kMsgFuturesCodeList, w, l)) return -1;
  const uint8_t* block = w.data;
  uint32_t n = feedwire::GetU32(l.data, 4);
  // An empty list is refused before Clear, so it cannot wipe the codes already held.
  if (n == 0 || n > kMaxFeedEntries) return -1;
  if (!flags.forex) list.Clear();
  for (uint32_t i = 0; i < n; ++i) {
    FuturesCodeEntry e = ReadFuturesCodeEntry(block + i * kFuturesCodeEntrySize);
    CSecurity record;
    record.SetCode(FuturesMarketOf(e.exchange), e.code);
    record.SetShortName(e.code);
    char name[64];
    FuturesNameFromTable(names, e.code, name, sizeof name);
    record.SetName(name);
    QuoteFields& q = record.GetQuote();
    q.multiplier = (float)e.multiplier;
    q.open = (float)e.open;
    q.high = (float)e.high;
    q.low = (float)e.low;
    q.bid = (float)e.bid;
    q.ask = (float)e.ask;
    q.bidVolume = (float)e.bidVolume;
    q.askVolume = (float)e.askVolume;
    q.last = (float)e.last;
    q.volume = (float)e.volume;
    q.openInterest = (float)e.openInterest;
    q.amount = (float)e.amount;
    q.settlement = (float)e.settlement;
    q.prevSettlement = q.prevClose = (float)e.prevSettlement;
    q.historicalHigh = (float)e.histHigh;
    q.historicalLow = (float)e.histLow;
    q.upperLimit = (float)e.upperLimit;
    q.lowerLimit = (float)e.lowerLimit;
    q.prevTradeVolume = q.lastTradeVolume = q.openInterestChange = 0;
    list.Add(record);
  }
  // The records have their names by now, so a table serves one code list only.
  names.Clear();
  list.RebuildIndex();
  flags.futures = 1;
  return flags.forex ? 1 : 0;
}

int DecodeFuturesTicks(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgFuturesTicks, w, l)) return -1;
  const uint8_t* block = w.data;
  FuturesSeriesParam p = ReadFuturesSeriesParam(l.data);
  if (p.count == 0 || p.count > kMaxFeedEntries) return -1;
  CSecurity* r = FindFutures(list, p.code);
  if (!r) return 0;
  CTickArray& ticks = r->GetTickArray();
  // The reply replaces the stored ticks, but only after message, count and code have been
  // accepted, so a rejected reply leaves them alone.
  ticks.RemoveAll();
  for (uint32_t i = 0; i < p.count; ++i) {
    FuturesTickEntry e = ReadFuturesTickEntry(block + i * kFuturesTickEntrySize);
    TickRecord t = {};
    t.time = (int32_t)e.time;
    t.last = (float)e.price;
    t.bid = (float)e.bid;
    t.ask = (float)e.ask;
    t.volume = (float)e.volume;
    t.amount = (float)e.amount;
    t.openInterest = (float)e.openInterest;
    ticks.Add(t);
  }
  UpdateTradeVolumes(*r);
  return 1;
}

int DecodeFuturesMinutes(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgFuturesMinutes, w, l)) return -1;
  const uint8_t* block = w.data;
  FuturesSeriesParam p = ReadFuturesSeriesParam(l.data);
  if (p.count == 0 || p.count > kMaxFeedEntries) return -1;
  CSecurity* r = FindFutures(list, p.code);
  if (!r) return 0;
  CMinuteArray& minutes = r->GetMinuteArray();
  // Written in place after one growth; entries without a time are left out.
  const int at = minutes.GetSize();
  // Makes room for the largest case, in which every entry has a time; SetSize below cuts off what
  // stays unwritten.
  MinuteRecord* out = minutes.AppendUninitialized((int)p.count);
  int stored = 0;
  bool ordered = true;
  int32_t previous = 0;
  for (uint32_t i = 0; i < p.count; ++i) {
    FuturesMinuteEntry e = ReadFuturesMinuteEntry(block + i * kFuturesMinuteEntrySize);
    if (e.time == 0) continue;
    const MinuteRecord m = {1, (int32_t)e.time, 0, 0, (float)e.price, (float)e.volume, 0};
    ordered &= CMinuteArray::KeepsOrder(previous, m);
    previous = m.time;
    out[stored++] = m;
  }
  // Drops the slots left unwritten by skipped entries, and must do so before TidyReply runs: 240
  // entries with 3 untimed add 237 records.
  minutes.SetSize(at + stored);
  minutes.TidyReply(at, ordered);
  return 1;
}

// An empty reply is refused here and leaves the history flag alone, whereas the forex decoder
// passes it on to StoreKLineReply.
int DecodeFuturesKLines(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgFuturesKLines, w, l)) return -1;
  const uint8_t* block = w.data;
  FuturesKLineParam p = ReadFuturesKLineParam(l.data);
  // A period outside 0..8 must not land in the day series.
  if (p.count == 0 || p.period > 8) return -1;
  CSecurity* r = FindFutures(list, p.code);
  if (!r) return 0;
  std::vector<KLineBar> bars(p.count);
  for (uint32_t i = 0; i < p.count; ++i) {
    FuturesKLineEntry e = ReadFuturesKLineEntry(block + i * kFuturesKLineEntrySize);
    KLineBar& b = bars[i];
    b = KLineBar();
    b.time = (int32_t)e.time;
    b.open = (float)e.open;
    b.close = (float)e.close;
    b.high = (float)e.high;
    b.low = (float)e.low;
    b.volume = (float)e.volume;
    b.amount = (float)e.amount;
    b.openInterest = (float)e.openInterest;
  }
  StoreKLineReply(*r, (int)p.period + 1, p.count, bars.data());
  return 1;
}

// Applies live quotes to the listed contracts and returns how many entries matched. Unlike in the
// forex decoder, a count of 0 returns -1.
int DecodeFuturesRealtime(CSecurityList& list, const Part& w, int32_t count) {
  if (count <= 0 || (uint32_t)count > kMaxFeedEntries || !Fits(kMsgFuturesRealtime, w, Part(), count)) return -1;
  const uint8_t* block = w.data;
  int updated = 0;
  CLiveMinutes minutes;
  for (int32_t i = 0; i < count; ++i) {
    FuturesRealtimeEntry e = ReadFuturesRealtimeEntry(block + i * kFuturesRealtimeEntrySize);
    CSecurity* r = FindFutures(list, e.code);
    if (!r) continue;
    QuoteFields& q = r->GetQuote();
    q.last = (float)e.last;
    q.bid = (float)e.bid;
    q.ask = (float)e.ask;
    q.bidVolume = (float)e.bidVolume;
    q.askVolume = (float)e.askVolume;
    q.settlement = (float)e.settlement;
    q.volume = (float)e.volume;
    q.openInterest = (float)e.openInterest;
    // A missing last price (0) must not become the day's open, high or low.
    if (IsPresent(q.last)) {
      // Values below 0.0001 count as not set, so a first price of 3500 becomes open, high and low
      // together.
      if (q.open < 0.0001f) q.open = q.last;
      if (q.last > q.high || q.high < 0.0001f) q.high = q.last;
      if (q.last < q.low || q.low < 0.0001f) q.low = q.last;
    }
    // An entry without a time updates the quote but makes no tick or minute.
    if (e.time != 0) {
      CTickArray& ticks = r->GetTickArray();
      // Only a loaded day is extended: ticks are requested while the array is empty, so a lone
      // live one would block that request.
      if (ticks.GetSize() > 0) {
        TickRecord t = {};
        t.time = (int32_t)e.time;
        t.open = q.open;
        t.high = q.high;
        t.low = q.low;
        t.last = q.last;
        t.volume = (float)e.volume;
        t.amount = (float)e.amount;
        t.openInterest = (float)e.openInterest;
        ticks.Add(t);
        // Called after the add, so that the new tick is the later of the two compared.
        UpdateTradeVolumes(*r);
      }
      if (r->GetMinuteArray().GetSize() > 0) {
        MinuteRecord m = {};
        m.valid = 1;
        m.time = (int32_t)e.time;
        m.price = q.last;
        m.volume = (float)e.volume;
        minutes.Set(r, m);
      }
    }
    ++updated;
  }
  minutes.Store();
  return updated;
}

std::vector<CString> ReadFuturesRealtimeCodes(const uint8_t* block, int32_t count) {
  std::vector<CString> codes;
  if (!block || count < 1 || (uint32_t)count > kMaxFeedEntries) return codes;
  codes.reserve(count);
  for (int32_t i = 0; i < count; ++i)
    codes.push_back(CString(ReadFuturesRealtimeEntry(block + i * kFuturesRealtimeEntrySize).code));
  return codes;
}

// Code 0 means no error and gives null, so the result must be tested before it is shown.
const char* FuturesErrorText(uint32_t code) {
  switch (code) {
    case 0: return nullptr;
    case 1: return "连接代理服务器错！";
    case 2: return "连接代理服务器的名或口令错！";
    case 3: return "连接服务器错！";
    case 4: return "网络异常中断！";
    default: return "网络未知异常中断！";
  }
}
