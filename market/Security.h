// The record of one tradable instrument: market, code and names, current quote,
// the K-line series of every period, the day's trades and minutes and its
// information titles.
#pragma once

#include <cstdint>

#include "market/InfoArray.h"
#include "market/KLineSeries.h"
#include "market/MarketTag.h"
#include "market/MinuteArray.h"
#include "market/PodArray.h"
#include "market/TickArray.h"

// The current quote. A value counts as present when it exceeds 0.0001.
struct QuoteFields {
  float prevClose;
  float open;
  float high;
  float low;
  float last;
  float bid;
  float ask;
  float multiplier;
  float bidVolume;
  float askVolume;
  float volume;
  float openInterest;
  float amount;
  float settlement;
  float prevSettlement;
  float historicalHigh;
  float historicalLow;
  float upperLimit;
  float lowerLimit;
  float prevTradeVolume;
  float lastTradeVolume;  // 现手
  float openInterestChange;
};

constexpr double kPresentThreshold = 0.0001;
inline bool IsPresent(double value) { return value > kPresentThreshold; }

// Classification numbers of ClassifyByCode. Bit 0x10 marks Shanghai, 0x20
// Shenzhen; the futures classes carry both.
enum SecurityClass {
  kClassNone = 0,
  kClassShanghaiIndex = 16,
  kClassShanghaiA = 17,
  kClassShanghaiB = 18,
  kClassShanghaiOther = 19,
  kClassShenzhenIndex = 32,
  kClassShenzhenA = 33,
  kClassShenzhenB = 34,
  kClassShenzhenOther = 35,
  kClassShenzhenSmall = 40,
  kClassFuturesSHQH = 49,
  kClassFuturesDLQH = 50,
  kClassFuturesZZQH = 51,
};
constexpr int kClassShanghaiBit = 0x10;
constexpr int kClassShenzhenBit = 0x20;

// Futures codes may use eight characters; the field keeps room for the zero.
constexpr int kSecurityCodeLength = 8;
constexpr int kSecurityNameLength = 23;
constexpr int kSecurityShortNameLength = 15;

// A record that nothing fills, carried with the security.
struct SpareRecord {
  int32_t words[26];
};

class CSecurity {
 public:
  CSecurity();
  CSecurity(const CSecurity& other);
  CSecurity& operator=(const CSecurity& other);
  // Moves hand the series and arrays over; the source is left as after Reset.
  CSecurity(CSecurity&& other) noexcept;
  virtual ~CSecurity();

  void Reset();
  void CopyFrom(const CSecurity& other);

  // 1 when the record was re-initialised for that instrument, 0 when it
  // already denoted it (its data is kept).
  int SetCode(MarketTag market, const char* code);
  void SetName(const char* name);
  void SetShortName(const char* shortName);
  const char* GetCode() const { return m_szCode; }
  const char* GetName() const { return m_szName; }
  const char* GetShortName() const { return m_szShortName; }
  MarketTag GetMarket() const { return m_market; }
  int GetClassification() const { return m_nClass; }

  int32_t GetFeedTime() const { return m_nFeedTime; }
  void SetFeedTime(int32_t time) { m_nFeedTime = time; }
  QuoteFields& GetQuote() { return m_quote; }
  const QuoteFields& GetQuote() const { return m_quote; }

  // The series of cycle 1..12; any other value gives the day series.
  CKLineSeries& GetKLine(int cycle);
  const CKLineSeries& GetKLine(int cycle) const;
  CTickArray& GetTickArray() { return m_ticks; }
  const CTickArray& GetTickArray() const { return m_ticks; }
  CMinuteArray& GetMinuteArray() { return m_minutes; }
  const CMinuteArray& GetMinuteArray() const { return m_minutes; }
  // Kind 2 titles, or those of every other kind.
  CInfoArray& GetInfoArray(int kind) { return kind == 2 ? m_infoTitles : m_otherTitles; }
  const CInfoArray& GetInfoArray(int kind) const { return kind == 2 ? m_infoTitles : m_otherTitles; }

  // Asks the feed for the bars of a cycle (history: the bars before the first).
  int RequestKLine(int cycle, int history);
  int RequestKLineIfEmpty(int cycle, int history, int force);

  bool IsSameSecurity(MarketTag market, const char* code) const;
  bool IsShanghai() const;
  bool IsShenzhen() const;
  bool IsIndex() const { return m_nClass == kClassShanghaiIndex || m_nClass == kClassShenzhenIndex; }
  bool HasCode() const { return m_szCode[0] != '\0'; }
  void SetTypeFlags(int classification);
  int ClassifyByCode(const char* code) const;

  // Extends an intraday series (cycle 1..6) from the ticks not merged yet.
  void BuildIntradayBars(int cycle);

 private:
  static int SeriesPosition(int cycle);

  int32_t m_nReserved1;
  unsigned char m_reserved[32];
  int32_t m_nFeedTime;
  QuoteFields m_quote;
  int32_t m_nReserved2;
  MarketTag m_market;
  int32_t m_nClass;
  char m_szCode[kSecurityCodeLength + 1];
  char m_szName[kSecurityNameLength + 1];
  char m_szShortName[kSecurityShortNameLength + 1];
  CKLineSeries m_series[kCycleCount];  // cycles 1-6, then 10, 11, 12, then 7, 8, 9
  CPodArray<SpareRecord, 0> m_spare;
  CTickArray m_ticks;
  CMinuteArray m_minutes;
  CInfoArray m_infoTitles;
  CInfoArray m_otherTitles;
};
