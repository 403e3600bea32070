// Bar series the extended indicators are checked on: a seeded random walk,
// a flat series and a foreign-exchange-like series moving one pip at a time.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "indicators/tests/ExtReference.h"
#include "market/KLineSeries.h"

namespace ext_test {

// xorshift64: the same numbers on every compiler and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : m_state(seed) {}
  double Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return (double)(m_state >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t m_state;
};

inline float Cents(double x) { return (float)(std::floor(x * 100 + 0.5) / 100); }

// Futures-like day bars in steps of 0.01 around 100, with bars whose open
// equals their close, bars without wicks and repeated closes.
inline ref::Bars RandomWalk(int n, uint64_t seed) {
  Rng rng(seed);
  ref::Bars bars;
  double close = 100, interest = 50000;
  for (int i = 0; i < n; ++i) {
    ref::Bar b;
    double open = close + (rng.Next() - 0.5) * 0.4;
    double next = open * (1 + (rng.Next() - 0.5) * 0.04);
    if (i % 23 == 0) next = open;
    if (i % 31 == 0) next = close;
    b.open = Cents(open);
    b.close = Cents(next);
    double top = b.open > b.close ? b.open : b.close;
    double bottom = b.open < b.close ? b.open : b.close;
    b.high = i % 37 == 0 ? (float)top : Cents(top + rng.Next() * 1.2);
    b.low = i % 41 == 0 ? (float)bottom : Cents(bottom - rng.Next() * 1.2);
    b.volume = (float)std::floor(1000 + rng.Next() * 9000);
    interest += std::floor((rng.Next() - 0.5) * 800);
    b.openInterest = (float)interest;
    close = b.close;
    bars.push_back(b);
  }
  return bars;
}

inline ref::Bars Flat(int n) {
  ref::Bars bars;
  for (int i = 0; i < n; ++i) bars.push_back(ref::Bar{100, 100, 100, 100, 500, 2000});
  return bars;
}

// Prices counted in whole pips from 1.2345: each bar opens at the previous
// close, moves at most one pip and spans exactly one pip.
inline ref::Bars OnePip(int n, uint64_t seed) {
  Rng rng(seed);
  ref::Bars bars;
  long pips = 12345;
  for (int i = 0; i < n; ++i) {
    long open = pips;
    double u = rng.Next();
    long close = open + (u < 0.35 ? -1 : u < 0.65 ? 0 : 1);
    long high = open > close ? open : close;
    long low = open < close ? open : close;
    if (high == low) {
      if (rng.Next() < 0.5)
        ++high;
      else
        --low;
    }
    ref::Bar b;
    b.open = (float)(open * 0.0001);
    b.close = (float)(close * 0.0001);
    b.high = (float)(high * 0.0001);
    b.low = (float)(low * 0.0001);
    b.volume = (float)(1 + std::floor(rng.Next() * 5));
    b.openInterest = 0;
    pips = close;
    bars.push_back(b);
  }
  return bars;
}

inline void Fill(CKLineSeries* series, const ref::Bars& bars) {
  series->RemoveAll();
  for (size_t i = 0; i < bars.size(); ++i) {
    KLineBar k = {};
    k.dateKey = 20000000 + (uint32_t)i;
    k.time = 946684800 + (int32_t)i * 86400;
    k.open = bars[i].open;
    k.high = bars[i].high;
    k.low = bars[i].low;
    k.close = bars[i].close;
    k.volume = bars[i].volume;
    k.amount = bars[i].volume * bars[i].close;
    k.openInterest = bars[i].openInterest;
    series->Add(k);
  }
}

struct NamedSeries {
  std::string name;
  ref::Bars bars;
  CKLineSeries series;
};

// The three series, built once per test binary.
inline std::vector<NamedSeries>& AllSeries() {
  static std::vector<NamedSeries>* all = [] {
    auto* v = new std::vector<NamedSeries>(3);
    (*v)[0].name = "walk";
    (*v)[0].bars = RandomWalk(2000, 20261218);
    (*v)[1].name = "flat";
    (*v)[1].bars = Flat(400);
    (*v)[2].name = "pip";
    (*v)[2].bars = OnePip(2000, 77);
    for (auto& s : *v) Fill(&s.series, s.bars);
    return v;
  }();
  return *all;
}

}  // namespace ext_test
