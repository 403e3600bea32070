/*
 * Binds functions from other modules by name at run time. CHostPrice holds its module for as long
 * as the function may be called, while LoadStockTable needs its library only during the load.
 */
#include "pecunor/SuiteBinding.h"

#include "pecunor/Messages.h"

void CHostPrice::Bind() {
  Release();
  m_module = ::LoadLibraryA("orlmain.exe");
  if (m_module == nullptr) {
    AfxShowMessageBox(::GetActiveWindow(), "Can not load orlmain.exe ", kTitleFailure, MB_OK);
    return;
  }
  m_function = (GetCurPriceFunc)(void*)::GetProcAddress(m_module, "GetCurPrice");
  if (m_function == nullptr)
    AfxShowMessageBox(::GetActiveWindow(), "Can not get  GetCurPrice function", kTitleFailure, MB_OK);
}

void CHostPrice::Release() {
  // The pointer leads into the module, so it is cleared before the module is let go.
  m_function = nullptr;
  if (m_module != nullptr) ::FreeLibrary(m_module);
  m_module = nullptr;
}

BOOL LoadStockTable(CStockTable& table, const CLedgerPaths& paths) {
  HMODULE pinyin = ::LoadLibraryA("LXDLL.dll");
  if (pinyin == nullptr) return FALSE;
  GetPYFunc getPY = (GetPYFunc)(void*)::GetProcAddress(pinyin, "GetPY");
  // Load copies the initials into the items and keeps no pointer, so the library can be freed
  // straight after.
  BOOL ok = getPY != nullptr && table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), getPY);
  ::FreeLibrary(pinyin);
  return ok;
}
