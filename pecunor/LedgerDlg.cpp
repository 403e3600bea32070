/*
 * Runs the ledger window: loads the fee, stock and transaction files into one CLedgerBook, turns
 * clicks into changes of that book, and writes the stock and transaction files back on closing or
 * before a backup. The current row of the view box and m_nView are the same number: 0 is the
 * chart, 1 the holdings, 2 all transactions, and 3 + h the history of holdings[h]. Commands change
 * the book first and then call Refresh, which rebuilds holdings, stock rows, list and summary
 * lines from it. Refresh leaves the chart alone, so a change of data also needs m_chart.Rebuild.
 */
#include "pecunor/LedgerDlg.h"

#include <algorithm>

#include "pecunor/AccountDlg.h"
#include "pecunor/AddRecord.h"
#include "pecunor/LedgerText.h"
#include "pecunor/Messages.h"
#include "pecunor/PasswordDlg.h"
#include "pecunor/res/resource.h"

BEGIN_MESSAGE_MAP(CLedgerDlg, CDialog)
  ON_BN_CLICKED(IDC_ADD_RECORD, OnAddRecord)
  ON_BN_CLICKED(IDC_MODIFY_RECORD, OnModifyRecord)
  ON_BN_CLICKED(IDC_DELETE_RECORD, OnDeleteRecord)
  ON_BN_CLICKED(IDC_BACKUP, OnBackup)
  ON_BN_CLICKED(IDC_RESTORE, OnRestore)
  ON_BN_CLICKED(IDC_NET_VALUE, OnNetValue)
  ON_BN_CLICKED(IDC_PARAMETERS, OnParameters)
  ON_BN_CLICKED(IDC_NEW_ACCOUNT, OnNewAccount)
  ON_BN_CLICKED(IDC_MODIFY_ACCOUNT, OnModifyAccount)
  ON_BN_CLICKED(IDC_DELETE_ACCOUNT, OnDeleteAccount)
  ON_NOTIFY(NM_CLICK, IDC_ACCOUNT_LIST, OnAccountClick)
  ON_NOTIFY(NM_DBLCLK, IDC_TRANS_LIST, OnTransDblClk)
  ON_CBN_SELCHANGE(IDC_VIEW_BOX, OnViewChange)
  ON_EN_CHANGE(IDC_REMARK, OnRemarkChange)
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// Shown when several accounts are selected together, because a new record could not tell which of
// them it belongs to.
const char kCombinedNoEdit[] = "组合帐户不可编辑, 请先切换到单帐户！";
const char kDefaultRemark[] = "备注";

// The restore's questions, asked of the user.
class CRestorePrompt : public IAccountPrompt {
 public:
  explicit CRestorePrompt(CWnd* owner) : m_owner(owner) {}
  bool AskOverwrite(const char* name) override {
    return Say(m_owner, CString(name) + "帐户已存在，覆盖吗？", kTitleHint, MB_YESNO) == IDYES;
  }
  // Cancelling the dialog leaves both strings as the caller passed them, so an unchanged name is a
  // possible outcome.
  void AskNewName(CString& name, CString& storedPassword) override {
    CAccountDlg dlg(CAccountDlg::kRename, m_owner);
    dlg.m_name = name;
    if (dlg.DoModal() == IDOK) {
      name = dlg.m_name;
      storedPassword = dlg.m_stored;
    }
  }

 private:
  CWnd* m_owner;
};
}  // namespace

// m_fees is given the address of m_book.fees and works on that vector from then on, so the
// vector's contents may be replaced but the book must stay where it is.
CLedgerDlg::CLedgerDlg(const CLedgerPaths& paths, CWnd* pParent)
    : CDialog(IDD_LEDGER, pParent), m_paths(paths), m_book(paths) {
  m_host.Bind();
  m_book.SetHostPrice(m_host.Function());
  m_fees.Bind(&m_book.fees, &m_store, m_paths.Invest("Parameter.vtl"));
}

CLedgerDlg::~CLedgerDlg() { m_host.Release(); }

// ---- opening ----

BOOL CLedgerDlg::OnInitDialog() {
  // Set before the base call, so that a handler running while the dialog is being set up finds a
  // valid view number.
  m_nView = 0;
  CDialog::OnInitDialog();
  // When the fee file cannot be opened, the defaults are written out first and then read back, so
  // the fees in use come from LoadParameters either way.
  if (!CanOpenForWriting(m_paths.Invest("Parameter.vtl"))) CreateDefaultFeeParameters();
  m_fees.LoadParameters();
  HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_LEDGER));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  KeepOnScreen();
  // Must run before anything is moved or destroyed: the chart's area just below and all of OnSize
  // start from the rectangles taken here.
  RememberLayout();
  m_trans.SubclassDlgItem(IDC_TRANS_LIST, this);
  m_trans.Bind(&m_book);
  m_trans.SetupHoldingColumns();
  // With full-row selection a click in any column highlights the row, and HighlightedEntry depends
  // on that highlight.
  m_trans.SetExtendedStyle(m_trans.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_accounts.SubclassDlgItem(IDC_ACCOUNT_LIST, this);
  m_accounts.Bind(&m_book);
  m_accounts.SetupColumns();
  m_viewBox.SubclassDlgItem(IDC_VIEW_BOX, this);
  // These three rows are views 0 to 2 and stay in place for good; RebuildStockViews adds stocks
  // from row 3 on. The box must keep insertion order, or row numbers would no longer match view
  // numbers.
  for (const char* view : {"投资分析", "汇总表", "历史交易"}) m_viewBox.AddString(view);

  // The chart takes over the placeholder's control ID but the transaction list's rectangle, so the
  // two windows cover the same area and ShowViewArea shows one of them. Destroying the placeholder
  // first keeps the ID unique.
  HWND placeholder = ::GetDlgItem(m_hWnd, IDC_CHART);
  CRect area = m_initTrans;
  if (placeholder != nullptr) ::DestroyWindow(placeholder);
  m_chart.Bind(&m_book);
  if (!m_chart.Create(area, this, IDC_CHART)) return TRUE;

  // The stock table is shared, so it is loaded only when still empty. It has to come before
  // LoadStockCurInfo, which takes the stock names from it.
  if (GetStockTable().IsEmpty()) LoadStockTable(GetStockTable(), m_paths);
  LoadStockCurInfo();
  LoadTransactions();
  // Profits first, so that the first view already shows them.
  m_book.RecomputeAllSellProfits();
  // Loading took prices from the host alone; this pass can also fall back on the last close of a
  // stock's day file.
  m_book.RefreshPrices();
  m_accounts.Refill();
  ShowSelectedRemark();
  // Refresh reads the view from the box, so a row has to be current before it runs.
  ChooseView(0);
  Refresh();
  m_chart.Rebuild();
  ShowViewArea();
  return TRUE;
}

// Centred on a small host window, the dialog could start above the screen's top
// edge, its caption out of reach.
void CLedgerDlg::KeepOnScreen() {
  CRect window, work;
  GetWindowRect(&window);
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
  // The right and bottom limits come first and the left and top limits last, so that the caption
  // wins when the window does not fit. A window 900 high at top 50 in a work area from 0 to 700
  // gets min(50, -200) = -200, then max(-200, 0) = 0.
  int x = (std::min)((int)window.left, (int)work.right - window.Width());
  int y = (std::min)((int)window.top, (int)work.bottom - window.Height());
  x = (std::max)(x, (int)work.left);
  y = (std::max)(y, (int)work.top);
  if (x != window.left || y != window.top) SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLedgerDlg::RememberLayout() {
  GetClientRect(&m_initClient);
  auto rectOf = [this](int id) {
    CRect r;
    ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
    // GetWindowRect gives screen coordinates, while moving a child window takes the parent's
    // client coordinates.
    ScreenToClient(&r);
    return r;
  };
  m_initTrans = rectOf(IDC_TRANS_LIST);
  m_initAccounts = rectOf(IDC_ACCOUNT_LIST);
  m_initRemark = rectOf(IDC_REMARK);
  m_initButtons[0] = rectOf(IDC_NEW_ACCOUNT);
  m_initButtons[1] = rectOf(IDC_DELETE_ACCOUNT);
  m_initButtons[2] = rectOf(IDC_MODIFY_ACCOUNT);
  m_layoutKnown = true;
}

// ---- files ----

void CLedgerDlg::LoadStockCurInfo() {
  CString path = m_paths.Invest("StockCurInfo.vtl");
  std::string bytes;
  FileRead read = ReadWholeFile(path, bytes);
  ParsedStocks parsed = ParseStockCurInfoFile(bytes);
  if (read == FileRead::kFailed || !parsed.whole) m_store.MarkDamaged(path);
  m_book.stocks = std::move(parsed.entries);
  m_book.RefreshNamesAndPrices();
}

void CLedgerDlg::LoadTransactions() {
  CString path = m_paths.Invest("Transaction.vtl");
  std::string bytes;
  FileRead read = ReadWholeFile(path, bytes);
  ParsedAccounts parsed = ParseTransactionFile(bytes);
  if (read == FileRead::kFailed || !parsed.whole) m_store.MarkDamaged(path);
  m_book.accounts = std::move(parsed.accounts);
  // The log-in flags one account; only that one has passed its password.
  bool seen = false;
  // Flags of 0, 1, 1 become 0, 1, 0: the first flagged account wins and its remark is taken.
  for (auto& a : m_book.accounts) {
    if (a->selected && !seen) {
      seen = true;
      m_remark = a->remark;
    } else {
      a->selected = 0;
    }
  }
  if (!seen) m_remark = kDefaultRemark;
}

// The notice about a kept original is shown whether or not the write succeeded, so a failed save
// can show two messages: this one and the caller's.
bool CLedgerDlg::SaveFile(const CString& path, const std::string& bytes) {
  CString kept;
  bool ok = m_store.Write(path, bytes, &kept);
  if (!kept.IsEmpty()) Say(this, KeptOriginalMessage(path, kept), kTitleFailure);
  return ok;
}

bool CLedgerDlg::SaveStockCurInfo() {
  if (SaveFile(m_paths.Invest("StockCurInfo.vtl"), m_book.StockCurInfoBytes())) return true;
  Say(this, "Create StockCurInfo file fail.", kTitleFailure);
  return false;
}

bool CLedgerDlg::SaveTransactions() {
  if (SaveFile(m_paths.Invest("Transaction.vtl"), m_book.TransactionBytes())) return true;
  Say(this, "Create Transaction file fail.", kTitleFailure);
  return false;
}

// The list is emptied again after saving, because LoadParameters comes next and fills it from the
// file.
void CLedgerDlg::CreateDefaultFeeParameters() {
  m_book.fees = DefaultFeeParameters();
  m_fees.SaveParameters(this);
  m_book.fees.clear();
}

int CLedgerDlg::WriteBackup(const CString& path) {
  // The files first, so that the backup and the folder hold the same state.
  bool saved = SaveStockCurInfo();
  // SaveTransactions stands on the left of && so that it runs even when the first save failed; the
  // other way round it would be skipped.
  saved = SaveTransactions() && saved;
  (void)saved;  // each failure has been shown; the backup is still worth making
  return WriteFileReplacing(path, m_book.BackupBytes()) ? 1 : -1;
}

// Returns 1 when everything was merged, 0 when the reason for failing has already been shown, and
// -1 for other failures, including a backup merged only in part.
int CLedgerDlg::ReadBackup(const CString& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != FileRead::kRead) {
    Say(this, CString("打开 ") + path + " 文件失败。", kTitleError);
    return 0;
  }
  ParsedBackup backup = ParseBackup(bytes);
  if (backup.status == ParsedBackup::kBadFormat) {
    // Without a backslash ReverseFind gives -1, and Mid(0) then shows the whole path.
    int slash = path.ReverseFind('\\');
    Say(this, path.Mid(slash + 1) + " 文件格式错。", kTitleError);
    return 0;
  }
  // Up to here the book is untouched, so these early returns leave the ledger as it was.
  if (backup.status != ParsedBackup::kOk) return -1;
  CRestorePrompt prompt(this);
  bool whole = m_book.RestoreBackup(backup, prompt);
  // The views are rebuilt even after a partial restore, since the accounts that came whole are
  // already in the book. Nothing is written here; the files follow with the next save.
  m_accounts.Refill();
  ShowSelectedRemark();
  EnableRecordButtons(CountSelectedAccounts() < 2);
  RefreshAll();
  return whole ? 1 : -1;
}

bool CLedgerDlg::AskFileName(BOOL bOpen, CString& path) {
  char saved[4096] = {0};
  ::GetCurrentDirectoryA(sizeof(saved) - 1, saved);
  CFileDialog dlg(bOpen, "Inv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Inv|*.Inv||", this);
  bool ok = dlg.DoModal() == IDOK;
  // The dialog may have changed it, and every ledger path is relative to it.
  ::SetCurrentDirectoryA(saved);
  // GetPathName gives a full path, so it still holds after the current directory has been set
  // back. On cancel the caller's path is not touched.
  if (ok) path = dlg.GetPathName();
  return ok;
}

void CLedgerDlg::OnBackup() {
  CString path;
  if (!AskFileName(FALSE, path)) return;
  if (WriteBackup(path) == 1) Say(this, "数据备份成功", kTitleHint);
  else Say(this, "数据备份失败", kTitleHint);
}

void CLedgerDlg::OnRestore() {
  CString path;
  if (!AskFileName(TRUE, path)) return;
  int result = ReadBackup(path);
  if (result == 1) Say(this, "数据恢复成功", kTitleHint);
  else Say(this, "数据恢复失败", kTitleHint);
}

// ---- closing ----

void CLedgerDlg::OnCancel() {
  // Cancel does not discard anything: closing is the point where the changes made in memory are
  // written out.
  bool saved = SaveStockCurInfo();
  saved = SaveTransactions() && saved;
  if (!saved) return;  // nothing is lost: the ledger stays open
  CDialog::OnCancel();
}

// ---- views ----

void CLedgerDlg::ChooseView(int view) {
  // SetCurSel sends no CBN_SELCHANGE, so OnViewChange does not run and the caller has to call
  // Refresh itself.
  m_viewBox.SetCurSel(view);
  m_nView = view;
}

void CLedgerDlg::ShowViewArea() {
  // The handles are tested because a size or paint message can arrive before both windows exist.
  bool chart = m_nView == 0;
  if (m_trans.m_hWnd) m_trans.ShowWindow(chart ? SW_HIDE : SW_SHOW);
  if (m_chart.m_hWnd) m_chart.ShowWindow(chart ? SW_SHOW : SW_HIDE);
}

void CLedgerDlg::SetColumnsForView() {
  CTransList::ColumnSet want = m_nView <= 1   ? CTransList::kHoldings
                               : m_nView == 2 ? CTransList::kAllTransactions
                                              : CTransList::kStockHistory;
  if (m_trans.GetColumnSet() == want) return;
  if (want == CTransList::kHoldings) m_trans.SetupHoldingColumns();
  else if (want == CTransList::kAllTransactions) m_trans.SetupAllTransactionColumns();
  else m_trans.SetupStockHistoryColumns();
}

void CLedgerDlg::RebuildStockViews() {
  // Read before the rows go, since deleting the current row clears the selection. With two
  // holdings the box has five rows; if one disappears while row 4 is on view, only four are left,
  // 4 is out of range and view 0 takes over.
  int sel = m_viewBox.GetCurSel();
  while (m_viewBox.GetCount() > 3) m_viewBox.DeleteString(3);
  for (const HoldingRecord& h : m_book.holdings) m_viewBox.AddString(m_book.StockName(h.stock));
  // A stock view whose stock is gone gives way to the chart.
  if (sel < 0 || sel >= m_viewBox.GetCount()) sel = 0;
  ChooseView(sel);
}

void CLedgerDlg::EnableRecordButtons(bool enable) {
  for (int id : {IDC_ADD_RECORD, IDC_DELETE_RECORD, IDC_MODIFY_RECORD}) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CLedgerDlg::Refresh() {
  int sel = m_viewBox.GetCurSel();
  m_nView = sel < 0 ? 0 : sel;
  // Holdings come first because the stock rows are made from them, and RebuildStockViews may
  // change m_nView, so the view is tested only after it.
  m_book.BuildHoldings();
  RebuildStockViews();
  CString first, second;
  // Rows of these views are not transactions, so there is nothing to modify or delete. Adding
  // stays enabled even for several accounts; OnAddRecord turns that case down itself.
  if (m_nView <= 1) {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADD_RECORD), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DELETE_RECORD), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MODIFY_RECORD), FALSE);
    SetColumnsForView();
    m_trans.FillHoldings();
    m_book.SummaryLines(first, second);
  } else {
    if (CountSelectedAccounts() == 1) EnableRecordButtons(true);
    // The entries of all transactions set each account's cash balance.
    m_book.BuildAllEntries();
    SetColumnsForView();
    if (m_nView == 2) {
      m_trans.FillAllTransactions();
      m_book.SummaryLines(first, second);
    } else {
      // View 3 is holding 0. From here the entries are this stock's rows, in step with the list,
      // which is what HighlightedEntry counts on.
      m_book.BuildStockEntries((size_t)(m_nView - 3));
      m_trans.FillStockHistory();
      m_book.StockSummaryLines((size_t)(m_nView - 3), first, second);
    }
  }
  SetDlgItemText(IDC_SUMMARY_FIRST, first);
  SetDlgItemText(IDC_SUMMARY_SECOND, second);
  ShowViewArea();
}

// For changes in which accounts are selected or exist: the stock rows may then stand for other
// stocks, so the view goes back to the chart.
void CLedgerDlg::RefreshAll() {
  ChooseView(0);
  Refresh();
  m_chart.Rebuild();
  ShowViewArea();
  RedrawWindow();
}

void CLedgerDlg::OnViewChange() {
  int sel = m_viewBox.GetCurSel();
  if (sel < 0 || sel == m_nView) return;
  m_nView = sel;
  ShowViewArea();
  SetColumnsForView();
  Refresh();
}

// ---- the remark ----

void CLedgerDlg::ShowRemark(const CString& text, bool enable) {
  // Setting the text sends EN_CHANGE at once. Without the flag OnRemarkChange would store the
  // shown text, such as the default remark, in the selected account.
  m_settingRemark = true;
  SetDlgItemText(IDC_REMARK, text);
  m_settingRemark = false;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REMARK), enable);
}

void CLedgerDlg::ShowSelectedRemark() {
  int n = CountSelectedAccounts();
  if (n > 1) {
    // Accounts A and B give "A、B等2个帐户的组合". It is a description and not a remark, so the box is
    // disabled.
    CString names;
    for (const auto& a : m_book.accounts) {
      if (!a->selected) continue;
      if (!names.IsEmpty()) names += "、";
      names += a->name;
    }
    CString text;
    text.Format("%s等%d个帐户的组合", (LPCTSTR)names, n);
    ShowRemark(text, false);
  } else {
    AccountRecord* a = m_book.FirstSelected();
    ShowRemark(a ? CString(a->remark) : m_remark, true);
  }
}

void CLedgerDlg::OnRemarkChange() {
  // Exactly one selected account also guarantees that FirstSelected below is not null.
  if (m_settingRemark || CountSelectedAccounts() != 1) return;
  CString text;
  GetDlgItemText(IDC_REMARK, text);
  SetFixedText(m_book.FirstSelected()->remark, CutGbk(text, 120));
}

void CLedgerDlg::ResetRemarkView() {
  ShowRemark(kDefaultRemark, true);
  RefreshAll();
}

// ---- accounts ----

void CLedgerDlg::OnAccountClick(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  NMITEMACTIVATE* click = (NMITEMACTIVATE*)pNMHDR;
  int row = click->iItem;
  // The notification carries a negative item when the click missed one, so the point is tried once
  // more; if that finds no row either, the click is ignored.
  if (row < 0) row = m_accounts.HitTest(click->ptAction);
  if (row < 0 || (size_t)row >= m_book.accounts.size()) return;
  AccountRecord* account = m_book.accounts[(size_t)row].get();
  bool wasSelected = account->selected != 0;
  int before = CountSelectedAccounts();
  // Only an account about to come into view needs its password; taking a selected one out does
  // not. A failed check leaves the selection as it was.
  if (!wasSelected && CPasswordDlg::Check(this, *account, "密码错，你无权查看") != 1) return;
  // Where the click fell, in the dialog's client coordinates: the tick, or the name.
  CPoint at = click->ptAction;
  m_accounts.ClientToScreen(&at);
  ScreenToClient(&at);
  bool refresh = true;
  if (at.x >= 31) {
    // Clicking the name selects that account alone. If it already was the only one, nothing
    // changes and the refresh is skipped; with two selected, before is 2 and the views must be
    // rebuilt.
    refresh = !wasSelected || before > 1;
    m_book.ClearSelection();
    m_book.SetSelected(row, true);
  } else {
    m_book.SetSelected(row, false);
  }
  m_accounts.RefreshImages();
  ShowSelectedRemark();
  EnableRecordButtons(CountSelectedAccounts() < 2);
  if (refresh) RefreshAll();
}

void CLedgerDlg::OnNewAccount() {
  CAccountDlg dlg(CAccountDlg::kNew, this);
  if (dlg.DoModal() != IDOK) return;
  if (m_accounts.AddAccount(dlg.m_name, dlg.m_stored) != 1) return;
  EnableRecordButtons(true);
  ResetRemarkView();
}

void CLedgerDlg::OnModifyAccount() {
  if (CountSelectedAccounts() > 1) {
    Say(this, "组合帐户不能修改！", kTitleHint);
    return;
  }
  // The command acts on the highlighted row, which need not be the selected account, so the
  // password is asked again below.
  int row = m_accounts.HighlightedRow();
  if (row < 0 || (size_t)row >= m_book.accounts.size()) {
    Say(this, "请选择修改的帐户", kTitleHint);
    return;
  }
  AccountRecord& account = *m_book.accounts[(size_t)row];
  if (CPasswordDlg::Check(this, account, "密码错，你无权修改") != 1) return;
  CAccountDlg dlg(CAccountDlg::kModify, this);
  dlg.m_name = account.name;
  if (dlg.DoModal() != IDOK) return;
  // The account keeps its own remark.
  m_accounts.RenameAccount(dlg.m_name, dlg.m_stored, CString(account.remark));
  Say(this, "帐户修改成功！", kTitleHint);
}

void CLedgerDlg::OnDeleteAccount() {
  if (CountSelectedAccounts() >= 2) {
    Say(this, "组合帐户不能删除！", kTitleHint);
    return;
  }
  int row = m_accounts.HighlightedRow();
  if (row < 0 || (size_t)row >= m_book.accounts.size()) {
    Say(this, "未选择删除的项", kTitleHint);
    return;
  }
  if (CPasswordDlg::Check(this, *m_book.accounts[(size_t)row], "密码错，你无权删除") != 1) return;
  ChooseView(0);
  if (m_accounts.DeleteAccount()) ShowSelectedRemark();
  // The box was already switched to view 0 above, so the views are rebuilt even when no account
  // was deleted.
  RefreshAll();
}

// ---- records ----

const LedgerEntry* CLedgerDlg::HighlightedEntry() const {
  // List rows match the entries only from view 2 on; view 1 lists holdings. The pointer leads into
  // m_book.entries and is good only until the entries are rebuilt.
  if (m_nView < 2) return nullptr;
  int row = m_trans.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || (size_t)row >= m_book.entries.size()) return nullptr;
  return &m_book.entries[(size_t)row];
}

void CLedgerDlg::OnAddRecord() {
  if (m_book.accounts.empty()) {
    Say(this, "须先创建帐户！", kTitleHint);
    return;
  }
  int n = CountSelectedAccounts();
  if (n > 1) {
    Say(this, kCombinedNoEdit, kTitleHint);
    return;
  }
  if (n == 0) {
    // No account is on view: a record must not go into one the user did not choose.
    Say(this, "请先选择一个帐户！", kTitleHint);
    return;
  }
  // ApplyRecord reads this flag to choose between inserting and modifying, so it is set before the
  // sheet opens.
  m_bNewRecord = 1;
  CAddRecord sheet(this, nullptr);
  sheet.DoModal();
}

void CLedgerDlg::OnModifyRecord() {
  const LedgerEntry* entry = HighlightedEntry();
  if (entry == nullptr) {
    Say(this, "请先选择修改的事务", kTitleHint);
    return;
  }
  m_bNewRecord = 0;
  // A copy, because Refresh rebuilds the entries and would leave a pointer into them dangling.
  m_modified = *entry;
  CAddRecord sheet(this, &m_modified);
  sheet.DoModal();
}

void CLedgerDlg::ApplyRecord(const TransactionRecord& r) {
  if (m_bNewRecord) InsertRecord(r);
  else ModifyRecord(r);
}

void CLedgerDlg::InsertRecord(const TransactionRecord& r) {
  AccountRecord* account = m_book.FirstSelected();
  if (account == nullptr) return;
  m_book.InsertRecord(*account, r);
  Refresh();
  m_chart.Rebuild();
  // A stock record shows its stock's history.
  if (IsStockType(r.type)) {
    // Refresh has just rebuilt the holdings, so a stock traded for the first time is found too. A
    // match at index 2 goes to view 5.
    for (size_t h = 0; h < m_book.holdings.size(); h++) {
      if (m_book.holdings[h].stock != r.stock) continue;
      ChooseView((int)h + 3);
      SetColumnsForView();
      Refresh();
      break;
    }
  }
  ShowViewArea();
  RedrawWindow();
}

void CLedgerDlg::ModifyRecord(const TransactionRecord& r) {
  // A negative index means there was no such record; nothing changed, so the views are left alone.
  if (m_book.ModifyRecord(m_modified.account, m_modified.record, r) < 0) return;
  Refresh();
  m_chart.Rebuild();
  RedrawWindow();
}

void CLedgerDlg::OnDeleteRecord() {
  const LedgerEntry* entry = HighlightedEntry();
  if (entry == nullptr) {
    Say(this, "选择删除的记录", kTitleHint);
    return;
  }
  if (Say(this, "真的要删除该记录吗？", kTitleConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // Counted before the deletion, while the entries still match the list.
  size_t rows = m_book.entries.size();
  CLedgerBook::DeleteResult result = m_book.DeleteRecord(entry->account, entry->record);
  if (result == CLedgerBook::DeleteResult::kRefused) {
    Say(this, "删除该记录后，其后卖出的股票将多于持仓量，不能删除！", kTitleHint);
    return;
  }
  // The only row of a stock view was deleted, so that stock may lose its view. All transactions
  // are shown then, where Refresh would otherwise fall back to the chart.
  if (rows <= 1) ChooseView(2);
  Refresh();
  m_chart.Rebuild();
  RedrawWindow();
}

void CLedgerDlg::OnTransDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  int row = ((NMITEMACTIVATE*)pNMHDR)->iItem;
  if (CountSelectedAccounts() != 1 || row < 0) return;
  if (m_nView == 1) {
    if ((size_t)row >= m_book.holdings.size()) return;
    // A row of the holdings list is an index into holdings, so row 0 opens view 3.
    ChooseView(row + 3);
    EnableRecordButtons(true);
    Refresh();
  } else if (m_nView >= 2) {
    OnModifyRecord();
  }
}

// ---- other commands ----

void CLedgerDlg::OnNetValue() {
  // Three rows are just the fixed views, so no holding was added behind them.
  if (m_viewBox.GetCount() <= 3) {
    Say(this, "你帐户中目前无股票", kTitleHint);
    return;
  }
  m_book.RefreshPrices();
  Refresh();
  Say(this, "计算成功！", kTitleResult);
}

void CLedgerDlg::OnParameters() {
  m_fees.m_pParentWnd = this;
  m_fees.DoModal();
}

// ---- layout ----

void CLedgerDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // Size messages also come before the layout is recorded, and minimising reports a client area of
  // zero, which would collapse the list.
  if (!m_layoutKnown || m_trans.m_hWnd == nullptr || nType == SIZE_MINIMIZED) return;
  // Measured against the opening size and not the last one, so repeated resizing adds up no error.
  // Opened at 800 by 600 and now 900 by 650, dx is 100 and dy 50: list and chart grow by both,
  // while the controls below only move down 50.
  int dx = cx - m_initClient.Width(), dy = cy - m_initClient.Height();
  CRect area = m_initTrans;
  area.right = area.left + (std::max)(0, (int)m_initTrans.Width() + dx);
  area.bottom = area.top + (std::max)(0, (int)m_initTrans.Height() + dy);
  m_trans.MoveWindow(&area);
  if (m_chart.m_hWnd) m_chart.MoveWindow(&area);
  auto follow = [&](int id, CRect r) {
    r.OffsetRect(0, dy);
    ::MoveWindow(::GetDlgItem(m_hWnd, id), r.left, r.top, r.Width(), r.Height(), TRUE);
  };
  follow(IDC_ACCOUNT_LIST, m_initAccounts);
  follow(IDC_REMARK, m_initRemark);
  follow(IDC_NEW_ACCOUNT, m_initButtons[0]);
  follow(IDC_DELETE_ACCOUNT, m_initButtons[1]);
  follow(IDC_MODIFY_ACCOUNT, m_initButtons[2]);
  ShowViewArea();
  if (m_chart.m_hWnd) m_chart.Invalidate(FALSE);
}

void CLedgerDlg::OnPaint() {
  ShowViewArea();
  // The default handling validates the update region; without it Windows would keep sending
  // WM_PAINT.
  Default();
}
