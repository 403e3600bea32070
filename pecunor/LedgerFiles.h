// Whole-file layouts of the ledger: Transaction.vtl, StockCurInfo.vtl and the
// backup file, parsed from and written to bytes. A parse takes only whole
// records and says whether the file was consumed exactly; every count is
// checked against the bytes that follow it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pecunor/LedgerRecords.h"

typedef std::vector<std::unique_ptr<AccountRecord>> AccountArray;

struct ParsedAccounts {
  AccountArray accounts;  // the accounts that came whole, in file order
  bool whole = true;      // false when the file held more than whole accounts
};
ParsedAccounts ParseTransactionFile(const std::string& bytes);

// Each account's header and its records. keepSelected: write the selected flags
// (the log-in's rewrite); otherwise every flag is written as 0.
std::string SerializeTransactionFile(const AccountArray& accounts, bool keepSelected);
std::string SerializeAccount(const AccountRecord& a, bool keepSelected);

struct ParsedStocks {
  std::vector<StockCurInfoEntry> entries;
  bool whole = true;  // false when the size is not a multiple of the entry size
};
ParsedStocks ParseStockCurInfoFile(const std::string& bytes);
std::string SerializeStockCurInfo(const std::vector<StockCurInfoEntry>& entries);

// The backup: the tag "Transaction~Bak", the size N of the StockCurInfo part,
// that part, then the Transaction part.
extern const char kBackupTag[16];
std::string BuildBackup(const std::string& stockCurInfo, const std::string& transactions);

struct ParsedBackup {
  enum Status { kOk, kBadFormat, kDamaged } status = kBadFormat;
  std::vector<StockCurInfoEntry> stocks;  // the whole entries of the StockCurInfo part
  std::string transactions;               // the rest of the file
};
ParsedBackup ParseBackup(const std::string& bytes);
