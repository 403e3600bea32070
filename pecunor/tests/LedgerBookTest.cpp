// What the ledger computes from its records: a scripted sequence of every type
// through holdings, profits, cash, rows and summary lines; combined accounts;
// deletions; restores; prices and closes.
#include <gtest/gtest.h>

#include <cstring>

#include "pecunor/LedgerBook.h"
#include "pecunor/LedgerText.h"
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

unsigned SUITE_CALL TestHostPrice(const char* code, int shenzhen) {
  if (std::strcmp(code, "600000") == 0 && shenzhen == 0) return 12345;  // 12.345: shown as 12.35
  if (std::strcmp(code, "500001") == 0) return 1234;                     // 1.234: kept
  return 0;
}

class Ledger : public ::testing::Test {
 protected:
  void SetUp() override {
    suite.Write("DATA/sznse/STKINFO.DTA", suitefiles::StockInfo({{"000001", "平安银行"}}));
    suite.Write("DATA/SHase/STKINFO.DTA", suitefiles::StockInfo({{"000001", "上证指数"}, {"600000", "浦发银行"},
                                                                {"500001", "基金一号"}}));
    suite.Write("DATA/sznse/Day/000001.day", suitefiles::DayFile({{20240102, 15000}, {20240110, 16000}}));
    suite.Write("DATA/SHase/Day/000001.day", suitefiles::DayFile({{20240102, 3000000}, {20240105, 3100000},
                                                                 {20240110, 3050500}}));
    CLedgerPaths paths = suite.Paths();
    ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), TestPY));
    book = std::make_unique<CLedgerBook>(paths, &table);
    book->fees = DefaultFeeParameters();
    book->SetHostPrice(TestHostPrice);
    ASSERT_TRUE(book->AddAccount("甲", ""));
  }

  AccountRecord& Jia() { return *book->accounts[0]; }

  // Every type once, in the order a user enters them; the Shenzhen buy comes
  // last but is dated into the middle.
  void EnterScript() {
    int pf = book->AddStockEntry("600000");
    int pa = book->AddStockEntry("000001");
    ASSERT_EQ(pf, 0);
    ASSERT_EQ(pa, 1);
    AccountRecord& a = Jia();
    book->InsertRecord(a, Rec(kDeposit, 20240102, 0, 0, 0, 20000));
    book->InsertRecord(a, Rec(kBuy, 20240103, pf, 10.00, 1000, 41));
    book->InsertRecord(a, Rec(kSell, 20240105, pf, 12.00, 400, 10));
    book->InsertRecord(a, Rec(kDividend, 20240108, pf, 0, 0, 60));
    book->InsertRecord(a, Rec(kBonus, 20240109, pf, 0, 300));
    book->InsertRecord(a, Rec(kRights, 20240110, pf, 8.00, 100));
    book->InsertRecord(a, Rec(kWithdrawal, 20240111, 0, 0, 0, 1000));
    book->InsertRecord(a, Rec(kSell, 20240112, pf, 11.00, 500, 10));
    book->InsertRecord(a, Rec(kBuy, 20240103, pa, 15.00, 200, ComputeFee(book->fees, 200, 15.00, "000001")));
  }

  ScratchSuite suite;
  CStockTable table;
  std::unique_ptr<CLedgerBook> book;
};

TEST_F(Ledger, ScriptedSequenceGivesProfitsHoldingsCashRowsAndSummaries) {
  EnterScript();
  AccountRecord& a = Jia();
  ASSERT_EQ(a.records.size(), 9u);
  EXPECT_EQ(a.records[2].stock, 1);  // the Shenzhen buy sits after the buy of the same date
  EXPECT_NEAR(a.records[3].profit, 4800 - 10 - 10041 * 0.4, 1e-9);  // 773.60
  EXPECT_NEAR(a.records[3].profit, 773.60, 1e-9);
  EXPECT_NEAR(a.records[8].profit, 5500 - 10 - 6764.60 * 0.5, 1e-9);  // 2107.70
  EXPECT_NEAR(a.cash, 15487.00, 1e-9);
  EXPECT_EQ(a.lastCashDate, 20240111);

  book->RefreshPrices();
  EXPECT_NEAR(book->stocks[0].price, 12.35, 1e-9);  // the host's 12.345 rounded
  EXPECT_NEAR(book->stocks[1].price, 16.00, 1e-9);  // no host price: the last close

  book->BuildHoldings();
  ASSERT_EQ(book->holdings.size(), 2u);
  EXPECT_EQ(book->holdings[0].quantity, 500);
  EXPECT_NEAR(book->holdings[0].cost, 3382.30, 1e-9);
  EXPECT_NEAR(book->holdings[0].realised, 2881.30, 1e-9);
  TextRows rows = book->HoldingRows();
  std::vector<std::vector<CString>> expect = {
      {"600000", "浦发银行", "12.35", "6.76", "500", "6175.00", "6.82", "2881.30", "2767.00"},
      {"000001", "平安银行", "16.00", "15.06", "200", "3200.00", "15.12", "0.00", "175.20"},
  };
  EXPECT_EQ(rows, expect);
  CString first, second;
  book->SummaryLines(first, second);
  EXPECT_STREQ(first, "当前股票市值：   9375.00    现金余额：  15487.00    股票+现金合计：  24862.00");
  EXPECT_STREQ(second, "    浮动盈亏：   2942.20    历史盈亏：   2881.30           总盈亏：   5823.50");

  book->BuildAllEntries();
  expect = {
      {"20240102", "投入资金", "", "", "+20000.00", "", "", "20000.00"},
      {"20240103", "买入浦发银行", "   10.00", "1000", "-10000.00", "-41.00", "", "9959.00"},
      {"20240103", "买入平安银行", "   15.00", "200", "-3000.00", "-12.00", "", "6947.00"},
      {"20240105", "卖出浦发银行", "   12.00", "400", "+4800.00", "-10.00", " +773.60", "11737.00"},
      {"20240108", "分红浦发银行", "", "", "+60.00", "", "", "11797.00"},
      {"20240109", "送股浦发银行", "", "300", "", "", "", "11797.00"},
      {"20240110", "配股浦发银行", "8.00", "100", "800.00", "", "", "10997.00"},
      {"20240111", "支取资金", "", "", "-1000.00", "", "", "9997.00"},
      {"20240112", "卖出浦发银行", "   11.00", "500", "+5500.00", "-10.00", "+2107.70", "15487.00"},
  };
  EXPECT_EQ(book->AllTransactionRows(), expect);

  book->BuildStockEntries(0);
  expect = {
      {"20240103", "买入浦发银行", "10.00", "1000", "-10000.00", "-41.00", "", "1000"},
      {"20240105", "卖出浦发银行", "12.00", "400", "+4800.00", "-10.00", "773.60", "600"},
      {"20240108", "分红浦发银行", "", "", "+60.00", "", "", "600"},
      {"20240109", "送股浦发银行", "", "300", "", "", "", "900"},
      {"20240110", "配股浦发银行", "8.00", "100", "800.00", "", "", "1000"},
      {"20240112", "卖出浦发银行", "11.00", "500", "+5500.00", "-10.00", "2107.70", "500"},
  };
  EXPECT_EQ(book->StockHistoryRows(), expect);
  book->StockSummaryLines(0, first, second);
  EXPECT_STREQ(first, "  最新价：     12.35    平衡价：      6.82    持仓量：       500   总市值：   6175.00");
  EXPECT_STREQ(second, "浮动盈亏：   2767.00  历史盈亏：   2881.30    总盈亏：   5648.30");

  EXPECT_NEAR(book->GetCash(), 15487.00, 1e-9);
  EXPECT_EQ(book->GetHolding("600000"), 500);
  EXPECT_TRUE(book->IsHeld("000001"));
  EXPECT_EQ(book->CheckSellQuantity("600000", 500), 0);
  EXPECT_EQ(book->CheckSellQuantity("600000", 501), 2);
  EXPECT_EQ(book->CheckSellQuantity("A00001", 1), 1);
}

TEST_F(Ledger, SellingPartOfAHoldingTakesItsShareOfTheCost) {
  int pf = book->AddStockEntry("600000");
  book->InsertRecord(Jia(), Rec(kBuy, 20240103, pf, 10.00, 1000, 41.00));
  book->InsertRecord(Jia(), Rec(kSell, 20240105, pf, 12.00, 400, 10));
  EXPECT_NEAR(Jia().records[1].profit, 773.60, 1e-9);  // 4800 - 10 - 10041 * 0.4
  book->BuildHoldings();
  ASSERT_EQ(book->holdings.size(), 1u);
  EXPECT_EQ(book->holdings[0].quantity, 600);
  EXPECT_NEAR(book->holdings[0].cost, 6024.60, 1e-9);
  EXPECT_NEAR(book->holdings[0].realised, 773.60, 1e-9);
}

TEST_F(Ledger, SoldOutStockStaysWithEmptyCostColumnsAndItsRealisedProfit) {
  int pf = book->AddStockEntry("600000");
  book->InsertRecord(Jia(), Rec(kBuy, 20240103, pf, 10.00, 1000, 41));
  book->InsertRecord(Jia(), Rec(kSell, 20240105, pf, 12.00, 1000, 10));
  book->RefreshPrices();
  book->BuildHoldings();
  TextRows rows = book->HoldingRows();
  ASSERT_EQ(rows.size(), 1u);
  std::vector<CString> expect = {"600000", "浦发银行", "12.35", "", "0", "0.00", "", "1949.00", ""};
  EXPECT_EQ(rows[0], expect);
  // No records at all: both summary lines are empty.
  CLedgerBook empty(suite.Paths(), &table);
  empty.AddAccount("空", "");
  CString first = "x", second = "x";
  empty.SummaryLines(first, second);
  EXPECT_TRUE(first.IsEmpty() && second.IsEmpty());
}

TEST_F(Ledger, CombinedAccountsMergeByDateInAccountOrder) {
  EnterScript();
  ASSERT_TRUE(book->AddAccount("乙", ""));
  AccountRecord& yi = *book->accounts[1];
  book->InsertRecord(yi, Rec(kDeposit, 20240103, 0, 0, 0, 5000));
  book->InsertRecord(yi, Rec(kBuy, 20240104, 0, 10.5, 100, 7.05));
  book->SetSelected(0, false);  // 甲 joins 乙
  ASSERT_EQ(book->CountSelected(), 2);
  book->BuildHoldings();
  ASSERT_EQ(book->holdings.size(), 2u);
  EXPECT_EQ(book->holdings[0].quantity, 600);
  book->BuildAllEntries();
  ASSERT_EQ(book->entries.size(), 11u);
  // Same date: 甲's two records before 乙's.
  EXPECT_EQ(book->entries[1].account, 0);
  EXPECT_EQ(book->entries[2].account, 0);
  EXPECT_EQ(book->entries[3].account, 1);
  EXPECT_EQ(book->entries[3].record, 0);
  EXPECT_EQ(book->entries[4].account, 1);  // 20240104
  EXPECT_NEAR(book->entries.back().cash, 15487.00 + 5000 - 1050 - 7.05, 1e-9);
  EXPECT_NEAR(yi.cash, 5000 - 1050 - 7.05, 1e-9);
  EXPECT_NEAR(Jia().cash, 15487.00, 1e-9);
  // Toggling leaves the last selected account selected.
  book->SetSelected(1, false);
  EXPECT_EQ(book->CountSelected(), 1);
  book->SetSelected(0, false);
  EXPECT_EQ(book->CountSelected(), 1);
  EXPECT_TRUE(Jia().selected);
}

TEST_F(Ledger, DeletingRecomputesProfitsAndRefusesToOversellLaterSales) {
  EnterScript();
  AccountRecord& a = Jia();
  // The first buy of 浦发银行 carries the later sales.
  EXPECT_EQ(book->DeleteRecord(0, 1), CLedgerBook::DeleteResult::kRefused);
  EXPECT_EQ(a.records.size(), 9u);
  EXPECT_EQ(book->DeleteRecord(0, 99), CLedgerBook::DeleteResult::kNoSuchRecord);
  EXPECT_EQ(book->DeleteRecord(3, 0), CLedgerBook::DeleteResult::kNoSuchRecord);
  // The withdrawal: cash comes back.
  ASSERT_EQ(book->DeleteRecord(0, 7), CLedgerBook::DeleteResult::kDeleted);
  EXPECT_NEAR(a.cash, 16487.00, 1e-9);
  // The first sale: the second sale's profit is recomputed without it.
  ASSERT_EQ(book->DeleteRecord(0, 3), CLedgerBook::DeleteResult::kDeleted);
  EXPECT_NEAR(a.records.back().profit, 5490 - 10781.0 * 500 / 1400, 1e-9);
  // A buy no sale depends on.
  ASSERT_EQ(book->DeleteRecord(0, 2), CLedgerBook::DeleteResult::kDeleted);
  book->BuildAllEntries();
  EXPECT_NEAR(a.cash, 16487.00 - 4790 + 3012, 1e-9);
}

TEST_F(Ledger, ModifyingMovesTheRecordByDateAndFollowsWithProfitsAndCash) {
  EnterScript();
  AccountRecord& a = Jia();
  // The deposit of the 2nd becomes 25000 on the 6th: it moves past the records
  // dated before it and stops before those of its own date or later.
  int at = book->ModifyRecord(0, 0, Rec(kDeposit, 20240106, 0, 0, 0, 25000));
  EXPECT_EQ(at, 3);
  EXPECT_EQ(a.records[3].type, kDeposit);
  EXPECT_EQ(a.records[0].type, kBuy);
  EXPECT_NEAR(a.cash, 15487.00 + 5000, 1e-9);
  EXPECT_EQ(a.lastCashDate, 20240111);  // raised only, never lowered
  // The first sale, 400 at 12.00 on the 5th, becomes 600 at 12.50 on the 9th:
  // back past nothing, forward past the dividend of the 8th; both sales' profits follow.
  at = book->ModifyRecord(0, 2, Rec(kSell, 20240109, 0, 12.50, 600, 15));
  EXPECT_EQ(at, 4);
  EXPECT_EQ(a.records[3].type, kDividend);
  EXPECT_EQ(a.records[5].type, kBonus);  // same date: the moved record comes first
  EXPECT_NEAR(a.records[4].profit, 7500 - 15 - (10041 - 60) * 0.6, 1e-9);
  double costAfter = (10041 - 60) * 0.4 + 800;  // then the bonus of 300 and the rights issue of 100 at 8.00
  EXPECT_NEAR(a.records.back().profit, 5490 - costAfter * 500 / 800, 1e-9);
  EXPECT_NEAR(a.cash, 15487.00 + 5000 + (7485 - 4790), 1e-9);
  // A record that moves to another stock: the sales of the one it left are
  // recomputed too (the 平安银行 buy becomes a second buy of 浦发银行).
  int pfBuy = -1;
  for (size_t k = 0; k < a.records.size(); k++)
    if (a.records[k].type == kBuy && a.records[k].stock == 1) pfBuy = (int)k;
  ASSERT_GE(pfBuy, 0);
  book->ModifyRecord(0, pfBuy, Rec(kBuy, 20240103, 0, 10.00, 200, 12));
  EXPECT_NEAR(a.records[4].profit, 7500 - 15 - (12053 - 60) * 600 / 1200.0, 1e-9);
  EXPECT_EQ(book->ModifyRecord(0, 99, Rec(kDeposit, 20240101)), -1);
  EXPECT_EQ(book->ModifyRecord(5, 0, Rec(kDeposit, 20240101)), -1);
}

TEST_F(Ledger, AChangeIsCheckedAgainstTheSharesHeldWhenEachSaleComes) {
  EnterScript();
  const AccountRecord& a = Jia();
  typedef CLedgerBook::ChangeCheck C;
  // Indexes in the scripted sequence: 1 buy 1000 (3rd), 2 buy 平安银行, 3 sell
  // 400 (5th), 5 bonus 300 (9th), 6 rights 100 (10th), 8 sell 500 (12th); 500 remain.
  struct Case {
    const char* what;
    int replaced;
    TransactionRecord r;
    C expect;
  } cases[] = {
      {"a sale within the holding", -1, Rec(kSell, 20240115, 0, 12, 500), C::kOk},
      {"a sale above it", -1, Rec(kSell, 20240115, 0, 12, 501), C::kNotEnough},
      {"a sale before the first buy", -1, Rec(kSell, 20240102, 0, 12, 1), C::kNotHeld},
      {"a stock never bought", -1, Rec(kSell, 20240115, 7, 12, 1), C::kNotHeld},
      // On its own date: 600 are held on the 6th, though 500 are held now ...
      {"500 on the 6th", -1, Rec(kSell, 20240106, 0, 12, 500), C::kOk},
      {"601 on the 6th", -1, Rec(kSell, 20240106, 0, 12, 601), C::kNotEnough},
      // ... and the sale of the 12th must not come to sell more than is left.
      {"501 on the 6th", -1, Rec(kSell, 20240106, 0, 12, 501), C::kLaterSaleOversold},
      // The sale being modified is left out of what is held: 400 into 1000 is
      // checked as 600 more against the 600 held, and the later sale too.
      {"the first sale into 900", 3, Rec(kSell, 20240105, 0, 12, 900), C::kOk},
      {"the first sale into 901", 3, Rec(kSell, 20240105, 0, 12, 901), C::kLaterSaleOversold},
      {"the first sale into 1001", 3, Rec(kSell, 20240105, 0, 12, 1001), C::kNotEnough},
      {"the last sale into 1000", 8, Rec(kSell, 20240112, 0, 11, 1000), C::kOk},
      {"the last sale into 1001", 8, Rec(kSell, 20240112, 0, 11, 1001), C::kNotEnough},
      // Moved before the shares it sells.
      {"the last sale to the 4th", 8, Rec(kSell, 20240104, 0, 11, 500), C::kOk},
      {"the last sale to the 2nd", 8, Rec(kSell, 20240102, 0, 11, 500), C::kNotHeld},
      // Other records that the later sales need.
      {"the buy into 500", 1, Rec(kBuy, 20240103, 0, 10, 500, 41), C::kOk},
      {"the buy into 499", 1, Rec(kBuy, 20240103, 0, 10, 499, 41), C::kLaterSaleOversold},
      {"the bonus into a sale of 300", 5, Rec(kSell, 20240109, 0, 12, 300, 5), C::kLaterSaleOversold},
      {"the buy into another stock", 1, Rec(kBuy, 20240103, 1, 10, 1000, 41), C::kLaterSaleOversold},
      {"the buy into a deposit", 1, Rec(kDeposit, 20240103, 0, 0, 0, 100), C::kLaterSaleOversold},
      {"the rights issue into a dividend", 6, Rec(kDividend, 20240110, 0, 0, 0, 5), C::kOk},
      {"a deposit", -1, Rec(kDeposit, 20240101, 0, 0, 0, 5), C::kOk},
  };
  for (const Case& c : cases) EXPECT_EQ(book->CheckChange(a, c.replaced, c.r), c.expect) << c.what;
  EXPECT_TRUE(book->HasRecordOf(a, 1));
  EXPECT_FALSE(book->HasRecordOf(a, 1, 2));  // its only record left out
  EXPECT_FALSE(book->HasRecordOf(a, 7));
}

TEST_F(Ledger, ASaleThatOversoldAlreadyIsNoReasonToRefuseOtherChanges) {
  int pf = book->AddStockEntry("600000");
  // As a file may hold it: a sale of more than was bought.
  Jia().records = {Rec(kBuy, 20240103, pf, 10, 100, 5), Rec(kSell, 20240105, pf, 12, 300, 5)};
  typedef CLedgerBook::ChangeCheck C;
  EXPECT_EQ(book->CheckChange(Jia(), -1, Rec(kBuy, 20240106, pf, 10, 100, 5)), C::kOk);
  EXPECT_EQ(book->CheckChange(Jia(), -1, Rec(kSell, 20240104, pf, 10, 100, 5)), C::kOk);
  EXPECT_EQ(book->CheckChange(Jia(), -1, Rec(kSell, 20240104, pf, 10, 101, 5)), C::kNotEnough);
}

// Answers the merge's questions as a test script says.
class ScriptedPrompt : public IAccountPrompt {
 public:
  std::vector<bool> overwrite;
  std::vector<CString> asked;
  bool AskOverwrite(const char* name) override {
    asked.push_back(name);
    bool yes = overwrite.empty() ? false : overwrite.front();
    if (!overwrite.empty()) overwrite.erase(overwrite.begin());
    return yes;
  }
  void AskNewName(CString& name, CString& password) override {
    name += "2";
    password = "";
  }
};

TEST_F(Ledger, RestoreJoinsTheStockTablesRenamesAndReselectsTheRememberedAccount) {
  EnterScript();  // stocks: 0 600000, 1 000001
  ASSERT_TRUE(book->AddAccount("乙", ""));
  book->ClearSelection();
  book->SetSelected(0, true);  // 甲 is the account on view

  // A backup from another ledger: its own stock order and a stock the table does not know.
  CLedgerBook other(suite.Paths(), &table);
  other.stocks.resize(3);
  SetFixedText(other.stocks[0].code, "A00001");
  SetFixedText(other.stocks[1].code, "600000");
  SetFixedText(other.stocks[2].code, "688888");
  SetFixedText(other.stocks[2].name, "新股");
  other.AddAccount("乙", "");
  other.accounts[0]->records = {Rec(kBuy, 20240201, 1, 10, 100, 5), Rec(kBuy, 20240202, 2, 20, 100, 5),
                                Rec(kBuy, 20240203, 0, 3000, 1, 5), Rec(kBuy, 20240204, 7, 1, 1, 0)};
  other.AddAccount("丙", "");
  other.accounts[1]->records = {Rec(kDeposit, 20240201, 2, 0, 0, 100)};
  ParsedBackup backup = ParseBackup(other.BackupBytes());
  ASSERT_EQ(backup.status, ParsedBackup::kOk);

  ScriptedPrompt prompt;
  prompt.overwrite = {false};
  EXPECT_TRUE(book->RestoreBackup(backup, prompt));
  EXPECT_EQ(prompt.asked, std::vector<CString>({"乙"}));
  ASSERT_EQ(book->accounts.size(), 4u);
  EXPECT_STREQ(book->accounts[2]->name, "乙2");
  EXPECT_STREQ(book->accounts[3]->name, "丙");
  ASSERT_EQ(book->stocks.size(), 4u);
  EXPECT_STREQ(book->stocks[2].code, "A00001");
  EXPECT_STREQ(book->stocks[2].name, "上证指数");
  EXPECT_STREQ(book->stocks[3].code, "688888");
  EXPECT_STREQ(book->stocks[3].name, "新股");  // unknown to the table: the backup's name
  const auto& restored = book->accounts[2]->records;
  EXPECT_EQ(restored[0].stock, 0);   // 600000 joined the existing entry
  EXPECT_EQ(restored[1].stock, 3);
  EXPECT_EQ(restored[2].stock, 2);
  EXPECT_EQ(restored[3].stock, -1);  // named no entry of the backup
  EXPECT_EQ(book->accounts[3]->records[0].stock, 2);  // a cash record keeps its field
  // The account on view before is the one selected after, wherever its row went.
  EXPECT_EQ(book->CountSelected(), 1);
  EXPECT_TRUE(book->accounts[0]->selected);

  // Overwriting the account on view leaves none selected: nothing is shown
  // that has not passed its password.
  CLedgerBook again(suite.Paths(), &table);
  again.AddAccount("乙", "");
  ScriptedPrompt yes;
  yes.overwrite = {true};
  EXPECT_TRUE(again.RestoreBackup(backup, yes));
  EXPECT_EQ(again.accounts.size(), 2u);
  EXPECT_EQ(again.CountSelected(), 0);
  EXPECT_EQ(again.FirstSelected(), nullptr);
}

TEST_F(Ledger, NewStocksNeverTakeAnIndexALoadedTransactionUses) {
  // StockCurInfo.vtl was lost, but the records still name entries 0 and 5.
  Jia().records = {Rec(kBuy, 20240103, 0, 10, 100, 5), Rec(kBuy, 20240104, 5, 10, 100, 5)};
  int i = book->AddStockEntry("600000");
  EXPECT_EQ(i, 6);
  ASSERT_EQ(book->stocks.size(), 7u);
  EXPECT_EQ(book->StockAt(0), nullptr);
  EXPECT_EQ(book->StockAt(5), nullptr);
  EXPECT_EQ(book->AddStockEntry("600000"), 6);
  EXPECT_EQ(book->AddStockEntry("688888"), -1);  // unknown to the stock table
  book->BuildHoldings();
  EXPECT_TRUE(book->holdings.empty());  // records of lost entries hold nothing
  book->BuildAllEntries();
  EXPECT_EQ(book->AllTransactionRows()[0][1], CString("买入"));
}

TEST_F(Ledger, PricesComeFromTheHostElseTheDayFileAndClosesFromTheCache) {
  book->SetHostPrice(nullptr);
  EXPECT_NEAR(book->CurrentPrice("000001"), 16.00, 1e-9);
  EXPECT_NEAR(book->CurrentPrice("A00001"), 3050.50, 1e-9);  // Shanghai's 000001.day, by the "0" form
  EXPECT_DOUBLE_EQ(book->CurrentPrice("600000"), 0);          // no day file
  book->SetHostPrice(TestHostPrice);
  EXPECT_NEAR(book->CurrentPrice("600000"), 12.35, 1e-9);
  EXPECT_DOUBLE_EQ(book->CurrentPrice("500001"), 1.234);

  int index = book->AddStockEntry("A00001");
  struct Case {
    int32_t date;
    double close;
  } cases[] = {{20231201, 3000.0}, {20240102, 3000.0}, {20240103, 3100.0}, {20240110, 3050.5}, {20250101, 3050.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(book->GetCloseOnOrAfter(index, c.date), c.close) << c.date;
  EXPECT_DOUBLE_EQ(book->GetCloseOnOrAfter(99, 20240102), 0);
  int missing = book->AddStockEntry("600000");
  EXPECT_DOUBLE_EQ(book->GetCloseOnOrAfter(missing, 20240102), 0);
}

}  // namespace
