// Messages as large as their counts allow, into a master list of 2,000 securities
// (1,000 forex, 1,000 futures), each against a straight loop in the same run that
// writes the same fields into an array of records by index: DecodeNs and LoopNs
// per message (the fastest round of each), DecodeX the one over the other. And
// appends to a record array after a copy against appends to a fresh one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "market/FeedDecoders.h"
#include "market/bench/BenchMasterList.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

namespace {

using benchmaster::FillMasterList;
using benchmaster::kT0;

const uint32_t kLargest = 65535;

using benchmaster::NowNs;

CSecurity* Record(CSecurityList& list, const char* code) {
  int index = -1;
  return list.Lookup(code, nullptr, &index) ? list.GetRecordAt(index) : nullptr;
}

void Report(benchmark::State& state, double decode, double loop) {
  state.counters["DecodeNs"] = decode;
  state.counters["LoopNs"] = loop;
  state.counters["DecodeX"] = decode / loop;
}

// A reply of 65,535 minutes for one security that held none.
void BM_MinuteReply65535(benchmark::State& state) {
  CSecurityList list;
  FillMasterList(list);
  std::vector<uint32_t> prices(kLargest);
  for (uint32_t i = 0; i < kLargest; ++i) prices[i] = 12000 + i % 97;
  const uint32_t start = (uint32_t)kT0 - 60 * kLargest;
  Bytes w = BuildForexMinutes(start, prices);
  Bytes l = BuildForexCodeBlock(20007);
  CMinuteArray& minutes = Record(list, "20007")->GetMinuteArray();
  std::vector<MinuteRecord> plain(kLargest);
  double decode = 1e300, loop = 1e300;
  for (auto _ : state) {
    minutes.RemoveAll();
    const double t0 = NowNs();
    benchmark::DoNotOptimize(DecodeForexMinutes(list, w, l));
    const double t1 = NowNs();
    const uint8_t* block = w.data();
    const uint32_t first = feedwire::GetU32(block, 0);
    const uint32_t n = feedwire::GetU16(block, 4);
    for (uint32_t i = 0; i < n; ++i) {
      MinuteRecord& m = plain[i];
      m.valid = 1;
      m.time = (int32_t)(first + 60 * i);
      m.price = (float)feedwire::GetU32(block, kForexMinutesHeaderSize + i * kForexMinuteEntrySize) * 0.0001f;
    }
    benchmark::DoNotOptimize(plain.data());
    const double t2 = NowNs();
    decode = std::fmin(decode, t1 - t0);
    loop = std::fmin(loop, t2 - t1);
  }
  if (minutes.GetSize() != (int)kLargest) state.SkipWithError("the minutes were not all stored");
  state.SetItemsProcessed(state.iterations() * kLargest);
  Report(state, decode, loop);
}
BENCHMARK(BM_MinuteReply65535)->Unit(benchmark::kMicrosecond);

// Plain records that the straight loops write: the fields a live entry sets.
struct PlainQuote {
  int32_t feedTime;
  float last, bid, ask, high, low;
};

// A live message of 65,535 entries across the forex half of the list.
void BM_LiveMessage65535(benchmark::State& state) {
  CSecurityList list;
  FillMasterList(list);
  std::vector<ForexRealtimeEntry> entries(kLargest);
  for (uint32_t i = 0; i < kLargest; ++i) entries[i] = {20000 + (i * 7) % 1000, 12000 + (int32_t)(i % 50), 12010};
  Bytes w = BuildForexRealtime(kT0, entries);
  std::vector<PlainQuote> plain(1000);
  double decode = 1e300, loop = 1e300;
  for (auto _ : state) {
    const double t0 = NowNs();
    benchmark::DoNotOptimize(DecodeForexRealtime(list, w, (int32_t)kLargest));
    const double t1 = NowNs();
    const uint8_t* block = w.data();
    const int32_t time = feedwire::GetI32(block, 0);
    for (uint32_t i = 0; i < kLargest; ++i) {
      ForexRealtimeEntry e = ReadForexRealtimeEntry(block + kForexRealtimeHeaderSize + i * kForexRealtimeEntrySize);
      PlainQuote& q = plain[e.code - 20000];  // the record by index
      q.feedTime = time;
      q.last = (float)((int64_t)e.bid + e.ask) * 0.00005f;
      q.bid = (float)e.bid * 0.0001f;
      q.ask = (float)e.ask * 0.0001f;
      if (q.last > q.high) q.high = q.last;
      if (q.last < q.low) q.low = q.last;
    }
    benchmark::DoNotOptimize(plain.data());
    const double t2 = NowNs();
    decode = std::fmin(decode, t1 - t0);
    loop = std::fmin(loop, t2 - t1);
  }
  state.SetItemsProcessed(state.iterations() * kLargest);
  Report(state, decode, loop);
}
BENCHMARK(BM_LiveMessage65535)->Unit(benchmark::kMicrosecond);

// The same size of message for the one security whose minute chart is open: it
// holds 65,535 minutes, and each entry sets the newest.
void BM_LiveMessage65535IntoHeldMinutes(benchmark::State& state) {
  CSecurityList list;
  FillMasterList(list);
  std::vector<uint32_t> prices(kLargest);
  for (uint32_t i = 0; i < kLargest; ++i) prices[i] = 12000 + i % 97;
  DecodeForexMinutes(list, BuildForexMinutes((uint32_t)kT0 - 60 * kLargest, prices), BuildForexCodeBlock(20007));
  CMinuteArray& held = Record(list, "20007")->GetMinuteArray();
  const CMinuteArray original = held;
  std::vector<ForexRealtimeEntry> entries(kLargest, ForexRealtimeEntry{20007, 12000, 12010});
  for (uint32_t i = 0; i < kLargest; ++i) entries[i].bid = 12000 + (int32_t)(i % 50);
  Bytes w = BuildForexRealtime(kT0, entries);
  PlainQuote plain = {};
  std::vector<MinuteRecord> plainMinutes(kLargest + 1);
  double decode = 1e300, loop = 1e300;
  for (auto _ : state) {
    held = original;
    const double t0 = NowNs();
    benchmark::DoNotOptimize(DecodeForexRealtime(list, w, (int32_t)kLargest));
    const double t1 = NowNs();
    const uint8_t* block = w.data();
    const int32_t time = feedwire::GetI32(block, 0);
    for (uint32_t i = 0; i < kLargest; ++i) {
      ForexRealtimeEntry e = ReadForexRealtimeEntry(block + kForexRealtimeHeaderSize + i * kForexRealtimeEntrySize);
      plain.feedTime = time;
      plain.last = (float)((int64_t)e.bid + e.ask) * 0.00005f;
      plain.bid = (float)e.bid * 0.0001f;
      plain.ask = (float)e.ask * 0.0001f;
      MinuteRecord& m = plainMinutes[kLargest];  // the newest minute, by index
      m.valid = 1;
      m.time = time;
      m.price = plain.last;
    }
    benchmark::DoNotOptimize(plainMinutes.data());
    benchmark::DoNotOptimize(&plain);
    const double t2 = NowNs();
    decode = std::fmin(decode, t1 - t0);
    loop = std::fmin(loop, t2 - t1);
  }
  if (held.GetSize() != (int)kLargest + 1) state.SkipWithError("the newest minute was not stored once");
  state.SetItemsProcessed(state.iterations() * kLargest);
  Report(state, decode, loop);
}
BENCHMARK(BM_LiveMessage65535IntoHeldMinutes)->Unit(benchmark::kMicrosecond);

// 65,535 appends to a minute array just copied from one of ten records (grow-by
// 15 from the copy) against appends to a fresh array; CopyX the one over the other.
void BM_AppendsAfterCopy(benchmark::State& state) {
  CMinuteArray ten;
  for (int i = 0; i < 10; ++i) ten.Add(MinuteRecord{1, kT0 + 60 * i, 0, 0, 1.0f, 0, 0});
  MinuteRecord m = {1, kT0, 0, 0, 1.0f, 0, 0};
  double copied = 1e300, fresh = 1e300;
  bool copyFirst = true;
  for (auto _ : state) {
    // Each array is gone before the other is timed, and they take turns going
    // first, so neither reuses the other's memory more than it gives back.
    for (int side = 0; side < 2; ++side) {
      const bool copy = (side == 0) == copyFirst;
      CMinuteArray a;
      if (copy) a.Copy(ten);
      const double t0 = NowNs();
      for (uint32_t i = 0; i < kLargest; ++i) a.Add(m);
      benchmark::DoNotOptimize(a.GetData());
      const double took = NowNs() - t0;
      double& best = copy ? copied : fresh;
      best = std::fmin(best, took);
    }
    copyFirst = !copyFirst;
  }
  state.counters["CopiedNs"] = copied;
  state.counters["FreshNs"] = fresh;
  state.counters["CopyX"] = copied / fresh;
}
BENCHMARK(BM_AppendsAfterCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
