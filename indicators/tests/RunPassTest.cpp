// Passes computed by runs of bars against bars computed one at a time.
// A painter's pass (use previous after the first success) is served from runs
// computed ahead with running sums; the same bars asked for one by one, last
// first and never continuing a pass, are each computed from their own window.
// Both must agree to 1e-12 with the same bars failing, over the test series
// and at the end of a long one, and the runs must leave in the cache only
// the bars that were asked for.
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

// The lines of one bar as one operation gives them; empty when it fails.
using Lines = std::vector<double>;

// One operation of an indicator at a bar: the values of its lines, or false.
using Operation = std::function<bool(CIndicator&, int bar, BOOL usePrevious, double* v)>;

struct Op {
  std::string name;
  int lines;
  Operation run;
};

// What a painter computes of each indicator whose lines depend on the bars
// alone: its drawn operation, and Calculate1 of those with a value line.
std::vector<Op> OperationsOf(CIndicator& x) {
  std::vector<Op> ops;
  const IndicatorTypeInfo* t = FindIndicatorType(x.GetTypeId());
  const std::string name = t->shortName;
  switch (t->lines) {
    case kLinesByDays:
      for (int k = 0; k < x.GetDayList()->GetSize(); ++k) {
        const int days = static_cast<int>((*x.GetDayList())[k]);
        ops.push_back({name + " days " + std::to_string(days), 1,
                       [days](CIndicator& i, int bar, BOOL p, double* v) {
                         return i.CalculateByDays(&v[0], bar, days, p) != 0;
                       }});
      }
      break;
    case 1:
      ops.push_back({name, 1, [](CIndicator& i, int bar, BOOL p, double* v) {
                       return i.Calculate1(&v[0], bar, p) != 0;
                     }});
      break;
    case 2:
      // ARBR's two lines come only together.
      if (x.GetTypeId() != kIndicatorARBR)
        ops.push_back({name + " value", 1, [](CIndicator& i, int bar, BOOL p, double* v) {
                         return i.Calculate1(&v[0], bar, p) != 0;
                       }});
      ops.push_back({name, 2, [](CIndicator& i, int bar, BOOL p, double* v) {
                       return i.Calculate2(&v[0], &v[1], bar, p) != 0;
                     }});
      break;
    case 3:
      ops.push_back({name, 3, [](CIndicator& i, int bar, BOOL p, double* v) {
                       return i.Calculate3(&v[0], &v[1], &v[2], bar, p) != 0;
                     }});
      break;
    case 4:
      ops.push_back({name, 4, [](CIndicator& i, int bar, BOOL p, double* v) {
                       return i.Calculate4(&v[0], &v[1], &v[2], &v[3], bar, p) != 0;
                     }});
      break;
    case 5:
      ops.push_back({name + " value", 1, [](CIndicator& i, int bar, BOOL p, double* v) {
                       return i.Calculate1(&v[0], bar, p) != 0;
                     }});
      ops.push_back({name, 5, [](CIndicator& i, int bar, BOOL p, double* v) {
                       return i.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], bar, p) != 0;
                     }});
      break;
    case 6:
      ops.push_back({name, 5, [](CIndicator& i, int bar, BOOL, double* v) {
                       double sixth;
                       return static_cast<CIndicatorMIKE&>(i).Calculate6(&v[0], &v[1], &v[2], &v[3],
                                                                         &v[4], &sixth, bar) != 0;
                     }});
      break;
    default:
      break;
  }
  return ops;
}

// The smoothed lines depend on how the bars are asked for (a step from the
// previous bar, or a start some bars back): they are not compared here.
bool IsSmoothed(int id) {
  return id == kIndicatorMACD || id == kIndicatorKDJ || id == kIndicatorDMI || id == kIndicatorSAR;
}

// P/V computes nothing, DJ has no lines of its own.
bool Computes(int id) { return !IsSmoothed(id) && id != kIndicatorPV && id != kIndicatorDJ; }

std::vector<Lines> Forward(CIndicator& x, const Op& op, int first, int last) {
  std::vector<Lines> out;
  double v[5] = {};
  BOOL any = FALSE;
  for (int i = first; i <= last; ++i) {
    if (!op.run(x, i, any, v)) {
      out.emplace_back();
      continue;
    }
    any = TRUE;
    out.emplace_back(v, v + op.lines);
  }
  return out;
}

std::vector<Lines> OneByOne(CIndicator& x, const Op& op, int first, int last) {
  std::vector<Lines> out(static_cast<size_t>(last - first + 1));
  double v[5] = {};
  for (int i = last; i >= first; --i)
    if (op.run(x, i, FALSE, v)) out[static_cast<size_t>(i - first)].assign(v, v + op.lines);
  return out;
}

void ExpectAgree(const std::vector<Lines>& runs, const std::vector<Lines>& single,
                 const std::string& what, int first, bool mostCompute) {
  ASSERT_EQ(runs.size(), single.size());
  int computed = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_EQ(runs[i].empty(), single[i].empty()) << what << ": success at bar " << first + i;
    if (runs[i].empty()) continue;
    ++computed;
    for (size_t k = 0; k < runs[i].size(); ++k) {
      const double a = runs[i][k], b = single[i][k];
      const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
      ASSERT_LE(std::fabs(a - b), 1e-12 * scale)
          << what << " line " << k + 1 << " at bar " << first + i << ": " << a << " vs " << b;
    }
  }
  // Agreement on failing bars alone proves nothing.
  if (mostCompute) {
    EXPECT_GT(computed, static_cast<int>(runs.size()) / 2) << what;
  }
}

// Every operation of every indicator whose lines depend on the bars alone,
// fresh instances for each way of asking.
void CompareSet(CKLineSeries& series, const std::function<void(CIndicatorSet&)>& configure,
                int first, int last, const std::string& label, bool mostCompute = true) {
  CIndicatorSet probe;
  configure(probe);
  std::vector<std::pair<int, Op>> all;
  probe.ForEachMember([&](CIndicator& x) {
    if (!Computes(x.GetTypeId())) return;
    for (const Op& op : OperationsOf(x)) all.push_back({x.GetTypeId(), op});
  });
  ASSERT_GT(all.size(), 30u);
  for (const auto& [id, op] : all) {
    CIndicatorSet a, b;
    configure(a);
    configure(b);
    a.AttachSeries(&series);
    b.AttachSeries(&series);
    CIndicator& runs = *a.GetIndicator(id);
    CIndicator& single = *b.GetIndicator(id);
    ExpectAgree(Forward(runs, op, first, last), OneByOne(single, op, first, last),
                label + " " + op.name, first, mostCompute);
  }
}

void Defaults(CIndicatorSet&) {}

// Short, long and unusual periods, an average type that is exponential.
void Edited(CIndicatorSet& set) {
  set.m_ma.m_days.RemoveAll();
  for (DWORD d : {1u, 7u, 60u}) set.m_ma.m_days.Add(d);
  set.m_rsi.m_days.RemoveAll();
  for (DWORD d : {1u, 33u}) set.m_rsi.m_days.Add(d);
  set.m_volume.m_days.RemoveAll();
  for (DWORD d : {1u, 200u}) set.m_volume.m_days.Add(d);
  set.m_boll.m_nPeriod = 2;
  set.m_boll.m_dUpperWidth = 3;
  set.m_cci.m_nPeriod = 40;
  set.m_cci.m_nAverageDays = 1;
  set.m_roc.m_nPeriod = 1;
  set.m_roc.m_nAverageDays = 90;
  set.m_wr.m_nPeriod = 1;
  set.m_bbi.m_nPeriod4 = 100;
  set.m_cr.m_nAverageDays[3] = 150;
  set.m_atr.m_nPeriod = 1;
  set.m_asi.m_nPeriod = 30;
  set.m_mike.m_nPeriod = 50;
  set.m_kst.m_days.RemoveAll();
  for (DWORD d : {3u, 70u}) set.m_kst.m_days.Add(d);
  set.m_dpo.m_nPeriod = 1;
  set.m_uos.m_nPeriod3 = 120;
  set.m_arbr.m_nPeriod = 100;
}

TEST(RunPass, AgreesWithBarsComputedOneByOne) {
  CKLineSeries walk, flat, forex;
  indicator_test::FillRandomWalk(&walk, 2500, 20261218);
  indicator_test::FillFlat(&flat, 400);
  indicator_test::FillForex(&forex, 1500, 7);
  for (auto& [series, name] : {std::pair<CKLineSeries*, const char*>{&walk, "walk"},
                               {&flat, "flat"},
                               {&forex, "pip"}}) {
    // Flat bars fail the guarded formulas everywhere, which is checked too.
    const bool mostCompute = series == &walk;
    CompareSet(*series, Defaults, 0, series->GetSize() - 1, std::string(name) + " defaults", mostCompute);
    CompareSet(*series, Edited, 0, series->GetSize() - 1, std::string(name) + " edited", mostCompute);
  }
}

// Far along a long series that wanders far from where it began, the running
// sums have been moved hundreds of thousands of times: they must still agree
// with the windows' own sums.
TEST(RunPass, RunningSumsDoNotDriftAlongALongSeries) {
  CKLineSeries series;
  indicator_test::FillRandomWalk(&series, 200000, 99);
  const int last = series.GetSize() - 1;
  CompareSet(series, Defaults, last - 600, last, "long walk");
}

// Bars whose window sums come back from a huge term to just under the 0.0001
// guard of the formula: cycles of 40 bars in which a huge term (its size
// changing from cycle to cycle, so that the roundings differ) leaves the
// window while terms of 0.0001f, a hair under 0.0001, stay. A plain running
// sum lands on the wrong side of the guard at some of those bars; the passes
// must fail them as the bars computed alone do.
struct GuardCase {
  const char* name;
  int id;
  int n;
  double divisor;  // the guard is on the window's sum over this
  KLineBar (*bar)(int i, float huge);
  double (*term)(const KLineBar* bars, int j);
};

const GuardCase kGuardCases[] = {
    // AR's down sum, open - low: one bar 0.0001f, the others 0; the huge bar
    // at 0 has left the window of 26 by bars 26..39.
    {"ARBR", kIndicatorARBR, 26, 1,
     [](int i, float huge) {
       const int at = i % 40;
       const float open = at == 0 ? huge : (at == 20 ? 0.0001f : 0.0f);
       return indicator_test::MakeBar(i, open, at == 0 ? huge : 1.0f, 0, 1, 100, 0);
     },
     [](const KLineBar* b, int j) { return static_cast<double>(b[j].open) - b[j].low; }},
    // UOS's window of 7 bars: 1000 until bar 19, the huge close at 20, then
    // 0.0001f, so that its average fails at bars 27..39 while the windows of
    // 14 and 28 bars still hold a close of 1000. Every sum that is not near
    // the guard holds a 1000, so what the huge close leaves of rounding in
    // it stays within the 1e-12 of the comparison.
    {"UOS", kIndicatorUOS, 7, 7,
     [](int i, float huge) {
       const int at = i % 40;
       const float close = at < 20 ? 1000.0f : (at == 20 ? huge / 100 : 0.0001f);
       return indicator_test::MakeBar(i, close, close, close, close, 100, 0);
     },
     [](const KLineBar* b, int j) { return static_cast<double>(b[j].close); }},
};

TEST(RunPass, SumsBesideTheGuardAreDecidedByTheWindow) {
  for (const GuardCase& c : kGuardCases) {
    CKLineSeries series;
    indicator_test::ReserveBars(&series, 2000);
    for (int i = 0; i < 2000; ++i)
      series.Add(c.bar(i, static_cast<float>(1e7 * (1 + (i / 40 % 8) * 0.29))));
    // The fixture must mislead a running sum taken from the window at the
    // start of each cycle, or the check below proves nothing.
    const KLineBar* bars = series.GetAt(0);
    double running = 0;
    int misled = 0;
    for (int i = 41; i < series.GetSize(); ++i) {
      double own = 0;
      for (int j = i; j > i - c.n; --j) own += c.term(bars, j);
      running = i % 40 == 1 ? own : running + (c.term(bars, i) - c.term(bars, i - c.n));
      if ((running / c.divisor < 0.0001) != (own / c.divisor < 0.0001)) ++misled;
    }
    ASSERT_GT(misled, 0) << c.name;
    CIndicatorSet a, b;
    a.AttachSeries(&series);
    b.AttachSeries(&series);
    for (const Op& op : OperationsOf(*a.GetIndicator(c.id)))
      ExpectAgree(Forward(*a.GetIndicator(c.id), op, 0, series.GetSize() - 1),
                  OneByOne(*b.GetIndicator(c.id), op, 0, series.GetSize() - 1),
                  std::string("guard ") + op.name, 0, false);
  }
}

// A pass computes ahead of the bars it was asked for; those bars must not
// enter the cache, so a bar asked for later, once the bars after the pass
// have changed, is computed from the changed bars as if nothing had run
// ahead. The bars the pass asked for keep their values.
TEST(RunPass, BarsComputedAheadAreNotCached) {
  CKLineSeries series;
  indicator_test::FillRandomWalk(&series, 3000, 5);
  CIndicatorSet set;
  set.AttachSeries(&series);
  std::vector<std::pair<int, Op>> ops;
  std::vector<Lines> at900;
  set.ForEachMember([&](CIndicator& x) {
    if (!Computes(x.GetTypeId())) return;
    for (const Op& op : OperationsOf(x)) {
      ops.push_back({x.GetTypeId(), op});
      at900.push_back(Forward(x, op, 0, 1000)[900]);
    }
  });
  for (int i = 1001; i < series.GetSize(); ++i) {
    series.GetAt(i)->high += 3;
    series.GetAt(i)->close *= 1.5f;
    series.GetAt(i)->volume += 700;
  }
  CIndicatorSet fresh;
  fresh.AttachSeries(&series);
  for (size_t n = 0; n < ops.size(); ++n) {
    const Op& op = ops[n].second;
    CIndicator& x = *set.GetIndicator(ops[n].first);
    CIndicator& f = *fresh.GetIndicator(ops[n].first);
    double kept[5], asked[5], now[5];
    // A bar asked for keeps its value; one that was not sees the new bars.
    ASSERT_TRUE(op.run(x, 900, FALSE, kept)) << op.name;
    ASSERT_EQ(at900[n].size(), static_cast<size_t>(op.lines)) << op.name;
    for (int k = 0; k < op.lines; ++k) EXPECT_EQ(at900[n][k], kept[k]) << op.name << " line " << k + 1;
    for (int bar : {1003, 1008}) {
      const BOOL ok = op.run(f, bar, FALSE, now);
      ASSERT_EQ(ok, op.run(x, bar, FALSE, asked)) << op.name << " bar " << bar;
      for (int k = 0; ok && k < op.lines; ++k)
        EXPECT_EQ(now[k], asked[k]) << op.name << " line " << k + 1 << " bar " << bar;
    }
  }
}

// Day-list results are kept like the lines: asked again they come from the
// cache until Clear, and a change of the average type is not answered from
// the results of the other type.
TEST(RunPass, DayListResultsAreKeptUntilClearAndApartByAverageType) {
  CKLineSeries series;
  indicator_test::FillRandomWalk(&series, 500, 11);
  CIndicatorSet set;
  set.AttachSeries(&series);
  CIndicatorMA& ma = set.m_ma;
  double simple = 0, again = 0, exponential = 0;
  ASSERT_TRUE(ma.CalculateByDays(&simple, 300, 10, FALSE));
  series.GetAt(300)->close += 50;
  ASSERT_TRUE(ma.CalculateByDays(&again, 300, 10, FALSE));
  EXPECT_EQ(simple, again) << "kept until Clear";
  ma.m_nAverageType = CIndicatorMA::kExponential;
  ASSERT_TRUE(ma.CalculateByDays(&exponential, 300, 10, FALSE));
  EXPECT_NE(simple, exponential);
  CIndicatorMA direct(&series);
  direct.m_nAverageType = CIndicatorMA::kExponential;
  double expected = 0;
  ASSERT_TRUE(direct.CalculateByDays(&expected, 300, 10, FALSE));
  EXPECT_EQ(expected, exponential);
  ma.m_nAverageType = CIndicatorMA::kSimple;
  ma.Clear();
  ASSERT_TRUE(ma.CalculateByDays(&again, 300, 10, FALSE));
  EXPECT_NE(simple, again) << "after Clear the changed bar counts";
}

}  // namespace
