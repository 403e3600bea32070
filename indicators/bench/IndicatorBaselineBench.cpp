// Every indicator against a yardstick timed in the same run, over 100,000
// bars of a seeded random walk, in nanoseconds per bar:
// - the indicators that Tulip Indicators computes the same way (MA, ROC with
//   its average, WR, BOLL with the sample deviation, CCI over the same
//   typical price with its average, KDJ's raw stochastic) against its
//   whole-series functions;
// - every other one against the plain single pass of PlainLoops.h.
// Ours is asked bar by bar (use previous after the first success), cold
// (after Clear) and warm (over its filled cache), and for the whole range in
// one call per line set, as the chart's painters ask. ColdX and WarmX are
// ours bar by bar over the yardstick, RangeColdX and RangeWarmX ours by range.
// Last, the whole set over the 1,650 visible bars of a wide chart, cold and
// warm, bar by bar and by range. Each figure is the fastest of the rounds, so that a busy machine
// disturbs the ratios as little as it can.
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "indicators/IndicatorKDJ.h"
#include "indicators/IndicatorSet.h"
#include "indicators/IndicatorTable.h"
#include "indicators/bench/PainterSweep.h"
#include "indicators/bench/PlainLoops.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

#if ZOLT_HAVE_TULIP
#include "indicators.h"
#endif

namespace {

constexpr int kBars = 100000;

CKLineSeries& Series(int bars) {
  static CKLineSeries big, chart;
  CKLineSeries& s = bars > 10000 ? big : chart;
  if (s.GetSize() == 0) indicator_test::FillRandomWalk(&s, bars, 20261218);
  return s;
}

double Now() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The series as Tulip takes it: one array of doubles per price.
struct Columns {
  std::vector<double> open, high, low, close, typical;
  explicit Columns(const CKLineSeries& s) {
    for (int i = 0; i < s.GetSize(); ++i) {
      const KLineBar& b = *s.GetAt(i);
      open.push_back(b.open);
      high.push_back(b.high);
      low.push_back(b.low);
      close.push_back(b.close);
      typical.push_back((2.0 * b.close + b.low + b.high) / 4);
    }
  }
};

using Baseline = std::function<double()>;
using OurPass = std::function<double(CIndicator&)>;

struct Case {
  std::string name;
  int id;
  Baseline baseline;
  OurPass pass;  // empty: the painter's sweep
};

#if ZOLT_HAVE_TULIP
// Output buffers reused between rounds, as a caller of a library would.
std::vector<double>& Buffer(int k) {
  static std::vector<double> buffers[4];
  if (buffers[k].empty()) buffers[k].resize(kBars);
  return buffers[k];
}

double Sum(const std::vector<double>& v, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i];
  return s;
}

double TulipSma(const std::vector<double>& in, int size, int period, std::vector<double>& out) {
  const double options[] = {static_cast<double>(period)};
  const double* inputs[] = {in.data()};
  double* outputs[] = {out.data()};
  ti_sma(size, inputs, options, outputs);
  return Sum(out, size - ti_sma_start(options));
}
#endif

std::vector<Case> Cases(const Columns& c) {
  std::vector<Case> cases;
  auto add = [&](const char* name, int id, Baseline b, OurPass p = nullptr) {
    cases.push_back({name, id, std::move(b), std::move(p)});
  };
#if ZOLT_HAVE_TULIP
  const int n = static_cast<int>(c.close.size());
  add("MA vs tulip sma 5+10+20", kIndicatorMA, [&c, n] {
    return TulipSma(c.close, n, 5, Buffer(0)) + TulipSma(c.close, n, 10, Buffer(0)) +
           TulipSma(c.close, n, 20, Buffer(0));
  });
  add("ROC vs tulip roc+sma", kIndicatorROC, [&c, n] {
    const double options[] = {10};
    const double* inputs[] = {c.close.data()};
    double* outputs[] = {Buffer(1).data()};
    ti_roc(n, inputs, options, outputs);
    return TulipSma(Buffer(1), n - ti_roc_start(options), 10, Buffer(2));
  });
  add("WR vs tulip willr", kIndicatorWR, [&c, n] {
    const double options[] = {20};
    const double* inputs[] = {c.high.data(), c.low.data(), c.close.data()};
    double* outputs[] = {Buffer(0).data()};
    ti_willr(n, inputs, options, outputs);
    return Sum(Buffer(0), n - ti_willr_start(options));
  });
  add("BOLL vs tulip bbands", kIndicatorBOLL, [&c, n] {
    // Tulip's deviation is the population one: the factor makes it the sample one.
    const double options[] = {20, 2.0 * std::sqrt(20.0 / 19.0)};
    const double* inputs[] = {c.close.data()};
    double* outputs[] = {Buffer(0).data(), Buffer(1).data(), Buffer(2).data()};
    ti_bbands(n, inputs, options, outputs);
    return Sum(Buffer(1), n - ti_bbands_start(options));
  });
  add("CCI vs tulip cci+sma", kIndicatorCCI, [&c, n] {
    // Our typical price as all three prices, so Tulip's (H + L + C) / 3 is ours.
    const double options[] = {14};
    const double* inputs[] = {c.typical.data(), c.typical.data(), c.typical.data()};
    double* outputs[] = {Buffer(1).data()};
    ti_cci(n, inputs, options, outputs);
    return TulipSma(Buffer(1), n - ti_cci_start(options), 10, Buffer(2));
  });
  add("KDJ raw stochastic vs tulip stoch 9,1,1", kIndicatorKDJ,
      [&c, n] {
        const double options[] = {9, 1, 1};
        const double* inputs[] = {c.high.data(), c.low.data(), c.close.data()};
        double* outputs[] = {Buffer(0).data(), Buffer(1).data()};
        ti_stoch(n, inputs, options, outputs);
        return Sum(Buffer(0), n - ti_stoch_start(options));
      },
      [](CIndicator& x) {
        auto& kdj = static_cast<CIndicatorKDJ&>(x);
        double v = 0, sum = 0;
        for (int i = 0; i < kBars; ++i)
          if (kdj.CalculateRSV(&v, i)) sum += v;
        return sum;
      });
#endif
  const KLineBar* bars = Series(kBars).GetAt(0);
  static plain::Lines lines;
  lines.Size(kBars);
  auto loop = [bars](double (*f)(const KLineBar*, int, plain::Lines&)) {
    return [bars, f] { return f(bars, kBars, lines); };
  };
  add("DMI vs loop", kIndicatorDMI, loop(plain::Dmi));
  add("MACD vs loop", kIndicatorMACD, loop(plain::Macd));
  add("BIAS vs loop", kIndicatorBIAS, loop(plain::Bias));
  add("KDJ vs loop", kIndicatorKDJ, loop(plain::Kdj));
  add("RSI vs loop", kIndicatorRSI, loop(plain::Rsi));
  add("OSC vs loop", kIndicatorOSC, loop(plain::Osc));
  add("BBI vs loop", kIndicatorBBI, loop(plain::Bbi));
  add("VOLUME vs loop", kIndicatorVOLUME,
      [bars] { return plain::Quantity(bars, kBars, &KLineBar::volume, lines); });
  add("INTEREST vs loop", kIndicatorINTEREST,
      [bars] { return plain::Quantity(bars, kBars, &KLineBar::openInterest, lines); });
  add("CR vs loop", kIndicatorCR, loop(plain::Cr));
  add("ARBR vs loop", kIndicatorARBR, loop(plain::Arbr));
  add("SAR vs loop", kIndicatorSAR, loop(plain::Sar));
  add("MIKE vs loop", kIndicatorMIKE, loop(plain::Mike));
  add("PSY vs loop", kIndicatorPSY, loop(plain::Psy));
  add("MTM vs loop", kIndicatorMTM, loop(plain::Mtm));
  add("CV vs loop", kIndicatorCV, loop(plain::Cv));
  add("UOS vs loop", kIndicatorUOS, loop(plain::Uos));
  add("MAOSC vs loop", kIndicatorMAOSC, loop(plain::Maosc));
  add("3-6BIAS vs loop", kIndicator36BIAS, loop(plain::Bias36));
  add("DPO vs loop", kIndicatorDPO, loop(plain::Dpo));
  add("KST vs loop", kIndicatorKST, loop(plain::Kst));
  add("REI vs loop", kIndicatorREI, loop(plain::Rei));
  add("DMKI vs loop", kIndicatorDMKI, loop(plain::Dmki));
  add("PCNT vs loop", kIndicatorPCNT, loop(plain::Pcnt));
  add("HLC vs loop", kIndicatorHLC, loop(plain::Hlc));
  add("ASI vs loop", kIndicatorASI, loop(plain::Asi));
  add("ATR vs loop", kIndicatorATR, loop(plain::Atr));
  add("CDP vs loop", kIndicatorCDP, loop(plain::Cdp));
  return cases;
}

void BM_AgainstBaseline(benchmark::State& state, const Case& c) {
  CKLineSeries& series = Series(kBars);
  CIndicatorSet set;
  CIndicator* x = set.GetIndicator(c.id);
  x->AttachSeries(&series);
  const int lines = FindIndicatorType(c.id)->lines;
  auto ours = [&] {
    return c.pass ? c.pass(*x) : PainterSweep(*x, lines, 0, series.GetSize() - 1);
  };
  // An operation of its own (KDJ's raw stochastic) has no range call.
  auto ranged = [&] { return RangeSweep(*x, lines, 0, series.GetSize() - 1); };
  double cold = 1e300, warm = 1e300, base = 1e300, rangeCold = 1e300, rangeWarm = 1e300;
  double check = 0;
  for (auto _ : state) {
    const double t0 = Now();
    x->Clear();
    check += ours();
    const double t1 = Now();
    check += ours();
    const double t2 = Now();
    check += c.baseline();
    const double t3 = Now();
    if (!c.pass) {
      x->Clear();
      const double t4 = Now();
      check += ranged();
      const double t5 = Now();
      check += ranged();
      const double t6 = Now();
      rangeCold = std::fmin(rangeCold, t5 - t4);
      rangeWarm = std::fmin(rangeWarm, t6 - t5);
    }
    cold = std::fmin(cold, t1 - t0);
    warm = std::fmin(warm, t2 - t1);
    base = std::fmin(base, t3 - t2);
  }
  benchmark::DoNotOptimize(check);
  const double bars = series.GetSize();
  state.counters["OursColdNs"] = cold / bars;
  state.counters["OursWarmNs"] = warm / bars;
  state.counters["BaseNs"] = base / bars;
  state.counters["ColdX"] = cold / base;
  state.counters["WarmX"] = warm / base;
  if (!c.pass) {
    state.counters["RangeColdNs"] = rangeCold / bars;
    state.counters["RangeColdX"] = rangeCold / base;
    state.counters["RangeWarmX"] = rangeWarm / base;
  }
}

// A chart paint of a freshly bound set over the visible bars.
void BM_WholeSet(benchmark::State& state) {
  const int kChartBars = 2000, kVisible = 1650;
  CKLineSeries& series = Series(kChartBars);
  CIndicatorSet set;
  set.AttachSeries(&series);
  const int first = series.GetSize() - kVisible, last = series.GetSize() - 1;
  double cold[2] = {1e300, 1e300}, warm[2] = {1e300, 1e300}, check = 0;
  for (auto _ : state) {
    for (int ranged = 0; ranged < 2; ++ranged) {
      const double t0 = Now();
      set.ClearAll();
      check += PaintSet(set, first, last, ranged);
      const double t1 = Now();
      check += PaintSet(set, first, last, ranged);
      const double t2 = Now();
      cold[ranged] = std::fmin(cold[ranged], t1 - t0);
      warm[ranged] = std::fmin(warm[ranged], t2 - t1);
    }
  }
  benchmark::DoNotOptimize(check);
  state.counters["ColdUs"] = cold[0] / 1e3;
  state.counters["WarmUs"] = warm[0] / 1e3;
  state.counters["ColdOverWarm"] = cold[0] / warm[0];
  state.counters["RangeColdUs"] = cold[1] / 1e3;
  state.counters["RangeWarmUs"] = warm[1] / 1e3;
  state.counters["RangeColdOverWarm"] = cold[1] / warm[1];
}

int RegisterAll() {
  static Columns columns(Series(kBars));
  static std::vector<Case> cases = Cases(columns);
  for (const Case& c : cases)
    benchmark::RegisterBenchmark(("Baseline/" + c.name).c_str(), BM_AgainstBaseline, c)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  benchmark::RegisterBenchmark("Baseline/whole set over 1650 visible bars", BM_WholeSet)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(1.0);
  return 0;
}

const int kRegistered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
