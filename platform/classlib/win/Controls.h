// Thin wrappers of the standard controls.
#pragma once

#include "platform/classlib/win/Wnd.h"

// Like the other classes here, this keeps no state of its own: a call becomes a message that the
// control answers before the call returns, so the window must exist first.
class CStatic : public CWnd {
 public:
  BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
  }
  // The bitmap shown before is returned, not deleted; it stays the caller's to free.
  HBITMAP SetBitmap(HBITMAP h) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h); }
  HICON SetIcon(HICON h) { return (HICON)SendMessage(STM_SETICON, (WPARAM)h); }
};

class CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
  }
  int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck); }
  // A set of BST_ bits (check, pushed, focus), so test it with a mask; GetCheck gives the check
  // state alone.
  UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
};

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // Limits what the user can type, not text set by the program; 0 stands for the control's largest
  // limit.
  void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars); }
  void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
  // Positions count from 0 and nEnd is one past the last character; 0 and -1 select the whole
  // text, and a start of -1 drops the selection.
  void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE) {
    SendMessage(EM_SETSEL, nStart, nEnd);
    // EM_SETSEL does not scroll by itself, so the caret may be out of view without this.
    if (!bNoScroll) SendMessage(EM_SCROLLCARET);
  }
  void GetSel(int& nStart, int& nEnd) const { SendMessage(EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd); }
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
  // The message takes the horizontal count first, so the arguments change places here.
  void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
  // An empty control still counts as one line.
  int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
};

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // Returns the new index, which in a sorted list need not be the last; a negative value is an
  // error.
  int AddString(LPCTSTR s) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)s); }
  // Index -1 appends; unlike AddString this does not sort, even in a list with the sort style.
  int InsertString(int nIndex, LPCTSTR s) { return (int)SendMessage(LB_INSERTSTRING, nIndex, (LPARAM)s); }
  int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
  int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
  // Passing -1 clears the selection and returns LB_ERR although nothing failed.
  int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, nSelect); }
  int GetSel(int nIndex) const { return (int)SendMessage(LB_GETSEL, nIndex); }
  // For multiple-selection lists; the message wants the flag before the index, and index -1
  // applies it to the whole list.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
  // LB_ERR in a single-selection list, where GetCurSel is the one to ask.
  int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
  int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)SendMessage(LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex); }
  // An error comes back as LB_ERR (-1), which cannot be told from a stored value of -1.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, nIndex); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
  int GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)SendMessage(LB_GETTEXTLEN, nIndex); }
  int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)SendMessage(LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  int GetItemHeight(int nIndex) const { return (int)SendMessage(LB_GETITEMHEIGHT, nIndex); }
  int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
  int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, nIndex); }
  int InitStorage(int nItems, UINT nBytes) { return (int)SendMessage(LB_INITSTORAGE, nItems, nBytes); }
  // The search starts after nIndexStart and wraps round, so -1 searches from the top; case is
  // ignored.
  int FindStringExact(int nIndexStart, LPCTSTR s) const { return (int)SendMessage(LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)s); }
};

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int AddString(LPCTSTR s) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)s); }
  int InsertString(int nIndex, LPCTSTR s) { return (int)SendMessage(CB_INSERTSTRING, nIndex, (LPARAM)s); }
  int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
  int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
  int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, nSelect); }
  // Matches items that begin with s, where FindStringExact needs the whole text, and also selects
  // the match.
  int SelectString(int nStartAfter, LPCTSTR s) { return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)s); }
  int FindStringExact(int nIndexStart, LPCTSTR s) const { return (int)SendMessage(CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)s); }
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, nIndex); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(CB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
  void GetLBText(int nIndex, CString& rString) const;
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
  BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
  // The start is in the low word and the end in the high word: a selection from 3 to 7 gives
  // 0x00070003.
  DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
  // Both ends share one LPARAM, 16 bits for each; an end of -1 selects up to the end of the text.
  BOOL SetEditSel(int nStart, int nEnd) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStart, nEnd)); }
  BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, nMaxChars); }
};

class CProgressCtrl : public CWnd {
 public:
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, nLower, nUpper); }
  // Returns the position before the change, not the new one.
  int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, nPos); }
  int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
};
