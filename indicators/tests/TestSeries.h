// Bar series for the indicator tests: a seeded random walk, a flat series and
// a foreign-exchange-like series whose bars span one pip.
#pragma once

#include <cstdint>

#include "market/KLineSeries.h"

namespace indicator_test {

// A small generator of our own, so every platform draws the same numbers.
class CWalkRandom {
 public:
  explicit CWalkRandom(uint32_t seed) : m_state(seed ? seed : 1) {}
  // Uniform in [0, 1).
  double Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state >> 8) * (1.0 / 16777216.0);
  }

 private:
  uint32_t m_state;
};

inline KLineBar MakeBar(int i, float open, float high, float low, float close, float volume,
                        float openInterest) {
  KLineBar bar{};
  bar.dateKey = 20000101u + static_cast<uint32_t>(i);
  // Unsigned, so that the long series of the benchmarks wrap instead of overflowing.
  bar.time = static_cast<int32_t>(946684800u + static_cast<uint32_t>(i) * 86400u);
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = volume;
  bar.amount = volume * close;
  bar.openInterest = openInterest;
  return bar;
}

// Prices on a 0.01 grid, so that equal closes and equal highs occur.
// Appending grows the bar array by exactly one bar unless a step is set.
inline void ReserveBars(CKLineSeries* series, int count) {
  series->SetSize(series->GetSize(), count > 16 ? count : 16);
}

inline void FillRandomWalk(CKLineSeries* series, int count, uint32_t seed) {
  ReserveBars(series, count);
  CWalkRandom random(seed);
  double close = 100;
  for (int i = 0; i < count; ++i) {
    const double open = close + (random.Next() - 0.5) * 0.4;
    const double next = open + (random.Next() - 0.5) * 3;
    const double top = (open > next ? open : next) + random.Next() * 1.5;
    const double bottom = (open < next ? open : next) - random.Next() * 1.5;
    auto grid = [](double v) { return static_cast<float>(static_cast<int>(v * 100 + 0.5) / 100.0); };
    close = next > 1 ? next : 1;
    series->Add(MakeBar(i, grid(open), grid(top), grid(bottom > 0.5 ? bottom : 0.5), grid(close),
                        static_cast<float>(static_cast<int>(1000 + random.Next() * 9000)),
                        static_cast<float>(static_cast<int>(50000 + random.Next() * 1000))));
  }
}

inline void FillFlat(CKLineSeries* series, int count) {
  ReserveBars(series, count);
  for (int i = 0; i < count; ++i) series->Add(MakeBar(i, 10, 10, 10, 10, 500, 7000));
}

// Rates around 1.2345 whose every bar spans exactly one pip, so the 0.0001
// guards of the formulas are met at their edge.
inline void FillForex(CKLineSeries* series, int count, uint32_t seed) {
  ReserveBars(series, count);
  CWalkRandom random(seed);
  int pips = 12345;
  for (int i = 0; i < count; ++i) {
    const double r = random.Next();
    pips += r < 0.35 ? -1 : (r < 0.65 ? 0 : 1);
    const float low = static_cast<float>(pips / 10000.0);
    const float high = static_cast<float>((pips + 1) / 10000.0);
    const float close = random.Next() < 0.5 ? low : high;
    const float open = random.Next() < 0.5 ? low : high;
    series->Add(MakeBar(i, open, high, low, close, 0, 0));
  }
}

}  // namespace indicator_test
