// Evaluations per second of the expression engine: a typical quote-list column
// formula and a long expression of 200 tokens.
#include "indicators/ExprEngine.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

void BindQuote(CExprEngine& engine) {
  engine.ResetVariables(25);
  engine.AddVariable(7.8123, "close");
  engine.AddVariable(7.7905, "lastclose");
  engine.AddVariable(7.8001, "open");
  engine.AddVariable(7.8310, "high");
  engine.AddVariable(7.7702, "low");
}

// What a formula column does per cell: bind the fields, set the text, evaluate.
void BM_ColumnFormula(benchmark::State& state) {
  CExprEngine engine;
  const char* text = "(close-lastclose)/lastclose*100";
  for (auto _ : state) {
    BindQuote(engine);
    engine.SetText(text);
    engine.Evaluate();
    benchmark::DoNotOptimize(engine.GetResult());
  }
  if (engine.HasError()) state.SkipWithError("formula failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColumnFormula);

int CountTokens(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    ++n;
    if (std::string("+-*/^()").find(c) != std::string::npos) {
      ++i;
      continue;
    }
    while (i < s.size() && s[i] != ' ' && std::string("+-*/^()").find(s[i]) == std::string::npos) ++i;
  }
  return n;
}

// Pieces of column formulas joined until the text holds 200 tokens.
std::string LongExpression() {
  const char* const pieces[] = {"(close-lastclose)/lastclose*100+", "SQRT(ABS(high-low))*2.5-",
                                "(open+close)/2^2*3-", "(high MOD 3+low)*0.5+"};
  std::string s;
  for (int i = 0; CountTokens(s) < 190; ++i) s += pieces[i % 4];
  while (CountTokens(s) < 198) s += "1+";
  return s + (CountTokens(s) == 198 ? "-1" : "1");
}

void BM_LongExpression(benchmark::State& state) {
  CExprEngine engine;
  BindQuote(engine);
  const std::string text = LongExpression();
  for (auto _ : state) {
    engine.SetText(text.c_str());
    engine.Evaluate();
    benchmark::DoNotOptimize(engine.GetResult());
  }
  if (engine.HasError()) state.SkipWithError("expression failed");
  state.SetItemsProcessed(state.iterations());
  state.counters["Tokens"] = CountTokens(text);
}
BENCHMARK(BM_LongExpression);

}  // namespace

BENCHMARK_MAIN();
