// The terminal's time value: seconds since 1970-01-01 00:00 UTC held in 32 bits,
// always broken down in local time, with the packed date forms of the feed and
// the minute index of a market's trading day.
#pragma once

#include <cstdint>
#include <ctime>

#include "market/MarketTag.h"
#include "platform/classlib/base/ClassLib.h"

class CMarketTimeSpan {
 public:
  CMarketTimeSpan() = default;
  explicit CMarketTimeSpan(int32_t seconds) : m_span(seconds) {}
  // Negative parts are allowed (a span of -30 minutes).
  CMarketTimeSpan(int days, int hours, int minutes, int seconds)
      : m_span(days * 86400 + hours * 3600 + minutes * 60 + seconds) {}

  int32_t GetTotalSeconds() const { return m_span; }

 private:
  int32_t m_span = 0;
};

class CMarketTime {
 public:
  static constexpr int32_t kInvalid = -1;

  CMarketTime() : m_time(0) {}  // meant to be set before use; 0 keeps early reads defined
  CMarketTime(int32_t t) : m_time(t) {}  // NOLINT: converts like a time_t

  CMarketTime& operator=(int32_t t) {
    m_time = t;
    return *this;
  }

  int32_t GetTime() const { return m_time; }

  // mktime of the fields (month 1..12, dst -1 lets the library decide); a date
  // that mktime rejects gives the current time.
  void SetDateTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // YYYYMMDD; 1 on success, 0 with the value unchanged.
  int SetFromDate(uint32_t yyyymmdd);
  // (year - 1990) * 100000000 + MMDDhhmm; year -1 takes the year from the value.
  int SetFromPacked(uint32_t packed, int year = -1);
  int SetDateOrPacked(uint32_t value, int isDate, int year = -1);

  // YYYYMMDD of the local time; -1 for a negative value, 0 for 0.
  int32_t GetDate() const;
  // Packed minute modulo 2^32; all bits set for a negative value, 0 for 0.
  uint32_t GetPackedMinute() const;
  // Minute of the trading day of the market: forex days start at 06:00
  // (0..1439), futures days are the 240 minutes 09:00-11:30 and 13:30-15:00.
  int GetTradingMinute(MarketTag tag) const;

  // Local-time breakdown, copied to out (or to a per-thread buffer when out is
  // null); null when the value cannot be broken down.
  struct tm* GetLocalTm(struct tm* out) const;

  // strftime of the local time into 128 bytes; "" when it does not fit or the
  // value cannot be broken down.
  CString Format(const char* format) const;
  // The same into a caller's buffer; false (buffer "") on failure.
  bool FormatTo(const char* format, char* buffer, size_t size) const;

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  static CMarketTime Now();

  CMarketTime operator+(CMarketTimeSpan span) const { return CMarketTime(m_time + span.GetTotalSeconds()); }
  CMarketTime operator-(CMarketTimeSpan span) const { return CMarketTime(m_time - span.GetTotalSeconds()); }
  CMarketTimeSpan operator-(CMarketTime other) const { return CMarketTimeSpan(m_time - other.m_time); }
  CMarketTime& operator+=(CMarketTimeSpan span) {
    m_time += span.GetTotalSeconds();
    return *this;
  }
  CMarketTime& operator-=(CMarketTimeSpan span) {
    m_time -= span.GetTotalSeconds();
    return *this;
  }
  bool operator==(CMarketTime o) const { return m_time == o.m_time; }
  bool operator!=(CMarketTime o) const { return m_time != o.m_time; }
  bool operator<(CMarketTime o) const { return m_time < o.m_time; }
  bool operator<=(CMarketTime o) const { return m_time <= o.m_time; }
  bool operator>(CMarketTime o) const { return m_time > o.m_time; }
  bool operator>=(CMarketTime o) const { return m_time >= o.m_time; }

 private:
  int32_t m_time;
};

// Seconds of a market's trading day: 86400 for forex, 14400 for futures.
int32_t GetMarketSessionSeconds(MarketTag tag);

// Packed minute of a time value without building a CMarketTime.
inline uint32_t GetPackedMinuteOf(int32_t t) { return CMarketTime(t).GetPackedMinute(); }

// Packed minutes of many times in turn, most of them in the minute of the one
// before (the live quotes): the last minute's key is kept with the seconds of
// local time it covers, so only a time in another minute is broken down again.
// A local minute never changes its offset part-way (the clock changes at whole
// minutes), so the keys are those of GetPackedMinuteOf.
class CPackedMinutes {
 public:
  uint32_t Of(int32_t t) {
    if (m_known && t >= m_start && t - m_start < 60) return m_key;
    return BreakDown(t);
  }

 private:
  uint32_t BreakDown(int32_t t);
  bool m_known = false;
  int32_t m_start = 0;
  uint32_t m_key = 0;
};
