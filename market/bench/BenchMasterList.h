// What the feed benchmarks share: a master list of 2,000 securities as the two
// code lists bring it (forex 20000-20999 named "FX<code>", futures cu0000-cu0999
// of exchange 'A' at 38000), and a clock in nanoseconds.
#pragma once

#include <chrono>
#include <cstdint>

#include "market/SecurityList.h"

namespace benchmaster {

const int32_t kT0 = 1129615200;  // 2005-10-18 14:00 in China
const uint32_t kFirstForex = 20000;
const uint32_t kPerMarket = 1000;

void FillMasterList(CSecurityList& list);

inline double NowNs() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace benchmaster
