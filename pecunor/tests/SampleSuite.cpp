/*
 * Lays out the fixture on disk through three independent writers: market data, the host's price
 * list and a ledger. Each hands finished bytes to one helper, which creates the folders and
 * reports failure as false. Stock and day files get their bytes from suitefiles, while the ledger
 * is built in memory as a CLedgerBook and serialized last. Contents are fixed except the stored
 * passwords, which carry a random salt, so two ledger files differ byte for byte.
 */
#include "pecunor/tests/SampleSuite.h"

#include <filesystem>
#include <fstream>

#include "pecunor/LedgerBook.h"
#include "pecunor/LedgerText.h"
#include "pecunor/Password.h"
#include "pecunor/tests/SuiteFiles.h"
#include "pecunor/tests/TransactionRecords.h"

namespace samplesuite {

const char kFirstAccount[] = "甲帐户";
const char kFirstPassword[] = "jia2024";
const char kSecondAccount[] = "乙帐户";
const char kSecondPassword[] = "yi2024";
// 浦发银行 has a live price; 平安银行 has none, so its day file's last close counts.
const char kHostPrices[] = "600000 12.345\r\n500001 1.234\r\n";

namespace {
bool Write(const std::filesystem::path& path, const std::string& bytes) {
  // The error code overload keeps a failed create from throwing; the stream then fails to open and
  // the result is false.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Binary mode keeps record bytes and the \r\n of the price list untranslated on Windows.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  return (bool)out;
}

// Trading days of January 2024 with a gently rising close.
std::vector<suitefiles::Day> Days(uint32_t first, uint32_t step) {
  std::vector<suitefiles::Day> days;
  uint32_t close = first;
  for (int d = 2; d <= 31; d++) {
    int weekday = (d + 0) % 7;  // 2024-01-01 was a Monday: 6 and 0 are the weekend
    if (weekday == 6 || weekday == 0) continue;
    days.push_back({20240100 + d, close});
    // Weekends skip this step too, so the 22 trading days starting at 15000 with step 50 end at
    // 16050.
    close += step;
  }
  return days;
}

}  // namespace

bool WriteMarketData(const std::string& root) {
  std::filesystem::path r(root);
  bool ok = Write(r / "DATA" / "sznse" / "STKINFO.DTA",
                  suitefiles::StockInfo({{"000001", "平安银行"}, {"000002", "万科Ａ"}, {"399001", "深证成指"}}));
  // Write stands before && ok, so an earlier failure is remembered but the remaining files are
  // still attempted.
  ok = Write(r / "DATA" / "SHase" / "STKINFO.DTA",
             suitefiles::StockInfo({{"000001", "上证指数"}, {"600000", "浦发银行"}, {"600036", "招商银行"},
                                    {"500001", "基金金泰"}, {"601857", "中国石油天然气"}})) && ok;
  ok = Write(r / "DATA" / "sznse" / "Day" / "000001.day", suitefiles::DayFile(Days(15000, 50))) && ok;
  // The same code as the Shenzhen stock above; only the folder tells the index from it.
  ok = Write(r / "DATA" / "SHase" / "Day" / "000001.day", suitefiles::DayFile(Days(3000000, 2500))) && ok;
  ok = Write(r / "DATA" / "SHase" / "Day" / "600036.day", suitefiles::DayFile(Days(30000, 100))) && ok;
  return ok;
}

bool WriteHostPrices(const std::string& binDir, const std::string& text) {
  return Write(std::filesystem::path(binDir) / "CurPrice.txt", text);
}

bool WriteLedger(const std::string& root) {
  CLedgerBook book;
  book.fees = DefaultFeeParameters();
  StockCurInfoEntry pf, pa;
  SetFixedText(pf.code, "600000");
  SetFixedText(pf.name, "浦发银行");
  pf.price = 10.00;
  SetFixedText(pa.code, "000001");
  SetFixedText(pa.name, "平安银行");
  pa.price = 15.00;
  book.stocks = {pf, pa};
  CString first, second;
  // Hashing comes before any file is written, so a failure here leaves the disk untouched.
  if (!HashPassword(kFirstPassword, first) || !HashPassword(kSecondPassword, second)) return false;
  book.AddAccount(kFirstAccount, first);
  book.AddAccount(kSecondAccount, second);
  AccountRecord& a = *book.accounts[0];
  // Shares of the first stock run 1000, 600, 900, 1000, 500, so no sale exceeds the holding. The
  // final buy is dated before six of the records inserted ahead of it.
  for (const TransactionRecord& r : {Rec(kDeposit, 20240102, 0, 0, 0, 20000), Rec(kBuy, 20240103, 0, 10.00, 1000, 41),
                                     Rec(kSell, 20240105, 0, 12.00, 400, 10), Rec(kDividend, 20240108, 0, 0, 0, 60),
                                     Rec(kBonus, 20240109, 0, 0, 300, 0), Rec(kRights, 20240110, 0, 8.00, 100, 0),
                                     Rec(kWithdrawal, 20240111, 0, 0, 0, 1000),
                                     Rec(kSell, 20240112, 0, 11.00, 500, 10), Rec(kBuy, 20240103, 1, 15.00, 200, 12, 1)})
    book.InsertRecord(a, r);
  AccountRecord& b = *book.accounts[1];
  for (const TransactionRecord& r : {Rec(kDeposit, 20240104, 0, 0, 0, 5000), Rec(kBuy, 20240104, 0, 10.50, 100, 7.05)})
    book.InsertRecord(b, r);
  SetFixedText(a.remark, "长线持有");
  std::filesystem::path r(root);
  // As the log-in leaves it: the first account chosen.
  book.ClearSelection();
  // Must precede serialization, or the file would lack the selection.
  a.selected = 1;
  bool ok = Write(r / "Invest" / "StockCurInfo.vtl", book.StockCurInfoBytes());
  return Write(r / "Invest" / "Transaction.vtl", SerializeTransactionFile(book.accounts, true)) && ok;
}

}  // namespace samplesuite
