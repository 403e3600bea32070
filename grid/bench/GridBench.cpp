/*
 * Times the grid model's two sorts, by item data and by cell text, on 10,000 rows. Both refill the
 * sort column before each pass with the clock stopped, since the pass before left it in order.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "grid/GridModel.h"

namespace {

// Compares instead of subtracting, because a difference of two LPARAMs may not fit an int.
int CompareInts(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : (a > b ? 1 : 0); }

// Sorting 10k rows of 20 columns by their item data, from random order.
void BM_GridSortItems10k(benchmark::State& state) {
  const int rows = 10000;
  CGridModel grid;
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(20);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(3);
  // A fixed seed gives the same keys on each run, so that timings can be compared.
  std::mt19937 rng(3);
  std::vector<LPARAM> keys(rows);
  for (auto& k : keys) k = (LPARAM)(rng() % 100000);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 0; r < rows; ++r) grid.SetItemData(r + 1, 0, keys[r]);
    state.ResumeTiming();
    grid.SortItems(CompareInts, 0, TRUE);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridSortItems10k)->Unit(benchmark::kMillisecond);

void BM_GridSortTextItems10k(benchmark::State& state) {
  const int rows = 10000;
  CGridModel grid;
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(4);
  grid.SetFixedRowCount(1);
  std::mt19937 rng(5);
  std::vector<CString> texts(rows);
  // Texts run from "0.0000" to "99.9999".
  for (auto& t : texts) t.Format("%.4f", (rng() % 1000000) / 10000.0);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 0; r < rows; ++r) grid.SetItemText(r + 1, 1, texts[r]);
    state.ResumeTiming();
    grid.SortTextItems(1, TRUE);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridSortTextItems10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
