/*
 * Fills a form from a fee row, or leaves it blank for a new one, and turns the fields back into a
 * row for the parent dialog. Storing runs through ReadRow, which checks the texts, and then
 * through the parent's AddRow or UpdateRow, so this dialog never touches the table itself. Enter
 * walks the focus from field to field and finally stores.
 */
#include "pecunor/ParamEditDlg.h"

#include <cstdlib>

#include "pecunor/LedgerText.h"
#include "pecunor/Messages.h"
#include "pecunor/ParamDlg.h"
#include "pecunor/res/resource.h"

BEGIN_MESSAGE_MAP(CParamEditDlg, CDialog)
  ON_BN_CLICKED(IDC_PARAM_STORE, OnStore)
END_MESSAGE_MAP()

namespace {
// Entry i here and entry i in ValueOf must name the same value, since filling and reading the form
// pair them by index.
const int kValueIds[] = {IDC_PARAM_COMMISSION, IDC_PARAM_MIN_COMMISSION, IDC_PARAM_SETTLEMENT, IDC_PARAM_STAMP,
                         IDC_PARAM_TRANSFER,   IDC_PARAM_MIN_TRANSFER,   IDC_PARAM_ORDER};

double* ValueOf(FeeParameter& f, int i) {
  double* fields[] = {&f.commission, &f.minCommission, &f.settlement, &f.stampDuty,
                      &f.transferPer1000, &f.minTransfer, &f.orderFee};
  return fields[i];
}
}  // namespace

CParamEditDlg::CParamEditDlg(int mode, CParamDlg* pParent)
    : CDialog(IDD_PARAMETER_EDIT, pParent), m_mode(mode), m_pParamDlg(pParent) {}

BOOL CParamEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox* market = (CComboBox*)GetDlgItem(IDC_PARAM_MARKET);
  market->AddString("上海");
  market->AddString("深圳");
  market->SetCurSel(0);
  if (m_mode == kModify) {
    SetWindowText("修改参数");
    SetDlgItemText(IDC_PARAM_STORE, "修改");
    // The index is taken once, on opening, and OnStore writes back to that same row.
    m_row = m_pParamDlg->HighlightedRow();
    if (const FeeParameter* f = m_pParamDlg->RowAt(m_row)) {
      // A copy, because ValueOf needs a row it may modify and RowAt gives a const one.
      FeeParameter row = *f;
      market->SetCurSel(row.market == 1 ? 1 : 0);
      SetDlgItemText(IDC_PARAM_PREFIX, row.prefix);
      SetDlgItemText(IDC_PARAM_CATEGORY, row.category);
      for (int i = 0; i < 7; i++) {
        CString s;
        s.Format("%.2f", *ValueOf(row, i));
        SetDlgItemText(kValueIds[i], s);
      }
    }
  }
  GotoDlgCtrl(GetDlgItem(IDC_PARAM_MARKET));
  return FALSE;
}

BOOL CParamEditDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    HWND focus = ::GetFocus();
    // The market box's own edit or list answers for it.
    int id = ::GetDlgCtrlID(focus);
    // The inner window's id is mapped to the box's before the range test below, which would
    // otherwise miss it.
    if (id != IDC_PARAM_MARKET && ::GetParent(focus) == ::GetDlgItem(m_hWnd, IDC_PARAM_MARKET)) id = IDC_PARAM_MARKET;
    if (id >= IDC_PARAM_MARKET && id < IDC_PARAM_ORDER) {
      // Stepping by id + 1 relies on the controls from the market box to the order fee having
      // consecutive ids in the order Enter should visit them.
      GotoDlgCtrl(GetDlgItem(id + 1));
      // TRUE marks the key as handled, so the dialog does not process Enter a second time.
      return TRUE;
    }
    if (id == IDC_PARAM_ORDER) {
      GotoDlgCtrl(GetDlgItem(IDC_PARAM_STORE));
      return TRUE;
    }
    if (id == IDC_PARAM_STORE) {
      OnStore();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

bool CParamEditDlg::ReadRow(FeeParameter& row) {
  row = FeeParameter();
  // Only index 1 gives market 1; index 0 and no selection both give 0.
  row.market = ((CComboBox*)GetDlgItem(IDC_PARAM_MARKET))->GetCurSel() == 1 ? 1 : 0;
  CString prefix, category;
  GetDlgItemText(IDC_PARAM_PREFIX, prefix);
  if (prefix.GetLength() > 6) {
    Say(this, "股票特征代码太长", kTitleError);
    GotoDlgCtrl(GetDlgItem(IDC_PARAM_PREFIX));
    return false;
  }
  GetDlgItemText(IDC_PARAM_CATEGORY, category);
  // The category must have 1 to 31 characters, whereas the prefix above may be empty.
  if (category.IsEmpty() || category.GetLength() > 31) {
    Say(this, category.IsEmpty() ? "证券类别字段不能空" : "证券类别字段太长", kTitleError);
    GotoDlgCtrl(GetDlgItem(IDC_PARAM_CATEGORY));
    return false;
  }
  SetFixedText(row.prefix, prefix);
  SetFixedText(row.category, category);
  for (int i = 0; i < 7; i++) {
    CString s;
    GetDlgItemText(kValueIds[i], s);
    *ValueOf(row, i) = std::strtod(s, nullptr);  // text that is not a number reads as 0
  }
  return true;
}

void CParamEditDlg::OnStore() {
  FeeParameter row;
  if (!ReadRow(row)) return;
  if (m_mode == kModify) {
    m_pParamDlg->UpdateRow(m_row, row);
    EndDialog(IDOK);
    return;
  }
  m_pParamDlg->AddRow(row);
  // After adding, the dialog stays open with the fields as typed, ready for a similar row.
  GotoDlgCtrl(GetDlgItem(IDC_PARAM_MARKET));
}
