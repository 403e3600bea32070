// Evaluations per second of a formula column cell: binding the quote fields of a
// security and evaluating the prepared text.
#include "indicators/Formula.h"

#include <benchmark/benchmark.h>

#include "core/QuoteField.h"
#include "core/Security.h"
#include "indicators/IndicatorNames.h"

namespace {

void BM_FormulaEvaluate(benchmark::State& state) {
  SetColumnTitleSources(&GetQuoteColumnTitle, nullptr);
  CSecurity security;
  QuoteFields& q = security.GetQuote();
  q.prevClose = 7.7905f;
  q.open = 7.8001f;
  q.high = 7.8310f;
  q.low = 7.7702f;
  q.last = 7.8123f;
  CFormula formula;
  formula.SetText("(现价 - 昨收) / 昨收 * 100");
  double value = 0;
  BOOL ok = TRUE;
  for (auto _ : state) {
    ok = formula.Evaluate(&value, security, nullptr, nullptr);
    benchmark::DoNotOptimize(value);
  }
  if (!ok) state.SkipWithError("formula failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaEvaluate);

}  // namespace

BENCHMARK_MAIN();
