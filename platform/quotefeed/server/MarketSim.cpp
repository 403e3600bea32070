/*
 * Generates market data by random walks: a table of securities gets seeded starting prices, Step
 * moves them live, and History, Ticks and Minutes build past data on request. Live moves draw from
 * one running generator, while each derived series starts its own from the seed and a hash of its
 * name, so the order of requests does not change its random numbers. Bars hang on the fixed start
 * time and are cached; ticks and minutes follow the movable clock and are rebuilt at each call.
 * Times are worked out in local time through the helpers, and prices pass through Round to land on
 * the tick grid.
 */
#include "platform/quotefeed/server/MarketSim.h"

#include <algorithm>
#include <cmath>

namespace quotesim {

uint64_t Rng::Next() {
  uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Dropping 11 bits leaves 53, as many as a double holds exactly; divided by 2^53, the largest
// result stays just below 1.
double Rng::Uniform() { return (double)(Next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

// Seeds must be the same on every compiler, which std::hash does not promise. The unsigned char
// keeps bytes above 127 equal whether plain char is signed or not.
uint64_t HashText(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The price is only a starting level, which the constructor shifts by up to 2 percent.
struct ForexDef {
  uint32_t code;
  const char* shortName;
  const char* name;
  double price;
};
const ForexDef kForex[] = {
    {114, "EURUSD", "欧元/美元", 1.2050},  {214, "GBPUSD", "英镑/美元", 1.7450},
    {1403, "USDJPY", "美元/日元", 118.20}, {1404, "USDCHF", "美元/瑞郎", 1.2880},
    {514, "AUDUSD", "澳元/美元", 0.7420},  {1406, "USDCAD", "美元/加元", 1.1650},
    {1407, "USDHKD", "美元/港币", 7.7550}, {814, "NZDUSD", "纽元/美元", 0.6920},
    {1414, "USDX", "美元指数", 88.50},     {103, "EURJPY", "欧元/日元", 142.40},
    {102, "EURGBP", "欧元/英镑", 0.6905},  {203, "GBPJPY", "英镑/日元", 206.25},
    {104, "EURCHF", "欧元/瑞郎", 1.5520},  {503, "AUDJPY", "澳元/日元", 87.70},
    {204, "GBPCHF", "英镑/瑞郎", 2.2480},
};

struct FuturesDef {
  const char* code;
  char exchange;
  const char* name;
  double price;
  double tick;
  uint32_t multiplier;
};
// Row order matters: the constructor draws random numbers row by row, so a row inserted here
// changes the starting values of those after it.
const FuturesDef kFutures[] = {
    {"cu0601", 'A', "铜0601", 38500, 10, 5},   {"cu0602", 'A', "铜0602", 38300, 10, 5},
    {"cu0603", 'A', "铜0603", 38100, 10, 5},   {"al0601", 'A', "铝0601", 18600, 5, 5},
    {"ru0601", 'A', "橡胶0601", 16200, 5, 5},  {"fu0601", 'A', "燃油0601", 3400, 1, 10},
    {"WS601", 'B', "强麦601", 1520, 1, 10},    {"CF601", 'B', "棉花601", 13200, 5, 5},
    {"SR601", 'B', "白糖601", 3650, 1, 10},    {"a0601", 'C', "大豆0601", 2620, 1, 10},
    {"m0601", 'C', "豆粕0601", 2230, 1, 10},   {"c0601", 'C', "玉米0601", 1290, 1, 10},
    {"y0601", 'C', "豆油0601", 5200, 2, 10},
};

// Indexed by periods 0 to 5 only; day, week and month have no entry and must be handled before
// indexing.
const int32_t kPeriodMinutes[] = {1, 5, 15, 30, 60, 240};
// Stays below 65,535, the most that the 16-bit price written by the futures mark order can hold.
// It is a multiple of every tick in the table, so clamping keeps a price on its grid.
const double kFuturesMax = 65000;

// Monday to Friday, 09:00 to 11:30 and 13:30 to 15:00. Both end minutes count, so a full day has
// 151 + 91 = 242 minutes.
bool InFuturesSession(time_t t) {
  int wd = LocalWeekday(t);
  if (wd == 0 || wd == 6) return false;
  int m = LocalMinuteOfDay(t);
  return (m >= 540 && m <= 690) || (m >= 810 && m <= 900);
}

time_t MakeLocal(int year, int mon, int day, int hour, int min) {
  struct tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = mon - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = min;
  // Lets the library decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

struct tm LocalTm(time_t t) {
  struct tm out = {};
  struct tm* p = localtime(&t);
  if (p) out = *p;
  return out;
}

// Start of the last futures trading day at or before `now` (09:00 local).
time_t LastFuturesDay(time_t now) {
  time_t day = LocalMidnight(now);
  // Before 09:00 today's session has not begun. Monday 08:00 steps to Sunday, then the loop goes
  // past Saturday to Friday.
  if (LocalMinuteOfDay(now) < 540) day -= 86400;
  for (int i = 0; i < 7; ++i) {
    // The weekday is read at noon, so a day of 23 or 25 hours cannot shift it to a neighbouring
    // date.
    int wd = LocalWeekday(day + 43200);
    if (wd != 0 && wd != 6) break;
    day -= 86400;
  }
  return day + 540 * 60;
}

}  // namespace

int32_t LocalMidnight(time_t t) {
  struct tm tm = LocalTm(t);
  return (int32_t)MakeLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0);
}
int LocalMinuteOfDay(time_t t) {
  struct tm tm = LocalTm(t);
  return tm.tm_hour * 60 + tm.tm_min;
}
int LocalWeekday(time_t t) { return LocalTm(t).tm_wday; }

// The live walk has a generator of its own, so its draws are independent of how many the set-up
// uses. Within a security the order counts as well: Round needs forex and tickSize set, and the
// amount needs volume, price and multiplier.
MarketSim::MarketSim(uint32_t seed, time_t now)
    : m_seed(seed), m_now(now), m_anchor(now), m_live(seed * 7919ull + 17) {
  Rng r(seed);
  uint32_t i = 0;
  for (const ForexDef& d : kForex) {
    SimSecurity s;
    s.forex = true;
    s.code = std::to_string(d.code);
    s.name = d.name;
    s.shortName = d.shortName;
    s.tickSize = 0.0001;
    s.price = Round(s, d.price * r.Range(0.98, 1.02));
    s.prevClose = Round(s, s.price * r.Range(0.995, 1.005));
    s.open = s.prevClose;
    s.high = std::max(s.open, s.price);
    s.low = std::min(s.open, s.price);
    // At 1.2050 the share is 0.000241, so the minimum of 0.0003 applies; at 118.20 it is about
    // 0.0236.
    s.spread = std::max(0.0003, s.price * 0.0002);
    s.index = i++;
    m_forex.push_back(s);
  }
  i = 0;
  for (const FuturesDef& d : kFutures) {
    SimSecurity s;
    s.forex = false;
    s.code = d.code;
    s.name = d.name;
    s.shortName = d.code;
    s.exchange = d.exchange;
    s.tickSize = d.tick;
    s.multiplier = d.multiplier;
    s.price = Round(s, d.price * r.Range(0.97, 1.03));
    s.prevClose = Round(s, s.price * r.Range(0.99, 1.01));
    s.open = Round(s, s.prevClose * r.Range(0.995, 1.005));
    s.high = std::max(s.open, s.price);
    s.low = std::min(s.open, s.price);
    s.spread = d.tick;
    s.volume = (uint32_t)r.Range(1000, 50000);
    s.openInterest = (uint32_t)r.Range(10000, 200000);
    // Amounts count in ten thousands: 1000 traded at 38500 with multiplier 5 gives 19250. The cap
    // keeps the value inside 32 bits.
    s.amount = (uint32_t)std::min(4.0e9, (double)s.volume * s.price * s.multiplier / 10000.0);
    s.index = i++;
    m_futures.push_back(s);
  }
}

// Rounds to the nearest tick, halves upwards: with tick 10, 38504 becomes 38500 and 38505 becomes
// 38510. Futures are also held between one tick and the cap; forex has no clamp.
double MarketSim::Round(const SimSecurity& s, double v) const {
  double r = std::floor(v / s.tickSize + 0.5) * s.tickSize;
  if (!s.forex) r = std::min(std::max(r, s.tickSize), kFuturesMax);
  return r;
}

SimSecurity* MarketSim::FindForex(uint32_t code) {
  std::string c = std::to_string(code);
  for (SimSecurity& s : m_forex)
    if (s.code == c) return &s;
  return nullptr;
}

SimSecurity* MarketSim::FindFutures(const std::string& code) {
  for (SimSecurity& s : m_futures)
    if (s.code == code) return &s;
  return nullptr;
}

// About 40 percent of the securities move per call, forex by at most 0.04 percent and futures by
// 0.1 percent before rounding. A small step can round back to the old price, but the security is
// still returned, as futures volume has grown. The pointers refer into the market's own list.
std::vector<SimSecurity*> MarketSim::Step(bool forex) {
  std::vector<SimSecurity>& list = forex ? m_forex : m_futures;
  std::vector<SimSecurity*> moved;
  for (SimSecurity& s : list) {
    if (m_live.Uniform() > 0.4) continue;
    double step = (m_live.Uniform() - 0.5) * (forex ? 0.0008 : 0.002);
    s.price = Round(s, s.price * (1 + step));
    s.high = std::max(s.high, s.price);
    s.low = std::min(s.low, s.price);
    if (!forex) {
      uint32_t traded = 1 + (uint32_t)(m_live.Uniform() * 40);
      s.volume += traded;
      s.amount += (uint32_t)std::min(1.0e6, traded * s.price * s.multiplier / 10000.0);
      // The clamp comes before the cast, since a negative double has no defined unsigned value.
      s.openInterest = (uint32_t)std::max(0.0, s.openInterest + (m_live.Uniform() - 0.5) * 60);
    }
    moved.push_back(&s);
  }
  return moved;
}

// Uses the start time rather than the movable clock, so the stamps of a series stay put while a
// client pages through it.
std::vector<int32_t> MarketSim::BarTimes(const SimSecurity& s, uint32_t period) {
  std::vector<int32_t> times;  // newest first
  times.reserve(kHistoryBars);
  if (period <= 5) {
    int32_t step = kPeriodMinutes[period] * 60;
    if (!s.forex && period == 5) {
      // One 240-minute bar per futures day, stamped at the close.
      time_t day = LastFuturesDay(m_anchor) - 540 * 60;
      // 600 weekdays need about 840 calendar days; the guard only bounds the loop.
      for (int guard = 0; times.size() < kHistoryBars && guard < 4000; ++guard, day -= 86400) {
        int wd = LocalWeekday(day + 43200);
        if (wd == 0 || wd == 6) continue;
        times.push_back((int32_t)(day + 900 * 60));
      }
      return times;
    }
    // Rounds down to a multiple of the period counted from the epoch, so long bars align to UTC
    // hours and not to local midnight.
    int32_t t = (int32_t)(m_anchor / step * step);
    for (int guard = 0; times.size() < kHistoryBars && guard < 400000; ++guard, t -= step)
      if (s.forex || InFuturesSession(t)) times.push_back(t);
    return times;
  }
  struct tm tm = LocalTm(m_anchor);
  if (period == 6) {
    time_t day = LocalMidnight(m_anchor);
    for (int guard = 0; times.size() < kHistoryBars && guard < 4000; ++guard, day -= 86400) {
      int wd = LocalWeekday(day + 43200);
      if (wd != 0 && wd != 6) times.push_back((int32_t)day);
    }
  } else if (period == 7) {
    // Days since Monday: Monday gives 0, Wednesday 2 and Sunday 6.
    time_t monday = LocalMidnight(m_anchor) - (time_t)((tm.tm_wday + 6) % 7) * 86400;
    for (uint32_t k = 0; k < kHistoryBars; ++k) times.push_back((int32_t)(monday - (time_t)k * 7 * 86400));
  } else {
    int year = tm.tm_year + 1900, mon = tm.tm_mon + 1;
    // Months end at January 1972, so an early clock gives a shorter series: June 2006 yields 414
    // bars.
    for (uint32_t k = 0; k < kHistoryBars && year > 1971; ++k) {
      times.push_back((int32_t)MakeLocal(year, mon, 1, 0, 0));
      if (--mon == 0) {
        mon = 12;
        --year;
      }
    }
  }
  return times;
}

// Built at the first request from the price of that moment, then returned unchanged, so pages fit
// together although live prices move on. The reference stays valid when other series are added,
// because map nodes do not move.
const std::vector<SimBar>& MarketSim::Series(const SimSecurity& s, uint32_t period) {
  std::string key = (s.forex ? "F" : "Q") + s.code + ":" + std::to_string(period);
  auto it = m_series.find(key);
  if (it != m_series.end()) return it->second;
  std::vector<int32_t> times = BarTimes(s, period);
  Rng r(m_seed ^ HashText(key));
  double minutes = period <= 5 ? kPeriodMinutes[period] : period == 6 ? 240 : period == 7 ? 1200 : 5000;
  // The spread of a random walk grows with the square root of time: a forex bar of 5 minutes gets
  // about 0.0009, one of 240 minutes about 0.0062.
  double sigma = (s.forex ? 0.0004 : 0.0006) * std::sqrt(minutes);
  std::vector<SimBar> bars(times.size());
  double close = s.price;
  uint32_t oi = s.openInterest;
  // Walk back from the current price, newest bar first.
  for (size_t k = 0; k < times.size(); ++k) {
    double open = close * (1 + (r.Uniform() - 0.5) * 2 * sigma);
    // Holds futures between ten ticks and 58,500, which leaves room for the high and low before
    // Round clamps them.
    if (!s.forex) open = std::min(std::max(open, s.tickSize * 10), kFuturesMax * 0.9);
    // Filled from the back, so the finished series runs oldest first.
    SimBar& b = bars[times.size() - 1 - k];
    b.time = times[k];
    b.close = Round(s, close);
    b.open = Round(s, open);
    b.high = Round(s, std::max(b.open, b.close) * (1 + r.Uniform() * sigma));
    b.low = Round(s, std::min(b.open, b.close) * (1 - r.Uniform() * sigma));
    b.volume = s.forex ? 0 : (uint32_t)r.Range(100, 5000 * std::sqrt(minutes));
    b.amount = s.forex ? 0 : (uint32_t)std::min(4.0e9, b.volume * b.close * s.multiplier / 10000.0);
    b.openInterest = s.forex ? 0 : oi;
    if (!s.forex) oi = (uint32_t)std::max(1000.0, oi + (r.Uniform() - 0.5) * 200);
    // The older bar closes where this one opened, so the series has no gaps.
    close = open;
  }
  return m_series.emplace(key, std::move(bars)).first->second;
}

// The limit is exclusive: passing the oldest time already received gives the page before it
// without repeating a bar. With 600 bars and count 200, the newest page is 400 to 599 and the next
// 200 to 399. An unknown period or a zero count gives an empty list.
std::vector<SimBar> MarketSim::History(const SimSecurity& s, uint32_t period, int32_t before,
                                       uint32_t count) {
  std::vector<SimBar> out;
  if (period > 8 || count == 0) return out;
  const std::vector<SimBar>& all = Series(s, period);
  size_t end = all.size();
  if (before != -1) {
    end = 0;
    while (end < all.size() && all[end].time < before) ++end;
  }
  size_t begin = end > count ? end - count : 0;
  out.assign(all.begin() + (long)begin, all.begin() + (long)end);
  return out;
}

// Walks back from the current price in steps of 30 seconds, at most 120 ticks, and reverses them
// at the end. The generator restarts at each call, so the same moves are applied to whatever the
// price is now.
std::vector<MarketSim::SimTick> MarketSim::Ticks(const SimSecurity& s) {
  std::vector<SimTick> ticks;
  Rng r(m_seed ^ HashText("T" + s.code));
  time_t end = m_now;
  if (!s.forex && !InFuturesSession(end)) end = LastFuturesDay(m_now) + 360 * 60;
  const int n = 120;
  double price = s.price;
  uint32_t volume = s.volume, amount = s.amount, oi = s.openInterest;
  for (int k = 0; k < n; ++k) {
    SimTick t;
    t.time = (int32_t)(end - (time_t)k * 30);
    // Futures ticks stop at the start of a session half: at 09:10:00 there are 21.
    if (!s.forex && !InFuturesSession(t.time)) break;
    t.price = Round(s, price);
    t.bid = Round(s, price - s.spread / 2);
    t.ask = Round(s, price + s.spread / 2);
    t.volume = volume;
    t.amount = amount;
    t.openInterest = oi;
    ticks.push_back(t);
    price *= 1 + (r.Uniform() - 0.5) * (s.forex ? 0.0006 : 0.0015);
    uint32_t traded = s.forex ? 0 : 1 + (uint32_t)(r.Uniform() * 30);
    // Going back in time takes trades off the running totals, which stop at 0 instead of wrapping
    // round.
    volume = volume > traded ? volume - traded : 0;
    uint32_t value = (uint32_t)(traded * t.price * s.multiplier / 10000.0);
    amount = amount > value ? amount - value : 0;
  }
  std::reverse(ticks.begin(), ticks.end());
  return ticks;
}

// Walks forward from the opening price with a restarted generator, so a later call on the same day
// repeats the earlier minutes and adds new ones while the open is unchanged.
std::vector<MarketSim::SimTick> MarketSim::Minutes(const SimSecurity& s, int32_t* startTime) {
  std::vector<SimTick> minutes;
  Rng r(m_seed ^ HashText("M" + s.code));
  time_t start, end;
  if (s.forex) {
    start = LocalMidnight(m_now) + 6 * 3600;
    // Before 06:00 the forex day is still the one that began yesterday.
    if (m_now < start) start -= 86400;
    end = m_now;
  } else {
    start = LastFuturesDay(m_now);
    end = std::min<time_t>(m_now, start + 360 * 60);
  }
  if (startTime) *startTime = (int32_t)start;
  double price = s.open > 0 ? s.open : s.price;
  uint32_t volume = 0;
  // 1440 minutes are one full day from 06:00 to 05:59.
  for (time_t t = start; t <= end && minutes.size() < 1440; t += 60) {
    if (!s.forex && !InFuturesSession(t)) continue;
    price = Round(s, price * (1 + (r.Uniform() - 0.5) * (s.forex ? 0.0005 : 0.001)));
    if (!s.forex) volume += 1 + (uint32_t)(r.Uniform() * 200);
    // Bid, ask, amount and open interest stay zero; a minute carries only time, price and
    // cumulative volume.
    SimTick m = {};
    m.time = (int32_t)t;
    m.price = price;
    m.volume = volume;
    minutes.push_back(m);
  }
  return minutes;
}

}  // namespace quotesim
