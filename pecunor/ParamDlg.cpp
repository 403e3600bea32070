/*
 * Keeps a table of fee rows owned elsewhere in step with a list control that displays it. Bind
 * must come first, since loading, saving and drawing all go through its pointers. The edit dialog
 * calls back into AddRow, UpdateRow, RowAt and HighlightedRow, so edits land in the bound table at
 * once and only closing writes them to disk. List index and table index are the same number
 * throughout.
 */
#include "pecunor/ParamDlg.h"

#include "pecunor/Messages.h"
#include "pecunor/ParamEditDlg.h"
#include "pecunor/res/resource.h"

BEGIN_MESSAGE_MAP(CParamDlg, CDialog)
  ON_BN_CLICKED(IDC_PARAM_ADD, OnAdd)
  ON_BN_CLICKED(IDC_PARAM_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_PARAM_MODIFY, OnModify)
  ON_BN_CLICKED(IDC_PARAM_CLOSE, OnClose)
  ON_NOTIFY(NM_DBLCLK, IDC_PARAM_LIST, OnListDblClk)
END_MESSAGE_MAP()

CParamDlg::CParamDlg() : CDialog(IDD_PARAMETERS) {}

// Only the pointers are kept, so the table and the store must outlive this dialog's use of them.
void CParamDlg::Bind(std::vector<FeeParameter>* pRows, CLedgerStore* pStore, const CString& path) {
  m_pRows = pRows;
  m_pStore = pStore;
  m_path = path;
}

BOOL CParamDlg::LoadParameters() {
  std::string bytes;
  FileRead read = ReadWholeFile(m_path, bytes);
  if (read == FileRead::kMissing) return FALSE;
  ParsedFees parsed = ParseParameterFile(bytes);
  // A file that fails to read or parses only in part is marked damaged in the store, yet the rows
  // that could be parsed still replace the table.
  if (read == FileRead::kFailed || !parsed.whole) m_pStore->MarkDamaged(m_path);
  *m_pRows = std::move(parsed.rows);
  return TRUE;
}

BOOL CParamDlg::SaveParameters(CWnd* pOwner) {
  CString kept;
  BOOL ok = m_pStore->Write(m_path, SerializeParameters(*m_pRows), &kept);
  // The kept copy is reported even when the write succeeded, so the user may see this message
  // alone or followed by the failure.
  if (!kept.IsEmpty()) Say(pOwner, KeptOriginalMessage(m_path, kept), kTitleFailure);
  if (!ok) Say(pOwner, "Create Parameter fail", kTitleFailure);
  return ok;
}

void CParamDlg::AddRow(const FeeParameter& row) {
  // The row goes into the table first because ShowRow reads it back from there by index.
  m_pRows->push_back(row);
  // Without a list window only the table changes; OnInitDialog draws all rows later.
  if (m_list.m_hWnd != nullptr) ShowRow((int)m_pRows->size() - 1, true);
}

void CParamDlg::UpdateRow(int index, const FeeParameter& row) {
  if (index < 0 || (size_t)index >= m_pRows->size()) return;
  (*m_pRows)[(size_t)index] = row;
  if (m_list.m_hWnd != nullptr) ShowRow(index, false);
}

int CParamDlg::HighlightedRow() const { return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1; }

const FeeParameter* CParamDlg::RowAt(int index) const {
  return index >= 0 && (size_t)index < m_pRows->size() ? &(*m_pRows)[(size_t)index] : nullptr;
}

void CParamDlg::ShowRow(int index, bool insert) {
  const FeeParameter& f = (*m_pRows)[(size_t)index];
  // The item has to exist before the texts of its other columns can be set.
  if (insert) m_list.InsertItem(index, f.category);
  else m_list.SetItemText(index, 0, f.category);
  const double values[] = {f.commission, f.minCommission, f.settlement, f.stampDuty,
                           f.transferPer1000, f.minTransfer, f.orderFee};
  for (int i = 0; i < 7; i++) {
    CString s;
    s.Format("%.2f", values[i]);
    // Commission, settlement and stamp duty are percentages: 0.3 shows as "0.30%", while a minimum
    // commission of 5 shows as "5.00".
    if (i == 0 || i == 2 || i == 3) s += "%";
    m_list.SetItemText(index, i + 1, s);
  }
  m_list.SetItemText(index, 8, f.prefix);
}

BOOL CParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_PARAM_LIST, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  struct Column {
    const char* text;
    int width;
  } columns[] = {{"   证券类别", 80}, {"佣金", 48},       {"最低佣金", 60}, {"结算费", 60},      {"印花税", 50},
                 {"过户费/千股", 80}, {"最低过户费", 75}, {"委托费", 50},   {"股票特征代码", 90}};
  for (int i = 0; i < 9; i++) m_list.InsertColumn(i, columns[i].text, LVCFMT_RIGHT, columns[i].width);
  for (size_t i = 0; i < m_pRows->size(); i++) ShowRow((int)i, true);
  GotoDlgCtrl(GetDlgItem(IDC_PARAM_ADD));
  // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
  return FALSE;
}

void CParamDlg::OnAdd() {
  CParamEditDlg dlg(CParamEditDlg::kAdd, this);
  dlg.DoModal();
}

void CParamDlg::OnModify() {
  if (HighlightedRow() < 0) {
    Say(this, "须先选择修改的项", kTitleHint);
    return;
  }
  CParamEditDlg dlg(CParamEditDlg::kModify, this);
  dlg.DoModal();
}

void CParamDlg::OnListDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (HighlightedRow() >= 0) OnModify();
}

void CParamDlg::OnDelete() {
  int row = HighlightedRow();
  if (row < 0) {
    Say(this, "须先选择删除的项", kTitleHint);
    return;
  }
  if (Say(this, "确定删除选择的项吗？", kTitleConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_list.DeleteItem(row);
  // Both erasures use the same index, or later edits would hit the wrong row.
  m_pRows->erase(m_pRows->begin() + row);
}

void CParamDlg::OnClose() {
  // A failed save leaves the dialog open with the rows intact, so the user can try again.
  if (!SaveParameters(this)) return;
  EndDialog(IDOK);
}

// Cancelling also saves; it does not undo edits.
void CParamDlg::OnCancel() { OnClose(); }
