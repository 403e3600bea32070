/*
 * Converts each record to and from its fixed byte layout, one field at a time. Multi-byte numbers
 * pass through the Put and Get helpers, so neither the host's byte order nor its struct padding
 * reaches the file. Callers provide a buffer of the full record size, since nothing here checks
 * lengths. Every offset appears in both a reader and a writer, and the two must agree.
 */
#include "pecunor/LedgerRecords.h"

#include <cstring>

#include "pecunor/LedgerText.h"

double GetDouble(const uint8_t* p) {
  uint64_t bits = (uint64_t)GetUint32(p) | ((uint64_t)GetUint32(p + 4) << 32);
  double d;
  std::memcpy(&d, &bits, sizeof(d));
  return d;
}
// The lowest byte comes first: 284, or 0x11C, is stored as 1C 01 00 00.
void PutUint32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}
void PutInt32(uint8_t* p, int32_t v) { PutUint32(p, (uint32_t)v); }
void PutDouble(uint8_t* p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  PutUint32(p, (uint32_t)bits);
  PutUint32(p + 4, (uint32_t)(bits >> 32));
}

// The fields are packed: the double at 28 directly follows the four-byte quantity at 24 and is not
// aligned to eight. Copying the struct in one piece would therefore not give this layout.
void WriteTransactionRecord(const TransactionRecord& r, uint8_t* out) {
  PutInt32(out + 0, r.type);
  PutInt32(out + 4, r.market);
  PutInt32(out + 8, r.date);
  PutInt32(out + 12, r.stock);
  PutDouble(out + 16, r.price);
  PutInt32(out + 24, r.quantity);
  PutDouble(out + 28, r.amount);
  PutDouble(out + 36, r.profit);
}

TransactionRecord ReadTransactionRecord(const uint8_t* in) {
  TransactionRecord r;
  r.type = GetInt32(in + 0);
  r.market = GetInt32(in + 4);
  r.date = GetInt32(in + 8);
  r.stock = GetInt32(in + 12);
  r.price = GetDouble(in + 16);
  r.quantity = GetInt32(in + 24);
  r.amount = GetDouble(in + 28);
  r.profit = GetDouble(in + 36);
  return r;
}

void WriteAccountHeader(const AccountRecord& a, uint8_t* out) {
  WriteFixedText(out + 0, AccountRecord::kNameSize, a.name);
  WriteFixedText(out + 64, AccountRecord::kPasswordSize, a.password);
  WriteFixedText(out + 128, AccountRecord::kRemarkSize, a.remark);
  PutDouble(out + 256, a.cash);
  PutInt32(out + 264, a.selected);
  PutInt32(out + 268, a.lastCashDate);
  PutInt32(out + 272, (int32_t)a.records.size());
  PutInt32(out + 276, 0);
  PutInt32(out + 280, 0);
}

// Fills only the header fields and leaves a.records alone; the caller must check the returned
// count before reading that many records.
int32_t ReadAccountHeader(const uint8_t* in, AccountRecord& a) {
  SetFixedText(a.name, ReadFixedText(in + 0, AccountRecord::kNameSize));
  SetFixedText(a.password, ReadFixedText(in + 64, AccountRecord::kPasswordSize));
  SetFixedText(a.remark, ReadFixedText(in + 128, AccountRecord::kRemarkSize));
  a.cash = GetDouble(in + 256);
  a.selected = GetInt32(in + 264);
  a.lastCashDate = GetInt32(in + 268);
  return GetInt32(in + 272);
}

void WriteStockCurInfoEntry(const StockCurInfoEntry& e, uint8_t* out) {
  WriteFixedText(out + 0, StockCurInfoEntry::kCodeSize, e.code);
  WriteFixedText(out + 8, StockCurInfoEntry::kNameSize, e.name);
  // Code and name take 8 + 12 bytes, which puts the price at 20 and the end at 28.
  PutDouble(out + 20, e.price);
}

StockCurInfoEntry ReadStockCurInfoEntry(const uint8_t* in) {
  StockCurInfoEntry e;
  SetFixedText(e.code, ReadFixedText(in + 0, StockCurInfoEntry::kCodeSize));
  SetFixedText(e.name, ReadFixedText(in + 8, StockCurInfoEntry::kNameSize));
  e.price = GetDouble(in + 20);
  return e;
}
