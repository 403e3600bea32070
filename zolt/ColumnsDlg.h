// The list-columns dialog (178, modal): which quote fields the quote list shows
// and in which order, for the column set of the group the quote list shows.
#pragma once

#include <vector>

#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/EditListCtrl.h"
#include "zolt/views/ColumnChoice.h"

class CColumnsDlg : public CDialog {
 public:
  explicit CColumnsDlg(CWnd* pParent = nullptr);

  // The rows as the list holds them now, top to bottom.
  std::vector<ColumnChoice> GetRows() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillList(const CDWordArray& shown, const CDWordArray& pool, BOOL bCheckAll);
  void OnMoveUp();
  void OnMoveDown();
  void MoveSelected(int nStep);
  void OnSelectAll();
  void OnDefaults();
  CDWordArray& ShownColumns();
  CDWordArray& AllColumns();

  CButton m_btnCancel, m_btnDefaults, m_btnUp, m_btnDown, m_btnSelectAll, m_btnOK;
  CEditListCtrl m_wndList;
  bool m_bForex = true;

  DECLARE_MESSAGE_MAP()
};
