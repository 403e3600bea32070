// The 投资分析 chart's numbers: the index change and the net-value series over a
// scripted ledger against values computed by hand, the start date, the
// verdict's correlation at its boundaries, and the scales at any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "pecunor/NetValueScales.h"
#include "pecunor/NetValueSeries.h"
#include "pecunor/tests/LedgerTestSupport.h"
#include "pecunor/tests/SuiteFiles.h"
#include "pecunor/tests/TransactionRecords.h"
#include "platform/suite/pinyin/PinyinInitials.h"

namespace {

const char* SUITE_CALL TestPY(const char* text) {
  static char buf[64];
  PinyinInitials(text, buf, sizeof(buf));
  return buf;
}

const int32_t kToday = 20240131;

// January 2024: the 13th and 14th are a weekend.
class NetValue : public ::testing::Test {
 protected:
  void SetUp() override {
    suite.Write("DATA/sznse/STKINFO.DTA", suitefiles::StockInfo({{"000001", "平安银行"}}));
    suite.Write("DATA/SHase/STKINFO.DTA", suitefiles::StockInfo({{"000001", "上证指数"}, {"600000", "浦发银行"}}));
    indexFile = suitefiles::DayFile({{20240110, 3000000}, {20240111, 3030000}, {20240112, 2970000},
                                     {20240115, 3060000}, {20240116, 3000000}, {20240117, 3090000}});
    suite.Write("DATA/SHase/Day/000001.day", indexFile);
    suite.Write("DATA/SHase/Day/600000.day",
                suitefiles::DayFile({{20240111, 11000}, {20240112, 11500}, {20240115, 12000}, {20240116, 11000},
                                     {20240117, 12500}}));
    // Sparse: a day without a close takes the next one, after the last the last.
    suite.Write("DATA/sznse/Day/000001.day", suitefiles::DayFile({{20240110, 16000}, {20240112, 15000},
                                                                 {20240116, 17000}}));
    CLedgerPaths paths = suite.Paths();
    ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), TestPY));
    book = std::make_unique<CLedgerBook>(paths, &table);
    book->fees = DefaultFeeParameters();
    ASSERT_TRUE(book->AddAccount("甲", ""));
    pf = book->AddStockEntry("600000");
    pa = book->AddStockEntry("000001");
  }

  // The ledger's scripted sequence: every type, sales and a rights issue before
  // the start date and after it, and a weekend record after it.
  void EnterScript(int32_t withdrawalDate) {
    AccountRecord& a = *book->accounts[0];
    for (const TransactionRecord& r :
         {Rec(kDeposit, 20240102, 0, 0, 0, 20000), Rec(kBuy, 20240103, pf, 10.00, 1000, 41),
          Rec(kSell, 20240105, pf, 12.00, 400, 10), Rec(kDividend, 20240108, pf, 0, 0, 60),
          Rec(kBonus, 20240109, pf, 0, 300), Rec(kRights, 20240110, pf, 8.00, 100),
          Rec(kWithdrawal, withdrawalDate, 0, 0, 0, 1000), Rec(kSell, 20240112, pf, 11.00, 500, 10),
          Rec(kBuy, 20240103, pa, 15.00, 200, 12), Rec(kDividend, 20240113, pf, 0, 0, 100),
          Rec(kBuy, 20240114, pa, 16.00, 100, 5), Rec(kRights, 20240116, pf, 5.00, 100)})
      book->InsertRecord(a, r);
  }

  bool Build() {
    if (series.LoadIndexSeries(book->accounts, indexFile, kToday) != CNetValueSeries::Load::kLoaded) return false;
    return series.BuildNetValueSeries(*book);
  }

  ScratchSuite suite;
  CStockTable table;
  std::unique_ptr<CLedgerBook> book;
  std::string indexFile;
  CNetValueSeries series;
  int pf = -1, pa = -1;
};

struct Expected {
  int32_t date;
  double change, amount, market, net;
};

void ExpectSeries(const CNetValueSeries& s, const std::vector<Expected>& expect) {
  ASSERT_EQ(s.index.size(), expect.size());
  ASSERT_EQ(s.values.size(), expect.size());
  for (size_t i = 0; i < expect.size(); i++) {
    const Expected& e = expect[i];
    EXPECT_EQ(s.index[i].date, e.date) << i;
    EXPECT_EQ(s.values[i].date, e.date) << i;  // point i of both series is one day
    EXPECT_NEAR(s.index[i].change, e.change, 1e-9) << i;
    EXPECT_NEAR(s.values[i].amount, e.amount, 1e-9) << i;
    EXPECT_NEAR(s.values[i].market, e.market, 1e-9) << i;
    EXPECT_NEAR(s.values[i].net, e.net, 1e-9) << i;
  }
}

// Start on a trading day (the withdrawal of the 11th). Up to it: cash
// 20000 - 10041 - 3012 + 4790 + 60 - 800 - 1000 = 9997; 浦发银行 1000 shares at a
// cost of 10041 - 4790 - 60 + 800 = 5991 (the sale's profit lies in that cost
// once); 平安银行 200 at 3012. The dividend of Saturday the 13th and the buy of
// Sunday the 14th never count; the rights issue of the 16th takes 500.
TEST_F(NetValue, ScriptedLedgerFromATradingDay) {
  EnterScript(20240111);
  ASSERT_TRUE(Build());
  EXPECT_EQ(series.start, 20240111);
  const double c0 = 3030;
  ExpectSeries(series, {
      // 11th: 1000 x 11.00 + 200 x 15.00 (the 12th's close)
      {20240111, 0, 0, 14000, 9997 + 14000},
      // 12th: the sale of 500 at 11.00 brings 5490 and leaves a cost of 501;
      // selling 500 at 11.50 costs 17.25 + 5.75 + 1, 200 at 15.00 costs 9 + 3
      {20240112, (2970 - c0) * 100 / c0, (5750 - 501 - 24) + (3000 - 3012 - 12), 8750, 15487 + 8750},
      // 15th: 500 x 12.00 (fee 25), 200 x 17.00 (the 16th's close, fee 13.60)
      {20240115, (3060 - c0) * 100 / c0, (6000 - 501 - 25) + (3400 - 3012 - 13.6), 9400, 15487 + 9400},
      // 16th: the rights issue: 600 shares at a cost of 1001, cash 14987; fee 27.40
      {20240116, (3000 - c0) * 100 / c0, (6600 - 1001 - 27.4) + 374.4, 10000, 14987 + 10000},
      // 17th: 600 x 12.50 (fee 31); 平安银行 keeps its last close
      {20240117, (3090 - c0) * 100 / c0, (7500 - 1001 - 31) + 374.4, 10900, 14987 + 10900},
  });
  EXPECT_NEAR(series.ReturnRatio(1), 5201 * 100.0 / 23997, 1e-9);
  EXPECT_DOUBLE_EQ(series.ReturnRatio(0), 0);
  // The ranges: the index's widened by the return's.
  EXPECT_NEAR(series.returnMax, 6842.4 * 100 / 23997, 1e-9);
  EXPECT_DOUBLE_EQ(series.returnMin, 0);
  EXPECT_NEAR(series.indexMax, series.returnMax, 1e-12);
  EXPECT_NEAR(series.indexMin, (2970 - c0) * 100 / c0, 1e-9);
}

// A Saturday start (the withdrawal of the 13th): point 0 is Monday's, as the
// index's point 0 is. Saturday's dividend is on the start date and counts (cash
// 15587, a cost of 401 for 浦发银行's 500 shares); Sunday's buy never does.
TEST_F(NetValue, ScriptedLedgerFromAWeekend) {
  EnterScript(20240113);
  ASSERT_TRUE(Build());
  EXPECT_EQ(series.start, 20240113);
  const double c0 = 3060;
  ExpectSeries(series, {
      {20240115, 0, 0, 9400, 15587 + 9400},
      {20240116, (3000 - c0) * 100 / c0, (6600 - 901 - 27.4) + 374.4, 10000, 15087 + 10000},
      {20240117, (3090 - c0) * 100 / c0, (7500 - 901 - 31) + 374.4, 10900, 15087 + 10900},
  });
}

// The chart keeps its series from one rebuild to the next, and with it each
// stock's closes on the index's days: a kept series must come out as a fresh one.
TEST_F(NetValue, AKeptSeriesRebuildsAsAFreshOne) {
  EnterScript(20240111);
  auto same = [&](const CNetValueSeries& kept) {
    CNetValueSeries fresh;
    fresh.LoadIndexSeries(book->accounts, indexFile, kToday);
    fresh.BuildNetValueSeries(*book);
    ASSERT_EQ(kept.values.size(), fresh.values.size());
    for (size_t i = 0; i < kept.values.size(); i++) {
      EXPECT_EQ(kept.values[i].date, fresh.values[i].date) << i;
      EXPECT_EQ(kept.values[i].amount, fresh.values[i].amount) << i;
      EXPECT_EQ(kept.values[i].net, fresh.values[i].net) << i;
    }
  };
  ASSERT_TRUE(Build());
  // Fewer index days (today earlier), then all of them again.
  ASSERT_EQ(series.LoadIndexSeries(book->accounts, indexFile, 20240112), CNetValueSeries::Load::kLoaded);
  ASSERT_TRUE(series.BuildNetValueSeries(*book));
  EXPECT_EQ(series.values.size(), 2u);
  ASSERT_TRUE(Build());
  same(series);
  // A new record: the same days, other holdings.
  book->InsertRecord(*book->accounts[0], Rec(kBuy, 20240115, pa, 16.00, 300, 5));
  ASSERT_TRUE(Build());
  same(series);
  EXPECT_NEAR(series.values[2].market, 9400 + 300 * 17.0, 1e-9);  // the 15th
  // A new start date: other index days.
  book->InsertRecord(*book->accounts[0], Rec(kDeposit, 20240112, 0, 0, 0, 100));
  ASSERT_TRUE(Build());
  EXPECT_EQ(series.values[0].date, 20240112);
  same(series);
}

// A ledger of every kind of record over two accounts (and one not selected)
// against the series as its definition reads, point by point: the records
// that count on the day, each holding's value at the day's close less its
// cost and the fee of selling it at that close (ComputeFee's rows), the cash.
// The holdings cross the minimum commission and the B shares' settlement cap
// while held, one stock has no day file and one is sold below nothing.
class NetValueDefinition : public ::testing::Test {
 protected:
  struct Stock {
    const char* code;
    bool shenzhen;
    double price;  // around which its closes move
    double swing;  // percent a day
    bool dayFile;
  };

  void SetUp() override {
    const Stock stocks[] = {
        {"600010", false, 3.33, 3, true},  // 500 shares cross the minimum commission
        {"600020", false, 10, 1.5, true},   {"000002", true, 20, 2, true},
        {"200002", true, 50, 2, true},      // 20 000 shares cross the settlement cap
        {"600030", false, 8, 1, false},     // no day file: a close of 0
        {"200003", true, 40, 1, false},     // nor here, where an order fee is due
        {"500001", false, 1.2, 1, true},    // a fund: no stamp duty
    };
    std::vector<suitefiles::Stock> sh = {{"000001", "上证指数"}}, sz;
    for (const Stock& st : stocks) (st.shenzhen ? sz : sh).push_back({st.code, "股票"});
    suite.Write("DATA/SHase/STKINFO.DTA", suitefiles::StockInfo(sh));
    suite.Write("DATA/sznse/STKINFO.DTA", suitefiles::StockInfo(sz));
    // 160 week days from Monday 2 January 2023.
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 2023, m = 1, d = 2, weekday = 1; days.size() < 160;) {
      if (weekday != 6 && weekday != 0) days.push_back(y * 10000 + m * 100 + d);
      weekday = (weekday + 1) % 7;
      if (++d > lengths[m - 1]) d = 1, m++;
    }
    unsigned seed = 11;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    std::vector<suitefiles::Day> indexDays;
    for (size_t i = 0; i < days.size(); i++) indexDays.push_back({days[i], 3000000 + next() % 200000});
    indexFile = suitefiles::DayFile(indexDays);
    suite.Write("DATA/SHase/Day/000001.day", indexFile);
    for (const Stock& st : stocks) {
      if (!st.dayFile) continue;
      std::vector<suitefiles::Day> closes;
      double p = st.price;
      for (size_t i = 0; i < days.size(); i++) {
        if (next() % 7 == 0) continue;  // no trade that day: the next close counts
        p *= 1 + ((double)(next() % 2001) / 1000 - 1) * st.swing / 100;
        p = std::min(std::max(p, st.price * 0.85), st.price * 1.15);
        closes.push_back({days[i], (uint32_t)std::lround(p * 1000)});
      }
      suite.Write(std::string("DATA/") + (st.shenzhen ? "sznse" : "SHase") + "/Day/" + st.code + ".day",
                  suitefiles::DayFile(closes));
    }
    CLedgerPaths paths = suite.Paths();
    ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), TestPY));
    book = std::make_unique<CLedgerBook>(paths, &table);
    book->fees = DefaultFeeParameters();
    for (FeeParameter& f : book->fees)
      if (std::strcmp(f.prefix, "2") == 0) f.orderFee = 1;
    for (const char* name : {"甲", "乙", "丙"}) ASSERT_TRUE(book->AddAccount(name, ""));
    for (const Stock& st : stocks) codes.push_back(book->AddStockEntry(st.code));
    for (int c : codes) ASSERT_GE(c, 0);
    // Shares by the lot that each stock's crossing needs; at most two lots
    // held, but the fund is sold below nothing.
    const int32_t lots[] = {500, 300, 200, 20000, 400, 100, 5000};
    for (int k = 0; k < 3; k++) {
      AccountRecord& a = *book->accounts[(size_t)k];
      std::vector<int32_t> held(codes.size(), 0);
      book->InsertRecord(a, Rec(kDeposit, 20221230, 0, 0, 0, 5e6));
      for (int n = 0; n < 260; n++) {
        // Any calendar day of the period, weekends too.
        int32_t date = days[next() % days.size()];
        if (next() % 5 == 0) date += 1 + (int32_t)(next() % 2);
        if (!IsCalendarDate(date)) continue;
        size_t s = next() % codes.size();
        double p = stocks[s].price * (0.9 + (next() % 200) / 1000.0);
        int32_t lot = lots[s];
        unsigned kind = next() % 10;
        if (kind >= 4 && s != 6) kind = held[s] >= 2 * lot || (held[s] >= lot && kind < 7) ? 4 : 7;
        if (kind >= 4) held[s] += kind < 7 ? -lot : lot;
        switch (kind) {
          case 0: book->InsertRecord(a, Rec(kDividend, date, codes[s], 0, 0, 35.5)); break;
          case 1: book->InsertRecord(a, Rec(kBonus, date, codes[s], 0, lot / 10)); break;
          case 2: book->InsertRecord(a, Rec(kRights, date, codes[s], p * 0.8, lot / 5)); break;
          case 3: book->InsertRecord(a, Rec(next() % 2 ? kDeposit : kWithdrawal, date, 0, 0, 0, 1000)); break;
          case 4: case 5: case 6: book->InsertRecord(a, Rec(kSell, date, codes[s], p, lot, 9.5)); break;
          default: book->InsertRecord(a, Rec(kBuy, date, codes[s], p, lot, 12.25)); break;
        }
      }
    }
    // The start, a Saturday; the later deposits and withdrawals count on their days.
    book->accounts[0]->lastCashDate = 20230114;
    book->accounts[1]->lastCashDate = 20230110;
    book->accounts[0]->selected = 1;
    book->accounts[1]->selected = 1;
    book->accounts[2]->selected = 0;
  }

  // The series as defined, from the records alone.
  std::vector<NetValuePoint> Defined(const CNetValueSeries& s) {
    std::vector<NetValuePoint> out;
    for (size_t i = 0; i < s.index.size(); i++) {
      std::set<int32_t> counted(days.begin(), days.end());
      double cash = 0;
      std::map<int32_t, std::pair<int64_t, double>> held;  // quantity, cost
      for (const auto& a : book->accounts) {
        if (!a->selected) continue;
        for (const TransactionRecord& r : a->records) {
          bool counts = r.date <= s.start || (r.date <= s.index[i].date && counted.count(r.date) != 0);
          if (!counts) continue;
          double v = r.quantity * r.price;
          std::pair<int64_t, double> none, &h = IsStockType(r.type) ? held[r.stock] : none;
          switch (r.type) {
            case kDeposit: cash += r.amount; break;
            case kWithdrawal: cash -= r.amount; break;
            case kBuy: cash -= v + r.amount, h.first += r.quantity, h.second += v + r.amount; break;
            case kSell: cash += v - r.amount, h.first -= r.quantity, h.second -= v - r.amount; break;
            case kDividend: cash += r.amount, h.second -= r.amount; break;
            case kBonus: h.first += r.quantity; break;
            case kRights: cash -= v, h.first += r.quantity, h.second += v; break;
          }
        }
      }
      NetValuePoint p;
      p.date = s.index[i].date;
      for (const auto& [stock, h] : held) {
        const StockCurInfoEntry* e = book->StockAt(stock);
        if (e == nullptr) continue;
        double close = book->GetCloseOnOrAfter(stock, p.date), value = (double)h.first * close;
        const FeeParameter* row = FindFeeRow(book->fees, e->code);
        double fee = value < 0.0001 ? 0 : FeeOfRow(row, (double)h.first, close);
        if (value >= 0.0001 && row != nullptr) {
          underMinimum |= value * row->commission / 100 < row->minCommission;
          overCap |= row->prefix[0] == '2' && value * row->settlement / 100 > 500;
        }
        negative |= h.first < 0;
        p.market += value;
        p.amount += value - h.second - fee;
      }
      if (i == 0) p.amount = 0;
      p.net = cash + p.market;
      out.push_back(p);
    }
    return out;
  }

  ScratchSuite suite;
  CStockTable table;
  std::unique_ptr<CLedgerBook> book;
  std::vector<int32_t> days;
  std::vector<int> codes;
  std::string indexFile;
  bool underMinimum = false, overCap = false, negative = false;  // met while defining
};

TEST_F(NetValueDefinition, SeriesOverEveryKindOfRecordAsDefined) {
  CNetValueSeries series;
  ASSERT_EQ(series.LoadIndexSeries(book->accounts, indexFile, 20991231), CNetValueSeries::Load::kLoaded);
  ASSERT_EQ(series.start, 20230114);
  ASSERT_TRUE(series.BuildNetValueSeries(*book));
  std::vector<NetValuePoint> defined = Defined(series);
  ASSERT_EQ(series.values.size(), defined.size());
  ASSERT_EQ(series.values.size(), 150u);  // from Monday the 16th
  for (size_t i = 0; i < defined.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(series.values[i].date, defined[i].date);
    EXPECT_NEAR(series.values[i].market, defined[i].market, 1e-6);
    EXPECT_NEAR(series.values[i].amount, defined[i].amount, 1e-6);
    EXPECT_NEAR(series.values[i].net, defined[i].net, 1e-6);
  }
  // Records that a file holds out of date order count as in date order.
  std::reverse(book->accounts[1]->records.begin(), book->accounts[1]->records.end());
  CNetValueSeries unordered;
  ASSERT_EQ(unordered.LoadIndexSeries(book->accounts, indexFile, 20991231), CNetValueSeries::Load::kLoaded);
  ASSERT_TRUE(unordered.BuildNetValueSeries(*book));
  ASSERT_EQ(unordered.values.size(), defined.size());
  for (size_t i = 0; i < defined.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(unordered.values[i].amount, defined[i].amount, 1e-6);
    EXPECT_NEAR(unordered.values[i].net, defined[i].net, 1e-6);
  }
  // The ledger met what it must: holdings under the minimum commission and
  // over the settlement cap, a holding sold below nothing.
  EXPECT_TRUE(underMinimum);
  EXPECT_TRUE(overCap);
  EXPECT_TRUE(negative);
}

TEST_F(NetValue, StartDateAndTheIndexDaysThatCount) {
  AccountRecord& a = *book->accounts[0];
  // No selected account with a record: nothing to draw.
  EXPECT_EQ(series.LoadIndexSeries(book->accounts, indexFile, kToday), CNetValueSeries::Load::kNoAccount);
  EXPECT_FALSE(series.BuildNetValueSeries(*book));
  EXPECT_TRUE(series.values.empty());

  // A start before the first index record starts at it.
  book->InsertRecord(a, Rec(kDeposit, 20240102, 0, 0, 0, 1000));
  ASSERT_EQ(series.LoadIndexSeries(book->accounts, indexFile, kToday), CNetValueSeries::Load::kLoaded);
  EXPECT_EQ(series.start, 20240110);
  EXPECT_EQ(series.index.size(), 6u);
  // Index records after today are not read.
  ASSERT_EQ(series.LoadIndexSeries(book->accounts, indexFile, 20240115), CNetValueSeries::Load::kLoaded);
  ASSERT_EQ(series.index.size(), 4u);
  EXPECT_EQ(series.index.back().date, 20240115);
  ASSERT_TRUE(series.BuildNetValueSeries(*book));
  EXPECT_EQ(series.values.size(), 4u);
  // A date that is no calendar date never becomes the start date.
  a.lastCashDate = 20240230;
  int32_t start = -1;
  EXPECT_TRUE(CNetValueSeries::FindStartDate(book->accounts, start));
  EXPECT_EQ(start, 0);
  // A start after the last index record: no points.
  a.lastCashDate = 20240120;
  ASSERT_EQ(series.LoadIndexSeries(book->accounts, indexFile, kToday), CNetValueSeries::Load::kLoaded);
  EXPECT_TRUE(series.index.empty());
  EXPECT_FALSE(series.BuildNetValueSeries(*book));
  // A file that does not hold whole records.
  EXPECT_EQ(series.LoadIndexSeries(book->accounts, indexFile.substr(0, 70), kToday),
            CNetValueSeries::Load::kShortRead);
  EXPECT_TRUE(series.index.empty());
  // An unselected account does not count.
  a.selected = 0;
  EXPECT_FALSE(CNetValueSeries::FindStartDate(book->accounts, start));
}

// Series with a correlation that is exactly the table's boundary: integer
// changes and returns over a net value of 1 at point 0.
CNetValueSeries Correlated(const std::vector<int>& a, const std::vector<int>& b) {
  CNetValueSeries s;
  for (size_t i = 0; i < a.size(); i++) {
    IndexPoint ip;
    ip.date = 20240101 + (int32_t)i;
    ip.change = a[i];
    s.index.push_back(ip);
    NetValuePoint np;
    np.date = ip.date;
    np.amount = b[i];
    np.net = i == 0 ? 1 : 2;
    s.values.push_back(np);
  }
  return s;
}

TEST(NetValueVerdict, CorrelationAtTheBoundariesPicksTheRowThatBeginsThere) {
  struct Case {
    std::vector<int> a, b;
    double r;
    const char* start;  // the verdict's first characters
    bool exact = true;
  } cases[] = {
      {{0, -3, 3, -1, -2, 3, -3, 3}, {0, 2, -2, 0, 2, -3, 3, 2}, -0.7, "您不能根据指数点位控制仓位"},
      {{0, -2, 0, 0, 1, 1}, {0, 1, 0, 0, -2, 1}, -0.5, "您不能很好地控制仓位"},
      {{0, -2, -2, -2, 0, 0}, {0, -2, 1, 1, 0, 0}, 0, "您有根据大盘走势控制仓位的意图"},
      {{0, -2, 0, 0, 1, 1}, {0, -1, 0, 0, -1, 2}, 0.5, "您具有根据大盘走势控制仓位的能力"},
      {{0, -1, 0, 2, 2, 0, -3, 0}, {0, -3, -3, 3, 3, 3, -2, -1}, 0.7, "您能够很好地根据指数走势控制仓位"},
      // Moving together exactly: 1, the last row.
      {{0, 1, 2, 3}, {0, 2, 4, 6}, 1, "您能够很好地根据指数走势控制仓位", false},
      {{0, 1, 2, 3}, {0, -2, -4, -6}, -1, "追涨杀跌是您目前操作中的主要问题", false},
  };
  for (const Case& c : cases) {
    CNetValueSeries s = Correlated(c.a, c.b);
    double r = 99;
    ASSERT_TRUE(s.Correlation(r)) << c.r;
    if (c.exact) {
      EXPECT_EQ(r, c.r);
    } else {
      EXPECT_NEAR(r, c.r, 1e-12);
    }
    const char* verdict = s.Verdict();
    ASSERT_NE(verdict, nullptr) << c.r;
    EXPECT_EQ(std::strncmp(verdict, c.start, std::strlen(c.start)), 0) << c.r << " " << verdict;
  }
  // A return that does not move (B = 0): no verdict.
  CNetValueSeries flat = Correlated({0, 1, -1, 2}, {0, 0, 0, 0});
  double r = 0;
  EXPECT_FALSE(flat.Correlation(r));
  EXPECT_EQ(flat.Verdict(), nullptr);
  // A net value of 0 at point 0: none either.
  CNetValueSeries broke = Correlated({0, 1, 2}, {0, 1, 2});
  broke.values[0].net = 0;
  EXPECT_EQ(broke.Verdict(), nullptr);
  EXPECT_EQ(CNetValueSeries().Verdict(), nullptr);
}

TEST(NetValueVerdict, TextsByRange) {
  struct Case {
    double r;
    const char* start;  // null: none
  } cases[] = {
      {-1.01, nullptr}, {-1, "追涨杀跌"}, {-0.7000001, "追涨杀跌"}, {-0.7, "您不能根据指数点位"},
      {-0.5000001, "您不能根据指数点位"}, {-0.5, "您不能很好地控制仓位"}, {-0.0000001, "您不能很好地控制仓位"},
      {0, "您有根据大盘走势控制仓位的意图"}, {0.4999999, "您有根据大盘走势控制仓位的意图"}, {0.5, "您具有根据"},
      {0.6999999, "您具有根据"}, {0.7, "您能够很好地"}, {1, "您能够很好地"}, {1.01, nullptr},
  };
  for (const Case& c : cases) {
    const char* text = VerdictText(c.r);
    if (c.start == nullptr) {
      EXPECT_EQ(text, nullptr) << c.r;
      continue;
    }
    ASSERT_NE(text, nullptr) << c.r;
    EXPECT_EQ(std::strncmp(text, c.start, std::strlen(c.start)), 0) << c.r;
  }
}

// The scales as their definitions give them, by counting k up.
int64_t LoopK(int64_t span, int64_t n, int64_t* num) {
  for (int64_t k = 1;; k++)
    if ((*num = span * k / n) != 0) return k;
}

TEST(NetValueScales, ScalesAtAnySizeAndThePointUnderTheMouse) {
  // Tiny or empty areas: no scale, and nothing loops.
  struct Tiny {
    int w, h;
    size_t n;
    bool x, y;
  } tiny[] = {{0, 0, 10, false, false}, {50, 300, 10, false, true}, {51, 300, 0, false, true},
              {300, 7, 10, true, false}, {300, 30, 10, true, false}, {300, 42, 10, true, true},
              {-20, -20, 10, false, false}};
  for (const Tiny& t : tiny) {
    CNetValueScales s(t.w, t.h);
    EXPECT_EQ(s.SetPoints(t.n), t.x) << t.w << "x" << t.h;
    EXPECT_EQ(s.SetRange(-3.5, 12.25), t.y) << t.w << "x" << t.h;
    EXPECT_EQ(s.PointAt(10), t.x ? s.PointAt(10) : -1);
  }
  // Wide and narrow areas over few and many points, as the definition counts.
  for (int w : {51, 52, 97, 400, 1230})
    for (size_t n : {1u, 2u, 7u, 100u, 2500u}) {
      CNetValueScales s(w, 400);
      ASSERT_TRUE(s.SetPoints(n));
      int64_t num = 0, k = LoopK(w - 50, (int64_t)n, &num);
      EXPECT_EQ(s.xk, k) << w << " " << n;
      EXPECT_EQ(s.xnum, num) << w << " " << n;
      EXPECT_EQ(s.X(0), 2);
      EXPECT_EQ(s.X(n - 1), (int)(num * (int64_t)(n - 1) / k) + 2);
      // The mouse on a point's x selects that point, whatever the scale.
      for (size_t i : {(size_t)0, n / 2, n - 1}) {
        int p = s.PointAt(s.X(i));
        ASSERT_GE(p, 0);
        EXPECT_EQ(s.X((size_t)p), s.X(i)) << w << " " << n << " " << i;
      }
      EXPECT_EQ(s.PointAt(w * 10 + 1000), -1);
    }
  for (int h : {42, 100, 300, 1000})
    for (double range : {0.5, 9.0, 80.0, 2000.0}) {
      CNetValueScales s(400, h);
      ASSERT_TRUE(s.SetRange(-range / 4, range));
      int64_t span = s.plotBottom - s.plotTop, m = 0;
      int64_t k = LoopK(span, s.high - s.low + 2, &m);
      EXPECT_EQ(s.yk, k) << h << " " << range;
      EXPECT_EQ(s.ynum, m) << h << " " << range;
      // The range lies inside the plot.
      EXPECT_LE(s.Y(range), s.plotBottom);
      EXPECT_GE(s.Y(range), s.plotTop - 1);
      EXPECT_LE(s.Y(-range / 4), s.plotBottom);
      if (h >= 100) {
        EXPECT_GT(s.Y(-range / 4), s.Y(range)) << h << " " << range;
      }
    }
  // A return of absurd size (a net value of a fen at point 0) still scales at once.
  CNetValueScales huge(400, 300);
  ASSERT_TRUE(huge.SetRange(-1e300, 1e300));
  EXPECT_GE(huge.Y(0), huge.plotTop - 1);
  EXPECT_LE(huge.Y(0), huge.plotBottom);
}

TEST(NetValueScales, AxisLevelsAndBars) {
  CNetValueScales s(400, 350);  // H / 7 + 8 = 58
  ASSERT_TRUE(s.SetRange(-2.5, 9.75));  // trunc: -2 .. 9; levels -3 .. 10 by 3
  EXPECT_EQ(s.AxisLevels(), std::vector<int64_t>({-3, 0, 3, 6, 9}));
  ASSERT_TRUE(s.SetRange(-1, 3));  // -2 .. 4 by 1
  EXPECT_EQ(s.AxisLevels(), std::vector<int64_t>({-2, -1, 0, 1, 2, 3, 4}));
  ASSERT_TRUE(s.SetRange(0, 0.4));  // -1 .. 1 by 1
  EXPECT_EQ(s.AxisLevels(), std::vector<int64_t>({-1, 0, 1}));
  struct Case {
    double market, net;
    int height;
  } cases[] = {{0, 1000, 1}, {500, 1000, 30}, {1000, 1000, 58}, {2000, 1000, 58}, {100, 0, 0}, {-5000, 1000, 0},
               {1e300, 1e-300, 58}};
  for (const Case& c : cases) EXPECT_EQ(s.BarHeight(c.market, c.net), c.height) << c.market << " " << c.net;
}

}  // namespace
