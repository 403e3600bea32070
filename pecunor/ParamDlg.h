// The fee table (Parameter.vtl) and the fee-parameter dialog (6013) that edits it.
// The rows are the ledger's own: a change counts at once for every fee computed
// after it, before the file is saved.
#pragma once

#include <vector>

#include "pecunor/Fees.h"
#include "pecunor/LedgerStore.h"
#include "platform/classlib/win/ClassLibWin.h"

class CParamDlg : public CDialog {
 public:
  CParamDlg();
  void Bind(std::vector<FeeParameter>* pRows, CLedgerStore* pStore, const CString& path);

  // The rows of the file; a missing file leaves the table as it is.
  BOOL LoadParameters();
  // False (and the user told) when the file could not be written.
  BOOL SaveParameters(CWnd* pOwner);
  void AddRow(const FeeParameter& row);
  void UpdateRow(int index, const FeeParameter& row);
  int HighlightedRow() const;
  const FeeParameter* RowAt(int index) const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}  // Enter does nothing
  void OnCancel() override;
  void OnAdd();
  void OnDelete();
  void OnModify();
  void OnClose();
  void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  void ShowRow(int index, bool insert);

  std::vector<FeeParameter>* m_pRows = nullptr;
  CLedgerStore* m_pStore = nullptr;
  CString m_path;
  CListCtrl m_list;
  DECLARE_MESSAGE_MAP()
};
