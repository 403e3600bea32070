// The ledger's data while it is open, and what it computes from it: the
// accounts with their transactions, the StockCurInfo table, the fee table,
// current prices, holdings, the rows of the transaction views and their
// summary lines, sale profits, cash balances and the cache of daily closes.
// The ledger dialog shows it; nothing here knows about windows.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pecunor/Fees.h"
#include "pecunor/LedgerFiles.h"
#include "pecunor/LedgerPaths.h"
#include "pecunor/StockTable.h"
#include "platform/suite/SuiteInterfaces.h"

// One per stock traded in the selected accounts, in order of first appearance.
struct HoldingRecord {
  int32_t stock = 0;     // index into the StockCurInfo table
  int32_t quantity = 0;  // shares held
  double cost = 0;       // money still invested in the shares held
  double realised = 0;   // profit of the sales
};

// One row of the "历史交易" and stock views.
struct LedgerEntry {
  int32_t account = 0;  // row of the account list
  int32_t record = 0;   // index in that account's records
  double cash = 0;      // running cash balance
  int32_t quantity = 0;  // running holding (stock views)
};

struct ClosePoint {
  int32_t date = 0;    // YYYYMMDD
  uint32_t close = 0;  // thousandths of a yuan
};

struct CloseCacheEntry {
  int32_t stock = 0;
  std::vector<ClosePoint> points;
};

typedef std::vector<std::vector<CString>> TextRows;

// The cash effect of a record on its account.
double CashEffect(const TransactionRecord& r);

// Asked while accounts are merged into the list (a restore).
class IAccountPrompt {
 public:
  virtual ~IAccountPrompt() {}
  // An account of that name exists: replace it?
  virtual bool AskOverwrite(const char* name) = 0;
  // The other answer: a new name and password for the incoming account (stored form).
  virtual void AskNewName(CString& name, CString& storedPassword) = 0;
};

class CLedgerBook {
 public:
  explicit CLedgerBook(const CLedgerPaths& paths = CLedgerPaths(), const CStockTable* table = &GetStockTable());

  AccountArray accounts;                 // the account list, in row order
  std::vector<StockCurInfoEntry> stocks;  // the StockCurInfo table
  std::vector<FeeParameter> fees;
  std::vector<HoldingRecord> holdings;
  std::vector<LedgerEntry> entries;

  void SetHostPrice(GetCurPriceFunc f) { m_hostPrice = f; }
  const CLedgerPaths& Paths() const { return m_paths; }

  // ---- accounts ----
  int CountSelected() const;
  AccountRecord* FirstSelected() const;  // null when none is selected
  int RowOf(const AccountRecord* a) const;
  int FindAccount(const char* name) const;
  void ClearSelection();
  // Force: select; otherwise toggle, but the only selected account stays selected.
  void SetSelected(int row, bool force);
  // Adds the account (name cut to 62 bytes) selected alone; false when the name exists.
  bool AddAccount(const char* name, const char* storedPassword);
  // Merges an account that comes with its transactions, asking about a name that
  // exists; the account ends up last and selected alone.
  void MergeAccount(std::unique_ptr<AccountRecord> account, IAccountPrompt& prompt);
  void RemoveAccount(int row);

  // ---- the StockCurInfo table ----
  // The entry of a stock index, null for an index outside the table or a place
  // kept free for a transaction whose entry was lost.
  const StockCurInfoEntry* StockAt(int32_t index) const;
  int FindStock(const char* code) const;
  // The index of the code's entry, added when needed; -1 when the stock table does
  // not know the code and no name is given for it.
  int AddStockEntry(const char* code, const char* nameIfUnknown = nullptr);
  // The current price of a code: the host's, else the last close of its day file.
  double CurrentPrice(const char* code) const;
  // Every entry takes its current price when there is one.
  void RefreshPrices();
  // Names from the stock table, prices from the host, after StockCurInfo.vtl is read.
  void RefreshNamesAndPrices();

  // ---- valuation ----
  void BuildHoldings();
  void BuildAllEntries();
  void BuildStockEntries(size_t holding);
  void RecomputeStockProfits(AccountRecord& account, int32_t stock);
  void RecomputeAllSellProfits();
  double GetCash() const;
  int GetHolding(const char* code) const;
  bool IsHeld(const char* code) const;
  int CheckSellQuantity(const char* code, int q) const;  // 0 enough, 1 not held, 2 not enough
  double GetCloseOnOrAfter(int32_t stock, int32_t date);
  // The stock's daily closes in date order, read once from its day file (empty
  // for an index outside the table or a stock without a day file).
  const std::vector<ClosePoint>& ClosePoints(int32_t stock);

  // ---- records ----
  // After the last record dated on or before it; profits and cash follow.
  int InsertRecord(AccountRecord& account, const TransactionRecord& r);
  // The record of the account's row replaced by r, moved forward past the
  // following records dated before r or back past the preceding ones dated
  // after it; the profits of the sales of its old and new stock, the cash and
  // the latest deposit or withdrawal date follow. The record's new index, -1
  // when there is no such record.
  int ModifyRecord(int row, int record, const TransactionRecord& r);
  // Whether a record may be entered (replaced: -1) or may replace the account's
  // record of that index, by the shares held when each sale comes: the record's
  // own sale first, then the account's later sales of its stock and of the
  // stock it had, which must not come to sell more than is held (a sale that
  // sold more already, from a file, is no reason to refuse).
  enum class ChangeCheck { kOk, kNotHeld, kNotEnough, kLaterSaleOversold };
  ChangeCheck CheckChange(const AccountRecord& account, int replaced, const TransactionRecord& r) const;
  // Whether the account has a record of the stock other than the one of that index.
  bool HasRecordOf(const AccountRecord& account, int32_t stock, int except = -1) const;
  enum class DeleteResult { kDeleted, kRefused, kNoSuchRecord };
  // Refused when a later sale would then sell more than the account holds.
  DeleteResult DeleteRecord(int row, int record);

  // ---- files ----
  std::string StockCurInfoBytes() const { return SerializeStockCurInfo(stocks); }
  std::string TransactionBytes() const { return SerializeTransactionFile(accounts, false); }
  std::string BackupBytes() const { return BuildBackup(StockCurInfoBytes(), TransactionBytes()); }
  // Joins the backup's stocks to the table (a stock the stock table does not know
  // keeps the backup's code and name) and merges its accounts, asking about names
  // that exist. The account on view before stays the one selected, wherever its
  // row went (none when it was overwritten). False when the backup's Transaction
  // part was not whole; the accounts that came whole stay merged.
  bool RestoreBackup(const ParsedBackup& backup, IAccountPrompt& prompt);

  // ---- what the views show ----
  // One cell at a time, for a list that asks only for the rows it shows (a
  // column outside the set gives an empty text).
  CString HoldingCell(size_t row, int column) const;
  CString EntryCell(size_t row, int column, bool stockView) const;
  // Every row, for whoever wants them all.
  TextRows HoldingRows() const;
  TextRows AllTransactionRows() const;
  TextRows StockHistoryRows() const;
  // The two summary lines of views 0 to 2, empty when no selected account has a record.
  void SummaryLines(CString& first, CString& second) const;
  void StockSummaryLines(size_t holding, CString& first, CString& second) const;
  CString StockName(int32_t index) const;
  CString StockCode(int32_t index) const;

 private:
  HoldingRecord* HoldingOf(int32_t stock);
  const HoldingRecord* FindHolding(const char* code) const;
  bool MarketIsShenzhen(const char* heldCode) const;
  int32_t HighestStockIndexUsed() const;
  void MergeEntries(std::vector<LedgerEntry>& mine);
  CString EntryText(const LedgerEntry& e, int column, bool stockView) const;

  // The account a restore keeps on view; cleared when a merge removes it (its
  // address may come back for another account).
  const AccountRecord* m_watched = nullptr;
  CLedgerPaths m_paths;
  const CStockTable* m_table;
  GetCurPriceFunc m_hostPrice = nullptr;
  std::unordered_map<int32_t, CloseCacheEntry> m_closes;
};

// The highest stock index a file may name and still be kept free in the table.
constexpr int32_t kMaxStockIndex = 100000;
