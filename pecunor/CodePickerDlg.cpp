/*
 * Lets the user find a stock by typing and returns its index in the stock table. Each change of
 * the edit reruns the search and refills the list, and Enter or a double click takes the
 * highlighted candidate through Pick. PreTranslateMessage sees keys and clicks before the controls
 * do, which lets the edit steer the list and the list pass typing back to the edit. The result in
 * m_picked counts only after IDOK.
 */
#include "pecunor/CodePickerDlg.h"

#include <windowsx.h>

#include "pecunor/PickerSearch.h"
#include "pecunor/res/resource.h"

BEGIN_MESSAGE_MAP(CCodePickerDlg, CDialog)
  ON_EN_CHANGE(IDC_PICKER_EDIT, OnEditChange)
  ON_LBN_DBLCLK(IDC_PICKER_LIST, OnListDblClk)
END_MESSAGE_MAP()

CCodePickerDlg::CCodePickerDlg() : CDialog(IDD_CODE_PICKER) {}

BOOL CCodePickerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The sheet opens the same object again and again, so the last pick must be forgotten.
  m_picked = -1;
  // Its bottom-right corner on the sheet's, its size and stacking kept.
  if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr) {
    CRect sheet, me;
    m_pParentWnd->GetWindowRect(&sheet);
    GetWindowRect(&me);
    SetWindowPos(nullptr, sheet.right - me.Width(), sheet.bottom - me.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_list.SubclassDlgItem(IDC_PICKER_LIST, this);
  m_edit.SubclassDlgItem(IDC_PICKER_EDIT, this);
  m_close.SubclassDlgItem(IDC_PICKER_CLOSE, this);
  CRect area;
  m_close.GetWindowRect(&area);
  ScreenToClient(&area);
  area.DeflateRect(1, 1);
  // Kept in the dialog's client coordinates, the system PreTranslateMessage maps clicks to before
  // testing them.
  m_closeArea = area;
  m_close.MoveWindow(&area);
  m_edit.LimitText(10);
  m_edit.SetFocus();
  // The focus is already on the edit; TRUE would let the dialog manager move it.
  return FALSE;
}

void CCodePickerDlg::OnEditChange() {
  CString typed;
  m_edit.GetWindowText(typed);
  std::vector<PickerCandidate> found = SearchStocks(GetStockTable(), typed);
  // Drawing stays off during the refill, so the list does not flicker with every key typed.
  m_list.SetRedraw(FALSE);
  m_list.ResetContent();
  m_list.InitStorage(GetStockTable().GetCount(), 32);
  for (const PickerCandidate& c : found) {
    int at = m_list.AddString(c.text);
    // Stores the table index with the row, since a row's position among the matches says nothing
    // about its place in the table.
    if (at >= 0) m_list.SetItemData(at, (DWORD_PTR)c.item);
  }
  m_list.SetRedraw(TRUE);
  m_list.Invalidate();
  // Highlights the first match, so Enter can take it without an arrow key.
  if (m_list.GetCount() > 0) m_list.SetCurSel(0);
}

void CCodePickerDlg::Pick() {
  int sel = m_list.GetCurSel();
  // With nothing highlighted the picker stays open.
  if (sel < 0) return;
  m_picked = (int)m_list.GetItemData(sel);
  EndDialog(IDOK);
}

void CCodePickerDlg::OnListDblClk() { Pick(); }

BOOL CCodePickerDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDOWN) {
    // The position is relative to the window that was clicked, which may be a child control, so it
    // is mapped to the dialog first.
    CPoint at(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    ::MapWindowPoints(pMsg->hwnd, m_hWnd, &at, 1);
    if (m_closeArea.PtInRect(at)) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
  }
  if (pMsg->message == WM_KEYDOWN) {
    HWND focus = pMsg->hwnd;  // the window the key is for: the one with the focus
    UINT key = (UINT)pMsg->wParam;
    // Enter is used up here whichever control has the focus, even when there is nothing to pick.
    if (key == VK_RETURN) {
      Pick();
      return TRUE;
    }
    // The focus stays in the edit while these keys move the list's highlight, so typing can go on
    // at once.
    if (focus == m_edit.m_hWnd && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT)) {
      if (key == VK_UP) m_list.MoveUp();
      else if (key == VK_DOWN) m_list.MoveDown();
      else if (key == VK_PRIOR) m_list.PageUp();
      else m_list.PageDown();
      return TRUE;
    }
    // GetKeyState is negative while a key is held, so combinations with Ctrl are left to the usual
    // handling.
    if (focus == m_list.m_hWnd && IsPickerKey(key) && ::GetKeyState(VK_CONTROL) >= 0) {
      // Typing goes on in the edit, whatever has the focus.
      CString text;
      m_edit.GetWindowText(text);
      // LimitText restrains typing but not SetWindowText, so the limit of 10 is repeated here. A
      // ninth character may become a tenth; after that the key is dropped, though the focus still
      // moves.
      if (text.GetLength() < 10) {
        text += KeyToChar(key);
        // Changing the text raises EN_CHANGE, so OnEditChange refills the list.
        m_edit.SetWindowText(text);
      }
      m_edit.SetFocus();
      // Puts the caret at the end with nothing selected; otherwise the next key could land in
      // front of the text or replace it.
      m_edit.SetSel(text.GetLength(), text.GetLength());
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}
