// The edit control that opens over a grid cell to change its text. It ends
// when it loses the focus, tells the grid the final text and the key that
// ended it, and deletes itself.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

// The control id of the editor, which the grid's handler of its end knows.
constexpr UINT IDC_INPLACE_EDIT = 8;

class CInPlaceEdit : public CEdit {
 public:
  // nFirstChar: VK_LBUTTON or VK_RETURN put the caret at the end; VK_BACK
  // does too and then deletes; Tab or a blank select the whole text (the grid
  // opens the next cell after a navigation key with Tab); any other character
  // replaces it. Characters that share their codes with navigation keys
  // ("!" to "(") are typed like any other.
  CInPlaceEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, LPCTSTR lpszText,
               UINT nFirstChar);

  void EndEdit();
  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nColumn; }

 public:
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  UINT OnGetDlgCode() override;

 protected:
  void PostNcDestroy() override;
  // Wider to the right, up to the grid's client width, when the text no longer fits.
  void FitText();

 private:
  ~CInPlaceEdit() override = default;
  int m_nRow, m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar;
  BOOL m_bExitOnArrows;
  BOOL m_bEnding;
  CRect m_Rect;
  DECLARE_MESSAGE_MAP()
};
