/*
 * Edits the choice and order of the quote list's columns in the list control itself. Ticks and
 * moves stay there until OK, which reads the rows back, stores them in the settings arrays and
 * saves. m_bForex, set when the dialog opens, picks the pair of arrays that filling, defaults and
 * storing all work on, so it must be set before the first fill.
 */
#include "zolt/ColumnsDlg.h"

#include "market/QuoteField.h"
#include "zolt/ViewAccess.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/SListView.h"

BEGIN_MESSAGE_MAP(CColumnsDlg, CDialog)
  ON_BN_CLICKED(IDC_COLUMNS_UP, OnMoveUp)
  ON_BN_CLICKED(IDC_COLUMNS_DOWN, OnMoveDown)
  ON_BN_CLICKED(IDC_COLUMNS_ALL, OnSelectAll)
  ON_BN_CLICKED(IDC_COLUMNS_DEFAULTS, OnDefaults)
END_MESSAGE_MAP()

CColumnsDlg::CColumnsDlg(CWnd* pParent) : CDialog(IDD_COLUMNS, pParent) {}

// Returns a reference into the settings, not a copy, so what OnOK stores through it changes the
// settings directly.
CDWordArray& CColumnsDlg::ShownColumns() {
  CAppSettings& s = GetAppSettings();
  return m_bForex ? s.GetForexShownColumns() : s.GetFuturesShownColumns();
}

CDWordArray& CColumnsDlg::AllColumns() {
  CAppSettings& s = GetAppSettings();
  return m_bForex ? s.GetForexAllColumns() : s.GetFuturesAllColumns();
}

BOOL CColumnsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  m_btnDefaults.SubclassDlgItem(IDC_COLUMNS_DEFAULTS, this);
  m_btnUp.SubclassDlgItem(IDC_COLUMNS_UP, this);
  m_btnDown.SubclassDlgItem(IDC_COLUMNS_DOWN, this);
  m_btnSelectAll.SubclassDlgItem(IDC_COLUMNS_ALL, this);
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_wndList.SubclassDlgItem(IDC_COLUMNS_LIST, this);

  m_wndList.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB |
                             LVS_EX_REGIONAL | LVS_EX_INFOTIP | LVS_EX_UNDERLINEHOT);
  CRect client;
  m_wndList.GetClientRect(&client);
  CString title;
  title.LoadString(IDS_COLUMNS_TITLE);
  m_wndList.InsertColumn(0, title, LVCFMT_CENTER, client.Width() - 22);

  // Without a quote list the forex set is the one edited.
  CSListView* list = GetQuoteListView();
  m_bForex = list == nullptr || UsesForexColumns(list->GetGroupTag());
  // Comes after m_bForex is set, because both column getters choose their array by it.
  FillList(ShownColumns(), AllColumns(), FALSE);
  return TRUE;
}

// Rebuilds the list from scratch, dropping any ticks and moves not yet stored. Each row carries
// its field number as item data; GetRows reads that back, so the title is for display only.
void CColumnsDlg::FillList(const CDWordArray& shown, const CDWordArray& pool, BOOL bCheckAll) {
  m_wndList.DeleteAllItems();
  std::vector<ColumnChoice> rows = ListColumnChoices(shown, pool, bCheckAll != FALSE);
  for (size_t i = 0; i < rows.size(); ++i) {
    int item = m_wndList.InsertItem((int)i, GetQuoteFieldTitle((int)rows[i].field));
    m_wndList.SetItemData(item, rows[i].field);
    m_wndList.SetCheck(item, rows[i].checked);
  }
  m_wndList.SetEditColumn(0);
  // Starts with the first row selected, so the move buttons have a row to work on at once.
  if (!rows.empty()) m_wndList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::vector<ColumnChoice> CColumnsDlg::GetRows() const {
  std::vector<ColumnChoice> rows;
  for (int i = 0; i < m_wndList.GetItemCount(); ++i)
    rows.push_back({(DWORD)m_wndList.GetItemData(i), m_wndList.GetCheck(i) != FALSE});
  return rows;
}

// Moves the selected row by deleting it and inserting it again. The target index holds for both
// directions: moving row 2 down gives target 3, the old row 3 slides up to 2 on the delete, and
// the insert at 3 lands just below it. At either end the user gets a message and the list stays as
// it was.
void CColumnsDlg::MoveSelected(int nStep) {
  int item = m_wndList.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0) {
    AfxMessageBox(IDS_COLUMNS_SELECT_FIRST, MB_ICONINFORMATION);
    return;
  }
  int target = item + nStep;
  if (target < 0) {
    AfxMessageBox(IDS_COLUMNS_AT_FIRST, MB_ICONINFORMATION);
    return;
  }
  if (target >= m_wndList.GetItemCount()) {
    AfxMessageBox(IDS_COLUMNS_AT_LAST, MB_ICONINFORMATION);
    return;
  }
  // Text, field number and tick are read first, since deleting the item discards them.
  CString text = m_wndList.GetItemText(item, 0);
  DWORD_PTR data = m_wndList.GetItemData(item);
  BOOL checked = m_wndList.GetCheck(item);
  m_wndList.DeleteItem(item);
  int moved = m_wndList.InsertItem(target, text);
  m_wndList.SetItemData(moved, data);
  m_wndList.SetCheck(moved, checked);
  // The new item starts unselected; selecting it again lets repeated clicks carry the same row
  // further.
  m_wndList.SetItemState(moved, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_wndList.EnsureVisible(moved, FALSE);
}

void CColumnsDlg::OnMoveUp() { MoveSelected(-1); }
void CColumnsDlg::OnMoveDown() { MoveSelected(1); }

// Copies the button's own check state to every row, so unticking it clears them all.
void CColumnsDlg::OnSelectAll() {
  BOOL check = m_btnSelectAll.GetCheck() == BST_CHECKED;
  for (int i = 0; i < m_wndList.GetItemCount(); ++i) m_wndList.SetCheck(i, check);
}

void CColumnsDlg::OnDefaults() {
  if (AfxMessageBox(IDS_COLUMNS_ASK_DEFAULTS, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The reset must come before the refill, which reads the settings arrays again.
  GetAppSettings().ResetColumnDefaults();
  FillList(ShownColumns(), AllColumns(), FALSE);
}

void CColumnsDlg::OnOK() {
  // Disabled first, so a second click cannot start another store.
  m_btnOK.EnableWindow(FALSE);
  StoreColumnChoices(GetRows(), ShownColumns(), AllColumns());
  GetAppSettings().Save();
  EndDialog(IDOK);
}
