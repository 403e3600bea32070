// The 投资分析 series over ten years of index days, 50 holdings and 10k
// transactions (the index and the closes read from their day files once, as the
// ledger's close cache keeps them), against the same point-by-holding products
// with the closes already in arrays, in the same run: a rebuild of the chart's
// series (which keeps each stock's closes on the index's days while those stay
// the same), and a first build, which lays them out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "pecunor/LedgerStore.h"
#include "pecunor/LedgerText.h"
#include "pecunor/NetValueSeries.h"

namespace {

constexpr int kDays = 2500, kStocks = 50, kRecords = 10000;

std::string Dir() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp ? tmp : "/tmp") + "/pecunor_netvalue_bench_" + std::to_string(getpid());
}

// Ten years of week days from 2014, skipping weekends only.
std::vector<int32_t> TradingDays() {
  std::vector<int32_t> days;
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = 2014, m = 1, d = 1, weekday = 3;  // 1 January 2014 was a Wednesday
  while ((int)days.size() < kDays) {
    if (weekday != 6 && weekday != 0) days.push_back(y * 10000 + m * 100 + d);
    weekday = (weekday + 1) % 7;
    int length = lengths[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
    if (++d > length) {
      d = 1;
      if (++m > 12) {
        m = 1;
        y++;
      }
    }
  }
  return days;
}

std::string DayFile(const std::vector<int32_t>& days, uint32_t first, unsigned seed) {
  std::string s(40 * days.size(), '\0');
  uint32_t close = first;
  for (size_t i = 0; i < days.size(); i++) {
    seed = seed * 1103515245u + 12345u;
    close = close + (seed >> 16) % 201 - 100 + (close < 2000 ? 100 : 0);
    PutInt32(reinterpret_cast<uint8_t*>(&s[40 * i]), days[i]);
    PutUint32(reinterpret_cast<uint8_t*>(&s[40 * i + 16]), close);
  }
  return s;
}

struct Fixture {
  CLedgerPaths paths{Dir().c_str()};
  std::unique_ptr<CLedgerBook> book;
  std::string index;
  std::vector<int32_t> days;

  Fixture() {
    CreateFolder(Dir().c_str());
    CreateFolder((Dir() + "/DATA").c_str());
    CreateFolder((Dir() + "/DATA/SHase").c_str());
    CreateFolder((Dir() + "/DATA/SHase/Day").c_str());
    days = TradingDays();
    index = DayFile(days, 3000000, 1);
    WriteFileReplacing(paths.DayFile(false, "000001"), index);
    book = std::make_unique<CLedgerBook>(paths, nullptr);
    book->fees = DefaultFeeParameters();
    for (int s = 0; s < kStocks; s++) {
      StockCurInfoEntry e;
      CString code;
      code.Format("6%05d", s);
      SetFixedText(e.code, code);
      SetFixedText(e.name, "股票");
      book->stocks.push_back(e);
      WriteFileReplacing(paths.DayFile(false, code), DayFile(days, 10000 + 100 * s, 7 + s));
    }
    // One deposit at the start, then buys and sales within the holdings on
    // trading days across the ten years.
    auto account = std::make_unique<AccountRecord>();
    SetFixedText(account->name, "甲");
    account->selected = 1;
    TransactionRecord deposit;
    deposit.type = kDeposit;
    deposit.date = days[0];
    deposit.amount = 1e8;
    account->records.push_back(deposit);
    std::vector<int> held(kStocks, 0);
    unsigned seed = 3;
    for (int k = 1; k < kRecords; k++) {
      seed = seed * 1103515245u + 12345u;
      TransactionRecord r;
      r.date = days[(size_t)k * (kDays - 1) / kRecords + 1];
      r.stock = (int32_t)((seed >> 8) % kStocks);
      r.price = 10 + (seed >> 12) % 1000 / 100.0;
      r.amount = 5;
      if (held[(size_t)r.stock] < 1000 || (seed >> 20) % 2) {
        r.type = kBuy;
        r.quantity = 1000;
        held[(size_t)r.stock] += 1000;
      } else {
        r.type = kSell;
        r.quantity = 500;
        held[(size_t)r.stock] -= 500;
      }
      account->records.push_back(r);
    }
    account->lastCashDate = days[0];
    book->accounts.push_back(std::move(account));
  }
  ~Fixture() {
    std::string cmd = "rm -rf '" + Dir() + "'";
    if (std::system(cmd.c_str()) != 0) std::perror("rm");
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_NetValueSeriesAgainstProducts(benchmark::State& state) {
  Fixture f;
  CNetValueSeries warm;
  warm.LoadIndexSeries(f.book->accounts, f.index, 20991231);
  warm.BuildNetValueSeries(*f.book);  // the closes come into the cache once
  if (warm.values.size() != (size_t)kDays) state.SkipWithError("the series is not ten years long");

  // The floor: every point's products of the holdings' quantities and closes,
  // the closes already in one array, the holdings' closes one after the
  // other, and the same with the closes of a point side by side, as the
  // series keeps them.
  std::vector<double> byStock((size_t)kDays * kStocks), byPoint((size_t)kDays * kStocks);
  for (int s = 0; s < kStocks; s++)
    for (int i = 0; i < kDays; i++)
      byStock[(size_t)s * kDays + (size_t)i] = byPoint[(size_t)i * kStocks + (size_t)s] =
          f.book->GetCloseOnOrAfter(s, f.days[(size_t)i]);
  std::vector<double> quantity(kStocks, 1000), market(kDays);

  // The least time of each over the run: the machine is shared, and a pass
  // that other work slowed tells nothing of this code. The rebuild and the
  // products are each timed right after a pass of their own, so that each
  // meets the caches as it left them, not as the other left them.
  CNetValueSeries kept;  // as the chart's window keeps it
  auto rebuild = [&] {
    kept.LoadIndexSeries(f.book->accounts, f.index, 20991231);
    kept.BuildNetValueSeries(*f.book);
    benchmark::DoNotOptimize(kept.values.data());
  };
  auto products = [&] {
    for (int i = 0; i < kDays; i++) {
      double sum = 0;
      for (int h = 0; h < kStocks; h++) sum += quantity[(size_t)h] * byStock[(size_t)h * kDays + (size_t)i];
      market[(size_t)i] = sum;
    }
    benchmark::DoNotOptimize(market.data());
  };
  auto productsByPoint = [&] {
    for (int i = 0; i < kDays; i++) {
      double sum = 0;
      for (int h = 0; h < kStocks; h++) sum += quantity[(size_t)h] * byPoint[(size_t)i * kStocks + (size_t)h];
      market[(size_t)i] = sum;
    }
    benchmark::DoNotOptimize(market.data());
  };
  auto timed = [](auto&& pass) {
    auto t0 = std::chrono::steady_clock::now();
    pass();
    return Seconds(std::chrono::steady_clock::now() - t0);
  };
  double series = 1e9, first = 1e9, floor = 1e9, floorByPoint = 1e9;
  for (auto _ : state) {
    rebuild();
    series = std::min(series, timed(rebuild));
    products();
    floor = std::min(floor, timed(products));
    productsByPoint();
    floorByPoint = std::min(floorByPoint, timed(productsByPoint));
    first = std::min(first, timed([&] {
      CNetValueSeries fresh;
      fresh.LoadIndexSeries(f.book->accounts, f.index, 20991231);
      fresh.BuildNetValueSeries(*f.book);
      benchmark::DoNotOptimize(fresh.values.data());
    }));
  }
  state.counters["SeriesMs"] = series * 1000;
  state.counters["FirstBuildMs"] = first * 1000;
  state.counters["ProductsMs"] = floor * 1000;
  state.counters["Ratio"] = series / floor;
  state.counters["ByPointMs"] = floorByPoint * 1000;
  state.counters["ByPointRatio"] = series / floorByPoint;
  state.counters["FirstBuildRatio"] = first / floor;
}
BENCHMARK(BM_NetValueSeriesAgainstProducts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
