// Opening a ledger of 10 accounts of 1000 transactions over 50 stocks (reading
// both files, the profit of every sale, the holdings and the 历史交易 view of all
// accounts together), against reading the same files and applying each record
// once in a straight loop, in the same run. Prices are asked once per stock; the
// lists format the cells of the rows they show (a page of 30 rows each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "pecunor/LedgerBook.h"
#include "pecunor/LedgerStore.h"
#include "pecunor/LedgerText.h"

namespace {

// Writes a made-up ledger into a folder of its own under the temporary directory, then times two
// ways of going through the same two files. In each iteration OpenLedger runs first and
// ReadAndApplyOnce right after it, and their times are summed apart. The counters report the mean
// of each and the ratio between them. The folders must exist before WriteLedger runs, and the
// bench removes them at the end.
constexpr int kAccounts = 10, kRecords = 1000, kStocks = 50;

// Host prices are in thousandths, so every stock stands at 12.34.
unsigned int SUITE_CALL BenchPrice(const char*, int) { return 12340; }

std::string Dir() {
  const char* tmp = std::getenv("TMPDIR");
  // The process id keeps runs at the same time apart, and repeated calls name the same folder.
  return std::string(tmp ? tmp : "/tmp") + "/pecunor_bench_" + std::to_string(getpid());
}

// Deposits, then buys, sales within the holding, dividends, bonuses and rights
// issues, on rising dates.
void WriteLedger(const CLedgerPaths& paths) {
  CLedgerBook book(paths, nullptr);
  for (int s = 0; s < kStocks; s++) {
    StockCurInfoEntry e;
    CString code;
    code.Format("6%05d", s);
    SetFixedText(e.code, code);
    SetFixedText(e.name, "股票");
    e.price = 10;
    book.stocks.push_back(e);
  }
  unsigned seed = 7;
  // The fixed seed gives the same ledger on every run. The shift drops the low bits, which repeat
  // quickly in such a generator: unshifted, the lowest would simply alternate.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int a = 0; a < kAccounts; a++) {
    auto account = std::make_unique<AccountRecord>();
    SetFixedText(account->name, CString('a', 1) + CString((char)('0' + a), 1));
    std::vector<int> held(kStocks, 0);
    int date = 20100104;
    for (int k = 0; k < kRecords; k++) {
      TransactionRecord r;
      // Three records share each date. The numbers only need to rise, not be calendar days: k = 84
      // gives 20100132.
      r.date = date + k / 3;
      int s = (int)(next() % kStocks);
      int kind = k == 0 ? 0 : (int)(next() % 10);
      r.stock = s;
      if (kind == 0) {
        r.type = kDeposit;
        r.amount = 100000;
      } else if (kind <= 4 || held[s] < 100) {
        // Also taken when a dividend or sale was drawn but under 100 shares are held, so the sale
        // below never takes a remainder by zero.
        r.type = kBuy;
        r.price = 5 + next() % 1000 / 100.0;
        r.quantity = 100 * (1 + next() % 10);
        r.amount = 5;
        held[s] += r.quantity;
      } else if (kind <= 7) {
        r.type = kSell;
        r.price = 5 + next() % 1000 / 100.0;
        // Holdings stay multiples of 100, so a sale never exceeds them: with 700 held the draw is
        // 0 to 6 and the sale 100 to 700.
        r.quantity = 100 * (1 + (int)(next() % (unsigned)(held[s] / 100)));
        r.amount = 5;
        held[s] -= r.quantity;
      } else if (kind == 8) {
        r.type = kDividend;
        r.amount = 50;
      } else {
        r.type = next() % 2 ? kBonus : kRights;
        r.price = r.type == kRights ? 4 : 0;
        r.quantity = 100;
        held[s] += 100;
      }
      account->records.push_back(r);
    }
    book.accounts.push_back(std::move(account));
  }
  WriteFileReplacing(paths.Invest("StockCurInfo.vtl"), book.StockCurInfoBytes());
  WriteFileReplacing(paths.Invest("Transaction.vtl"), book.TransactionBytes());
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The floor: both files read, each record decoded and applied once.
double ReadAndApplyOnce(const CLedgerPaths& paths) {
  std::string stocks, trans;
  ReadWholeFile(paths.Invest("StockCurInfo.vtl"), stocks);
  ReadWholeFile(paths.Invest("Transaction.vtl"), trans);
  std::vector<double> cost(stocks.size() / kStockCurInfoEntrySize, 0);
  double cash = 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(trans.data());
  size_t left = trans.size();
  while (left >= kAccountRecordSize) {
    // Each account header carries its record count, and that many records follow it directly.
    int32_t count = GetInt32(p + 272);
    p += kAccountRecordSize;
    left -= kAccountRecordSize;
    // The check on the bytes left ends the loop even if the count promises more records than the
    // file has.
    for (int32_t i = 0; i < count && left >= kTransactionRecordSize; i++) {
      TransactionRecord r = ReadTransactionRecord(p);
      cash += CashEffect(r);
      // The cast turns a negative index into a huge one, so one comparison rejects both ends.
      if (IsStockType(r.type) && (size_t)r.stock < cost.size()) cost[(size_t)r.stock] += r.quantity * r.price;
      p += kTransactionRecordSize;
      left -= kTransactionRecordSize;
    }
  }
  // Returning both sums keeps the loop's work from being optimised away; cost[0] needs at least
  // one stock entry in the file.
  return cash + cost[0];
}

// What opening the ledger on all accounts does.
size_t OpenLedger(const CLedgerPaths& paths) {
  // A new book on each call, so nothing computed in an earlier iteration is reused.
  CLedgerBook book(paths, nullptr);
  book.SetHostPrice(BenchPrice);
  std::string stocks, trans;
  ReadWholeFile(paths.Invest("StockCurInfo.vtl"), stocks);
  ReadWholeFile(paths.Invest("Transaction.vtl"), trans);
  book.stocks = ParseStockCurInfoFile(stocks).entries;
  book.accounts = ParseTransactionFile(trans).accounts;
  book.RefreshNamesAndPrices();
  book.RecomputeAllSellProfits();
  book.RefreshPrices();
  // Holdings and entries cover the selected accounts only, so this must come before both are
  // built.
  for (auto& a : book.accounts) a->selected = 1;
  book.BuildHoldings();
  // Summing the cell lengths into the result forces the formatting to be done.
  size_t text = 0;
  for (size_t r = 0; r < 30 && r < book.holdings.size(); r++)
    for (int c = 0; c < 9; c++) text += (size_t)book.HoldingCell(r, c).GetLength();
  book.BuildAllEntries();
  for (size_t r = 0; r < 30 && r < book.entries.size(); r++)
    for (int c = 0; c < 8; c++) text += (size_t)book.EntryCell(r, c, false).GetLength();
  return book.entries.size() + text;
}

void BM_OpenLedgerAgainstOnePass(benchmark::State& state) {
  CLedgerPaths paths(Dir().c_str());
  CreateFolder(Dir().c_str());
  CreateFolder(paths.InvestDir());
  WriteLedger(paths);
  double ledger = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(OpenLedger(paths));
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadAndApplyOnce(paths));
    auto t2 = std::chrono::steady_clock::now();
    ledger += Seconds(t1 - t0);
    floor += Seconds(t2 - t1);
  }
  state.counters["LedgerMs"] = ledger * 1000 / (double)state.iterations();
  state.counters["OnePassMs"] = floor * 1000 / (double)state.iterations();
  // Both totals cover the same iterations, so the count cancels out.
  state.counters["Ratio"] = ledger / floor;
  std::string cmd = "rm -rf '" + Dir() + "'";
  if (std::system(cmd.c_str()) != 0) state.SkipWithError("could not remove the bench folder");
}
BENCHMARK(BM_OpenLedgerAgainstOnePass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
