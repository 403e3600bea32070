/*
 * Reads server names and addresses out of section buffers. ForEachEntry cuts a buffer into entries
 * and stops when the callback returns false, which lets the fallback search end at the entry it
 * wants.
 */
#include "zolt/settings/ServerList.h"

#include <cstdlib>
#include <cstring>

namespace {

// Calls f(entry) for each zero-terminated entry of the section buffer.
template <typename F>
void ForEachEntry(const char* section, size_t size, F f) {
  size_t at = 0;
  while (section && at < size && section[at]) {
    size_t len = 0;
    while (at + len < size && section[at + len]) ++len;
    if (!f(CString(section + at, (int)len))) return;
    // Steps over the entry's zero byte; a second zero there is an empty entry and ends the loop.
    at += len + 1;
  }
}

}  // namespace

void ParseServerNames(const char* section, size_t size, CStringArray& names) {
  ForEachEntry(section, size, [&](const CString& entry) {
    int eq = entry.Find('=');
    if (eq >= 0) names.Add(entry.Left(eq));
    return true;
  });
}

// "h:70:80" gives host h and ports 70 and 80, "h:70" leaves port2 at 0, and "h" sets both ports to
// 0.
void SplitServerAddress(const char* value, CString& host, int& port1, int& port2) {
  CString v(value);
  int first = v.Find(':');
  if (first < 0) {
    host = v;
    port1 = port2 = 0;
    return;
  }
  host = v.Left(first);
  CString rest = v.Mid(first + 1);
  int second = rest.Find(':');
  port1 = std::atoi(second < 0 ? (LPCTSTR)rest : (LPCTSTR)rest.Left(second));
  port2 = second < 0 ? 0 : std::atoi(rest.Mid(second + 1));
}

bool FindFallbackAddress(const char* section, size_t size, int n, CString& host, int& port) {
  bool found = false;
  int seen = 0;
  ForEachEntry(section, size, [&](const CString& entry) {
    if (entry.Find('=') < 0) return true;
    // Entries without "=" were passed over uncounted. An n below 1 acts like 1.
    if (++seen < n) return true;
    int colon = entry.Find(':');
    if (colon > 0) {
      host = entry.Left(colon);
      CString rest = entry.Mid(colon + 1);
      port = std::atoi(rest.Left(rest.GetLength() - 1));  // drops the trailing "="
      found = true;
    }
    // Ends the search even when the colon test failed; host and port then keep the caller's
    // values.
    return false;
  });
  return found;
}
