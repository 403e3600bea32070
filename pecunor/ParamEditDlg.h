// The edit dialog of a fee row (6014): a new row (it stays open for the next
// one) or the highlighted row of its parent's list.
#pragma once

#include "pecunor/Fees.h"
#include "platform/classlib/win/ClassLibWin.h"

class CParamDlg;

class CParamEditDlg : public CDialog {
 public:
  enum Mode { kAdd = 0, kModify = 1 };
  CParamEditDlg(int mode, CParamDlg* pParent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}  // Enter moves on (PreTranslateMessage); storing is button 6043
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnStore();
  // The fields as a row; false (and the user told) when one is not acceptable.
  bool ReadRow(FeeParameter& row);

  int m_mode;
  CParamDlg* m_pParamDlg;
  int m_row = -1;
  DECLARE_MESSAGE_MAP()
};
