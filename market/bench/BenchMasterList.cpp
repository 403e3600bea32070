/*
 * Fills the list by encoding made-up entries into feed blocks and running the feed's decoders over
 * them, forex first and then futures, instead of adding records directly.
 */
#include "market/bench/BenchMasterList.h"

#include <cstdio>
#include <vector>

#include "market/FeedDecoders.h"
#include "platform/quotefeed/FeedPayload.h"

using namespace feedpayload;

namespace benchmaster {

void FillMasterList(CSecurityList& list) {
  FeedLinkFlags flags;
  std::vector<ForexCodeEntry> fx;
  for (uint32_t i = 0; i < kPerMarket; ++i) {
    ForexCodeEntry e = {};
    e.code = kFirstForex + i;
    std::snprintf(e.name, sizeof e.name, "FX%u", e.code);
    fx.push_back(e);
  }
  DecodeForexCodeList(list, BuildForexCodeList(kT0, fx), flags);
  std::vector<FuturesCodeEntry> qh;
  for (uint32_t i = 0; i < kPerMarket; ++i) {
    FuturesCodeEntry e = {};
    // Padded to four digits, so i = 7 gives cu0007; the futures benchmark builds its codes with
    // the same format and finds its records by them.
    std::snprintf(e.code, sizeof e.code, "cu%04u", i);
    e.exchange = 'A';
    e.last = 38000;
    qh.push_back(e);
  }
  FuturesNameTable names;
  DecodeFuturesCodeList(list, BuildFuturesCodeList(qh), BuildFuturesCodeListParam(kPerMarket), names, flags);
}

}  // namespace benchmaster
