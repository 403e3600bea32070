/*
 * Plays the server's end of one quote link: client frames enter through OnFrame, which returns the
 * answers, and timed live frames come from OnTimer. A valid hello has to come first, because
 * requests are dropped until m_loggedIn is set. A forex link starts streaming at log-in, a futures
 * link after a stream request. Both entry points share the simulated market and set its clock
 * before building frames. Nothing is sent or closed here: the caller sends the returned frames,
 * waits by NextTimerMs and closes the link when WantsClose says so.
 */
#include "platform/quotefeed/server/FeedSession.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"
#include "platform/quotefeed/QuoteClient.h"

namespace quotesim {

using feedproto::Frame;
using namespace feedpayload;

namespace {

// Forex prices travel as whole ten-thousandths: 1.2345 becomes 12345. Rounding instead of
// truncating keeps a product just below a whole number from losing one unit.
int32_t Fx(double price) { return (int32_t)std::llround(price * 10000.0); }
// Futures prices travel as whole numbers held within 0..65535: 38800.4 gives 38800 and 70000 gives
// 65535. Without the lower bound a price of -1 would turn into 4294967295 in the cast.
uint32_t Qh(double price) {
  long long v = std::llround(price);
  return (uint32_t)(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

Frame Message(uint32_t msg, Bytes w, Bytes l) {
  Frame f;
  f.type = feedproto::kMessage;
  f.code = msg;
  f.w = std::move(w);
  f.l = std::move(l);
  return f;
}

// For messages whose l side is a plain number, such as an entry count or a byte size. The l block
// stays empty.
Frame MessageValueL(uint32_t msg, Bytes w, int32_t lValue) {
  Frame f = Message(msg, std::move(w), Bytes());
  f.lValue = lValue;
  return f;
}

// Copies the bytes without a terminating zero, so the text's length has to travel in the parameter
// block beside it.
Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Packs the local date into decimal digits: tm_year 105, tm_mon 9 and tm_mday 17 give 20051017. A
// time that localtime can't convert gives 0.
uint32_t DateOf(time_t t) {
  struct tm* p = localtime(&t);
  if (!p) return 0;
  return (uint32_t)((p->tm_year + 1900) * 10000 + (p->tm_mon + 1) * 100 + p->tm_mday);
}

// Packs month, day, hour and minute: the 17th of October at 09:05 gives 10170905. The year is left
// out, so values don't sort across a new year.
uint32_t MonthDayMinuteOf(time_t t) {
  struct tm* p = localtime(&t);
  if (!p) return 0;
  return (uint32_t)((p->tm_mon + 1) * 1000000 + p->tm_mday * 10000 + p->tm_hour * 100 + p->tm_min);
}

// The loop in NewsTitles and the `% 6` lookups below depend on there being six titles; change them
// together.
const char* const kInfoTitles[] = {
    "央行维持利率不变，市场反应平淡", "非农就业数据好于预期", "欧元区通胀数据公布",
    "原油库存意外下降", "日本贸易顺差扩大", "美联储官员讲话偏向鹰派",
};

// Commentary cycles through these with `% 4`, so that divisor has to follow the number of lines.
const char* const kCommentary[] = {
    "美元指数早盘小幅走高，短线关注88.80一线阻力。",
    "欧元兑美元在1.2000上方获得支撑，日内偏多操作。",
    "沪铜午后震荡上行，注意38800附近压力。",
    "大豆现货偏紧，期价维持强势。",
};

}  // namespace

FeedSession::FeedSession(uint32_t seed, bool forex, const SessionOptions& options, time_t now)
    : m_sim(seed, now), m_forex(forex), m_options(options) {}

std::vector<Frame> FeedSession::OnFrame(const Frame& in, time_t now) {
  std::vector<Frame> out;
  m_sim.SetNow(now);
  if (in.type == feedproto::kHello) {
    OnHello(in, out);
  } else if (in.type == feedproto::kRequest && m_loggedIn && !m_options.muteAfterLogin) {
    // Requests before the log-in, or on a muted link, never reach this point and get no answer.
    // The two libraries have separate command sets, so the link's kind decides who reads the code.
    if (m_forex)
      OnForexRequest(in.code, in.w, out);
    else
      OnFuturesRequest(in.code, in.w, out);
  } else if (in.type == feedproto::kBye) {
    // A goodbye gets no reply; it only makes WantsClose return true.
    m_broken = true;
  }
  return out;
}

void FeedSession::OnHello(const Frame& in, std::vector<Frame>& out) {
  const char* want = m_forex ? "MOBR" : "TUVA";
  // The block is exactly four bytes with no terminator. Its size is tested before memcmp, which
  // would otherwise read past a shorter block. A wrong version or name marks the link broken
  // without a reply.
  if (in.code != feedproto::kVersion || in.w.size() != 4 || std::memcmp(in.w.data(), want, 4) != 0) {
    m_broken = true;
    return;
  }
  Frame reply;
  if (m_options.refuseLogin) {
    reply.type = feedproto::kRefused;
    out.push_back(reply);
    // WantsClose is true from here on, while the refusal is still waiting in `out`. The caller has
    // to send the returned frames before it acts on WantsClose, or the client never sees the
    // refusal.
    m_refused = true;
    return;
  }
  reply.type = feedproto::kWelcome;
  out.push_back(reply);
  m_loggedIn = true;
  // Starting point for dropAfterSeconds. OnFrame has just set the simulated clock, so this is the
  // hello's own time.
  m_loginTime = m_sim.Now();
  // Leaves m_streaming false, so OnTimer stays silent too and the welcome is the last frame sent.
  if (m_options.muteAfterLogin) return;
  if (m_forex) {
    // The forex server sends its code list, news and live stream on its own.
    out.push_back(ForexCodeList());
    out.push_back(NewsTitles());
    m_streaming = true;
  }
}

Frame FeedSession::ForexCodeList() {
  std::vector<ForexCodeEntry> entries;
  for (const SimSecurity& s : m_sim.Forex()) {
    ForexCodeEntry e = {};
    // Forex codes have to be numeric text, since stoul throws on anything else.
    e.code = (uint32_t)std::stoul(s.code);
    // snprintf cuts a long name to its field and still ends it with a zero; the cleared entry
    // leaves zeros behind a short one.
    std::snprintf(e.shortName, sizeof e.shortName, "%s", s.shortName.c_str());
    std::snprintf(e.name, sizeof e.name, "%s", s.name.c_str());
    entries.push_back(e);
  }
  return Message(kMsgForexCodeList, Bytes(), BuildForexCodeList((uint32_t)m_sim.Now(), entries));
}

Frame FeedSession::ForexSnapshot() {
  std::vector<ForexSnapshotEntry> entries;
  for (const SimSecurity& s : m_sim.Forex()) {
    ForexSnapshotEntry e = {};
    e.code = (uint32_t)std::stoul(s.code);
    e.price[0] = Fx(s.open);
    e.price[1] = Fx(s.price);
    e.price[2] = Fx(s.high);
    e.price[3] = Fx(s.low);
    // Bid and ask lie half a spread either side of the price: 1.2000 with a spread of 0.0010 gives
    // 11995 and 12005. The slots before them hold open, last, high and low, in that order.
    e.price[4] = Fx(s.price - s.spread / 2);
    e.price[5] = Fx(s.price + s.spread / 2);
    entries.push_back(e);
  }
  return Message(kMsgForexSnapshot, Bytes(), BuildForexSnapshot(entries));
}

Frame FeedSession::NewsTitles() {
  std::vector<NewsTitleEntry> entries;
  uint32_t date = DateOf(m_sim.Now());
  const char kinds[] = {'A', 'B', 'A', 'D', 'B', 'A'};
  for (uint32_t i = 0; i < 6; ++i) {
    NewsTitleEntry e = {};
    e.kind = kinds[i];
    e.subKind = '1';
    e.date = date;
    e.id = 100 + i;
    std::snprintf(e.title, sizeof e.title, "%s", kInfoTitles[i]);
    entries.push_back(e);
  }
  Frame f = Message(kMsgNewsTitles, BuildNewsTitles(entries), BuildU32Block((uint32_t)entries.size()));
  return f;
}

Frame FeedSession::Commentary(time_t now) {
  std::string text = kCommentary[m_commentaryCount % 4];
  // The counter lives in the session, so the fifth commentary repeats the first text.
  ++m_commentaryCount;
  Bytes l(kPushedMessageParamSize);
  WritePushedMessageParam(l.data(), PushedMessageParam{(uint32_t)now, (uint32_t)text.size()});
  return Message(kMsgPushedMessage, TextBytes(text), l);
}

// A block too short for its command is dropped before any field is read. For ticks, minutes,
// K-lines and title lists, an unknown code still gets an answer with no entries; an unknown
// command gets none.
void FeedSession::OnForexRequest(uint32_t command, const std::vector<uint8_t>& block,
                                 std::vector<Frame>& out) {
  switch (command) {
    case kForexPoll:
      out.push_back(ForexSnapshot());
      return;
    case kForexTicks:
    case kForexMinutes: {
      if (block.size() < kForexCodeRequestSize) return;
      uint32_t code = feedwire::GetU16(block.data(), 0);
      const SimSecurity* s = m_sim.FindForex(code);
      if (command == kForexTicks) {
        std::vector<ForexTickEntry> entries;
        if (s)
          for (const MarketSim::SimTick& t : m_sim.Ticks(*s)) entries.push_back({(uint32_t)t.time, Fx(t.price)});
        out.push_back(Message(kMsgForexTicks, BuildForexTicks(entries), BuildForexCodeBlock(code)));
      } else {
        // The entries carry prices without times, so the first minute's time goes out once, in
        // front of them. It stays 0 for an unknown code.
        int32_t start = 0;
        std::vector<uint32_t> prices;
        if (s)
          for (const MarketSim::SimTick& m : m_sim.Minutes(*s, &start)) prices.push_back((uint32_t)Fx(m.price));
        out.push_back(Message(kMsgForexMinutes, BuildForexMinutes((uint32_t)start, prices),
                              BuildForexCodeBlock(code)));
      }
      return;
    }
    case kForexKLines: {
      if (block.size() < kForexKLineRequestSize) return;
      ForexKLineRequest r = ReadForexKLineRequest(block.data());
      std::vector<ForexKLineEntry> entries;
      const SimSecurity* s = m_sim.FindForex(r.code);
      // At most 255 bars are asked of History, so a request for 1000 is served as one for 255.
      if (s)
        for (const SimBar& b : m_sim.History(*s, r.period, r.startTime, r.count > 255 ? 255 : r.count))
          entries.push_back({b.time, Fx(b.open), Fx(b.close), Fx(b.high), Fx(b.low)});
      out.push_back(Message(kMsgForexKLines, BuildForexKLines(entries), BuildForexKLineParam(r.code, r.period)));
      return;
    }
    case kForexInfoList: {
      if (block.size() < kForexInfoRequestSize) return;
      ForexInfoRequest r = ReadForexInfoRequest(block.data());
      std::vector<InfoTitleEntry> entries;
      if ((r.kind == 1 || r.kind == 2) && m_sim.FindForex(r.code)) {
        for (uint32_t i = 0; i < 4; ++i) {
          InfoTitleEntry e = {};
          // Kind 1 steps back three days per title (3, 6, 9, 12 days), kind 2 half an hour (30 to
          // 120 minutes). The next line picks the matching format, a full date or month, day and
          // time.
          time_t t = m_sim.Now() - (r.kind == 1 ? (time_t)(i + 1) * 86400 * 3 : (time_t)(i + 1) * 1800);
          e.dateOrValue = r.kind == 1 ? DateOf(t) : MonthDayMinuteOf(t);
          e.id = r.kind * 100 + i + 1;
          // The code shifts the starting title, so securities get different lists: code 7 gives
          // titles 1 to 4, counting from 0.
          std::snprintf(e.title, sizeof e.title, "%s", kInfoTitles[(r.code + i) % 6]);
          entries.push_back(e);
        }
      }
      Bytes l(kInfoTitlesParamSize);
      WriteInfoTitlesParam(l.data(), InfoTitlesParam{r.code, r.kind, (uint32_t)entries.size()});
      out.push_back(Message(kMsgInfoTitles, BuildInfoTitles(r.kind, entries), l));
      return;
    }
    case kForexInfoFile: {
      if (block.size() < kForexInfoRequestSize) return;
      ForexInfoRequest r = ReadForexInfoRequest(block.data());
      std::string text;
      const SimSecurity* s = m_sim.FindForex(r.code);
      // General news belongs to no security, so it is matched before `s` is looked at. A value of
      // 4243 picks title 1, as 4243 % 6 is 1.
      if (r.code == 9999 && r.kind == 5) {
        text = std::string("【即时资讯】") + kInfoTitles[r.value % 6] + "\r\n详细内容：市场人士认为，短期内汇价仍将维持区间震荡。\r\n";
      } else if (s && r.kind == 4) {
        text = "【基本资料】" + s->name + "\r\n代码：" + s->code + "\r\n简称：" + s->shortName +
               "\r\n报价单位：每一基准货币单位\r\n交易时间：全天24小时\r\n";
      } else if (s) {
        text = std::string("【资讯】") + kInfoTitles[r.value % 6] + "\r\n" + s->name + "\r\n";
      } else {
        // Unlike the lists, a text request for an unknown code is left unanswered.
        return;
      }
      Bytes l(kInfoContentParamSize);
      WriteInfoContentParam(l.data(), InfoContentParam{r.code, r.kind, r.value, (uint32_t)text.size()});
      out.push_back(Message(kMsgInfoContent, TextBytes(text), l));
      return;
    }
    default:
      return;
  }
}

Frame FeedSession::FuturesCodeList() {
  std::vector<FuturesCodeEntry> entries;
  for (const SimSecurity& s : m_sim.Futures()) {
    FuturesCodeEntry e = {};
    std::snprintf(e.code, sizeof e.code, "%s", s.code.c_str());
    e.exchange = s.exchange;
    e.multiplier = s.multiplier;
    e.open = Qh(s.open);
    e.high = Qh(s.high);
    e.low = Qh(s.low);
    // Futures quotes stand a full spread away from the price on each side, not half of one as in
    // forex.
    e.bid = Qh(s.price - s.spread);
    e.ask = Qh(s.price + s.spread);
    e.bidVolume = 10 + s.index * 3;
    e.askVolume = 12 + s.index * 2;
    e.last = Qh(s.price);
    e.volume = s.volume;
    e.openInterest = s.openInterest;
    e.amount = s.amount;
    e.settlement = Qh(s.price);
    e.prevSettlement = Qh(s.prevClose);
    // The historic range and the limits are worked out from current figures. A previous close of
    // 38000 gives limits of 39520 and 36480; a price of 60000 would put the high at 78000, which
    // Qh holds at 65535.
    e.histHigh = Qh(s.price * 1.3);
    e.histLow = Qh(s.price * 0.7);
    e.upperLimit = Qh(s.prevClose * 1.04);
    e.lowerLimit = Qh(s.prevClose * 0.96);
    entries.push_back(e);
  }
  return Message(kMsgFuturesCodeList, BuildFuturesCodeList(entries),
                 BuildFuturesCodeListParam((uint32_t)entries.size()));
}

void FeedSession::OnFuturesRequest(uint32_t command, const std::vector<uint8_t>& block,
                                   std::vector<Frame>& out) {
  switch (command) {
    case kFuturesNameTables: {
      // Table 1 lists the exchanges; table 2 the commodity names by code prefix.
      std::vector<NameTableEntry> exchanges = {{"A", "上海"}, {"B", "郑州"}, {"C", "大连"}};
      Bytes t1 = BuildNameTable(exchanges);
      std::vector<NameTableEntry> names = {
          {"cu", "铜"},   {"al", "铝"},   {"ru", "橡胶"}, {"fu", "燃油"}, {"WS", "强麦"}, {"CF", "棉花"},
          {"SR", "白糖"}, {"a", "大豆"},  {"m", "豆粕"},  {"c", "玉米"},  {"y", "豆油"}};
      Bytes t2 = BuildNameTable(names);
      // The sizes are taken before the blocks are moved away, since a moved-from block can't be
      // relied on for its size. They count bytes, not names.
      int32_t len1 = (int32_t)t1.size(), len2 = (int32_t)t2.size();
      out.push_back(MessageValueL(kMsgFuturesNameTable1, std::move(t1), len1));
      out.push_back(MessageValueL(kMsgFuturesNameTable2, std::move(t2), len2));
      return;
    }
    case kFuturesCodeList:
      out.push_back(FuturesCodeList());
      return;
    case kFuturesStream:
      // There is no direct answer; the quotes follow from OnTimer.
      m_streaming = true;
      return;
    case kFuturesTicks:
    case kFuturesMinutes: {
      if (block.size() < kFuturesCodeRequestSize) return;
      char code[kFuturesCodeSize + 1];
      feedwire::GetText(block.data(), 0, kFuturesCodeSize, code);
      const SimSecurity* s = m_sim.FindFutures(code);
      FuturesSeriesParam p = {};
      // Copies the whole array with its terminator, so p.code must have room for kFuturesCodeSize
      // + 1 bytes.
      std::memcpy(p.code, code, sizeof code);
      Bytes w;
      if (command == kFuturesTicks) {
        std::vector<FuturesTickEntry> entries;
        if (s)
          for (const MarketSim::SimTick& t : m_sim.Ticks(*s))
            entries.push_back({(uint32_t)t.time, Qh(t.bid), Qh(t.ask), Qh(t.price), t.openInterest, t.volume, t.amount});
        p.count = (uint32_t)entries.size();
        w = BuildFuturesTicks(entries);
      } else {
        std::vector<FuturesMinuteEntry> entries;
        // Each futures minute carries its own time, so the start time isn't asked for.
        if (s)
          for (const MarketSim::SimTick& m : m_sim.Minutes(*s, nullptr))
            entries.push_back({(uint32_t)m.time, Qh(m.price), m.volume});
        p.count = (uint32_t)entries.size();
        w = BuildFuturesMinutes(entries);
      }
      Bytes l(kFuturesSeriesParamSize);
      WriteFuturesSeriesParam(l.data(), p);
      out.push_back(Message(command == kFuturesTicks ? kMsgFuturesTicks : kMsgFuturesMinutes, std::move(w), l));
      return;
    }
    case kFuturesKLines: {
      if (block.size() < kFuturesKLineRequestSize) return;
      FuturesKLineRequest r = ReadFuturesKLineRequest(block.data());
      std::vector<FuturesKLineEntry> entries;
      const SimSecurity* s = m_sim.FindFutures(r.code);
      if (s)
        for (const SimBar& b : m_sim.History(*s, r.period, r.startTime, r.count))
          entries.push_back({(uint32_t)b.time, Qh(b.open), Qh(b.close), Qh(b.high), Qh(b.low), b.volume,
                             b.amount, b.openInterest});
      FuturesKLineParam p = {};
      std::memcpy(p.code, r.code, sizeof p.code);
      p.period = r.period;
      p.count = (uint32_t)entries.size();
      Bytes l(kFuturesKLineParamSize);
      WriteFuturesKLineParam(l.data(), p);
      out.push_back(Message(kMsgFuturesKLines, BuildFuturesKLines(entries), l));
      return;
    }
    default:
      return;
  }
}

Frame FeedSession::ForexRealtime(time_t now) {
  std::vector<ForexRealtimeEntry> entries;
  for (SimSecurity* s : m_sim.Step(true))
    entries.push_back({(uint32_t)std::stoul(s->code), Fx(s->price - s->spread / 2), Fx(s->price + s->spread / 2)});
  // A count of 0 tells OnTimer that there is nothing to send.
  int32_t n = (int32_t)entries.size();
  return MessageValueL(kMsgForexRealtime, BuildForexRealtime((uint32_t)now, entries), n);
}

Frame FeedSession::FuturesRealtime(time_t now) {
  std::vector<FuturesRealtimeEntry> entries;
  for (SimSecurity* s : m_sim.Step(false)) {
    FuturesRealtimeEntry e = {};
    std::snprintf(e.code, sizeof e.code, "%s", s->code.c_str());
    e.time = (uint32_t)now;
    e.bid = Qh(s->price - s->spread);
    e.ask = Qh(s->price + s->spread);
    // The sizes are derived from the running volume: 1245 gives a bid size of 50 and an ask size
    // of 12.
    e.bidVolume = 5 + (uint32_t)(s->volume % 50);
    e.askVolume = 7 + (uint32_t)(s->volume % 40);
    e.last = Qh(s->price);
    e.settlement = Qh(s->price);
    e.openInterest = s->openInterest;
    e.volume = s->volume;
    e.amount = s->amount;
    entries.push_back(e);
  }
  int32_t n = (int32_t)entries.size();
  return MessageValueL(kMsgFuturesRealtime, BuildFuturesRealtime(entries), n);
}

std::vector<Frame> FeedSession::OnTimer(int64_t nowMs, time_t now) {
  std::vector<Frame> out;
  if (!m_loggedIn || !m_streaming) return out;
  m_sim.SetNow(now);
  // -1 means not yet scheduled. The first call after streaming begins just sets the due time: at
  // 1000 ms with a 500 ms interval, the first quotes are due at 1500.
  if (m_nextStreamMs < 0) m_nextStreamMs = nowMs + m_options.streamIntervalMs;
  // The first commentary comes after three seconds, later ones at the configured interval. With
  // commentary off or on a futures link the time stays at -1, which the test below reads as none.
  if (m_nextCommentaryMs < 0 && m_forex && m_options.commentaryIntervalSeconds > 0)
    m_nextCommentaryMs = nowMs + 3000;
  if (nowMs >= m_nextStreamMs && !StreamEnded()) {
    Frame f = m_forex ? ForexRealtime(now) : FuturesRealtime(now);
    // An empty update is neither sent nor counted against streamCount.
    if (f.lValue > 0) {
      out.push_back(std::move(f));
      ++m_streamSent;
    }
    // Counts from now, not from the missed due time, so a late call causes no burst: due at 1500
    // but called at 2300, the next is due at 2800.
    m_nextStreamMs = nowMs + m_options.streamIntervalMs;
  }
  if (m_nextCommentaryMs >= 0 && nowMs >= m_nextCommentaryMs) {
    out.push_back(Commentary(now));
    m_nextCommentaryMs = nowMs + m_options.commentaryIntervalSeconds * 1000;
  }
  return out;
}

int FeedSession::NextTimerMs(int64_t nowMs) const {
  if (!m_loggedIn || !m_streaming) return 1000;
  // An unset schedule gives a wait of 0, so OnTimer is called at once to set it. An ended stream
  // no longer sets the pace, though commentary still can.
  int64_t next = m_nextStreamMs < 0 ? nowMs : StreamEnded() ? nowMs + 1000 : m_nextStreamMs;
  if (m_nextCommentaryMs >= 0 && m_nextCommentaryMs < next) next = m_nextCommentaryMs;
  int64_t d = next - nowMs;
  // The wait is held within 0..1000 ms: 200 ms overdue gives 0, three seconds ahead gives 1000.
  // The upper bound lets the caller look at WantsClose about once a second.
  return d < 0 ? 0 : d > 1000 ? 1000 : (int)d;
}

bool FeedSession::StreamEnded() const {
  return m_options.streamCount > 0 && m_streamSent >= m_options.streamCount;
}

bool FeedSession::WantsClose(time_t now) const {
  if (m_broken || m_refused) return true;
  // The drop time runs only after a log-in: logged in at 100 with a limit of 30, the link is due
  // to close from 130 on.
  return m_loggedIn && m_options.dropAfterSeconds > 0 && now - m_loginTime >= m_options.dropAfterSeconds;
}

}  // namespace quotesim
