// The bars (K-lines) of one chart period of one security, oldest first.
#pragma once

#include <cstdint>

#include "market/MarketTag.h"
#include "market/MinuteArray.h"
#include "market/PodArray.h"
#include "market/TickArray.h"

// Chart periods 1..12: 1, 5, 15, 30, 60 and 240 minutes, day, week, month,
// quarter, half-year, year. The feed libraries number the first nine 0..8.
enum Cycle {
  kCycle1Min = 1,
  kCycle5Min = 2,
  kCycle15Min = 3,
  kCycle30Min = 4,
  kCycle60Min = 5,
  kCycle240Min = 6,
  kCycleDay = 7,
  kCycleWeek = 8,
  kCycleMonth = 9,
  kCycleQuarter = 10,
  kCycleHalfYear = 11,
  kCycleYear = 12,
};
constexpr int kCycleCount = 12;

inline bool IsDayOrLongerCycle(int cycle) { return cycle >= kCycleDay && cycle <= kCycleYear; }

struct KLineBar {
  uint32_t dateKey;  // YYYYMMDD for day and longer cycles, else the packed minute of time
  int32_t time;      // seconds since 1970
  float open;
  float high;
  float low;
  float close;
  float volume;
  float amount;
  float openInterest;  // at the bar's end
  int32_t spare;
};

class CKLineBarArray : public CPodArray<KLineBar, 0> {
 public:
  using CPodArray<KLineBar, 0>::InsertAt;
  using CPodArray<KLineBar, 0>::RemoveAt;
};

// How far the ticks of a security have been folded into a series, so that
// extending the series again (every paint) merges each tick only once.
struct TickMergeMark {
  int32_t count;          // ticks merged so far, from the start of the tick array
  int32_t lastTime;       // time of the last tick merged
  double highestVolume;   // highest cumulative volume among them
};

class CKLineSeries {
 public:
  enum PriceType { kPriceClose = 1, kPriceOpen = 2 };
  enum ValueType { kValueClose = 1, kValueHigh = 4, kValueLow = 5 };

  CKLineSeries();
  CKLineSeries(const CKLineSeries& other);
  CKLineSeries& operator=(const CKLineSeries& other);
  CKLineSeries(CKLineSeries&& other) noexcept = default;
  CKLineSeries& operator=(CKLineSeries&& other) noexcept = default;
  virtual ~CKLineSeries();

  void Reset();
  void SetCycle(int cycle) { m_nCycle = cycle; }
  int GetCycle() const { return m_nCycle; }
  void SetMoreHistory(int flag) { m_bMoreHistory = flag; }
  int GetMoreHistory() const { return m_bMoreHistory; }
  void SetPriceType(int type) { m_nPriceType = type; }
  int GetPriceType() const { return m_nPriceType; }

  int GetSize() const { return m_bars.GetSize(); }
  // No index check: callers keep 0 <= i < GetSize().
  KLineBar* GetAt(int i) { return m_bars.ElementAt(i); }
  const KLineBar* GetAt(int i) const { return m_bars.ElementAt(i); }
  void SetAt(int i, const KLineBar& bar) { m_bars.SetAt(i, bar); }
  void SetAtGrow(int i, const KLineBar& bar) { m_bars.SetAtGrow(i, bar); }
  int Add(const KLineBar& bar) { return m_bars.Add(bar); }
  void SetSize(int n, int growBy = -1) { m_bars.SetSize(n, growBy); }
  void RemoveAll();
  void InsertAt(int i, const KLineBar& bar, int count = 1) { m_bars.InsertAt(i, bar, count); }

  // Keyed by time: overwrites the bar of the same time, else inserts in time
  // order. Returns the bar's index.
  int AddOrUpdate(const KLineBar& bar);
  // Index of the bar with that date key, -1 when there is none.
  int FindByTime(uint32_t key) const;

  // Type 4 the high, 5 the low, 1 the close; any other the close, or the open
  // when the price type is 2. 0 outside the series.
  double GetValue(int i, int type) const;
  // Mean of the n values ending at bar i; 0 (out untouched) when they are not all there.
  int Average(double* out, int i, int n, int type) const;
  int GetMinMax(int first, int last, float* minOut, float* maxOut) const;
  // 1 when bar i is the highest (rising) or lowest of the last n bars and the
  // previous extreme among them lies 5 to 30 bars back.
  int IsTurningPoint(int i, int rising, int n) const;

  // Folds one trade into the bar of its period (cycles 1..6). tick.spare1
  // carries the MarketTag, tick.volume the volume of this trade alone. Returns
  // the index of the bar that took the tick, -1 when the tick was dropped
  // because its period lies before the last bar and has no bar of its own.
  int MergeTick(const TickRecord& tick);

  // Bar time of a trade at time t for an intraday cycle.
  static int32_t GetIntradayBarTime(int32_t t, int cycle, MarketTag market);

  const TickMergeMark& GetTickMergeMark() const { return m_tickMark; }
  void SetTickMergeMark(const TickMergeMark& mark) { m_tickMark = mark; }

 private:
  void CopyFrom(const CKLineSeries& other);

  int32_t m_bMoreHistory;
  int32_t m_nCycle;
  int32_t m_nPriceType;
  CMinuteArray m_auxMinutes;         // carried with the series, never filled here
  CPodArray<KLineBar, 0> m_auxBars;  // likewise
  CKLineBarArray m_bars;
  TickMergeMark m_tickMark;
};
