#include <benchmark/benchmark.h>

#include <random>

#include "core/QuoteField.h"
#include "platform/quotefeed/FeedPayload.h"
#include "quotelists/GridModel.h"
#include "quotelists/QuoteListTable.h"

namespace {

int CompareInts(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : (a > b ? 1 : 0); }

// Sorting 10k rows of 20 columns by their item data, from random order.
void BM_GridSortItems10k(benchmark::State& state) {
  const int rows = 10000;
  CGridModel grid;
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(20);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(3);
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

// One forex quote message of 50 entries into a 300-row list sorted by the last
// price: the codes read from the block, each record looked up and its row
// rewritten, the re-sort and the renumbering (the model's share of the view's
// handler; the window's redraw is measured by the paint benchmark).
void BM_QuoteLiveUpdate50Into300(benchmark::State& state) {
  CSecurityList list;
  for (int i = 0; i < 300; ++i) {
    CSecurity s;
    CString code;
    code.Format("%d", 1000 + i);
    s.SetCode(kMarketJZWH, code);
    s.SetName(code);
    s.SetShortName(code);
    s.GetQuote().prevClose = 7.0f;
    s.GetQuote().last = 6.0f + (i % 37) * 0.05f;
    list.Add(s);
  }
  list.RebuildIndex();
  CGridModel grid;
  CDWordArray columns;
  for (DWORD id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) columns.Add(id);
  SetupQuoteColumns(grid, kMarketJZWH, columns);
  FillQuoteRows(grid, list, kMarketJZWH, nullptr);
  std::vector<feedpayload::ForexRealtimeEntry> entries;
  for (int i = 0; i < 50; ++i) entries.push_back({(uint32_t)(1000 + i * 6), 1, 2});
  feedpayload::Bytes block = feedpayload::BuildForexRealtime(0, entries);
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (const CString& code : ReadForexRealtimeCodes(block.data(), 50)) {
      CSecurity* record = nullptr;
      int index = -1;
      if (list.Lookup(code, nullptr, &index) && (record = list.GetRecordAt(index)) != nullptr) {
        record->GetQuote().last = 6.0f + ((index + tick) % 41) * 0.05f;
        UpdateQuoteRow(grid, *record, true);
      }
    }
    SortQuoteRows(grid, list, 0, kFieldLast, 0);
    RenumberQuoteRows(grid);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_QuoteLiveUpdate50Into300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
