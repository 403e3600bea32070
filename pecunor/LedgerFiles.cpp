/*
 * Turns whole ledger files into records and back, working on byte strings in memory without
 * touching the disk. The parsers walk the bytes front to back and use a length only after
 * comparing it with what is left. The writers mirror them, so offsets on both sides must change
 * together. A backup joins two such files; only its stock part is parsed here, while the
 * transaction part is passed on as raw bytes.
 */
#include "pecunor/LedgerFiles.h"

#include <cstring>

const char kBackupTag[16] = "Transaction~Bak";

namespace {
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
}  // namespace

ParsedAccounts ParseTransactionFile(const std::string& bytes) {
  ParsedAccounts out;
  const uint8_t* p = Bytes(bytes);
  size_t left = bytes.size();
  while (left > 0) {
    if (left < kAccountRecordSize) {
      out.whole = false;
      break;
    }
    auto account = std::make_unique<AccountRecord>();
    int32_t count = ReadAccountHeader(p, *account);
    size_t rest = left - kAccountRecordSize;
    // Dividing the remaining bytes avoids an overflowing product. With 100 bytes after the header,
    // 100 / 44 gives 2, so a count of 3 ends the parse; accounts already read are kept, this one
    // is not.
    if (count < 0 || (size_t)count > rest / kTransactionRecordSize) {
      out.whole = false;
      break;
    }
    const uint8_t* r = p + kAccountRecordSize;
    account->records.reserve((size_t)count + 20);
    for (int32_t i = 0; i < count; i++, r += kTransactionRecordSize) account->records.push_back(ReadTransactionRecord(r));
    size_t used = kAccountRecordSize + (size_t)count * kTransactionRecordSize;
    p += used;
    left -= used;
    out.accounts.push_back(std::move(account));
  }
  return out;
}

std::string SerializeAccount(const AccountRecord& a, bool keepSelected) {
  std::string out(kAccountRecordSize + a.records.size() * kTransactionRecordSize, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(&out[0]);
  WriteAccountHeader(a, p);
  // Overwrites the selected flag that WriteAccountHeader has just stored at offset 264; the
  // account in memory keeps its own.
  if (!keepSelected) PutInt32(p + 264, 0);
  p += kAccountRecordSize;
  for (const TransactionRecord& r : a.records) {
    WriteTransactionRecord(r, p);
    p += kTransactionRecordSize;
  }
  return out;
}

std::string SerializeTransactionFile(const AccountArray& accounts, bool keepSelected) {
  std::string out;
  for (const auto& a : accounts) out += SerializeAccount(*a, keepSelected);
  return out;
}

ParsedStocks ParseStockCurInfoFile(const std::string& bytes) {
  ParsedStocks out;
  size_t n = bytes.size() / kStockCurInfoEntrySize;
  out.whole = bytes.size() % kStockCurInfoEntrySize == 0;
  out.entries.reserve(n + 10);
  for (size_t i = 0; i < n; i++) out.entries.push_back(ReadStockCurInfoEntry(Bytes(bytes) + i * kStockCurInfoEntrySize));
  return out;
}

std::string SerializeStockCurInfo(const std::vector<StockCurInfoEntry>& entries) {
  std::string out(entries.size() * kStockCurInfoEntrySize, '\0');
  for (size_t i = 0; i < entries.size(); i++)
    WriteStockCurInfoEntry(entries[i], reinterpret_cast<uint8_t*>(&out[i * kStockCurInfoEntrySize]));
  return out;
}

std::string BuildBackup(const std::string& stockCurInfo, const std::string& transactions) {
  // The 15 characters go out without their terminating zero, so the size lies at offset 15 and the
  // stock part starts at 19.
  std::string out(kBackupTag, 15);
  uint8_t n[4];
  PutUint32(n, (uint32_t)stockCurInfo.size());
  out.append(reinterpret_cast<const char*>(n), 4);
  out += stockCurInfo;
  out += transactions;
  return out;
}

ParsedBackup ParseBackup(const std::string& bytes) {
  ParsedBackup out;
  if (bytes.size() < 16 || std::memcmp(bytes.data(), kBackupTag, 15) != 0) return out;
  out.status = ParsedBackup::kDamaged;
  // The tag matched but the four size bytes are incomplete: damaged rather than a foreign format.
  // The check also keeps size() - 19 below from wrapping around.
  if (bytes.size() < 19) return out;
  uint32_t n = GetUint32(Bytes(bytes) + 15);
  // In a 75-byte backup 56 bytes follow the size, so N may be at most 56, which is two stock
  // entries.
  if (n > bytes.size() - 19) return out;
  ParsedStocks stocks = ParseStockCurInfoFile(bytes.substr(19, n));
  out.stocks = std::move(stocks.entries);
  out.transactions = bytes.substr(19 + (size_t)n);
  out.status = ParsedBackup::kOk;
  return out;
}
