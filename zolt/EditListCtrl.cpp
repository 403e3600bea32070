/*
 * Lets the user change a cell through one combo box that is shared by all rows. A click on the
 * edit column fills it with the row's options and places it over the cell; a click on another
 * column, a loss of focus or a press on the non-client area ends the edit, which writes the choice
 * back.
 */
#include "zolt/EditListCtrl.h"

BEGIN_MESSAGE_MAP(CEditListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
  ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnKillFocusNotify)
  ON_WM_KILLFOCUS()
  ON_WM_NCLBUTTONDOWN()
  ON_CONTROL(512, kEditorId, OnEditorDone)
END_MESSAGE_MAP()

CEditListCtrl::CEditListCtrl() : m_nEditColumn(-1), m_nEditRow(-1) {}

CEditListCtrl::~CEditListCtrl() {
  for (INT_PTR i = 0; i < m_rowOptions.GetSize(); ++i) delete m_rowOptions[i];
}

// The list owns a copy of the options. Missing rows are padded with null: setting row 3 on an
// empty array adds four entries and allocates only the last.
void CEditListCtrl::SetRowOptions(int nRow, const CStringArray& options) {
  if (nRow < 0) return;
  while (m_rowOptions.GetSize() <= nRow) m_rowOptions.Add(nullptr);
  if (m_rowOptions[nRow] == nullptr) m_rowOptions[nRow] = new CStringArray;
  m_rowOptions[nRow]->Copy(options);
}

BOOL CEditListCtrl::IsEditorWindow(HWND hWnd) const {
  return m_wndEditor.m_hWnd != nullptr && hWnd != nullptr &&
         (hWnd == m_wndEditor.m_hWnd || ::IsChild(m_wndEditor.m_hWnd, hWnd));
}

// Fills the editor for a row, or returns FALSE when no edit column is set, the row is out of range
// or it has no options. The combo box is created on first use and kept for later edits.
BOOL CEditListCtrl::PrepareEditor(int nRow) {
  if (m_nEditColumn < 0 || nRow < 0 || nRow >= GetItemCount()) return FALSE;
  if (nRow >= m_rowOptions.GetSize() || m_rowOptions[nRow] == nullptr || m_rowOptions[nRow]->GetSize() == 0)
    return FALSE;
  CRect cell;
  if (!GetSubItemRect(nRow, m_nEditColumn, LVIR_LABEL, cell)) return FALSE;
  if (m_wndEditor.m_hWnd == nullptr) {
    CRect rc(cell.left, cell.top, cell.right, cell.bottom + 120);
    if (!m_wndEditor.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL, rc, this, kEditorId))
      return FALSE;
    HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
    if (font == nullptr) font = ::GetStockObject(ANSI_VAR_FONT);
    m_wndEditor.SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
  }
  m_wndEditor.ResetContent();
  const CStringArray& options = *m_rowOptions[nRow];
  for (INT_PTR i = 0; i < options.GetSize(); ++i) m_wndEditor.AddString(options[i]);
  // A cell text that is not among the options gives -1, which leaves nothing selected; EndEdit
  // then keeps the cell as it is.
  m_wndEditor.SetCurSel(m_wndEditor.FindStringExact(-1, GetItemText(nRow, m_nEditColumn)));
  return TRUE;
}

BOOL CEditListCtrl::BeginEdit(int nRow) {
  // Any open edit is stored first, while m_nEditRow still names its row.
  EndEdit();
  m_nEditRow = nRow;
  if (!PrepareEditor(nRow)) {
    m_nEditRow = -1;
    return FALSE;
  }
  CRect cell;
  GetSubItemRect(nRow, m_nEditColumn, LVIR_LABEL, cell);
  // A combo box's height includes its dropped list, hence the extra 120: a cell 17 high gives 137.
  m_wndEditor.MoveWindow(cell.left, cell.top + 1, cell.Width(), cell.Height() + 120);
  m_wndEditor.ShowWindow(SW_SHOW);
  m_wndEditor.SetFocus();
  m_wndEditor.SetCurSel(m_wndEditor.FindStringExact(-1, GetItemText(nRow, m_nEditColumn)));
  m_wndEditor.ShowDropDown(TRUE);
  return TRUE;
}

// The editor's visibility tells whether an edit is open, so further calls do no harm to the cells.
void CEditListCtrl::EndEdit() {
  if (m_wndEditor.m_hWnd != nullptr && m_wndEditor.IsWindowVisible()) {
    int sel = m_wndEditor.GetCurSel();
    if (m_nEditRow >= 0 && sel >= 0) {
      CString text;
      m_wndEditor.GetLBText(sel, text);
      SetItemText(m_nEditRow, m_nEditColumn, text);
    }
    // Cleared before the hide, which can move the focus and call back in here; a nested call then
    // has no row to write to.
    m_nEditRow = -1;
    m_wndEditor.ShowWindow(SW_HIDE);
    Invalidate();
    return;
  }
  m_nEditRow = -1;
}

void CEditListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  auto* item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  if (m_nEditColumn < 0 || item->iItem < 0) return;
  if (item->iSubItem == m_nEditColumn)
    BeginEdit(item->iItem);
  else
    EndEdit();
}

void CEditListCtrl::OnKillFocusNotify(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // Focus moving to the editor itself is part of editing and must not close it.
  if (!IsEditorWindow(::GetFocus())) EndEdit();
}

void CEditListCtrl::OnKillFocus(CWnd* pNewWnd) {
  CListCtrl::OnKillFocus(pNewWnd);
  if (!IsEditorWindow(AfxHwndOf(pNewWnd))) EndEdit();
}

void CEditListCtrl::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The editor sits at a fixed place, so it is closed before a scroll bar can move the rows
  // beneath it.
  EndEdit();
  CListCtrl::OnNcLButtonDown(nHitTest, point);
}

void CEditListCtrl::OnEditorDone() { EndEdit(); }
