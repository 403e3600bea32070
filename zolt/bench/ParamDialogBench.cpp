// The indicator-parameter dialog opened (its tree filled, the BOLL page shown)
// and one selection change (that page destroyed, the MACD page created),
// against the same templates created and destroyed with plain dialog calls in
// the same run. Prints one table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "indicators/IndicatorTable.h"
#include "tests/support/BenchClock.h"
#include "zolt/IndicatorParamDlg.h"
#include "zolt/res/resource.h"

namespace {

using benchclock::MedianUs;

// TRUE for WM_INITDIALOG lets the system set the first focus; FALSE for the rest leaves them to
// the default dialog handling.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Both timed bodies end with this, so messages left over from one run are paid for there and do
// not spill into the next.
void PumpAll() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// Looks only at the second level of the tree: the roots are walked but their own data is not
// compared. Null when no child carries the id.
HTREEITEM ItemOf(CTreeCtrl& tree, int id) {
  for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
    for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetNextSiblingItem(item))
      if ((int)tree.GetItemData(item) == id) return item;
  return nullptr;
}

}  // namespace

int main() {
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr);
  HINSTANCE hInst = ::GetModuleHandleA(nullptr);
  int failures = 0;

  auto ours = [&] {
    CIndicatorParamDlg dlg(&host);
    if (!dlg.Create(IDD_INDICATOR_PARAMS, &host)) ++failures;
    // Selecting the item must leave a page in place; a failed selection or a missing page is
    // counted, and the run goes on.
    if (!dlg.GetTree().SelectItem(ItemOf(dlg.GetTree(), kIndicatorMACD)) || dlg.GetPage() == nullptr) ++failures;
    dlg.DestroyWindow();
    PumpAll();
  };
  auto plain = [&] {
    HWND dlg = ::CreateDialogParamA(hInst, MAKEINTRESOURCEA(IDD_INDICATOR_PARAMS), host.m_hWnd, PlainProc, 0);
    HWND boll = ::CreateDialogParamA(hInst, MAKEINTRESOURCEA(IDD_PARAM_BOLL), dlg, PlainProc, 0);
    ::SetWindowPos(boll, nullptr, 215, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::DestroyWindow(boll);
    // This page is not destroyed by itself: it goes with its parent dialog below.
    HWND macd = ::CreateDialogParamA(hInst, MAKEINTRESOURCEA(IDD_PARAM_MACD), dlg, PlainProc, 0);
    ::SetWindowPos(macd, nullptr, 215, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The handle of the destroyed BOLL page keeps its value, so this still tells whether its
    // creation worked.
    if (dlg == nullptr || boll == nullptr || macd == nullptr) ++failures;
    ::DestroyWindow(dlg);
    PumpAll();
  };
  // One untimed run of each side first, so first-use costs stay out of the samples; its failures
  // count all the same.
  ours();
  plain();
  std::vector<double> a, b;
  // The sides alternate, so a slow spell of the machine touches both; nine samples each make
  // element 4 the median.
  for (int round = 0; round < 9; ++round) {
    a.push_back(MedianUs(1, 20, ours));
    b.push_back(MedianUs(1, 20, plain));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  const double oursUs = a[a.size() / 2], plainUs = b[b.size() / 2];
  std::printf("%-52s %12s %12s %8s %8s\n", "indicator-parameter dialog (Wine)", "us/op", "baseline us", "ratio",
              "goal");
  std::printf("%-52s %12.1f %12.1f %8.2f %8s\n", "open and one page change vs plain dialog calls", oursUs, plainUs,
              oursUs / plainUs, "<=1.50");
  host.DestroyWindow();
  if (failures != 0) {
    std::printf("%d dialogs or pages were not created\n", failures);
    return 1;
  }
  return 0;
}
