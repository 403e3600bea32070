// Transaction records as the ledger's tests write them: a type, a date and the
// fields that type uses.
#pragma once

#include "pecunor/LedgerRecords.h"

inline TransactionRecord Rec(int32_t type, int32_t date, int32_t stock = 0, double price = 0, int32_t q = 0,
                             double amount = 0, int32_t market = 0) {
  TransactionRecord r;
  r.type = type;
  r.market = market;
  r.date = date;
  r.stock = stock;
  r.price = price;
  r.quantity = q;
  r.amount = amount;
  return r;
}
