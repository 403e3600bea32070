/*
 * Turns the message, request and connect structs into packed bytes at fixed offsets and back. Each
 * Write function has a Read function with the same offsets, so a change to one must be made in the
 * other, in the size constant and in the checks that read counts from the block. The Build
 * functions size a whole block, run a writer over each entry and then fill in the header, if there
 * is one. Readers take a bare pointer and check no length, so the caller must first know that the
 * full record is there, as MessageFits establishes for message blocks.
 */
#include "platform/quotefeed/FeedPayload.h"

#include "platform/quotefeed/FeedWire.h"

namespace feedpayload {

using namespace feedwire;

namespace {

// Builds a block of `header` bytes followed by one fixed-size entry per element.
template <typename T, typename W>
Bytes BuildEntries(size_t header, size_t entrySize, const std::vector<T>& entries, W write) {
  // The zero fill covers the header, which the callers with a header field write afterwards. With
  // no header and no entries the block is empty, and a Part made from it has a null pointer.
  Bytes b(header + entrySize * entries.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) write(b.data() + header + entrySize * i, entries[i]);
  return b;
}

}  // namespace

// The count field has 16 bits, so one list can name at most 65535 codes.
void WriteForexCodeListHeader(uint8_t* p, const ForexCodeListHeader& h) {
  PutU32(p, 0, h.feedTime);
  PutU16(p, 4, h.count);
}
ForexCodeListHeader ReadForexCodeListHeader(const uint8_t* p) {
  ForexCodeListHeader h;
  h.feedTime = GetU32(p, 0);
  h.count = GetU16(p, 4);
  return h;
}
// The fields meet without gaps: 2 bytes of code, 10 of short name and 24 of name make the 36 bytes
// of an entry.
void WriteForexCodeEntry(uint8_t* p, const ForexCodeEntry& e) {
  PutU16(p, 0, e.code);
  PutText(p, 2, 10, e.shortName, false);
  PutText(p, 12, 24, e.name, false);
}
// Each text goes into an array one byte longer than its field, so a name that fills all 24 bytes
// still has room for its terminator.
ForexCodeEntry ReadForexCodeEntry(const uint8_t* p) {
  ForexCodeEntry e;
  e.code = GetU16(p, 0);
  GetText(p, 2, 10, e.shortName);
  GetText(p, 12, 24, e.name);
  return e;
}
Bytes BuildForexCodeList(uint32_t feedTime, const std::vector<ForexCodeEntry>& entries) {
  Bytes b = BuildEntries(kForexCodeListHeaderSize, kForexCodeEntrySize, entries, WriteForexCodeEntry);
  // The header is written last, over the zeros that BuildEntries left. The second entry of a list
  // starts at 6 + 36 = 42.
  WriteForexCodeListHeader(b.data(), ForexCodeListHeader{feedTime, (uint32_t)entries.size()});
  return b;
}

void WriteForexSnapshotEntry(uint8_t* p, const ForexSnapshotEntry& e) {
  PutU16(p, 0, e.code);
  // The prices lie at 2, 6, 10, 14, 18 and 22, ending at 26, the entry size. None is on a 4-byte
  // boundary within the entry, one reason to go through PutI32 and GetI32 instead of laying a
  // struct over the bytes.
  for (int i = 0; i < 6; ++i) PutI32(p, 2 + 4 * i, e.price[i]);
}
ForexSnapshotEntry ReadForexSnapshotEntry(const uint8_t* p) {
  ForexSnapshotEntry e;
  e.code = GetU16(p, 0);
  for (int i = 0; i < 6; ++i) e.price[i] = GetI32(p, 2 + 4 * i);
  return e;
}
Bytes BuildForexSnapshot(const std::vector<ForexSnapshotEntry>& entries) {
  Bytes b = BuildEntries(kForexSnapshotHeaderSize, kForexSnapshotEntrySize, entries,
                         WriteForexSnapshotEntry);
  PutU16(b.data(), 0, (uint32_t)entries.size());
  return b;
}

void WriteForexRealtimeEntry(uint8_t* p, const ForexRealtimeEntry& e) {
  PutU16(p, 0, e.code);
  PutI32(p, 2, e.bid);
  PutI32(p, 6, e.ask);
}
ForexRealtimeEntry ReadForexRealtimeEntry(const uint8_t* p) {
  ForexRealtimeEntry e;
  e.code = GetU16(p, 0);
  e.bid = GetI32(p, 2);
  e.ask = GetI32(p, 6);
  return e;
}
// The block carries the time but not the number of entries; whoever sends it must pass that number
// as lParam, or ForexFits rejects the message.
Bytes BuildForexRealtime(uint32_t time, const std::vector<ForexRealtimeEntry>& entries) {
  Bytes b = BuildEntries(kForexRealtimeHeaderSize, kForexRealtimeEntrySize, entries,
                         WriteForexRealtimeEntry);
  PutU32(b.data(), 0, time);
  return b;
}

void WriteForexTickEntry(uint8_t* p, const ForexTickEntry& e) {
  PutU32(p, 0, e.time);
  PutI32(p, 4, e.price);
}
ForexTickEntry ReadForexTickEntry(const uint8_t* p) {
  ForexTickEntry e;
  e.time = GetU32(p, 0);
  e.price = GetI32(p, 4);
  return e;
}
Bytes BuildForexTicks(const std::vector<ForexTickEntry>& entries) {
  Bytes b = BuildEntries(kForexTicksHeaderSize, kForexTickEntrySize, entries, WriteForexTickEntry);
  PutU32(b.data(), 0, (uint32_t)entries.size());
  return b;
}
// Goes with BuildForexTicks or BuildForexMinutes as the lParam block, since neither of those
// blocks says which code it belongs to.
Bytes BuildForexCodeBlock(uint32_t code) {
  Bytes b(kForexCodeBlockSize, 0);
  PutU16(b.data(), 0, code);
  return b;
}

// The entries are bare prices with no time of their own; only the start time is sent. For 240
// prices the block takes 6 + 240 * 4 = 966 bytes. The count has 16 bits here, against 32 for ticks
// and bars.
Bytes BuildForexMinutes(uint32_t startTime, const std::vector<uint32_t>& prices) {
  Bytes b(kForexMinutesHeaderSize + kForexMinuteEntrySize * prices.size(), 0);
  PutU32(b.data(), 0, startTime);
  PutU16(b.data(), 4, (uint32_t)prices.size());
  for (size_t i = 0; i < prices.size(); ++i)
    PutU32(b.data(), kForexMinutesHeaderSize + kForexMinuteEntrySize * i, prices[i]);
  return b;
}

// The order is open, close, high, low, not the common open, high, low, close. Swapping two of them
// would still pass the size checks.
void WriteForexKLineEntry(uint8_t* p, const ForexKLineEntry& e) {
  PutI32(p, 0, e.time);
  PutI32(p, 4, e.open);
  PutI32(p, 8, e.close);
  PutI32(p, 12, e.high);
  PutI32(p, 16, e.low);
}
ForexKLineEntry ReadForexKLineEntry(const uint8_t* p) {
  ForexKLineEntry e;
  e.time = GetI32(p, 0);
  e.open = GetI32(p, 4);
  e.close = GetI32(p, 8);
  e.high = GetI32(p, 12);
  e.low = GetI32(p, 16);
  return e;
}
Bytes BuildForexKLines(const std::vector<ForexKLineEntry>& entries) {
  Bytes b = BuildEntries(kForexKLinesHeaderSize, kForexKLineEntrySize, entries, WriteForexKLineEntry);
  PutU32(b.data(), 0, (uint32_t)entries.size());
  return b;
}
// The bars name neither their code nor their period, so this block has to travel with them as
// lParam.
Bytes BuildForexKLineParam(uint32_t code, uint32_t period) {
  Bytes b(kForexKLineParamSize, 0);
  PutU16(b.data(), 0, code);
  PutU16(b.data(), 2, period);
  return b;
}

void WriteInfoTitlesParam(uint8_t* p, const InfoTitlesParam& h) {
  PutU16(p, 0, h.code);
  PutU16(p, 2, h.kind);
  // The reader skips these four bytes. They are zeroed because the caller's buffer may hold
  // anything.
  PutU32(p, 4, 0);
  PutU32(p, 8, h.count);
}
InfoTitlesParam ReadInfoTitlesParam(const uint8_t* p) {
  InfoTitlesParam h;
  h.code = GetU16(p, 0);
  h.kind = GetU16(p, 2);
  h.count = GetU32(p, 8);
  return h;
}
// The date comes before the id here, while kind 2 has the id first. Bytes 0-1 and 8-9 are unused
// and set to zero, and the title fills 10 to 109.
void WriteInfoTitleKind1(uint8_t* p, const InfoTitleEntry& e) {
  PutU16(p, 0, 0);
  PutU32(p, 2, e.dateOrValue);
  PutU16(p, 6, e.id);
  PutU16(p, 8, 0);
  PutText(p, 10, kInfoTitleSize, e.title);
}
InfoTitleEntry ReadInfoTitleKind1(const uint8_t* p) {
  InfoTitleEntry e;
  e.dateOrValue = GetU32(p, 2);
  e.id = GetU16(p, 6);
  GetText(p, 10, kInfoTitleSize, e.title);
  return e;
}
// The id and date stand in the opposite order from kind 1, and four unused bytes follow the title,
// which ends at 108, making 112 bytes in all.
void WriteInfoTitleKind2(uint8_t* p, const InfoTitleEntry& e) {
  PutU16(p, 0, e.id);
  PutU16(p, 2, 0);
  PutU32(p, 4, e.dateOrValue);
  PutText(p, 8, kInfoTitleSize, e.title);
  PutU32(p, 108, 0);
}
// Must only be given kind 2 entries: read as kind 1, the same bytes would yield a wrong date and
// id without an error.
InfoTitleEntry ReadInfoTitleKind2(const uint8_t* p) {
  InfoTitleEntry e;
  e.id = GetU16(p, 0);
  e.dateOrValue = GetU32(p, 4);
  GetText(p, 8, kInfoTitleSize, e.title);
  return e;
}
// The choice has to match ForexFits, which also treats each kind other than 2 as kind 1. For kind
// 2 the leading four bytes stay zero, and no count is written: it goes into the InfoTitlesParam
// block.
Bytes BuildInfoTitles(uint32_t kind, const std::vector<InfoTitleEntry>& entries) {
  if (kind == 2)
    return BuildEntries(kInfoTitleKind2Offset, kInfoTitleKind2EntrySize, entries, WriteInfoTitleKind2);
  return BuildEntries(0, kInfoTitleKind1EntrySize, entries, WriteInfoTitleKind1);
}

// The id takes 32 bits here but only 16 in the title entries. The length must equal the size of
// the text block exactly, or ForexFits rejects the message.
void WriteInfoContentParam(uint8_t* p, const InfoContentParam& h) {
  PutU16(p, 0, h.code);
  PutU16(p, 2, h.kind);
  PutU32(p, 4, h.id);
  PutU32(p, 8, h.length);
}
InfoContentParam ReadInfoContentParam(const uint8_t* p) {
  InfoContentParam h;
  h.code = GetU16(p, 0);
  h.kind = GetU16(p, 2);
  h.id = GetU32(p, 4);
  h.length = GetU32(p, 8);
  return h;
}

// As with InfoContentParam, the length is that of the text sent in the other block: a text of 300
// bytes needs 300 here.
void WritePushedMessageParam(uint8_t* p, const PushedMessageParam& h) {
  PutU32(p, 0, h.time);
  PutU32(p, 4, h.length);
}
PushedMessageParam ReadPushedMessageParam(const uint8_t* p) {
  PushedMessageParam h;
  h.time = GetU32(p, 0);
  h.length = GetU32(p, 4);
  return h;
}

// Same size and same offsets for date, id and title as a kind 1 title, but bytes 0 and 1 hold the
// two kind characters instead of zeros.
void WriteNewsTitleEntry(uint8_t* p, const NewsTitleEntry& e) {
  PutU8(p, 0, (uint8_t)e.kind);
  PutU8(p, 1, (uint8_t)e.subKind);
  PutU32(p, 2, e.date);
  PutU16(p, 6, e.id);
  PutU16(p, 8, 0);
  PutText(p, 10, kInfoTitleSize, e.title);
}
NewsTitleEntry ReadNewsTitleEntry(const uint8_t* p) {
  NewsTitleEntry e;
  // The byte is cast back to char, so a character with its high bit set survives the round trip
  // through uint8_t.
  e.kind = (char)GetU8(p, 0);
  e.subKind = (char)GetU8(p, 1);
  e.date = GetU32(p, 2);
  e.id = GetU16(p, 6);
  GetText(p, 10, kInfoTitleSize, e.title);
  return e;
}
Bytes BuildNewsTitles(const std::vector<NewsTitleEntry>& entries) {
  return BuildEntries(0, kNewsTitleEntrySize, entries, WriteNewsTitleEntry);
}
// The lParam block of kMsgNewsTitles is such a 4-byte block, holding the number of titles.
Bytes BuildU32Block(uint32_t value) {
  Bytes b(4, 0);
  PutU32(b.data(), 0, value);
  return b;
}

// A 3-byte prefix and a 5-byte name fill the 8 bytes. The reader's arrays have 4 and 6 bytes,
// which leaves room for the terminators.
void WriteNameTableEntry(uint8_t* p, const NameTableEntry& e) {
  PutText(p, 0, 3, e.prefix);
  PutText(p, 3, 5, e.name);
}
NameTableEntry ReadNameTableEntry(const uint8_t* p) {
  NameTableEntry e;
  GetText(p, 0, 3, e.prefix);
  GetText(p, 3, 5, e.name);
  return e;
}
// The matching lParam is the size of this block in bytes, so ten entries go with 80, not 10.
Bytes BuildNameTable(const std::vector<NameTableEntry>& entries) {
  return BuildEntries(0, kNameTableEntrySize, entries, WriteNameTableEntry);
}

// The single exchange byte at 12 puts the numbers after it at odd offsets. Bytes 0-3 and 17-18 are
// unused and written as zero; the last field ends at 57.
void WriteFuturesCodeEntry(uint8_t* p, const FuturesCodeEntry& e) {
  PutU32(p, 0, 0);
  PutText(p, 4, kFuturesCodeSize, e.code, false);
  PutU8(p, 12, (uint8_t)e.exchange);
  PutU16(p, 13, e.multiplier);
  PutU16(p, 15, e.open);
  PutU16(p, 17, 0);
  PutU16(p, 19, e.high);
  PutU16(p, 21, e.low);
  PutU16(p, 23, e.bid);
  PutU16(p, 25, e.ask);
  PutU16(p, 27, e.bidVolume);
  PutU16(p, 29, e.askVolume);
  PutU16(p, 31, e.last);
  PutU32(p, 33, e.volume);
  PutU32(p, 37, e.openInterest);
  PutU32(p, 41, e.amount);
  PutU16(p, 45, e.settlement);
  PutU16(p, 47, e.prevSettlement);
  PutU16(p, 49, e.histHigh);
  PutU16(p, 51, e.histLow);
  PutU16(p, 53, e.upperLimit);
  PutU16(p, 55, e.lowerLimit);
}
FuturesCodeEntry ReadFuturesCodeEntry(const uint8_t* p) {
  FuturesCodeEntry e;
  GetText(p, 4, kFuturesCodeSize, e.code);
  e.exchange = (char)GetU8(p, 12);
  e.multiplier = GetU16(p, 13);
  e.open = GetU16(p, 15);
  // Skips from 15 to 19, past the two unused bytes at 17.
  e.high = GetU16(p, 19);
  e.low = GetU16(p, 21);
  e.bid = GetU16(p, 23);
  e.ask = GetU16(p, 25);
  e.bidVolume = GetU16(p, 27);
  e.askVolume = GetU16(p, 29);
  e.last = GetU16(p, 31);
  e.volume = GetU32(p, 33);
  e.openInterest = GetU32(p, 37);
  e.amount = GetU32(p, 41);
  e.settlement = GetU16(p, 45);
  e.prevSettlement = GetU16(p, 47);
  e.histHigh = GetU16(p, 49);
  e.histLow = GetU16(p, 51);
  e.upperLimit = GetU16(p, 53);
  e.lowerLimit = GetU16(p, 55);
  return e;
}
Bytes BuildFuturesCodeList(const std::vector<FuturesCodeEntry>& entries) {
  return BuildEntries(0, kFuturesCodeEntrySize, entries, WriteFuturesCodeEntry);
}
// Only the count at offset 4 is set; the first four bytes keep their zeros.
Bytes BuildFuturesCodeListParam(uint32_t count) {
  Bytes b(kFuturesCodeListParamSize, 0);
  PutU32(b.data(), 4, count);
  return b;
}

// Serves ticks and minutes alike: 8 bytes of code and the count at 8 make 12 bytes.
void WriteFuturesSeriesParam(uint8_t* p, const FuturesSeriesParam& h) {
  PutText(p, 0, kFuturesCodeSize, h.code, false);
  PutU32(p, 8, h.count);
}
FuturesSeriesParam ReadFuturesSeriesParam(const uint8_t* p) {
  FuturesSeriesParam h;
  GetText(p, 0, kFuturesCodeSize, h.code);
  h.count = GetU32(p, 8);
  return h;
}

// Open interest comes before volume and amount here, as in the realtime entry. The code list has
// volume first and the bars have open interest last, so offsets cannot be copied from one layout
// to another.
void WriteFuturesTickEntry(uint8_t* p, const FuturesTickEntry& e) {
  PutU32(p, 0, e.time);
  PutU16(p, 4, e.bid);
  PutU16(p, 6, e.ask);
  PutU16(p, 8, e.price);
  PutU32(p, 10, e.openInterest);
  PutU32(p, 14, e.volume);
  PutU32(p, 18, e.amount);
}
FuturesTickEntry ReadFuturesTickEntry(const uint8_t* p) {
  FuturesTickEntry e;
  e.time = GetU32(p, 0);
  e.bid = GetU16(p, 4);
  e.ask = GetU16(p, 6);
  e.price = GetU16(p, 8);
  e.openInterest = GetU32(p, 10);
  e.volume = GetU32(p, 14);
  e.amount = GetU32(p, 18);
  return e;
}
Bytes BuildFuturesTicks(const std::vector<FuturesTickEntry>& entries) {
  return BuildEntries(0, kFuturesTickEntrySize, entries, WriteFuturesTickEntry);
}

// The 16-bit price puts the volume at 6, and 4 + 2 + 4 gives the 10 bytes of an entry.
void WriteFuturesMinuteEntry(uint8_t* p, const FuturesMinuteEntry& e) {
  PutU32(p, 0, e.time);
  PutU16(p, 4, e.price);
  PutU32(p, 6, e.volume);
}
FuturesMinuteEntry ReadFuturesMinuteEntry(const uint8_t* p) {
  FuturesMinuteEntry e;
  e.time = GetU32(p, 0);
  e.price = GetU16(p, 4);
  e.volume = GetU32(p, 6);
  return e;
}
Bytes BuildFuturesMinutes(const std::vector<FuturesMinuteEntry>& entries) {
  return BuildEntries(0, kFuturesMinuteEntrySize, entries, WriteFuturesMinuteEntry);
}

void WriteFuturesKLineParam(uint8_t* p, const FuturesKLineParam& h) {
  PutText(p, 0, kFuturesCodeSize, h.code, false);
  PutU8(p, 8, h.period);
  // Bytes 9 to 13 are not read, but are cleared so that nothing left in the caller's buffer is
  // sent along. The count follows at 14, in one byte, so it can be at most 255.
  for (size_t i = 9; i < 14; ++i) PutU8(p, i, 0);
  PutU8(p, 14, h.count);
}
FuturesKLineParam ReadFuturesKLineParam(const uint8_t* p) {
  FuturesKLineParam h;
  GetText(p, 0, kFuturesCodeSize, h.code);
  h.period = GetU8(p, 8);
  h.count = GetU8(p, 14);
  return h;
}
// Prices run open, close, high, low as in the forex bars, but in 16 bits each, so the 32-bit
// volume starts at 12.
void WriteFuturesKLineEntry(uint8_t* p, const FuturesKLineEntry& e) {
  PutU32(p, 0, e.time);
  PutU16(p, 4, e.open);
  PutU16(p, 6, e.close);
  PutU16(p, 8, e.high);
  PutU16(p, 10, e.low);
  PutU32(p, 12, e.volume);
  PutU32(p, 16, e.amount);
  PutU32(p, 20, e.openInterest);
}
FuturesKLineEntry ReadFuturesKLineEntry(const uint8_t* p) {
  FuturesKLineEntry e;
  e.time = GetU32(p, 0);
  e.open = GetU16(p, 4);
  e.close = GetU16(p, 6);
  e.high = GetU16(p, 8);
  e.low = GetU16(p, 10);
  e.volume = GetU32(p, 12);
  e.amount = GetU32(p, 16);
  e.openInterest = GetU32(p, 20);
  return e;
}
Bytes BuildFuturesKLines(const std::vector<FuturesKLineEntry>& entries) {
  return BuildEntries(0, kFuturesKLineEntrySize, entries, WriteFuturesKLineEntry);
}

// Each quote carries its own time, whereas the forex quotes share one at the head of the block.
void WriteFuturesRealtimeEntry(uint8_t* p, const FuturesRealtimeEntry& e) {
  PutText(p, 0, kFuturesCodeSize, e.code, false);
  PutU32(p, 8, e.time);
  PutU16(p, 12, e.bid);
  PutU16(p, 14, e.ask);
  PutU16(p, 16, e.bidVolume);
  PutU16(p, 18, e.askVolume);
  PutU16(p, 20, e.last);
  PutU16(p, 22, e.settlement);
  PutU32(p, 24, e.openInterest);
  PutU32(p, 28, e.volume);
  PutU32(p, 32, e.amount);
}
FuturesRealtimeEntry ReadFuturesRealtimeEntry(const uint8_t* p) {
  FuturesRealtimeEntry e;
  GetText(p, 0, kFuturesCodeSize, e.code);
  e.time = GetU32(p, 8);
  e.bid = GetU16(p, 12);
  e.ask = GetU16(p, 14);
  e.bidVolume = GetU16(p, 16);
  e.askVolume = GetU16(p, 18);
  e.last = GetU16(p, 20);
  e.settlement = GetU16(p, 22);
  e.openInterest = GetU32(p, 24);
  e.volume = GetU32(p, 28);
  e.amount = GetU32(p, 32);
  return e;
}
// The block has no header, so the number of quotes must be sent as lParam; two quotes make 72
// bytes.
Bytes BuildFuturesRealtime(const std::vector<FuturesRealtimeEntry>& entries) {
  return BuildEntries(0, kFuturesRealtimeEntrySize, entries, WriteFuturesRealtimeEntry);
}

// The count has 32 bits and the start time is signed, so negative values come back unchanged.
void WriteForexKLineRequest(uint8_t* p, const ForexKLineRequest& r) {
  PutU16(p, 0, r.code);
  PutU16(p, 2, r.period);
  PutU32(p, 4, r.count);
  PutI32(p, 8, r.startTime);
}
ForexKLineRequest ReadForexKLineRequest(const uint8_t* p) {
  ForexKLineRequest r;
  r.code = GetU16(p, 0);
  r.period = GetU16(p, 2);
  r.count = GetU32(p, 4);
  r.startTime = GetI32(p, 8);
  return r;
}
void WriteForexInfoRequest(uint8_t* p, const ForexInfoRequest& r) {
  PutU16(p, 0, r.code);
  PutU16(p, 2, r.kind);
  // What this holds depends on the command the block is sent with, a date or an id, and the block
  // itself does not say which.
  PutU32(p, 4, r.value);
}
ForexInfoRequest ReadForexInfoRequest(const uint8_t* p) {
  ForexInfoRequest r;
  r.code = GetU16(p, 0);
  r.kind = GetU16(p, 2);
  r.value = GetU32(p, 4);
  return r;
}
void WriteFuturesKLineRequest(uint8_t* p, const FuturesKLineRequest& r) {
  PutText(p, 0, kFuturesCodeSize, r.code, false);
  PutU8(p, 8, r.period);
  // The count directly follows the period here, at 9, whereas the reply's parameter block has it
  // at 14.
  PutU8(p, 9, r.count);
  PutI32(p, 10, r.startTime);
}
FuturesKLineRequest ReadFuturesKLineRequest(const uint8_t* p) {
  FuturesKLineRequest r;
  GetText(p, 0, kFuturesCodeSize, r.code);
  r.period = GetU8(p, 8);
  r.count = GetU8(p, 9);
  r.startTime = GetI32(p, 10);
  return r;
}

void WriteConnectBlock(uint8_t* p, const ConnectFields& c) {
  // Clears the whole record first, because no field covers bytes 138 and 139, between proxyAuth
  // and proxyUser.
  std::memset(p, 0, kConnectBlockSize);
  PutText(p, 0, 64, c.serverHost);
  PutI32(p, 64, c.serverPort);
  PutText(p, 68, 64, c.proxyHost);
  PutI32(p, 132, c.proxyPort);
  PutU8(p, 136, c.proxyKind);
  PutU8(p, 137, c.proxyAuth);
  PutText(p, 140, 100, c.proxyUser);
  PutText(p, 240, 100, c.proxyPass);
  PutU32(p, 340, c.window);
}
ConnectFields ReadConnectBlock(const uint8_t* p) {
  ConnectFields c;
  // The host and proxy arrays are exactly as long as their fields, without the extra byte the
  // other structs have. Reading one byte less, 63 of 64 here and 99 of 100 below, leaves room for
  // the terminator, so a 64-character host would lose its last character.
  GetText(p, 0, 63, c.serverHost);
  c.serverPort = GetI32(p, 64);
  GetText(p, 68, 63, c.proxyHost);
  c.proxyPort = GetI32(p, 132);
  c.proxyKind = GetU8(p, 136);
  c.proxyAuth = GetU8(p, 137);
  GetText(p, 140, 99, c.proxyUser);
  GetText(p, 240, 99, c.proxyPass);
  c.window = GetU32(p, 340);
  return c;
}

}  // namespace feedpayload
