// The simulated markets of the quote server: foreign-exchange base and cross rates
// (with the dollar index) and the contracts of the three futures exchanges, walked
// from a seed. Histories, ticks and minutes are derived from the seed and the
// session's start time, so a given seed and clock give the same data.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace quotesim {

// Deterministic generator (splitmix64): the same numbers on every compiler.
class Rng {
 public:
  explicit Rng(uint64_t seed) : m_state(seed) {}
  uint64_t Next();
  double Uniform();                       // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t m_state;
};

struct SimBar {
  int32_t time;
  double open, high, low, close;
  uint32_t volume, amount, openInterest;
};

struct SimSecurity {
  bool forex = true;
  std::string code;       // forex: decimal code ("114"); futures: contract ("cu0601")
  std::string name;       // GBK
  std::string shortName;  // forex short name
  char exchange = 0;      // futures: 'A' Shanghai, 'B' Zhengzhou, 'C' Dalian
  double tickSize = 1;    // futures price step; forex prices carry 4 decimals
  double price = 0;       // current last price
  double prevClose = 0, open = 0, high = 0, low = 0;
  double spread = 0;
  uint32_t volume = 0, openInterest = 0, amount = 0;
  uint32_t multiplier = 1;
  uint32_t index = 0;     // position in its market's table, for derived seeds
};

class MarketSim {
 public:
  MarketSim(uint32_t seed, time_t now);

  std::vector<SimSecurity>& Forex() { return m_forex; }
  std::vector<SimSecurity>& Futures() { return m_futures; }
  SimSecurity* FindForex(uint32_t code);
  SimSecurity* FindFutures(const std::string& code);

  // Advances every price one step of the live walk; returns the securities that moved.
  std::vector<SimSecurity*> Step(bool forex);

  // Bars of period 0..8 (1, 5, 15, 30, 60, 240 minutes, day, week, month) before
  // `before` (or the newest ones when it is -1), oldest first, at most `count`.
  // Each (security, period) has kHistoryBars bars, so history pages end.
  std::vector<SimBar> History(const SimSecurity& s, uint32_t period, int32_t before, uint32_t count);

  // Intraday data: trades of the current or last session and its minute prices.
  struct SimTick {
    int32_t time;
    double price, bid, ask;
    uint32_t volume, amount, openInterest;  // cumulative
  };
  std::vector<SimTick> Ticks(const SimSecurity& s);
  // Minute prices from the start of the trading day (forex: 06:00; futures: the
  // last session), up to now.
  std::vector<SimTick> Minutes(const SimSecurity& s, int32_t* startTime);

  time_t Now() const { return m_now; }
  void SetNow(time_t now) { m_now = now; }
  uint32_t Seed() const { return m_seed; }

  static const uint32_t kHistoryBars = 600;

 private:
  std::vector<int32_t> BarTimes(const SimSecurity& s, uint32_t period);
  const std::vector<SimBar>& Series(const SimSecurity& s, uint32_t period);
  double Round(const SimSecurity& s, double v) const;

  uint32_t m_seed;
  time_t m_now;
  time_t m_anchor;  // the session's start: histories end here
  Rng m_live;
  std::vector<SimSecurity> m_forex, m_futures;
  std::map<std::string, std::vector<SimBar>> m_series;
};

// Local-time helpers (the market's time is local time).
int32_t LocalMidnight(time_t t);
int LocalMinuteOfDay(time_t t);
int LocalWeekday(time_t t);  // 0 Sunday

}  // namespace quotesim
