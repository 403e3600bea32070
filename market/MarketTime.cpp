/*
 * Converts the 32-bit time value to and from local calendar fields, packed forms and trading
 * minutes. Reading goes through BreakDownLocal and building from fields through MakeLocal, so both
 * directions refuse times before 1970. SetFromDate and SetFromPacked try the conversion before
 * they change the value, while the getters turn a failed breakdown into a marker such as -1, 0 or
 * null.
 */
#include "market/MarketTime.h"

#include <cstring>

namespace {

// Times before 1970 (and the invalid -1) do not break down: Windows' runtime
// refuses them, and both builds must agree.
bool BreakDownLocal(int32_t value, struct tm* out) {
  if (value < 0) return false;
  time_t t = static_cast<time_t>(value);
#ifdef _WIN32
  // The runtime keeps localtime's buffer per thread.
  struct tm* p = localtime(&t);
  if (p == nullptr) return false;
  *out = *p;
  return true;
#else
  return localtime_r(&t, out) != nullptr;
#endif
}

// mktime limited to what a 32-bit value from 1970 on can hold. Windows' runtime
// rejects earlier dates, so rejecting them here too keeps both builds alike.
bool MakeLocal(struct tm* fields, int32_t* out) {
  time_t t = mktime(fields);
  if (t == static_cast<time_t>(-1) || t < 0 || t > static_cast<time_t>(INT32_MAX)) return false;
  *out = static_cast<int32_t>(t);
  return true;
}

// struct tm counts years from 1900 and months from 0, so February 2023 becomes 123 and 1. The
// memset clears the members not set here, some of which differ between platforms.
struct tm FieldsOf(int year, int month, int day, int hour, int minute, int second, int dst) {
  struct tm fields;
  std::memset(&fields, 0, sizeof fields);
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = dst;
  return fields;
}

}  // namespace

void CMarketTime::SetDateTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  struct tm fields = FieldsOf(year, month, day, hour, minute, second, dst);
  if (!MakeLocal(&fields, &m_time)) m_time = static_cast<int32_t>(time(nullptr));
}

int CMarketTime::SetFromDate(uint32_t v) {
  int day = static_cast<int>(v % 100);
  int month = static_cast<int>((v % 10000) / 100);
  int year = static_cast<int>(v / 10000);
  // Day 31 passes for every month, and mktime carries the excess over: 20230230 becomes 2 March
  // 2023.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1900) return 0;
  struct tm fields = FieldsOf(year, month, day, 0, 0, 0, -1);
  // SetDateTime falls back to the current time on failure, so a trial conversion comes first and a
  // rejected date leaves m_time alone.
  int32_t probe;
  if (!MakeLocal(&fields, &probe)) return 0;
  SetDateTime(year, month, day, 0, 0, 0, -1);
  return 1;
}

int CMarketTime::SetFromPacked(uint32_t p, int year) {
  // 3302011430 splits into 33 + 1990 = 2023, month 2, day 1, 14:30. When a year is passed in, the
  // leading digits are ignored.
  if (year == -1) year = static_cast<int>(p / 100000000) + 1990;
  uint32_t r = p % 100000000;
  int month = static_cast<int>(r / 1000000);
  int day = static_cast<int>((r % 1000000) / 10000);
  // Hour and minute are left to mktime to normalise.
  int hour = static_cast<int>((r % 10000) / 100);
  int minute = static_cast<int>(r % 100);
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900) return 0;
  struct tm fields = FieldsOf(year, month, day, hour, minute, 0, -1);
  int32_t probe;
  if (!MakeLocal(&fields, &probe)) return 0;
  SetDateTime(year, month, day, hour, minute, 0, -1);
  return 1;
}

int CMarketTime::SetDateOrPacked(uint32_t value, int isDate, int year) {
  return isDate != 0 ? SetFromDate(value) : SetFromPacked(value, year);
}

int32_t CMarketTime::GetDate() const {
  if (m_time < 0) return -1;
  if (m_time == 0) return 0;
  struct tm local;
  if (!BreakDownLocal(m_time, &local)) return -1;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

uint32_t CMarketTime::GetPackedMinute() const {
  if (m_time < 0) return 0xFFFFFFFFu;
  if (m_time == 0) return 0;
  struct tm local;
  if (!BreakDownLocal(m_time, &local)) return 0xFFFFFFFFu;
  // Unsigned arithmetic: from 2012 on the value passes 2^31, and it wraps
  // modulo 2^32 in the years after 2032.
  uint32_t years = static_cast<uint32_t>(local.tm_year + 1900 - 1990);
  return years * 100000000u + static_cast<uint32_t>(local.tm_mon + 1) * 1000000u +
         static_cast<uint32_t>(local.tm_mday) * 10000u + static_cast<uint32_t>(local.tm_hour) * 100u +
         static_cast<uint32_t>(local.tm_min);
}

uint32_t CPackedMinutes::BreakDown(int32_t t) {
  m_known = false;
  uint32_t key = CMarketTime(t).GetPackedMinute();
  struct tm local;
  if (t <= 0 || !BreakDownLocal(t, &local)) return key;
  // A time at second 25 puts m_start 25 seconds earlier, and Of then answers from m_key for the 60
  // seconds from there.
  m_start = t - local.tm_sec;
  m_key = key;
  m_known = true;
  return key;
}

int CMarketTime::GetTradingMinute(MarketTag tag) const {
  if (m_time <= 0) return 0;
  struct tm local;
  if (!BreakDownLocal(m_time, &local)) return 0;
  if (IsForexMarket(tag)) {
    CMarketTime start;
    start.SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 6, 0, 0, -1);
    int32_t since = m_time - start.m_time;
    // Before 06:00 the trading day began yesterday: 05:30 gives -1800 + 86400 = 84600 seconds,
    // which is minute 1410.
    if (since < 0) since += 86400;
    return since / 60;
  }
  // Minutes since midnight: 540 is 09:00, 690 is 11:30 and 900 is 15:00. The lunch break holds at
  // 150 and 13:30 goes on from it (810 - 660), so 15:00 gives 240. Times outside the session give
  // 0, the same as 09:00.
  int m = local.tm_hour * 60 + local.tm_min;
  if (m < 540) return 0;
  if (m <= 690) return m - 540;
  if (m <= 809) return 150;
  if (m <= 900) return m - 660;
  return 0;
}

struct tm* CMarketTime::GetLocalTm(struct tm* out) const {
  thread_local struct tm shared;
  struct tm* target = out != nullptr ? out : &shared;
  if (!BreakDownLocal(m_time, target)) return nullptr;
  return target;
}

bool CMarketTime::FormatTo(const char* format, char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return false;
  buffer[0] = '\0';
  struct tm local;
  if (format == nullptr || !BreakDownLocal(m_time, &local)) return false;
  // Expanding here first means a result too long for the caller leaves "" and not a cut string;
  // ten characters need a size of 11.
  char text[128];
  size_t n = strftime(text, sizeof text, format, &local);
  // strftime gives 0 both for an overflow and for an empty expansion.
  if (n == 0 || n >= size) return false;
  std::memcpy(buffer, text, n + 1);
  return true;
}

CString CMarketTime::Format(const char* format) const {
  char text[128];
  // The result can be ignored, since FormatTo empties text before its later steps can fail.
  FormatTo(format, text, sizeof text);
  return CString(text);
}

namespace {
// A failed breakdown gives -1 without the offset. Unlike in GetDate, a value of 0 is broken down
// as a real time.
int FieldOf(int32_t value, int tm::*field, int offset) {
  struct tm local;
  if (!BreakDownLocal(value, &local)) return -1;
  return local.*field + offset;
}
}  // namespace

int CMarketTime::GetYear() const { return FieldOf(m_time, &tm::tm_year, 1900); }
int CMarketTime::GetMonth() const { return FieldOf(m_time, &tm::tm_mon, 1); }
int CMarketTime::GetDay() const { return FieldOf(m_time, &tm::tm_mday, 0); }
int CMarketTime::GetHour() const { return FieldOf(m_time, &tm::tm_hour, 0); }
int CMarketTime::GetMinute() const { return FieldOf(m_time, &tm::tm_min, 0); }
int CMarketTime::GetSecond() const { return FieldOf(m_time, &tm::tm_sec, 0); }

CMarketTime CMarketTime::Now() { return CMarketTime(static_cast<int32_t>(time(nullptr))); }

// Tags other than the two forex ones get the futures length: 150 + 90 minutes are 14400 seconds.
int32_t GetMarketSessionSeconds(MarketTag tag) { return IsForexMarket(tag) ? 86400 : 14400; }
