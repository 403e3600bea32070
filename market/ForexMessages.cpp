// Decoding of the foreign-exchange library's messages (WM_USER+201 to +223).
#include <cstdio>
#include <cstring>

#include "market/FeedDecoders.h"
#include "market/LiveMinutes.h"
#include "market/MarketTime.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

namespace {

// Prices arrive as integers in steps of 0.0001: 12345 stands for 1.2345.
const float kForexScale = 0.0001f;
const int kFullPage = 255;

float Fx(int32_t v) { return (float)v * kForexScale; }

CSecurity* FindRecord(CSecurityList& list, const char* code) {
  int index = -1;
  if (!list.Lookup(code, nullptr, &index)) return nullptr;
  return list.GetRecordAt(index);
}

// By the number, as the list's text index would find its "%u" text.
CSecurity* FindForex(CSecurityList& list, uint32_t code) { return list.GetRecordAt(list.LookupNumber(code)); }

// The code's last two digits, or the digits before them, being 14 selects kMarketJZWH: 1427, 2714
// and 1414 all do. Any other code, such as 2731, is kMarketGCWH.
MarketTag ForexMarketOf(uint32_t code) {
  return code / 100 == 14 || code % 100 == 14 ? kMarketJZWH : kMarketGCWH;
}

// The decoders below call this before reading any field of their blocks. lValue carries the entry
// count where it comes with the message rather than in a block.
bool Fits(uint32_t message, const Part& w, const Part& l, int32_t lValue = 0) {
  return MessageFits(kForexLibrary, message, w, l, 0, lValue);
}

}  // namespace

// Shared with the futures decoders: stores one reply of bars in the series of its cycle.
void StoreKLineReply(CSecurity& record, int cycle, uint32_t count, const KLineBar* bars) {
  CKLineSeries& series = record.GetKLine(cycle);
  // A short page means there is nothing older to ask for: 254 bars, or none, clear the flag, while
  // 255 leave it as it was.
  if (count < (uint32_t)kFullPage) series.SetMoreHistory(0);
  // The last intraday bar of a reply (5 to 240 minutes) is still forming.
  uint32_t stored = cycle >= kCycle5Min && cycle <= kCycle240Min && count > 0 ? count - 1 : count;
  // AddOrUpdate replaces a bar of equal time, so a reply that overlaps the stored history adds no
  // duplicates. A bar missing one of its four prices is skipped.
  for (uint32_t i = 0; i < stored; ++i) {
    KLineBar bar = bars[i];
    if (!IsPresent(bar.open) || !IsPresent(bar.high) || !IsPresent(bar.low) || !IsPresent(bar.close)) continue;
    CMarketTime t(bar.time);
    // The key has to suit the cycle, as FindByTime searches by it: a date for day bars and longer,
    // else a packed minute.
    bar.dateKey = IsDayOrLongerCycle(cycle) ? (uint32_t)t.GetDate() : t.GetPackedMinute();
    series.AddOrUpdate(bar);
  }
}

// Returns -1 for a message that does not fit, 0 while the futures list is still to come and 1 once
// both lists are in.
int DecodeForexCodeList(CSecurityList& list, const Part& param, FeedLinkFlags& flags) {
  if (!Fits(kMsgForexCodeList, Part(), param)) return -1;
  const uint8_t* block = param.data;
  ForexCodeListHeader h = ReadForexCodeListHeader(block);
  // Whichever link reports first, the list ends up holding both markets.
  if (!flags.futures) list.Clear();
  for (uint32_t i = 0; i < h.count; ++i) {
    ForexCodeEntry e = ReadForexCodeEntry(block + kForexCodeListHeaderSize + i * kForexCodeEntrySize);
    CSecurity record;
    char code[16];
    std::snprintf(code, sizeof code, "%u", e.code);
    record.SetCode(ForexMarketOf(e.code), code);
    record.SetName(e.code == 1414 ? "美元指数" : e.name);
    record.SetShortName(e.shortName);
    list.Add(record);
  }
  list.SetTradeDate((int32_t)h.feedTime);
  list.RebuildIndex();
  // Tells DecodeFuturesCodeList to add to this list instead of clearing it.
  flags.forex = 1;
  return flags.futures ? 1 : 0;
}

int DecodeForexSnapshot(CSecurityList& list, const Part& param) {
  if (!Fits(kMsgForexSnapshot, Part(), param)) return -1;
  const uint8_t* block = param.data;
  uint32_t n = feedwire::GetU16(block, 0);
  int updated = 0;
  for (uint32_t i = 0; i < n; ++i) {
    ForexSnapshotEntry e = ReadForexSnapshotEntry(block + kForexSnapshotHeaderSize + i * kForexSnapshotEntrySize);
    CSecurity* r = FindForex(list, e.code);
    if (!r) continue;
    QuoteFields& q = r->GetQuote();
    r->SetFeedTime(list.GetFeedTime());
    // One feed price serves as both the open and the previous close.
    q.open = q.prevClose = Fx(e.price[0]);
    q.last = Fx(e.price[1]);
    q.high = Fx(e.price[2]);
    q.low = Fx(e.price[3]);
    q.bid = Fx(e.price[4]);
    q.ask = Fx(e.price[5]);
    ++updated;
  }
  return updated;
}

// Applies live bid and ask prices to the quotes, extends ticks and minutes already loaded, and
// returns how many entries matched a record.
int DecodeForexRealtime(CSecurityList& list, const Part& w, int32_t count) {
  if (count <= 0) return 0;  // nothing to store; the views are told all the same
  if ((uint32_t)count > kMaxFeedEntries || !Fits(kMsgForexRealtime, w, Part(), count)) return -1;
  const uint8_t* block = w.data;
  int32_t time = feedwire::GetI32(block, 0);
  int updated = 0;
  CLiveMinutes minutes;
  for (int32_t i = 0; i < count; ++i) {
    ForexRealtimeEntry e = ReadForexRealtimeEntry(block + kForexRealtimeHeaderSize + i * kForexRealtimeEntrySize);
    CSecurity* r = FindForex(list, e.code);
    if (!r) continue;
    QuoteFields& q = r->GetQuote();
    r->SetFeedTime(time);
    // The last price is the midpoint of bid and ask: 0.00005 is half a price step, so 12340 and
    // 12350 give 24690 * 0.00005 = 1.2345. The 64-bit sum cannot overflow.
    q.last = (float)((int64_t)e.bid + e.ask) * 0.00005f;
    q.bid = Fx(e.bid);
    q.ask = Fx(e.ask);
    if (q.last > q.high) q.high = q.last;
    if (q.last < q.low) q.low = q.last;  // a low of 0 (no snapshot yet) stays 0
    CTickArray& ticks = r->GetTickArray();
    // Live trades only extend a loaded day. Ticks are requested only while the array is empty, so
    // a lone live record would keep the day's trades from being fetched.
    if (ticks.GetSize() > 0) {
      TickRecord t = {};
      t.time = time;
      t.open = q.open;
      t.high = q.high;
      t.low = q.low;
      t.last = q.last;
      ticks.Add(t);
    }
    if (r->GetMinuteArray().GetSize() > 0) {
      MinuteRecord m = {};
      m.valid = 1;
      m.time = time;
      m.price = q.last;
      minutes.Set(r, m);
    }
    ++updated;
  }
  minutes.Store();
  return updated;
}

// Gives the codes as text in block order, unknown and repeated ones included. The block's size is
// not tested here, so the caller must know that it holds count entries.
std::vector<CString> ReadForexRealtimeCodes(const uint8_t* block, int32_t count) {
  std::vector<CString> codes;
  if (!block || count < 1 || (uint32_t)count > kMaxFeedEntries) return codes;
  codes.reserve(count);
  CString code;
  for (int32_t i = 0; i < count; ++i) {
    code.Format("%u", ReadForexRealtimeEntry(block + kForexRealtimeHeaderSize + i * kForexRealtimeEntrySize).code);
    codes.push_back(code);
  }
  return codes;
}

// Appends the trades in w to the security whose 16-bit code opens l. Only time and last price are
// filled; an unlisted code returns 0.
int DecodeForexTicks(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgForexTicks, w, l)) return -1;
  const uint8_t* block = w.data;
  uint32_t n = feedwire::GetU32(block, 0);
  if (n > kMaxFeedEntries) return -1;
  CSecurity* r = FindForex(list, feedwire::GetU16(l.data, 0));
  if (!r) return 0;
  CTickArray& ticks = r->GetTickArray();
  for (uint32_t i = 0; i < n; ++i) {
    ForexTickEntry e = ReadForexTickEntry(block + kForexTicksHeaderSize + i * kForexTickEntrySize);
    TickRecord t = {};
    t.time = (int32_t)e.time;
    t.last = Fx(e.price);
    ticks.Add(t);
  }
  return 1;
}

// The prices come without times: entry i belongs to start + 60 * i seconds, so a start of 36000
// puts the third price at 36120.
int DecodeForexMinutes(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgForexMinutes, w, l)) return -1;
  const uint8_t* block = w.data;
  uint32_t start = feedwire::GetU32(block, 0);
  uint32_t n = feedwire::GetU16(block, 4);
  CSecurity* r = FindForex(list, feedwire::GetU16(l.data, 0));
  if (!r) return 0;
  CMinuteArray& minutes = r->GetMinuteArray();
  // The whole reply is written in place, after one growth.
  const int at = minutes.GetSize();
  // The new slots hold no values yet, so the loop below must write all n of them.
  MinuteRecord* out = minutes.AppendUninitialized((int)n);
  bool ordered = true;
  int32_t previous = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // The only unsigned prices of this library.
    float price = (float)feedwire::GetU32(block, kForexMinutesHeaderSize + i * kForexMinuteEntrySize) * kForexScale;
    const MinuteRecord m = {1, (int32_t)(start + 60 * i), 0, 0, price, 0, 0};
    ordered &= CMinuteArray::KeepsOrder(previous, m);
    previous = m.time;
    out[i] = m;
  }
  minutes.TidyReply(at, ordered);
  return 1;
}

// l gives the code in bytes 0 and 1 and the period in bytes 2 and 3. A reply without bars still
// reaches StoreKLineReply, where it ends the history.
int DecodeForexKLines(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgForexKLines, w, l)) return -1;
  const uint8_t* block = w.data;
  const uint8_t* param = l.data;
  uint32_t n = feedwire::GetU32(block, 0);
  uint32_t period = feedwire::GetU16(param, 2);
  // A period the terminal never asks for must not land in the day series.
  if (n > kMaxFeedEntries || period > 8) return -1;
  CSecurity* r = FindForex(list, feedwire::GetU16(param, 0));
  if (!r) return 0;
  std::vector<KLineBar> bars(n);
  for (uint32_t i = 0; i < n; ++i) {
    ForexKLineEntry e = ReadForexKLineEntry(block + kForexKLinesHeaderSize + i * kForexKLineEntrySize);
    KLineBar& b = bars[i];
    b = KLineBar();
    b.time = e.time;
    b.open = Fx(e.open);
    b.close = Fx(e.close);
    b.high = Fx(e.high);
    b.low = Fx(e.low);
  }
  // Feed periods 0..8 are cycles 1..9.
  StoreKLineReply(*r, (int)period + 1, n, bars.data());
  return 1;
}

// Kinds 1 and 2 differ in entry layout but both end up as InfoRecords; other kinds return 0 and
// store nothing.
int DecodeInfoTitles(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgInfoTitles, w, l) || !w.data) return -1;
  const uint8_t* block = w.data;
  InfoTitlesParam p = ReadInfoTitlesParam(l.data);
  if (p.count > kMaxFeedEntries) return -1;
  if (p.kind != 1 && p.kind != 2) return 0;
  CSecurity* r = FindForex(list, p.code);
  if (!r) return 0;
  CInfoArray& infos = r->GetInfoArray((int)p.kind);
  for (uint32_t i = 0; i < p.count; ++i) {
    InfoRecord rec = {};
    if (p.kind == 1) {
      InfoTitleEntry e = ReadInfoTitleKind1(block + i * kInfoTitleKind1EntrySize);
      rec.dateValue = (int32_t)e.dateOrValue;
      CMarketTime t(0);
      if (t.SetFromDate(e.dateOrValue)) rec.time = t.GetTime();
      rec.id = (uint16_t)e.id;
      std::memcpy(rec.title, e.title, sizeof rec.title);
    } else {
      InfoTitleEntry e = ReadInfoTitleKind2(block + kInfoTitleKind2Offset + i * kInfoTitleKind2EntrySize);
      // 1 January 1990 at the entry's hour and minute, as a packed minute.
      rec.dateValue = (int32_t)(e.dateOrValue % 10000 + 1010000);
      CMarketTime t(0);
      if (t.SetFromPacked((uint32_t)rec.dateValue, -1)) rec.time = t.GetTime();
      rec.id = (uint16_t)e.id;
      std::memcpy(rec.title, e.title, sizeof rec.title);
    }
    // The copy fills the whole title field, so its last byte is overwritten to guarantee a
    // terminator.
    rec.title[sizeof rec.title - 1] = 0;
    infos.AddOrUpdate(rec);
  }
  return 1;
}

// News goes to the list itself, not to a security. The result counts the entries read, including
// those that overwrote a stored title.
int DecodeNewsTitles(CSecurityList& list, const Part& w, const Part& l) {
  if (!Fits(kMsgNewsTitles, w, l)) return -1;
  const uint8_t* block = w.data;
  uint32_t n = feedwire::GetU32(l.data, 0);
  if (n > kMaxFeedEntries) return -1;
  CInfoArray& news = list.GetNewsArray();
  for (uint32_t i = 0; i < n; ++i) {
    NewsTitleEntry e = ReadNewsTitleEntry(block + i * kNewsTitleEntrySize);
    InfoRecord rec = {};
    rec.dateValue = (int32_t)e.date;
    rec.id = (uint16_t)e.id;
    rec.kind = e.kind;
    rec.subKind = e.subKind;
    std::memcpy(rec.title, e.title, sizeof rec.title);
    rec.title[sizeof rec.title - 1] = 0;
    news.AddOrUpdate(rec);
  }
  return (int)n;
}

// Works out where an arrived text belongs without changing the list. The result's text points into
// the message's own data, so it must be used or copied while that data lives.
InfoContentAction DecodeInfoContent(CSecurityList& list, const Part& text, const Part& l) {
  InfoContentAction a;
  // The text's length is its block's size: nothing past the bytes that came is
  // ever written or shown.
  if (!Fits(kMsgInfoContent, text, l)) return a;
  InfoContentParam p = ReadInfoContentParam(l.data);
  a.valid = true;
  std::snprintf(a.code, sizeof a.code, "%u", p.code);
  a.kind = p.kind;
  a.id = p.id;
  a.text = text.data;
  a.length = (uint32_t)text.size;
  a.isNews = p.code == 9999 && p.kind == 5;
  if (a.isNews) a.what = InfoContentAction::kNews;
  CSecurity* r = FindRecord(list, a.code);
  if (!r) return a;
  if (p.kind == 4) {
    a.what = InfoContentAction::kF10;
    return a;
  }
  const CInfoArray& infos = r->GetInfoArray((int)p.kind);
  for (int i = 0; i < infos.GetSize(); ++i) {
    const InfoRecord* rec = infos.ElementAt(i);
    // Stored ids are 16 bits wide, so the message's id is cut to match. Dates are not compared, so
    // several records can match.
    if (rec->id == (uint16_t)p.id) a.fileIds.push_back(rec->id);
  }
  if (!a.fileIds.empty()) a.what = InfoContentAction::kInfoFiles;
  return a;
}

// Text too long for the buffer is cut to leave room for the terminator; an empty text gives an
// empty string.
bool DecodePushedMessage(const Part& text, const Part& l, PushedMessage& out) {
  if (!Fits(kMsgPushedMessage, text, l)) return false;
  PushedMessageParam p = ReadPushedMessageParam(l.data);
  out.time = (int32_t)p.time;
  out.shown = 0;
  size_t n = text.size < sizeof out.text - 1 ? text.size : sizeof out.text - 1;
  if (n) std::memcpy(out.text, text.data, n);
  out.text[n] = 0;
  return true;
}

// Drops the oldest messages before adding: with 12 held and a limit of 10, excess is 12 - 9 = 3,
// which leaves 9 plus the new one. A limit below 1 changes nothing.
void KeepPushedMessage(CArray<PushedMessage, const PushedMessage&>& messages, const PushedMessage& m, int limit) {
  if (limit < 1) return;
  INT_PTR excess = messages.GetSize() - (limit - 1);
  if (excess > 0) messages.RemoveAt(0, excess);
  messages.Add(m);
}

const char* ForexLinkErrorText() { return "网络异常中断，请重新连接!"; }
