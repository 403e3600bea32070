/*
 * Builds test input for the receiving side of the quote messages: well-formed samples, copies with
 * one part spoilt, very large messages and ordinary live quotes. MisfitCases takes each frame of
 * SampleFrames, asks FormOfMessage whether its two parts are blocks or numbers, and derives the
 * variants that fit. LargeCases and LinkErrors build their frames directly. No state is kept
 * between calls and nothing is sent here, but the order of the returned cases matters in
 * LargeCases, where live entries build on the minutes delivered just before.
 */
#include "platform/quotefeed/server/HostileFrames.h"

#include <cstdio>
#include <cstring>

#include "platform/quotefeed/FeedMessageCheck.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

namespace quotesim {

using feedproto::Frame;
using namespace feedpayload;

namespace {

// The highest count a 16-bit field can state; the forex minutes message has such a field.
const uint32_t kLargest = 65535;

// The two numbers count where a part has no block, so they default to 0 and are set only for
// messages that use them.
Frame Message(uint32_t msg, Bytes w, Bytes l, int32_t wValue = 0, int32_t lValue = 0) {
  Frame f;
  f.type = feedproto::kMessage;
  f.code = msg;
  f.w = std::move(w);
  f.l = std::move(l);
  f.wValue = wValue;
  f.lValue = lValue;
  return f;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The count is passed in and not taken from the entries, so the caller has to keep it equal to
// what it puts in the w block.
Bytes FuturesSeries(const std::string& code, uint32_t count) {
  Bytes l(kFuturesSeriesParamSize);
  FuturesSeriesParam p = {};
  std::snprintf(p.code, sizeof p.code, "%s", code.c_str());
  p.count = count;
  WriteFuturesSeriesParam(l.data(), p);
  return l;
}

Bytes FuturesKLineParamBlock(const std::string& code, uint32_t count) {
  Bytes l(kFuturesKLineParamSize);
  FuturesKLineParam p = {};
  std::snprintf(p.code, sizeof p.code, "%s", code.c_str());
  p.period = 6;
  p.count = count;
  WriteFuturesKLineParam(l.data(), p);
  return l;
}

// `last` must be at least 1, because the unsigned bid one below it would wrap at 0. The callers
// here start at 3000.
FuturesRealtimeEntry FuturesLive(const std::string& code, uint32_t time, uint32_t last) {
  FuturesRealtimeEntry e = {};
  std::snprintf(e.code, sizeof e.code, "%s", code.c_str());
  e.time = time;
  e.bid = last - 1;
  e.ask = last + 1;
  e.last = last;
  e.settlement = last;
  e.volume = 1000 + time % 1000;
  return e;
}

// The list messages carry two entries and say so, which makes these the correct baseline: raising
// a count to 3 then points just past real data. Messages without blocks are included too, so that
// their number parts get tested.
std::vector<Frame> ForexSamples(const HostileTarget& t) {
  const uint32_t code = t.forexCode;
  std::vector<Frame> out;
  out.push_back(Message(kMsgForexRealtime, BuildForexRealtime(t.now, {{code, 12000, 12010}, {code, 12001, 12011}}),
                        Bytes(), 0, 2));
  ForexCodeEntry c = {};
  c.code = code;
  std::snprintf(c.name, sizeof c.name, "%s", "HOSTILE");
  out.push_back(Message(kMsgForexCodeList, Bytes(), BuildForexCodeList(t.now, {c, c})));
  ForexSnapshotEntry s = {code, {12000, 12000, 12000, 12000, 12000, 12000}};
  out.push_back(Message(kMsgForexSnapshot, Bytes(), BuildForexSnapshot({s, s})));
  out.push_back(Message(kMsgForexTicks, BuildForexTicks({{t.now, 12000}, {t.now + 1, 12001}}), BuildForexCodeBlock(code)));
  out.push_back(Message(kMsgForexMinutes, BuildForexMinutes(t.now, {12000, 12001}), BuildForexCodeBlock(code)));
  ForexKLineEntry bar = {(int32_t)t.now, 12000, 12000, 12000, 12000};
  out.push_back(Message(kMsgForexKLines, BuildForexKLines({bar, bar}), BuildForexKLineParam(code, 6)));
  out.push_back(Message(kMsgForexIgnored, Bytes(), Bytes()));
  out.push_back(Message(kMsgForexLinkError, Bytes(), Bytes(), 0));
  out.push_back(Message(kMsgForexLoginRefused, Bytes(), Bytes()));
  InfoTitleEntry title = {20051017, 7, "HOSTILE"};
  Bytes titles(kInfoTitlesParamSize);
  // Kind 1 and count 2 have to agree with the arguments of BuildInfoTitles on the next line,
  // otherwise the sample itself would be a misfit.
  WriteInfoTitlesParam(titles.data(), InfoTitlesParam{code, 1, 2});
  out.push_back(Message(kMsgInfoTitles, BuildInfoTitles(1, {title, title}), titles));
  Bytes content(kInfoContentParamSize);
  // The last field is the text's length in bytes, 4 for "F10!". The same holds for "push" below.
  WriteInfoContentParam(content.data(), InfoContentParam{code, 4, 0, 4});
  out.push_back(Message(kMsgInfoContent, Text("F10!"), content));
  Bytes pushed(kPushedMessageParamSize);
  WritePushedMessageParam(pushed.data(), PushedMessageParam{t.now, 4});
  out.push_back(Message(kMsgPushedMessage, Text("push"), pushed));
  NewsTitleEntry news = {'A', '1', 20051017, 9, "HOSTILE"};
  out.push_back(Message(kMsgNewsTitles, BuildNewsTitles({news, news}), BuildU32Block(2)));
  return out;
}

std::vector<Frame> FuturesSamples(const HostileTarget& t) {
  const std::string& code = t.futuresCode;
  std::vector<Frame> out;
  Bytes table = BuildNameTable({{"cu", "铜"}, {"al", "铝"}});
  // For name tables the number is the size of the block in bytes, not the number of names.
  out.push_back(Message(kMsgFuturesNameTable1, table, Bytes(), 0, (int32_t)table.size()));
  out.push_back(Message(kMsgFuturesNameTable2, table, Bytes(), 0, (int32_t)table.size()));
  FuturesCodeEntry c = {};
  std::snprintf(c.code, sizeof c.code, "%s", code.c_str());
  c.exchange = 'A';
  out.push_back(Message(kMsgFuturesCodeList, BuildFuturesCodeList({c, c}), BuildFuturesCodeListParam(2)));
  FuturesTickEntry tick = {t.now, 1, 2, 3, 4, 5, 6};
  out.push_back(Message(kMsgFuturesTicks, BuildFuturesTicks({tick, tick}), FuturesSeries(code, 2)));
  FuturesMinuteEntry minute = {t.now, 3, 5};
  out.push_back(Message(kMsgFuturesMinutes, BuildFuturesMinutes({minute, minute}), FuturesSeries(code, 2)));
  FuturesKLineEntry bar = {t.now, 3, 3, 3, 3, 1, 1, 1};
  out.push_back(Message(kMsgFuturesKLines, BuildFuturesKLines({bar, bar}), FuturesKLineParamBlock(code, 2)));
  out.push_back(Message(kMsgFuturesRealtime, BuildFuturesRealtime({FuturesLive(code, t.now, 3000), FuturesLive(code, t.now, 3001)}),
                        Bytes(), 0, 2));
  out.push_back(Message(kMsgFuturesError, Bytes(), Bytes(), 4));
  out.push_back(Message(kMsgFuturesReset, Bytes(), Bytes()));
  return out;
}

// Adds one to the count a frame's entries are read by; false for a message that
// carries none.
bool RaiseCount(bool forex, Frame& f) {
  // These change a count in place at a fixed offset, without checking the block's length. They
  // suit intact samples only, and the offsets below have to follow the layouts written by the
  // Build and Write functions.
  auto add16 = [](Bytes& b, size_t at) { feedwire::PutU16(b.data(), at, feedwire::GetU16(b.data(), at) + 1); };
  auto add32 = [](Bytes& b, size_t at) { feedwire::PutU32(b.data(), at, feedwire::GetU32(b.data(), at) + 1); };
  if (forex) {
    switch (f.code) {
      // Here the count is the l number itself, not a field in a block.
      case kMsgForexRealtime: ++f.lValue; return true;
      case kMsgForexCodeList: add16(f.l, 4); return true;
      case kMsgForexSnapshot: add16(f.l, 0); return true;
      case kMsgForexTicks:
      case kMsgForexKLines: add32(f.w, 0); return true;
      case kMsgForexMinutes: add16(f.w, 4); return true;
      case kMsgInfoTitles:
      case kMsgInfoContent: add32(f.l, 8); return true;
      case kMsgPushedMessage: add32(f.l, 4); return true;
      case kMsgNewsTitles: add32(f.l, 0); return true;
      default: return false;
    }
  }
  switch (f.code) {
    // For the two name tables this claims one byte more, for live quotes one entry more.
    case kMsgFuturesNameTable1:
    case kMsgFuturesNameTable2:
    case kMsgFuturesRealtime: ++f.lValue; return true;
    case kMsgFuturesCodeList: add32(f.l, 4); return true;
    case kMsgFuturesTicks:
    case kMsgFuturesMinutes: add32(f.l, 8); return true;
    // This count is a single byte, so 255 would wrap to 0; the sample's 2 becomes 3.
    case kMsgFuturesKLines: f.l[14] = (uint8_t)(f.l[14] + 1); return true;
    default: return false;
  }
}

// The message number leads the name, so a failing case can be traced to its message. Each case
// made here holds one frame.
void AddCase(std::vector<HostileCase>& out, const Frame& f, const std::string& what) {
  out.push_back(HostileCase{std::to_string(f.code) + " " + what, {f}});
}

// Each way one part of a frame can be wrong.
void PartCases(std::vector<HostileCase>& out, const Frame& sample, bool isW, ParamForm form) {
  const char* name = isW ? "w" : "l";
  // A number part has just one misfit, a block in its place. Returning here also keeps pop_back
  // below away from the empty vector of such a part, where it would be undefined.
  if (form == kValueParam) {
    Frame f = sample;
    (isW ? f.w : f.l) = Bytes{0x00, 0x00, 0x40, 0x00};
    AddCase(out, f, std::string(name) + " block where a number belongs");
    return;
  }
  // With the block gone the number stands in its place, so a receiver that takes the part for a
  // pointer without checking would follow kHostileAddress.
  Frame missing = sample;
  (isW ? missing.w : missing.l).clear();
  (isW ? missing.wValue : missing.lValue) = kHostileAddress;
  AddCase(out, missing, std::string(name) + " missing");
  // Each variant starts from a fresh copy of the sample, so only one thing is wrong at a time. The
  // block must hold at least one byte for pop_back.
  Frame shortPart = sample;
  (isW ? shortPart.w : shortPart.l).pop_back();
  AddCase(out, shortPart, std::string(name) + " one byte short");
  Frame longPart = sample;
  (isW ? longPart.w : longPart.l).push_back(0);
  AddCase(out, longPart, std::string(name) + " one byte over");
}

}  // namespace

// The frames are built anew on each call, so a caller may alter them freely.
std::vector<Frame> SampleFrames(bool forex, const HostileTarget& target) {
  return forex ? ForexSamples(target) : FuturesSamples(target);
}

std::vector<HostileCase> MisfitCases(bool forex, const HostileTarget& target) {
  const FeedLibrary library = forex ? kForexLibrary : kFuturesLibrary;
  std::vector<HostileCase> out;
  for (const Frame& sample : SampleFrames(forex, target)) {
    MessageForm form = FormOfMessage(library, sample.code);
    PartCases(out, sample, true, form.w);
    PartCases(out, sample, false, form.l);
    Frame more = sample;
    // Messages without a count return false and add no case. The blocks keep their size, so only
    // the stated number disagrees with them.
    if (RaiseCount(forex, more)) AddCase(out, more, "count one beyond the entries");
  }
  // A text that claims more than came: the bytes after it are the terminal's own.
  for (uint32_t msg : forex ? std::vector<uint32_t>{kMsgInfoContent, kMsgPushedMessage} : std::vector<uint32_t>{}) {
    Bytes l(msg == kMsgInfoContent ? kInfoContentParamSize : kPushedMessageParamSize);
    if (msg == kMsgInfoContent)
      WriteInfoContentParam(l.data(), InfoContentParam{9999, 5, 4243, 65536});
    else
      WritePushedMessageParam(l.data(), PushedMessageParam{target.now, 65536});
    // The block sizes are right and only the claimed length is wrong, by far more than the single
    // byte RaiseCount adds.
    AddCase(out, Message(msg, Text("abcd"), l), "text length 65536 for 4 bytes");
  }
  // Numbers outside the protocol: the other library's, neighbours of the real
  // ones, the terminal's own (+207 failed log-in, +310 server chosen), WM_APP and
  // the registered messages (the libraries' own markers among them).
  std::vector<uint32_t> others = forex ? std::vector<uint32_t>{0, 1, 62, 69, 90, 200, 207, 209, 212, 219, 224, 310,
                                                              0x7C00, 0xBC00, 0xFBFF}
                                       : std::vector<uint32_t>{0, 61, 68, 91, 93, 201, 210, 207, 310, 0x7C00, 0xBC00,
                                                               0xFBFF};
  // Both blocks are empty and both numbers are set, so code that handled one of these messages as
  // if it carried a pointer would be given kHostileAddress.
  for (uint32_t msg : others)
    AddCase(out, Message(msg, Bytes(), Bytes(), kHostileAddress, kHostileAddress), "outside the protocol");
  // The list above already sends 310 with plain numbers; this one puts a block in the w part.
  AddCase(out, Message(310, Bytes{1, 2, 3, 4}, Bytes(), 0, 0), "the server choice with a block");
  return out;
}

std::vector<HostileCase> LargeCases(bool forex, const HostileTarget& t) {
  std::vector<HostileCase> out;
  if (forex) {
    // Minutes of the last 65,535 minutes, then 65,535 live entries for the same
    // security: each one sets the newest minute.
    std::vector<uint32_t> prices(kLargest);
    for (uint32_t i = 0; i < kLargest; ++i) prices[i] = 12000 + i % 97;
    // The last of the minutes falls at now - 60, so live entries stamped now come after the stored
    // series. The subtraction is unsigned and needs t.now to be at least 3932100.
    uint32_t start = t.now - 60 * kLargest;
    out.push_back({"205 65535 minutes", {Message(kMsgForexMinutes, BuildForexMinutes(start, prices),
                                                 BuildForexCodeBlock(t.forexCode))}});
    std::vector<ForexRealtimeEntry> live(kLargest);
    // Prices repeat after 50 entries, so neighbouring entries differ and each one changes the
    // newest minute.
    for (uint32_t i = 0; i < kLargest; ++i) live[i] = {t.forexCode, 12000 + (int32_t)(i % 50), 12010 + (int32_t)(i % 50)};
    out.push_back({"201 65535 entries", {Message(kMsgForexRealtime, BuildForexRealtime(t.now, live), Bytes(), 0,
                                                 (int32_t)kLargest)}});
    std::vector<NewsTitleEntry> news(kLargest);
    for (uint32_t i = 0; i < kLargest; ++i) {
      news[i] = NewsTitleEntry{'A', '1', 20051017 + i / 1000, i, {}};
      std::snprintf(news[i].title, sizeof news[i].title, "HOSTILE %u", i);
    }
    out.push_back({"223 65535 news titles", {Message(kMsgNewsTitles, BuildNewsTitles(news), BuildU32Block(kLargest))}});
    std::string text = HostileNewsText();
    Bytes content(kInfoContentParamSize);
    // Unlike the misfits, this states the text's true length in bytes. The large cases are
    // consistent in themselves and test volume and content.
    WriteInfoContentParam(content.data(), InfoContentParam{9999, 5, kHostileNewsId, (uint32_t)text.size()});
    out.push_back({"221 news text", {Message(kMsgInfoContent, Text(text), content)}});
    Bytes pushed(kPushedMessageParamSize);
    WritePushedMessageParam(pushed.data(), PushedMessageParam{t.now, (uint32_t)text.size()});
    out.push_back({"222 commentary", {Message(kMsgPushedMessage, Text(text), pushed)}});
    return out;
  }
  // Minutes every other minute, then live entries each in a minute between two
  // stored ones, so every one of them goes in before the newest.
  std::vector<FuturesMinuteEntry> minutes(kLargest);
  // Two minutes per entry leave a free minute between stored ones. Reaching back 120 * 65535
  // seconds, this needs t.now to be at least 7864200.
  uint32_t start = t.now - 120 * kLargest;
  for (uint32_t i = 0; i < kLargest; ++i) minutes[i] = {start + 120 * i, 3000 + i % 97, 100 + i};
  out.push_back({"66 65535 minutes", {Message(kMsgFuturesMinutes, BuildFuturesMinutes(minutes),
                                              FuturesSeries(t.futuresCode, kLargest))}});
  std::vector<FuturesRealtimeEntry> live(kLargest);
  // Times run backwards: i = 0 gives now - 60 and each further entry lies 120 seconds earlier,
  // down to start + 60. The insertion point therefore moves towards the front of the series as the
  // message is read.
  for (uint32_t i = 0; i < kLargest; ++i) live[i] = FuturesLive(t.futuresCode, start + 120 * (kLargest - 1 - i) + 60, 3000 + i % 50);
  out.push_back({"69 65535 entries", {Message(kMsgFuturesRealtime, BuildFuturesRealtime(live), Bytes(), 0,
                                              (int32_t)kLargest)}});
  return out;
}

// All the errors sit in one case, to arrive one after another. A count of 0 gives a named case
// without frames.
HostileCase LinkErrors(bool forex, int count) {
  HostileCase c;
  c.name = forex ? "210 link errors" : "90 link errors";
  for (int i = 0; i < count; ++i)
    c.frames.push_back(forex ? Message(kMsgForexLinkError, Bytes(), Bytes(), 0)
                             : Message(kMsgFuturesError, Bytes(), Bytes(), 4));
  return c;
}

Frame LiveQuotes(bool forex, const std::vector<std::string>& codes, uint32_t now, uint32_t step) {
  if (forex) {
    std::vector<ForexRealtimeEntry> entries;
    for (size_t i = 0; i < codes.size(); ++i) {
      // Raising `step` by one between calls moves each price up by one until it falls back after
      // 200 steps: step 5 gives the third code a bid of 10007 and an ask of 10017. Forex codes
      // must be numeric, since stoul throws otherwise.
      int32_t bid = 10000 + (int32_t)((step + i) % 200);
      entries.push_back({(uint32_t)std::stoul(codes[i]), bid, bid + 10});
    }
    return Message(kMsgForexRealtime, BuildForexRealtime(now, entries), Bytes(), 0, (int32_t)entries.size());
  }
  std::vector<FuturesRealtimeEntry> entries;
  // Follows the same pattern from 3000: step 199 gives the first code 3199 and the second 3000.
  for (size_t i = 0; i < codes.size(); ++i) entries.push_back(FuturesLive(codes[i], now, 3000 + (step + (uint32_t)i) % 200));
  return Message(kMsgFuturesRealtime, BuildFuturesRealtime(entries), Bytes(), 0, (int32_t)entries.size());
}

std::string HostileNewsText() { return "【即时资讯】HOSTILE-SERVER-TEXT 这段文字来自服务器。\r\n"; }

}  // namespace quotesim
