// The transaction sheet "投资项目": five pages for a new record of the selected
// account, or for the record of the highlighted row of a transaction view. The
// sheet's Apply button is the code picker's, "键盘精灵".
#pragma once

#include "pecunor/AddPage1.h"
#include "pecunor/AddPage2.h"
#include "pecunor/AddPage3.h"
#include "pecunor/AddPage4.h"
#include "pecunor/AddPage5.h"
#include "pecunor/CodePickerDlg.h"
#include "pecunor/LedgerBook.h"

class CLedgerDlg;

class CAddRecord : public CPropertySheet {
 public:
  // modify: the row of the record to modify, null for a new record.
  CAddRecord(CLedgerDlg* pLedger, const LedgerEntry* modify);

  CLedgerDlg* Ledger() const { return m_pLedger; }
  AccountRecord* Account() const;
  int Replaced() const { return m_bModify ? m_entry.record : -1; }
  void EnableGenie(bool enable);

 protected:
  BOOL OnInitDialog() override;
  // The page of the record's type, filled from it.
  void SelectPageForRecord();
  void OnKeyboardGenie();

  CCodePickerDlg m_picker;
  int m_bModify;
  CAddPage1 m_page1;  // deposit
  CAddPage3 m_page3;  // buy
  CAddPage4 m_page4;  // sell
  CAddPage5 m_page5;  // dividend, bonus shares, rights issue
  CAddPage2 m_page2;  // withdrawal
  CLedgerDlg* m_pLedger;
  LedgerEntry m_entry;
  DECLARE_MESSAGE_MAP()
};
