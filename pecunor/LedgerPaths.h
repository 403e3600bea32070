// Where the ledger's files and the suite's files it reads lie, relative to the
// suite's root ("..": the program runs one level below it).
#pragma once

#include "platform/classlib/base/String.h"

class CLedgerPaths {
 public:
#ifdef _WIN32
  static constexpr char kSep = '\\';
#else
  static constexpr char kSep = '/';
#endif
  explicit CLedgerPaths(const char* root = "..") : m_root(root) {}

  CString InvestDir() const { return Join("Invest"); }
  CString Invest(const char* name) const { return Join("Invest", name); }
  // A market's folder of the suite's data: "sznse" for Shenzhen, "SHase" for Shanghai.
  CString DayFile(bool shenzhen, const char* shownCode) const;
  CString StockInfoFile(bool shenzhen) const;
  const CString& Root() const { return m_root; }

 private:
  CString Join(const char* a, const char* b = nullptr, const char* c = nullptr, const char* d = nullptr) const;
  CString m_root;
};
