// Real-time messages of 300 entries decoded into a master list of 2000 securities
// (1000 forex, 1000 futures), reported as entries per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "market/FeedDecoders.h"
#include "market/bench/BenchMasterList.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

namespace {

using benchmaster::FillMasterList;
using benchmaster::kT0;

using benchmaster::NowNs;

// The decoder against a straight loop, in the same run, that is handed each
// entry's record and writes the same fields: DecodeNs and LoopNs per message,
// DecodeX the one over the other (the fastest rounds of each).
void BM_ForexRealtime300(benchmark::State& state) {
  CSecurityList list;
  FillMasterList(list);
  std::vector<ForexRealtimeEntry> entries;
  for (uint32_t i = 0; i < 300; ++i) entries.push_back({20000 + (i * 7) % 1000, 12000 + (int32_t)i, 12010 + (int32_t)i});
  Bytes block = BuildForexRealtime(kT0, entries);
  std::vector<CSecurity*> records;
  for (const ForexRealtimeEntry& e : entries) {
    char code[16];
    std::snprintf(code, sizeof code, "%u", e.code);
    int index = -1;
    list.Lookup(code, nullptr, &index);
    records.push_back(list.GetRecordAt(index));
  }
  double decode = 1e300, loop = 1e300;
  for (auto _ : state) {
    const double t0 = NowNs();
    benchmark::DoNotOptimize(DecodeForexRealtime(list, block, 300));
    const double t1 = NowNs();
    const int32_t time = feedwire::GetI32(block.data(), 0);
    for (int i = 0; i < 300; ++i) {
      ForexRealtimeEntry e = ReadForexRealtimeEntry(block.data() + kForexRealtimeHeaderSize + i * kForexRealtimeEntrySize);
      CSecurity* r = records[i];
      QuoteFields& q = r->GetQuote();
      r->SetFeedTime(time);
      q.last = (float)((int64_t)e.bid + e.ask) * 0.00005f;
      q.bid = (float)e.bid * 0.0001f;
      q.ask = (float)e.ask * 0.0001f;
      if (q.last > q.high) q.high = q.last;
      if (q.last < q.low) q.low = q.last;
      benchmark::DoNotOptimize(r->GetTickArray().GetSize() + r->GetMinuteArray().GetSize());
    }
    const double t2 = NowNs();
    decode = std::fmin(decode, t1 - t0);
    loop = std::fmin(loop, t2 - t1);
  }
  state.SetItemsProcessed(state.iterations() * 300);
  state.counters["DecodeNs"] = decode;
  state.counters["LoopNs"] = loop;
  state.counters["DecodeX"] = decode / loop;
}
BENCHMARK(BM_ForexRealtime300);

void BM_FuturesRealtime300(benchmark::State& state) {
  CSecurityList list;
  FillMasterList(list);
  std::vector<FuturesRealtimeEntry> entries(300);
  for (uint32_t i = 0; i < 300; ++i) {
    std::snprintf(entries[i].code, sizeof entries[i].code, "cu%04u", (i * 7) % 1000);
    entries[i].time = (uint32_t)kT0 + i;
    entries[i].last = 38000 + i;
    entries[i].volume = 1000 + i;
  }
  Bytes block = BuildFuturesRealtime(entries);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeFuturesRealtime(list, block, 300));
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_FuturesRealtime300);

}  // namespace
BENCHMARK_MAIN();
