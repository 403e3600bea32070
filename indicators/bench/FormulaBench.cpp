// Formula column cells, timed in the same run three ways over a quote list of
// changing securities:
// - CompiledNs: a cell of a column whose text is compiled (every cell after
//   the first), MCellsPerS the same as a rate;
// - TodayNs: binding the quote fields and evaluating the text as the engine
//   parses it, which every cell did before the program;
// - CompileFirstNs: compiling the text again (the engine's variables were
//   dropped) and evaluating the first cell, CompileFirstX that over TodayNs.
// Each figure is the fastest of the rounds.
#include "indicators/Formula.h"

#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "indicators/IndicatorNames.h"
#include "market/QuoteField.h"
#include "market/Security.h"

namespace {

double Now() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A page of the quote list: base rates around 7.8 moving from row to row.
std::vector<CSecurity> Rows() {
  std::vector<CSecurity> rows(64);
  for (size_t i = 0; i < rows.size(); ++i) {
    QuoteFields& q = rows[i].GetQuote();
    const float d = 0.0007f * static_cast<float>(i % 13);
    q.prevClose = 7.7905f + d;
    q.open = 7.8001f + d;
    q.high = 7.8310f + 2 * d;
    q.low = 7.7702f;
    q.last = 7.8123f + d / 2;
  }
  return rows;
}

void BM_FormulaColumn(benchmark::State& state, const char* text) {
  SetColumnTitleSources(&GetQuoteColumnTitle, nullptr);
  const std::vector<CSecurity> rows = Rows();
  CFormula column;
  column.SetText(text);
  double compiled = 1e300, today = 1e300, first = 1e300, sum = 0;
  for (auto _ : state) {
    double value = 0;
    const double t0 = Now();
    for (const CSecurity& s : rows)
      if (column.Evaluate(&value, s, nullptr, nullptr)) sum += value;
    const double t1 = Now();
    for (const CSecurity& s : rows) {
      BOOL missing = FALSE;
      column.BindQuote(s, &missing);
      column.GetEngine().Evaluate();
      if (!missing && !column.GetEngine().HasError()) sum += column.GetEngine().GetResult();
    }
    const double t2 = Now();
    for (const CSecurity& s : rows) {
      column.GetEngine().RemoveAllVariables();
      if (column.Evaluate(&value, s, nullptr, nullptr)) sum += value;
    }
    const double t3 = Now();
    compiled = std::fmin(compiled, (t1 - t0) / rows.size());
    today = std::fmin(today, (t2 - t1) / rows.size());
    first = std::fmin(first, (t3 - t2) / rows.size());
  }
  benchmark::DoNotOptimize(sum);
  if (!std::isfinite(sum)) state.SkipWithError("formula failed");
  state.counters["CompiledNs"] = compiled;
  state.counters["MCellsPerS"] = 1e3 / compiled;
  state.counters["TodayNs"] = today;
  state.counters["CompileFirstNs"] = first;
  state.counters["CompileFirstX"] = first / today;
}

// Columns over the quote fields that formulas know.
BENCHMARK_CAPTURE(BM_FormulaColumn, change percent, "(现价 - 昨收) / 昨收 * 100")->MinTime(0.2);
BENCHMARK_CAPTURE(BM_FormulaColumn, range percent, "(最高价 - 最低价) / 昨收 * 100")->MinTime(0.2);
BENCHMARK_CAPTURE(BM_FormulaColumn, since open, "现价 - 开盘价")->MinTime(0.2);
BENCHMARK_CAPTURE(BM_FormulaColumn, mixed fields, "涨跌 * 2 + 涨幅% - 震幅% / 2")->MinTime(0.2);
BENCHMARK_CAPTURE(BM_FormulaColumn, functions, "SQRT(ABS(最高价 - 最低价)) * 100 + ROUND(现价 * 10)")
    ->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
