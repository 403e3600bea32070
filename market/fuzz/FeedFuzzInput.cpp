#include "market/fuzz/FeedFuzzInput.h"

#include <cstring>

#include "market/FeedDecoders.h"
#include "platform/quotefeed/FeedMessageCheck.h"

using namespace feedpayload;

namespace {

// A small master list the frames can name: the codes the hostile and sample
// frames use, each holding ticks and minutes so the live paths run too.
void Fill(CSecurityList& list) {
  const char* forex[] = {"1414", "114", "0"};
  const char* futures[] = {"cu0601", "m0601", ""};
  for (const char* code : forex) {
    CSecurity s;
    s.SetCode(kMarketJZWH, code);
    list.Add(s);
  }
  for (const char* code : futures) {
    CSecurity s;
    s.SetCode(kMarketSHQH, code);
    list.Add(s);
  }
  for (int i = 0; i < list.GetSize(); ++i) {
    CSecurity* r = list.GetRecordAt(i);
    TickRecord t = {};
    t.time = 1129615200;
    t.last = 1;
    r->GetTickArray().Add(t);
    MinuteRecord m = {};
    m.valid = 1;
    m.time = 1129615200;
    m.price = 1;
    r->GetMinuteArray().Add(m);
  }
  list.RebuildIndex();
}

// What the main frame's handler would decode; -1 when the decoder refused the
// message, 0 for a message without a decoder.
int Decode(CSecurityList& list, FeedLinkFlags& flags, FuturesNameTable& names, bool forex, uint32_t msg, const Part& w,
           const Part& l, int32_t lValue, bool* decoded) {
  *decoded = true;
  if (forex) {
    switch (msg) {
      case kMsgForexRealtime: return DecodeForexRealtime(list, w, lValue);
      case kMsgForexCodeList: return DecodeForexCodeList(list, l, flags);
      case kMsgForexSnapshot: return DecodeForexSnapshot(list, l);
      case kMsgForexTicks: return DecodeForexTicks(list, w, l);
      case kMsgForexMinutes: return DecodeForexMinutes(list, w, l);
      case kMsgForexKLines: return DecodeForexKLines(list, w, l);
      case kMsgInfoTitles: return DecodeInfoTitles(list, w, l);
      case kMsgNewsTitles: return DecodeNewsTitles(list, w, l);
      case kMsgInfoContent: {
        InfoContentAction a = DecodeInfoContent(list, w, l);
        // What the handler writes to a file: every byte of it must be in the block.
        if (a.valid && a.length && (a.text != w.data || a.length > w.size)) return 1;
        return a.valid ? 0 : -1;
      }
      case kMsgPushedMessage: {
        PushedMessage m;
        return DecodePushedMessage(w, l, m) ? 0 : -1;
      }
      default: break;
    }
  } else {
    switch (msg) {
      case kMsgFuturesNameTable2: {
        FuturesNameTable stored;
        StoreFuturesNameTable(stored, w, lValue);
        if (stored.bytes.empty()) return -1;
        names = stored;
        return 0;
      }
      case kMsgFuturesCodeList: return DecodeFuturesCodeList(list, w, l, names, flags);
      case kMsgFuturesTicks: return DecodeFuturesTicks(list, w, l);
      case kMsgFuturesMinutes: return DecodeFuturesMinutes(list, w, l);
      case kMsgFuturesKLines: return DecodeFuturesKLines(list, w, l);
      case kMsgFuturesRealtime: return DecodeFuturesRealtime(list, w, lValue);
      default: break;
    }
  }
  *decoded = false;
  return 0;
}

}  // namespace

bool RunFeedFuzzInput(const uint8_t* data, size_t size, std::string* fault) {
  if (size < 1) return true;
  const bool forex = (data[0] & 1) == 0;
  const FeedLibrary library = forex ? kForexLibrary : kFuturesLibrary;
  CSecurityList list;
  Fill(list);
  FeedLinkFlags flags;
  FuturesNameTable names;
  feedproto::FrameDecoder stream;
  // In pieces, as the socket hands them over.
  const uint8_t* p = data + 1;
  size_t left = size - 1;
  size_t piece = 1 + data[0] % 61;
  bool consistent = true;
  while (left > 0 && consistent) {
    size_t n = left < piece ? left : piece;
    if (!stream.Feed(p, n)) break;
    p += n;
    left -= n;
    feedproto::Frame f;
    while (consistent && stream.Next(f)) {
      if (f.type != feedproto::kMessage) continue;
      // Each block in an allocation of its own size, so a read past it shows.
      std::vector<uint8_t> w(f.w), l(f.l);
      // A decoder is given numbers where the form has them: a block sent in their
      // place is for the libraries to refuse, as they do.
      MessageForm form = FormOfMessage(library, f.code);
      Part seenW = form.w == kBlockParam ? Part(w) : Part(), seenL = form.l == kBlockParam ? Part(l) : Part();
      const bool fits = MessageFits(library, f.code, seenW, seenL, f.wValue, f.lValue);
      bool decoded = false;
      int r = Decode(list, flags, names, forex, f.code, seenW, seenL, f.lValue, &decoded);
      bool liveWithoutEntries = (f.code == kMsgForexRealtime && forex) && f.lValue <= 0;
      if (decoded && !fits && r != -1 && !liveWithoutEntries) {
        consistent = false;
        if (fault) *fault = "message " + std::to_string(f.code) + " decoded from blocks of " +
                            std::to_string(seenW.size) + " and " + std::to_string(seenL.size) + " bytes that do not fit";
      }
      if (decoded && r == 1 && f.code == kMsgInfoContent && forex) {
        consistent = false;
        if (fault) *fault = "an information text reaches past its block";
      }
    }
  }
  return consistent;
}

std::vector<uint8_t> FeedFuzzInput(bool forex, const std::vector<feedproto::Frame>& frames) {
  std::vector<uint8_t> input(1, forex ? 0 : 1);
  for (const feedproto::Frame& f : frames) {
    std::vector<uint8_t> bytes = feedproto::EncodeFrame(f);
    input.insert(input.end(), bytes.begin(), bytes.end());
  }
  return input;
}
