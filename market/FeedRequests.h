// The data requests that the market data model sends to the quote feed. The
// feed adapter implements this on the Windows side and registers itself at
// start-up; without one, requests go nowhere.
#pragma once

#include <cstdint>

#include "market/MarketTag.h"

class CKLineSeries;
class CSecurity;

class IFeedRequests {
 public:
  virtual ~IFeedRequests() {}
  // Bars of cycle 1..12 for a security. series is the security's current
  // series of that cycle, to decide whether and from when to ask; force asks
  // for older history when the series already holds bars.
  virtual int RequestKLines(const char* code, MarketTag market, int cycle, const CKLineSeries& series,
                            int force) = 0;
  // The day's trades and minute prices, asked for only while the security holds none.
  virtual int RequestTicks(const CSecurity& security) = 0;
  virtual int RequestMinutes(const CSecurity& security) = 0;
  // Information titles of a kind for a code, newer than a date value (0xFFFF:
  // all there are).
  virtual int RequestInfoList(const char* code, int kind, uint32_t date) = 0;
};

// The process-wide request sink (not owned); null until the feed registers.
void SetFeedRequests(IFeedRequests* requests);
IFeedRequests* GetFeedRequests();
