// Test helper: seconds since 1970 of a China (UTC+8, no daylight saving) wall
// time, computed without the runtime library so that it checks mktime's users.
#pragma once

#include <cstdint>

inline int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

inline int32_t ChinaTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return static_cast<int32_t>(DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s - 8 * 3600);
}
