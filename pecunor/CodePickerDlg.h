// The code picker "键盘精灵" (6031): a captionless pop-up at the transaction
// sheet's bottom-right corner that lists the stocks whose code, initials or
// name hold what is typed, and hands the chosen one back.
#pragma once

#include "pecunor/CandidateList.h"
#include "pecunor/FramedStatic.h"

class CCodePickerDlg : public CDialog {
 public:
  CCodePickerDlg();
  // The stock-table item chosen, -1 for none.
  int Picked() const { return m_picked; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { Pick(); }
  void OnEditChange();
  void OnListDblClk();
  void Pick();

  CCandidateList m_list;
  CEdit m_edit;
  CFramedStatic m_close;
  CRect m_closeArea;  // in the picker's client coordinates
  int m_picked = -1;
  DECLARE_MESSAGE_MAP()
};
