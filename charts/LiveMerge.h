// The live quote folded into the last bar of a day or longer series: the bar
// the chart shows for today before the feed sends it.
#pragma once

#include <cstdint>

#include "market/KLineSeries.h"
#include "market/Security.h"

// The volume a week or month bar had before today's quote was folded into it,
// so that folding again (every paint) adds the day's volume once.
struct LiveFoldBase {
  int32_t barTime = 0;
  int32_t date = 0;
  float volume = 0;
  bool valid = false;
};

enum LiveMergeResult { kLiveUnchanged, kLiveAppended, kLiveReplaced, kLiveFolded };

// The live bar of a security at the reference time (the master list's feed
// time): dated that day, open, high, low and last of the quote, the day's
// volume and open interest.
KLineBar BuildLiveBar(const CSecurity& security, int32_t referenceTime);
// Open, close and low present (and the volume, except for foreign exchange,
// whose feed carries none).
bool IsLiveBarValid(const KLineBar& bar, bool forex);
// Weekday of a YYYYMMDD date, Sunday 0; days between two dates.
int WeekdayOfDate(uint32_t date);
long DaysBetweenDates(uint32_t from, uint32_t to);

// Merges a valid live bar into a series of cycle 7..12 by the period rules;
// a live bar dated before the last bar changes nothing.
LiveMergeResult MergeLiveBar(CKLineSeries& series, int cycle, const KLineBar& live, LiveFoldBase* fold);
