// What the ledger binds from the suite at run time: the host's GetCurPrice from
// orlmain.exe, and LXDLL.dll's GetPY while the stock table loads.
#pragma once

#include <windows.h>

#include "pecunor/LedgerPaths.h"
#include "pecunor/StockTable.h"
#include "platform/suite/SuiteInterfaces.h"

class CHostPrice {
 public:
  CHostPrice() {}
  ~CHostPrice() { Release(); }
  // Shows why the ledger runs without live prices when the binding fails.
  void Bind();
  void Release();
  GetCurPriceFunc Function() const { return m_function; }

 private:
  HMODULE m_module = nullptr;
  GetCurPriceFunc m_function = nullptr;
};

// Both stock files with the initials of LXDLL.dll; FALSE without the library or
// its GetPY (the table is then empty).
BOOL LoadStockTable(CStockTable& table, const CLedgerPaths& paths);
