// The ledger's records and their file layouts: little-endian, read and written
// field by field at fixed offsets, doubles in IEEE 754 binary64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/classlib/base/String.h"

enum TransactionType : int32_t {
  kDeposit = 0,     // 投入资金
  kWithdrawal = 1,  // 支取资金
  kBuy = 2,         // 买入
  kSell = 3,        // 卖出
  kDividend = 4,    // 分红
  kBonus = 5,       // 送股
  kRights = 6,      // 配股
};

inline bool IsStockType(int32_t type) { return type >= kBuy && type <= kRights; }

// 44 bytes in Transaction.vtl.
struct TransactionRecord {
  int32_t type = kDeposit;
  int32_t market = 0;  // 0 Shanghai, 1 Shenzhen (0 for cash records)
  int32_t date = 0;    // YYYYMMDD
  int32_t stock = 0;   // index into StockCurInfo.vtl (stock records only)
  double price = 0;
  int32_t quantity = 0;
  double amount = 0;  // deposit, withdrawal, dividend; the fee of a buy or sale
  double profit = 0;  // of a sale, computed by the ledger
};
constexpr size_t kTransactionRecordSize = 44;

// The 284-byte account record; in memory it owns its transactions.
struct AccountRecord {
  static constexpr size_t kNameSize = 64, kPasswordSize = 64, kRemarkSize = 128;
  char name[kNameSize] = {};
  char password[kPasswordSize] = {};  // the stored password (see Password.h)
  char remark[kRemarkSize] = {};
  double cash = 0;
  int32_t selected = 0;      // in the file: the account chosen at log-in
  int32_t lastCashDate = 0;  // latest deposit or withdrawal, YYYYMMDD
  std::vector<TransactionRecord> records;  // in date order; the file's count
};
constexpr size_t kAccountRecordSize = 284;

// 28 bytes in StockCurInfo.vtl: the ledger's own table of stocks.
struct StockCurInfoEntry {
  static constexpr size_t kCodeSize = 8, kNameSize = 12;
  char code[kCodeSize] = {};  // the held form (Shanghai "0..." as "A...")
  char name[kNameSize] = {};
  double price = 0;           // last known, yuan
};
constexpr size_t kStockCurInfoEntrySize = 28;

void WriteTransactionRecord(const TransactionRecord& r, uint8_t* out);
TransactionRecord ReadTransactionRecord(const uint8_t* in);
// The header only: count at offset 272 comes from records.size(); capacity and
// pointer (276, 280) mean nothing outside memory and are written as zero.
void WriteAccountHeader(const AccountRecord& a, uint8_t* out);
// Reads the header and returns the count field, unchecked.
int32_t ReadAccountHeader(const uint8_t* in, AccountRecord& a);
void WriteStockCurInfoEntry(const StockCurInfoEntry& e, uint8_t* out);
StockCurInfoEntry ReadStockCurInfoEntry(const uint8_t* in);

// Little-endian fields; the readers of 32 bits inline, for the readers of
// long day files.
inline uint32_t GetUint32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline int32_t GetInt32(const uint8_t* p) { return (int32_t)GetUint32(p); }
double GetDouble(const uint8_t* p);
void PutInt32(uint8_t* p, int32_t v);
void PutUint32(uint8_t* p, uint32_t v);
void PutDouble(uint8_t* p, double v);
