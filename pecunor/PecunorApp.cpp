// Pecunor.dll: the application object and the one export, InvestManager.
#include "pecunor/LedgerDlg.h"
#include "pecunor/LoginDlg.h"

namespace {
// Adds nothing to the class library's default initialisation.
class CPecunorApp : public CWinApp {};
CPecunorApp thePecunorApp;
}  // namespace

// Called by the host on its GUI thread; every path is relative to the current
// directory, which lies one level below the suite's root.
extern "C" void WINAPI InvestManager() {
  CLedgerPaths paths;
  CreateFolder(paths.InvestDir());
  CLoginDlg login(paths);
  if (login.DoModal() != IDOK) return;
  CLedgerDlg ledger(paths);
  ledger.DoModal();
}
