/*
 * Builds each path from the root by appending parts with the platform's separator, choosing the
 * market folder by the Shenzhen flag.
 */
#include "pecunor/LedgerPaths.h"

CString CLedgerPaths::Join(const char* a, const char* b, const char* c, const char* d) const {
  CString path = m_root;
  for (const char* part : {a, b, c, d}) {
    // The first null ends the path, so unused arguments must come last.
    if (part == nullptr) break;
    path += kSep;
    path += part;
  }
  return path;
}

CString CLedgerPaths::DayFile(bool shenzhen, const char* shownCode) const {
  CString name = shownCode;
  name += ".day";
  return Join("DATA", shenzhen ? "sznse" : "SHase", "Day", name);
}

CString CLedgerPaths::StockInfoFile(bool shenzhen) const {
  return Join("DATA", shenzhen ? "sznse" : "SHase", "STKINFO.DTA");
}
