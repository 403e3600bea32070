// CalculateRange against the painter's loop of per-bar calls over the same
// bars: every operation of every indicator, default and edited parameters,
// ranges at the ends of the series, past them, one bar long and longer than
// a run. Values agree to the last bit with the same bars failing, the cache holds the
// same bars and lines afterwards, and a per-bar call continuing the pass gives
// what it gives after the loop.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/IndicatorSet.h"
#include "indicators/IndicatorTable.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

constexpr int kBars = 4600;  // more than one run of a range call

CKLineSeries& Walk() {
  static CKLineSeries s;
  if (s.GetSize() == 0) indicator_test::FillRandomWalk(&s, kBars, 515);
  return s;
}

// One per-bar operation: `lines` 1..5 Calculate1..5, 0 CalculateByDays.
BOOL CallAt(CIndicator& x, int lines, int days, int bar, BOOL previous, double* v) {
  switch (lines) {
    case 0: return x.CalculateByDays(&v[0], bar, days, previous);
    case 1: return x.Calculate1(&v[0], bar, previous);
    case 2: return x.Calculate2(&v[0], &v[1], bar, previous);
    case 3: return x.Calculate3(&v[0], &v[1], &v[2], bar, previous);
    case 4: return x.Calculate4(&v[0], &v[1], &v[2], &v[3], bar, previous);
    default: return x.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], bar, previous);
  }
}

struct Pass {
  std::vector<double> line[5];
  std::vector<unsigned char> ok;
  double last[5] = {};  // the last successful bar's values
  bool any = false;
  explicit Pass(size_t n) : ok(n, 0) {
    for (auto& l : line) l.assign(n, 0);
  }
};

// As a painter asks: bar after bar, use previous after the first success.
Pass PainterLoop(CIndicator& x, int lines, int days, int first, int last) {
  Pass p(static_cast<size_t>(last - first + 1));
  double v[5] = {};
  for (int i = first; i <= last; ++i) {
    if (!CallAt(x, lines, days, i, p.any, v)) continue;
    p.any = true;
    p.ok[i - first] = 1;
    for (int k = 0; k < 5; ++k) p.line[k][i - first] = v[k];
  }
  std::copy(v, v + 5, p.last);
  return p;
}

Pass RangeCall(CIndicator& x, int lines, int days, int first, int last, int* count) {
  Pass p(static_cast<size_t>(last - first + 1));
  double* out[5];
  for (int k = 0; k < 5; ++k) out[k] = p.line[k].data();
  *count = x.CalculateRange(lines, first, last, out, p.ok.data(), days);
  const int width = lines == 0 ? 1 : lines;
  for (int i = last; i >= first; --i) {
    if (!p.ok[i - first]) continue;
    p.any = true;
    for (int k = 0; k < width; ++k) p.last[k] = p.line[k][i - first];
    break;
  }
  return p;
}

// The same value to the last bit (NaN as NaN): a range call takes the same
// runs as the per-bar calls.
bool Close(double a, double b) { return a == b || (a != a && b != b); }

// Parameters a chart may hold: the defaults, and edited ones with short,
// long and exponential settings.
void Defaults(CIndicatorSet&) {}
void Edited(CIndicatorSet& set) {
  set.m_ma.m_nAverageType = CIndicatorMA::kExponential;
  set.m_ma.m_days.RemoveAll();
  for (DWORD d : {1u, 9u, 250u}) set.m_ma.m_days.Add(d);
  set.m_volume.m_days.RemoveAll();
  for (DWORD d : {2u, 130u}) set.m_volume.m_days.Add(d);
  set.m_boll.m_nPeriod = 3;
  set.m_roc.m_nPeriod = 2;
  set.m_roc.m_nAverageDays = 40;
  set.m_mtm.m_nAverageDays = 1;
  set.m_dpo.m_nPeriod = 31;
  set.m_cci.m_nPeriod = 5;
  set.m_wr.m_nPeriod = 70;
}
// Invalid values: the range heals them before its first bar as a pass does.
void Invalid(CIndicatorSet& set) {
  set.m_boll.m_nPeriod = 0;
  set.m_mtm.m_nPeriod = -4;
  set.m_roc.m_nAverageDays = 100000;
}

struct Config {
  const char* name;
  void (*configure)(CIndicatorSet&);
};
const Config kConfigs[] = {{"defaults", Defaults}, {"edited", Edited}, {"invalid", Invalid}};

struct Range {
  int first, last;
};
const Range kRanges[] = {
    {0, kBars - 1},          // the whole series
    {-3, 40},                // from before it
    {kBars - 60, kBars + 4}, // past its end
    {17, 17},                // one bar
    {100, 4500},             // longer than a run, not at either end
};

// Every operation of an indicator: each CalculateN and its day counts.
std::vector<std::pair<int, int>> OperationsOf(CIndicator& x) {
  std::vector<std::pair<int, int>> ops;
  for (int lines = 1; lines <= 5; ++lines) ops.push_back({lines, 0});
  if (const CDWordArray* days = x.GetDayList())
    for (int k = 0; k < days->GetSize(); ++k) ops.push_back({0, static_cast<int>((*days)[k])});
  return ops;
}

// The same bars and lines cached.
void ExpectSameCache(const CIndicator& ranged, const CIndicator& looped, const std::string& what) {
  for (int bar = 0; bar < kBars; ++bar)
    for (int line = 1; line <= 5; ++line) {
      double u = 0, w = 0;
      const BOOL hu = ranged.GetCachedLine(line, bar, &u), hw = looped.GetCachedLine(line, bar, &w);
      ASSERT_EQ(hu, hw) << what << ": cached line " << line << " at bar " << bar;
      if (hu) {
        ASSERT_TRUE(Close(u, w)) << what << ": cached line " << line << " at bar " << bar;
      }
    }
}

// Compares one operation over one range; `prepare` is done to both
// instances first (earlier passes the cache keeps).
void CompareOne(int id, const Config& config, int lines, int days, Range r,
                const std::function<void(CIndicator&)>& prepare, const std::string& what,
                int* succeeded) {
  CIndicatorSet a, b;
  config.configure(a);
  config.configure(b);
  a.AttachSeries(&Walk());
  b.AttachSeries(&Walk());
  CIndicator& ranged = *a.GetIndicator(id);
  CIndicator& looped = *b.GetIndicator(id);
  prepare(ranged);
  prepare(looped);
  int count = 0;
  const Pass got = RangeCall(ranged, lines, days, r.first, r.last, &count);
  const Pass want = PainterLoop(looped, lines, days, r.first, r.last);
  const int width = lines == 0 ? 1 : lines;
  int wantCount = 0;
  for (size_t i = 0; i < want.ok.size(); ++i) {
    const int bar = r.first + static_cast<int>(i);
    ASSERT_EQ(got.ok[i], want.ok[i]) << what << ": success at bar " << bar;
    if (!want.ok[i]) continue;
    ++wantCount;
    for (int k = 0; k < width; ++k)
      ASSERT_TRUE(Close(got.line[k][i], want.line[k][i]))
          << what << " line " << k + 1 << " at bar " << bar << ": " << got.line[k][i] << " vs "
          << want.line[k][i];
  }
  ASSERT_EQ(count, wantCount) << what;
  *succeeded += wantCount;
  ExpectSameCache(ranged, looped, what);
  if (::testing::Test::HasFatalFailure()) return;
  // The pass goes on bar by bar after the range as after the loop.
  double vu[5], vw[5];
  std::copy(got.last, got.last + 5, vu);
  std::copy(want.last, want.last + 5, vw);
  for (int bar = r.last + 1; bar <= r.last + 3 && bar < kBars; ++bar) {
    const BOOL su = CallAt(ranged, lines, days, bar, got.any, vu);
    const BOOL sw = CallAt(looped, lines, days, bar, want.any, vw);
    ASSERT_EQ(su, sw) << what << ": continued at bar " << bar;
    if (!su) continue;
    for (int k = 0; k < width; ++k)
      ASSERT_TRUE(Close(vu[k], vw[k])) << what << ": continued line " << k + 1 << " at " << bar;
  }
  // Last, the day-list results kept are those the loop keeps: with the bars
  // changed under them, a request afresh gives a kept result as it was and
  // computes any other from the changed bars.
  if (lines != 0) return;
  CKLineSeries& s = Walk();
  const int from = std::max(r.first, 0), to = std::min(r.last + 20, kBars - 1);
  std::vector<KLineBar> saved;
  for (int bar = from; bar <= to; ++bar) {
    KLineBar changed = *s.GetAt(bar);
    saved.push_back(changed);
    changed.open += 1;
    changed.high += 1;
    changed.low += 1;
    changed.close += 1;
    changed.volume += 7;
    changed.openInterest += 7;
    s.SetAt(bar, changed);
  }
  for (int bar = from; bar <= to; ++bar) {
    double u = 0, w = 0;
    const BOOL su = ranged.CalculateByDays(&u, bar, days, FALSE);
    const BOOL sw = looped.CalculateByDays(&w, bar, days, FALSE);
    EXPECT_EQ(su, sw) << what << ": afresh at bar " << bar;
    if (su && !Close(u, w)) {
      ADD_FAILURE() << what << ": afresh at bar " << bar << ": " << u << " vs " << w;
      break;
    }
  }
  for (int bar = from; bar <= to; ++bar) s.SetAt(bar, saved[bar - from]);
}

void ForEachOperation(const Config& config,
                      const std::function<void(int id, int lines, int days)>& each) {
  CIndicatorSet probe;
  config.configure(probe);
  probe.ForEachMember([&](CIndicator& x) {
    for (auto [lines, days] : OperationsOf(x)) each(x.GetTypeId(), lines, days);
  });
}

std::string Name(int id) { return FindIndicatorType(id)->shortName; }

TEST(RangePassTest, RangeGivesWhatThePainterLoopGives) {
  int succeeded = 0;
  for (const Config& config : kConfigs)
    ForEachOperation(config, [&](int id, int lines, int days) {
      for (const Range& r : kRanges) {
        const std::string what = Name(id) + " " + config.name + " op " + std::to_string(lines) +
                                 " days " + std::to_string(days) + " bars " +
                                 std::to_string(r.first) + ".." + std::to_string(r.last);
        CompareOne(id, config, lines, days, r, [](CIndicator&) {}, what, &succeeded);
        if (HasFatalFailure()) return;
      }
    });
  // Agreement on failing bars alone would prove nothing.
  EXPECT_GT(succeeded, 35 * kBars);
}

// Over a cache that earlier passes filled in part, and after bars changed
// that a run computed ahead of an earlier pass had already seen: the range
// keeps the cached bars and sees the changed ones, as a new pass does.
TEST(RangePassTest, RangeOverAPartlyFilledCacheAndChangedBars) {
  int succeeded = 0;
  CKLineSeries& s = Walk();
  const int kChanged = 613;
  const KLineBar saved = *s.GetAt(kChanged);
  // A pass over bars 600..passLast of the bars as they were, then the bar
  // kChanged changed in its price and its quantities.
  auto changeAfterPass = [&s, saved, kChanged](int passLast) {
    return [&s, saved, kChanged, passLast](CIndicator& x, int lines, int days) {
      s.SetAt(kChanged, saved);
      PainterLoop(x, lines, days, 600, passLast);
      KLineBar changed = saved;
      changed.close *= 1.25f;
      changed.high = std::max(changed.high, changed.close);
      changed.volume += 100;
      changed.openInterest += 100;
      s.SetAt(kChanged, changed);
    };
  };
  struct Before {
    const char* name;
    Range range;
    std::function<void(CIndicator&, int lines, int days)> run;
  };
  const Before befores[] = {
      {"inside", {200, 1200},
       [](CIndicator& x, int lines, int days) { PainterLoop(x, lines, days, 400, 450); }},
      // Bars that hold every line, then bars that hold the first only (a
      // value line asked alone).
      {"first line after all", {200, 1200},
       [](CIndicator& x, int lines, int days) {
         PainterLoop(x, lines, days, 300, 399);
         PainterLoop(x, lines > 1 ? 1 : lines, days, 400, 450);
       }},
      {"overlapping start", {200, 1200},
       [](CIndicator& x, int lines, int days) { PainterLoop(x, lines, days, 150, 260); }},
      {"ranged before", {200, 1200},
       [](CIndicator& x, int lines, int days) {
         int n;
         RangeCall(x, lines, days, 900, 1500, &n);
       }},
      // The earlier pass's run reaches past the changed bar; the range
      // starts right after that pass, where a continuing pass would go on.
      {"bars changed", {611, 1200}, changeAfterPass(610)},
      // Bars changed under results kept: the range keeps what was kept, as
      // the painter's loop does, until the cache is cleared.
      {"kept bars changed", {200, 1200}, changeAfterPass(650)},
  };
  for (const Before& before : befores)
    ForEachOperation(kConfigs[0], [&](int id, int lines, int days) {
      const std::string what = Name(id) + " " + before.name + " op " + std::to_string(lines) +
                               " days " + std::to_string(days);
      CompareOne(id, kConfigs[0], lines, days, before.range,
                 [&](CIndicator& x) { before.run(x, lines, days); }, what, &succeeded);
      s.SetAt(kChanged, saved);
      if (HasFatalFailure()) return;
    });
  EXPECT_GT(succeeded, 35 * 4 * 1000);
}

// The range operations (and MACD's own) scan the bars that a painter's loop
// of per-bar calls gives: the same bounds to the last bit, the same result,
// the bounds left alone or zeroed as that loop leaves them, the same cache.
// `lines` 1..5: GetMinMax1..5; 0: GetMinMaxByDays of `days`.
struct Bounds {
  BOOL result;
  double low, high;
};

Bounds ScanOfLoop(CIndicator& x, int lines, const std::vector<int>& days, int first, int last) {
  if (first < 0 || last < first) return {FALSE, 0, 0};
  Bounds b{FALSE, 0, 0};
  auto scan = [&](int ops, int n) {
    const Pass p = PainterLoop(x, ops, n, first, last);
    for (size_t i = 0; i < p.ok.size(); ++i) {
      if (!p.ok[i]) continue;
      if (!b.result) b.low = b.high = p.line[0][i];
      b.result = TRUE;
      for (int k = 0; k < (ops == 0 ? 1 : ops); ++k) {
        b.low = std::min(b.low, p.line[k][i]);
        b.high = std::max(b.high, p.line[k][i]);
      }
    }
  };
  if (lines == 0)
    for (int n : days) scan(0, n);
  else
    scan(lines, 0);
  return b;
}

Bounds RangeOperation(CIndicator& x, int lines, const std::vector<int>& days, int first,
                      int last) {
  Bounds b{FALSE, -7, -7};  // what a call leaves alone shows
  CDWordArray list;
  for (int n : days) list.Add(static_cast<DWORD>(n));
  switch (lines) {
    case 0: b.result = x.GetMinMaxByDays(first, last, &b.low, &b.high, list); break;
    case 1: b.result = x.GetMinMax1(first, last, &b.low, &b.high); break;
    case 2: b.result = x.GetMinMax2(first, last, &b.low, &b.high); break;
    case 3: b.result = x.GetMinMax3(first, last, &b.low, &b.high); break;
    case 4: b.result = x.GetMinMax4(first, last, &b.low, &b.high); break;
    default: b.result = x.GetMinMax5(first, last, &b.low, &b.high); break;
  }
  return b;
}

TEST(RangePassTest, RangeOperationsScanWhatThePainterLoopGives) {
  int succeeded = 0;
  for (const Config& config : {kConfigs[0], kConfigs[1]}) {
    // Every operation, each day count alone, and each class's whole list.
    struct Op {
      int id, lines;
      std::vector<int> days;
    };
    std::vector<Op> ops;
    ForEachOperation(config, [&](int id, int lines, int days) { ops.push_back({id, lines, {days}}); });
    CIndicatorSet probe;
    config.configure(probe);
    probe.ForEachMember([&](CIndicator& x) {
      if (const CDWordArray* all = x.GetDayList()) {
        ops.push_back({x.GetTypeId(), 0, {}});
        for (int k = 0; k < all->GetSize(); ++k) ops.back().days.push_back(static_cast<int>((*all)[k]));
      }
    });
    for (const Op& op : ops)
      for (const Range& r : kRanges) {
        std::string what = Name(op.id) + " " + config.name + " range op " + std::to_string(op.lines) + " days";
        for (int n : op.days) what += " " + std::to_string(n);
        what += " bars " + std::to_string(r.first) + ".." + std::to_string(r.last);
        CIndicatorSet a, b;
        config.configure(a);
        config.configure(b);
        a.AttachSeries(&Walk());
        b.AttachSeries(&Walk());
        CIndicator& ranged = *a.GetIndicator(op.id);
        CIndicator& looped = *b.GetIndicator(op.id);
        const Bounds got = RangeOperation(ranged, op.lines, op.days, r.first, r.last);
        Bounds want = ScanOfLoop(looped, op.lines, op.days, r.first, r.last);
        // Bounds are written unless the range is refused from the start.
        if (r.first < 0 && op.lines != 0) want.low = want.high = -7;
        ASSERT_EQ(got.result, want.result) << what;
        ASSERT_TRUE(Close(got.low, want.low)) << what << ": " << got.low << " vs " << want.low;
        ASSERT_TRUE(Close(got.high, want.high)) << what << ": " << got.high << " vs " << want.high;
        if (got.result) ++succeeded;
        ExpectSameCache(ranged, looped, what);
        if (HasFatalFailure()) return;
      }
  }
  EXPECT_GT(succeeded, 200);
  // MACD's range covers DIF, DEA and twice their difference.
  for (const Range& r : {kRanges[0], kRanges[2], kRanges[4]}) {
    CIndicatorSet a, b;
    a.AttachSeries(&Walk());
    b.AttachSeries(&Walk());
    const int last = std::min(r.last, kBars - 1);
    double low = 0, high = 0;
    ASSERT_TRUE(a.GetIndicator(kIndicatorMACD)->GetMinMaxInfo(r.first, last, &low, &high));
    const Pass p = PainterLoop(*b.GetIndicator(kIndicatorMACD), 4, 0, r.first, last);
    bool any = false;
    double lo = 0, hi = 0;
    for (size_t i = 0; i < p.ok.size(); ++i) {
      if (!p.ok[i]) continue;
      if (!any) lo = hi = p.line[2][i];
      any = true;
      for (double v : {p.line[2][i], p.line[3][i], 2 * (p.line[2][i] - p.line[3][i])}) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    ASSERT_TRUE(any);
    EXPECT_TRUE(Close(low, lo) && Close(high, hi)) << r.first << ": " << low << " " << high;
    ExpectSameCache(*a.GetIndicator(kIndicatorMACD), *b.GetIndicator(kIndicatorMACD), "MACD");
  }
}

// What the range writes: nothing for an empty range or an operation the
// class does not have, outputs that are not wanted left alone.
TEST(RangePassTest, EmptyRangesAndOutputsNotWanted) {
  CIndicatorSet set;
  set.AttachSeries(&Walk());
  CIndicator& boll = *set.GetIndicator(kIndicatorBOLL);
  unsigned char ok[4] = {7, 7, 7, 7};
  double middle[4] = {-1, -1, -1, -1};
  double* out[3] = {middle, nullptr, nullptr};
  EXPECT_EQ(boll.CalculateRange(3, 50, 49, out, ok), 0);
  EXPECT_EQ(ok[0], 7);
  EXPECT_EQ(boll.CalculateRange(5, 50, 53, out, ok), 0);  // BOLL has no five lines
  EXPECT_EQ(std::count(ok, ok + 4, 0), 4);
  EXPECT_EQ(middle[0], -1);
  // Only the middle line wanted, then no values at all.
  EXPECT_EQ(boll.CalculateRange(3, 50, 53, out, ok), 4);
  EXPECT_EQ(boll.CalculateRange(3, 50, 53, nullptr, nullptr), 4);
  for (int i = 0; i < 4; ++i) {
    double m = 0;
    ASSERT_TRUE(boll.Calculate3(&m, nullptr, nullptr, 50 + i, FALSE));
    EXPECT_TRUE(Close(middle[i], m)) << i;
  }
}

}  // namespace
