/*
 * Converts calendar fields to a seconds count and back through the C library. Part getters, Format
 * and GetAsSystemTime all go through GetLocalTm, and FormatGmt through GetGmtTm; both refuse a
 * count that Representable rejects. That NULL then becomes 0, FALSE or an empty string in the
 * caller. No broken-down time is cached, so each getter converts afresh.
 */
#include "platform/classlib/base/Time.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#undef GetCurrentTime
#endif

namespace {

// Whether t fits the C library's time_t and is not before 1970 (msvcrt
// refuses negative times; keep both builds alike).
bool Representable(LONGLONG t) {
  if (t < 0) return false;
  // The round trip catches narrowing: with a 32-bit time_t, 2147483648 comes back as -2147483648
  // and is refused.
  time_t tt = static_cast<time_t>(t);
  return static_cast<LONGLONG>(tt) == t;
}

}  // namespace

CTime CTime::GetCurrentTime() { return CTime(static_cast<LONGLONG>(std::time(NULL))); }

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  struct tm t;
  std::memset(&t, 0, sizeof t);
  // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  t.tm_isdst = nDST;
  time_t r = std::mktime(&t);
  m_time = static_cast<LONGLONG>(r);
  // Sets -1 explicitly so that the failure value stays negative even where time_t is unsigned;
  // Representable then rejects it.
  if (r == static_cast<time_t>(-1)) m_time = -1;
}

#ifdef _WIN32
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t;
  if (GetLocalTm(&t) == NULL) return FALSE;
  // Clears wMilliseconds, which has no source here; st is left untouched on failure.
  std::memset(&st, 0, sizeof st);
  st.wYear = static_cast<WORD>(t.tm_year + 1900);
  st.wMonth = static_cast<WORD>(t.tm_mon + 1);
  st.wDay = static_cast<WORD>(t.tm_mday);
  st.wHour = static_cast<WORD>(t.tm_hour);
  st.wMinute = static_cast<WORD>(t.tm_min);
  st.wSecond = static_cast<WORD>(t.tm_sec);
  // Sunday is 0 here, but 1 in GetDayOfWeek.
  st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  return TRUE;
}
#endif

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
  if (ptm == NULL || !Representable(m_time)) return NULL;
  time_t t = static_cast<time_t>(m_time);
#ifdef _WIN32
  struct tm* r = std::localtime(&t);  // per-thread storage in msvcrt
  if (r == NULL) return NULL;
  *ptm = *r;
  return ptm;
#else
  return localtime_r(&t, ptm);
#endif
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
  if (ptm == NULL || !Representable(m_time)) return NULL;
  time_t t = static_cast<time_t>(m_time);
#ifdef _WIN32
  // Copied out because the library's buffer is overwritten by later conversions.
  struct tm* r = std::gmtime(&t);
  if (r == NULL) return NULL;
  *ptm = *r;
  return ptm;
#else
  return gmtime_r(&t, ptm);
#endif
}

int CTime::GetYear() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}
int CTime::GetMonth() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}
int CTime::GetDay() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_mday : 0;
}
int CTime::GetHour() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_hour : 0;
}
int CTime::GetMinute() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_min : 0;
}
int CTime::GetSecond() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_sec : 0;
}
int CTime::GetDayOfWeek() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_wday + 1 : 0;
}

CString CTime::FormatTm(LPCTSTR pszFormat, const struct tm* ptm) const {
  if (pszFormat == NULL || *pszFormat == '\0' || ptm == NULL) return CString();
  char buf[512];
  // strftime returns 0 when the text and its terminator exceed buf, so an overlong result comes
  // out empty, not cut short.
  size_t n = std::strftime(buf, sizeof buf, pszFormat, ptm);
  return CString(buf, static_cast<int>(n));
}

CString CTime::Format(LPCTSTR pszFormat) const {
  struct tm t;
  return FormatTm(pszFormat, GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const {
  struct tm t;
  return FormatTm(pszFormat, GetGmtTm(&t));
}
