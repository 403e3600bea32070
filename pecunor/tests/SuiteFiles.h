// Images of the suite's files the ledger reads (stock information and day files),
// built field by field for tests, natively and under Wine alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace suitefiles {

inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) s[at + i] = (char)(v >> (8 * i));
}

struct Stock {
  const char* code;
  const char* name;  // GBK
};

// STKINFO.DTA: a 12-byte header with the count at offset 8, then 237-byte records
// with the code at 212 and the name at 221.
inline std::string StockInfo(const std::vector<Stock>& stocks, int count = -1) {
  std::string s(12 + 237 * stocks.size(), '\0');
  Put32(s, 8, count < 0 ? (uint32_t)stocks.size() : (uint32_t)count);
  for (size_t i = 0; i < stocks.size(); i++) {
    size_t r = 12 + 237 * i;
    std::memcpy(&s[r], "filler", 6);
    std::strncpy(&s[r + 212], stocks[i].code, 8);
    std::strncpy(&s[r + 221], stocks[i].name, 15);
  }
  return s;
}

struct Day {
  int32_t date;
  uint32_t close;  // thousandths
};

// A day file: 40-byte records, the date at 0 and the close at 16.
inline std::string DayFile(const std::vector<Day>& days) {
  std::string s(40 * days.size(), '\0');
  for (size_t i = 0; i < days.size(); i++) {
    Put32(s, 40 * i, (uint32_t)days[i].date);
    Put32(s, 40 * i + 4, days[i].close + 100);  // open, high, low: never read
    Put32(s, 40 * i + 8, days[i].close + 200);
    Put32(s, 40 * i + 12, days[i].close - 100);
    Put32(s, 40 * i + 16, days[i].close);
  }
  return s;
}

}  // namespace suitefiles
