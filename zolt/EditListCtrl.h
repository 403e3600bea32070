// CEditListCtrl: a report list whose one editable column takes its values from a
// drop-down list placed over the clicked cell; each row has its own options.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "platform/guikit/GuiKit.h"

class CEditListCtrl : public CListCtrl {
 public:
  CEditListCtrl();
  ~CEditListCtrl() override;

  // The column that can be edited in place; -1 for none.
  void SetEditColumn(int nColumn) { m_nEditColumn = nColumn; }
  int GetEditColumn() const { return m_nEditColumn; }
  // The values the drop-down offers on a row; a row without options is not
  // edited.
  void SetRowOptions(int nRow, const CStringArray& options);
  int GetEditRow() const { return m_nEditRow; }
  // The drop-down, once made (null before the first edit).
  CComboBox* GetEditor() { return m_wndEditor.m_hWnd != nullptr ? &m_wndEditor : nullptr; }

  BOOL BeginEdit(int nRow);
  void EndEdit();

 protected:
  BOOL PrepareEditor(int nRow);
  void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  void OnKillFocusNotify(NMHDR* pNMHDR, LRESULT* pResult);
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
  void OnEditorDone();
  // The focus went to the drop-down or its edit.
  BOOL IsEditorWindow(HWND hWnd) const;

  static const UINT kEditorId = 100;
  int m_nEditColumn;
  CArray<CStringArray*, CStringArray*> m_rowOptions;
  CGuiComboBoxExt m_wndEditor;
  int m_nEditRow;

  DECLARE_MESSAGE_MAP()
};
