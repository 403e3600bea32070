// CListCtrl: the common controls' list view (report view with columns, check
// boxes, item data, image lists and selection).
#pragma once

#include "platform/classlib/win/ImageList.h"
#include "platform/classlib/win/Wnd.h"

// Selection iteration: a position is the item index plus one, null at the end.
typedef struct __POSITION_ITEM* POSITION_ITEM;

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  CListCtrl() {}
  // The common controls are registered once before the first list view exists,
  // whether it comes from a dialog template or from Create.
  static void EnsureRegistered();

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- columns ----
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, nCol); }
  int GetColumnCount() const;  // from the header
  int GetColumnWidth(int nCol) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, nCol); }
  BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)); }
  CString GetColumnText(int nCol) const;
  int GetColumnFormat(int nCol) const;  // LVCFMT_*, -1 for no such column
  HWND GetHeaderCtrl() const { return (HWND)SendMessage(LVM_GETHEADER); }

  // ---- items ----
  int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(const LVITEMA* pItem) { return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)pItem); }
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
  // A list without texts of its own (LVS_OWNERDATA): how many rows it shows.
  void SetItemCountEx(int iCount, DWORD dwFlags = 0) { SendMessage(LVM_SETITEMCOUNT, iCount, dwFlags); }
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemImage(int nItem, int nImage);
  int GetItemImage(int nItem) const;  // -1 for no such item
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, nItem, nMask); }
  BOOL GetItem(LVITEMA* pItem) const { return (BOOL)SendMessage(LVM_GETITEMA, 0, (LPARAM)pItem); }
  BOOL SetItem(const LVITEMA* pItem) { return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)pItem); }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, nItem, bPartialOK); }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int nItem, int nSubItem, int nArea, RECT& ref) const;
  int HitTest(POINT pt, UINT* pFlags = nullptr) const;
  int HitTest(LVHITTESTINFO* pInfo) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)pInfo); }

  // Check boxes (LVS_EX_CHECKBOXES).
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

  // ---- selection ----
  int GetNextItem(int nItem, int nFlags) const { return (int)SendMessage(LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)); }
  UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
  int GetSelectionMark() const { return (int)SendMessage(LVM_GETSELECTIONMARK); }
  int SetSelectionMark(int nIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, nIndex); }
  POSITION_ITEM GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION_ITEM& pos) const;

  // ---- looks ----
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
  DWORD SetExtendedStyle(DWORD dwNewStyle) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle); }
  // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The list does not own
  // it (LVS_SHAREIMAGELISTS); the result is the list it had before.
  HIMAGELIST SetImageList(CImageList* pImageList, int nImageList);
  HIMAGELIST GetImageList(int nImageList) const { return (HIMAGELIST)SendMessage(LVM_GETIMAGELIST, nImageList); }
  BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, cr); }
  COLORREF GetBkColor() const { return (COLORREF)SendMessage(LVM_GETBKCOLOR); }
  BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, cr); }
  BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, cr); }
  int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
  int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
};
