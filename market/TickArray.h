// The trades of one security's day.
#pragma once

#include <cstdint>

#include "market/PodArray.h"

struct TickRecord {
  int32_t time;    // seconds since 1970
  int32_t spare1;  // 0 as stored; carries the MarketTag when handed to CKLineSeries::MergeTick
  int32_t spare2;
  float open;  // the day's open, high and low at that moment
  float high;
  float low;
  float last;  // trade price
  float bid;
  float ask;
  float volume;  // cumulative volume of the day
  float amount;  // cumulative amount of the day
  float openInterest;
};

class CTickArray : public CPodArray<TickRecord, 5> {
 public:
  // Splits the day's volume by where each trade met the quote: at or above the
  // ask outer (外盘), at or below the bid inner (内盘), between the two half
  // each. Each output may be null; returns 1.
  int GetInnerOuterVolume(double* lastVolume, double* outerVolume, double* innerVolume) const;
};

// Volume of one trade from the cumulative day volumes. A cumulative volume that
// falls below the highest one seen (a feed correction) adds nothing, and the
// count resumes from that highest value, so no volume is counted negative or twice.
class CTradeVolumeCounter {
 public:
  CTradeVolumeCounter() = default;
  explicit CTradeVolumeCounter(double highestSoFar) : m_highest(highestSoFar) {}

  double Next(float cumulative) {
    double c = cumulative;
    if (!(c > m_highest)) return 0;
    double v = c - m_highest;
    m_highest = c;
    return v;
  }
  double GetHighest() const { return m_highest; }

 private:
  double m_highest = 0;
};
