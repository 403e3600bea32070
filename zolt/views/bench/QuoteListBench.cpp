#include <benchmark/benchmark.h>

#include "market/FeedDecoders.h"
#include "market/QuoteField.h"
#include "platform/quotefeed/FeedPayload.h"
#include "zolt/views/QuoteListTable.h"

namespace {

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
