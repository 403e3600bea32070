/*
 * Turns a security's quote into a bar and merges it into the end of a day or longer series. The
 * bar comes from BuildLiveBar and should pass IsLiveBarValid first, as MergeLiveBar does not check
 * it. Cycle and dates then decide whether it is appended, replaces the last bar or is folded into
 * it. The caller keeps the LiveFoldBase between calls, so that merging the same day again does not
 * pile up its volume.
 */
#include "charts/LiveMerge.h"

#include "market/MarketTime.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day falls at the end of its year: January and
  // February belong to the year before.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

long DayNumber(uint32_t date) { return DaysFromCivil(date / 10000, (date / 100) % 100, date % 100); }

void Fold(KLineBar& last, const KLineBar& live, LiveFoldBase* fold) {
  // The day's own high and low widen the bar, as the day's bar would.
  if (live.high > last.high) last.high = live.high;
  if (live.low < last.low) last.low = live.low;
  if (live.close > last.high) last.high = live.close;
  if (live.close < last.low) last.low = live.close;
  last.close = live.close;
  last.openInterest = live.openInterest;
  if (fold != nullptr) {
    // The base is taken again only for another bar or another day. With 1000 in the bar before
    // today, quotes of 200 and then 250 give 1200 and 1250, not 1450.
    if (!fold->valid || fold->barTime != last.time || fold->date != static_cast<int32_t>(live.dateKey)) {
      fold->valid = true;
      fold->barTime = last.time;
      fold->date = static_cast<int32_t>(live.dateKey);
      fold->volume = last.volume;
    }
    last.volume = fold->volume + live.volume;
  } else {
    last.volume += live.volume;
  }
}

// A bar that starts with today holds nothing of earlier days: a week or month
// fold into it adds to no earlier volume.
LiveMergeResult Append(CKLineSeries& series, const KLineBar& live, LiveFoldBase* fold) {
  series.Add(live);
  if (fold != nullptr) {
    fold->valid = true;
    fold->barTime = live.time;
    fold->date = static_cast<int32_t>(live.dateKey);
    fold->volume = 0;
  }
  return kLiveAppended;
}

}  // namespace

KLineBar BuildLiveBar(const CSecurity& security, int32_t referenceTime) {
  const QuoteFields& q = security.GetQuote();
  KLineBar bar = {};
  const int32_t date = CMarketTime(referenceTime).GetDate();
  // A time without a usable date gives key 0, which IsLiveBarValid rejects.
  bar.dateKey = date > 0 ? static_cast<uint32_t>(date) : 0;
  bar.time = referenceTime;
  bar.open = q.open;
  bar.high = q.high;
  bar.low = q.low;
  bar.close = q.last;
  bar.volume = q.volume;
  bar.amount = 0;
  bar.openInterest = q.openInterest;
  return bar;
}

bool IsLiveBarValid(const KLineBar& bar, bool forex) {
  const double kAtLeast = 0.0001;
  if (bar.dateKey == 0 || bar.time <= 0) return false;
  // Written as a negated test so that a NaN price fails too.
  if (!(bar.open >= kAtLeast && bar.close >= kAtLeast && bar.low >= kAtLeast)) return false;
  return forex || bar.volume >= kAtLeast;
}

int WeekdayOfDate(uint32_t date) {
  const long days = DayNumber(date);
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

long DaysBetweenDates(uint32_t from, uint32_t to) { return DayNumber(to) - DayNumber(from); }

LiveMergeResult MergeLiveBar(CKLineSeries& series, int cycle, const KLineBar& live, LiveFoldBase* fold) {
  if (!IsDayOrLongerCycle(cycle)) return kLiveUnchanged;
  const int n = series.GetSize();
  if (n == 0) return Append(series, live, fold);
  KLineBar& last = *series.GetAt(n - 1);
  // A quote older than the newest bar belongs to no bar the chart may add.
  if (live.dateKey < last.dateKey) return kLiveUnchanged;
  switch (cycle) {
    case kCycleWeek: {
      const long days = DaysBetweenDates(last.dateKey, live.dateKey);
      // Weeks begin on Sunday. Friday (5) to Monday (1) starts a new bar because the weekday
      // falls; Monday to the next Monday does so only through the 7 days.
      if (days >= 7 || WeekdayOfDate(live.dateKey) < WeekdayOfDate(last.dateKey))
        return Append(series, live, fold);
      Fold(last, live, fold);
      return kLiveFolded;
    }
    case kCycleMonth:
      // Dropping the day leaves year and month: 20240229 gives 202402 and 20240301 gives 202403,
      // so a new bar starts.
      if (live.dateKey / 100 == last.dateKey / 100) {
        Fold(last, live, fold);
        return kLiveFolded;
      }
      return Append(series, live, fold);
    default:
      if (live.dateKey == last.dateKey) {
        last = live;
        return kLiveReplaced;
      }
      return Append(series, live, fold);
  }
}
