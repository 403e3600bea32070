/*
 * Decides whether the two parameters of a message have the shape its number calls for. MessageFits
 * is the way in: FormOfMessage says which parameters are blocks and which are numbers, then
 * ForexFits or FuturesFits takes the count from a block or from lParam and compares the block's
 * size with the exact size which that count gives. A block that is too long fails just as one that
 * is too short.
 */
#include "platform/quotefeed/FeedMessageCheck.h"

#include "platform/quotefeed/FeedWire.h"

namespace feedpayload {

using feedwire::GetU16;
using feedwire::GetU32;
using feedwire::GetU8;

namespace {

// Nothing else here sets known, so a number without a case in FormOfMessage keeps the default form
// and is turned down by MessageFits.
MessageForm Form(ParamForm w, ParamForm l) {
  MessageForm f;
  f.known = true;
  f.w = w;
  f.l = l;
  return f;
}

// Exactly `header` bytes and `count` entries of `entry` bytes. Counts are at most
// 32-bit and entries small, so the product cannot overflow 64 bits.
bool Holds(const Part& p, size_t header, uint64_t count, size_t entry) {
  return (uint64_t)p.size == (uint64_t)header + count * (uint64_t)entry;
}

bool Sized(const Part& p, size_t size) { return p.size == size; }

// A header of `size` bytes is there to read a count from.
bool HasHeader(const Part& p, size_t size) { return p.data != nullptr && p.size >= size; }

// Cast directly to 64 bits, a negative count would become a huge one; here -1 simply means no
// entries.
uint64_t Positive(int32_t v) { return v > 0 ? (uint64_t)v : 0; }

bool ForexFits(uint32_t message, const Part& w, const Part& l, int32_t lValue) {
  switch (message) {
    case kMsgForexRealtime:  // a count of 0 or less still carries its time
      // Three quotes need 4 + 3 * 10 = 34 bytes; a count of -1 needs exactly the 4 bytes of the
      // time.
      return Holds(w, kForexRealtimeHeaderSize, Positive(lValue), kForexRealtimeEntrySize);
    case kMsgForexCodeList:
      // The order matters: && stops before GetU16 can read offset 4 of a block shorter than its
      // header. Two codes then need 6 + 2 * 36 = 78 bytes.
      return HasHeader(l, kForexCodeListHeaderSize) &&
             Holds(l, kForexCodeListHeaderSize, GetU16(l.data, 4), kForexCodeEntrySize);
    case kMsgForexSnapshot:
      return HasHeader(l, kForexSnapshotHeaderSize) &&
             Holds(l, kForexSnapshotHeaderSize, GetU16(l.data, 0), kForexSnapshotEntrySize);
    case kMsgForexTicks:
      // The count stands in the wParam block itself; the lParam block only names the code, so its
      // size is fixed.
      return Sized(l, kForexCodeBlockSize) && HasHeader(w, kForexTicksHeaderSize) &&
             Holds(w, kForexTicksHeaderSize, GetU32(w.data, 0), kForexTickEntrySize);
    case kMsgForexMinutes:
      return Sized(l, kForexCodeBlockSize) && HasHeader(w, kForexMinutesHeaderSize) &&
             Holds(w, kForexMinutesHeaderSize, GetU16(w.data, 4), kForexMinuteEntrySize);
    case kMsgForexKLines:
      return Sized(l, kForexKLineParamSize) && HasHeader(w, kForexKLinesHeaderSize) &&
             Holds(w, kForexKLinesHeaderSize, GetU32(w.data, 0), kForexKLineEntrySize);
    case kMsgInfoTitles: {
      if (!HasHeader(l, kInfoTitlesParamSize) || !Sized(l, kInfoTitlesParamSize)) return false;
      uint32_t kind = GetU16(l.data, 2), count = GetU32(l.data, 8);
      // Kind 2 entries start four bytes in, and any other kind is measured as kind 1. Three titles
      // take 4 + 3 * 112 = 340 bytes as kind 2, but 3 * 110 = 330 as kind 1.
      if (kind == 2) return Holds(w, kInfoTitleKind2Offset, count, kInfoTitleKind2EntrySize);
      return Holds(w, 0, count, kInfoTitleKind1EntrySize);
    }
    case kMsgInfoContent:
      // The text is in one block and its length in the other, so the lParam block is checked
      // before the length is read from it. A length of 0 fits only an empty text.
      return HasHeader(l, kInfoContentParamSize) && Sized(l, kInfoContentParamSize) &&
             Sized(w, GetU32(l.data, 8));
    case kMsgPushedMessage:
      return HasHeader(l, kPushedMessageParamSize) && Sized(l, kPushedMessageParamSize) &&
             Sized(w, GetU32(l.data, 4));
    case kMsgNewsTitles:
      return HasHeader(l, 4) && Sized(l, 4) && Holds(w, 0, GetU32(l.data, 0), kNewsTitleEntrySize);
    default:  // the messages that carry numbers only
      return true;
  }
}

bool FuturesFits(uint32_t message, const Part& w, const Part& l, int32_t lValue) {
  switch (message) {
    case kMsgFuturesNameTable1:
    case kMsgFuturesNameTable2:
      // lParam is a length in bytes here, not a number of entries. The sign is tested first
      // because a negative value cast to size_t would become a huge size.
      return lValue >= 0 && Sized(w, (size_t)lValue);
    case kMsgFuturesCodeList:
      return HasHeader(l, kFuturesCodeListParamSize) && Sized(l, kFuturesCodeListParamSize) &&
             Holds(w, 0, GetU32(l.data, 4), kFuturesCodeEntrySize);
    case kMsgFuturesTicks:
    case kMsgFuturesMinutes: {
      if (!HasHeader(l, kFuturesSeriesParamSize) || !Sized(l, kFuturesSeriesParamSize)) return false;
      // Both messages share one parameter layout, so only the message number tells the entries
      // apart: five ticks and eleven minutes both fill 110 bytes.
      size_t entry = message == kMsgFuturesTicks ? kFuturesTickEntrySize : kFuturesMinuteEntrySize;
      return Holds(w, 0, GetU32(l.data, 8), entry);
    }
    case kMsgFuturesKLines:
      // The count is a single byte, so a reply holds at most 255 bars, or 255 * 24 = 6120 bytes.
      return HasHeader(l, kFuturesKLineParamSize) && Sized(l, kFuturesKLineParamSize) &&
             Holds(w, 0, GetU8(l.data, 14), kFuturesKLineEntrySize);
    case kMsgFuturesRealtime:
      // With no header, a count of 0 or less fits only an empty block, unlike the forex quotes.
      return Holds(w, 0, Positive(lValue), kFuturesRealtimeEntrySize);
    default:
      return true;
  }
}

}  // namespace

// A library other than kForexLibrary gets the futures table. A new message with blocks needs a
// case here and one in ForexFits or FuturesFits, whose default accepts blocks of whatever size.
MessageForm FormOfMessage(FeedLibrary library, uint32_t message) {
  const ParamForm V = kValueParam, B = kBlockParam;
  if (library == kForexLibrary) {
    switch (message) {
      case kMsgForexRealtime: return Form(B, V);
      case kMsgForexCodeList:
      case kMsgForexSnapshot: return Form(V, B);
      case kMsgForexTicks:
      case kMsgForexMinutes:
      case kMsgForexKLines:
      case kMsgInfoTitles:
      case kMsgInfoContent:
      case kMsgPushedMessage:
      case kMsgNewsTitles: return Form(B, B);
      case kMsgForexIgnored:
      case kMsgForexLinkError:
      case kMsgForexLoginRefused: return Form(V, V);
      default: return MessageForm();
    }
  }
  switch (message) {
    case kMsgFuturesNameTable1:
    case kMsgFuturesNameTable2:
    case kMsgFuturesRealtime: return Form(B, V);
    case kMsgFuturesCodeList:
    case kMsgFuturesTicks:
    case kMsgFuturesMinutes:
    case kMsgFuturesKLines: return Form(B, B);
    case kMsgFuturesError:
    case kMsgFuturesReset: return Form(V, V);
    default: return MessageForm();
  }
}

// wValue goes unused because no message keeps its count in wParam as a number.
bool MessageFits(FeedLibrary library, uint32_t message, const Part& w, const Part& l, int32_t /*wValue*/,
                 int32_t lValue) {
  MessageForm form = FormOfMessage(library, message);
  // This has to come before the size checks, which return true for numbers they do not list.
  if (!form.known) return false;
  // A number never comes with a block, so no value from the wire can stand for one.
  if ((form.w == kValueParam && w.size) || (form.l == kValueParam && l.size)) return false;
  return library == kForexLibrary ? ForexFits(message, w, l, lValue) : FuturesFits(message, w, l, lValue);
}

}  // namespace feedpayload
