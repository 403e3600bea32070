/*
 * Drives the system's tree view through TVM_ messages, so the items, their texts and their data
 * live in the control and nothing is cached here. Both ways to a window, Create and
 * PreCreateWindow, pass through EnsureRegistered first. The item calls fill a TVITEMA whose mask
 * names the fields that count, and the getters read the answer back from the same structure.
 */
#include "platform/classlib/win/TreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

void CTreeCtrl::EnsureRegistered() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
  // done takes the call's own result, so a failed registration is tried again for the next window.
  done = ::InitCommonControlsEx(&icc) != FALSE;
}

BOOL CTreeCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  EnsureRegistered();
  return CWnd::PreCreateWindow(cs);
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  EnsureRegistered();
  return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  SendMessage(TVM_SETIMAGELIST, nImageListType, (LPARAM)pImageList->GetSafeHandle());
  return nullptr;  // the previous list is not one of ours to hand back
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  TVINSERTSTRUCTA tvis = {};
  tvis.hParent = hParent;
  tvis.hInsertAfter = hInsertAfter;
  tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tvis.item.pszText = const_cast<LPSTR>(lpszItem);
  tvis.item.iImage = nImage;
  tvis.item.iSelectedImage = nSelectedImage;
  return (HTREEITEM)SendMessage(TVM_INSERTITEMA, 0, (LPARAM)&tvis);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCTA tvis = {};
  tvis.hParent = hParent;
  tvis.hInsertAfter = hInsertAfter;
  // With only the text flag set, the control ignores the image fields of the item.
  tvis.item.mask = TVIF_TEXT;
  tvis.item.pszText = const_cast<LPSTR>(lpszItem);
  return (HTREEITEM)SendMessage(TVM_INSERTITEMA, 0, (LPARAM)&tvis);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEMA item = {};
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = hItem;
  item.lParam = (LPARAM)dwData;
  return (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMA item = {};
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = hItem;
  // A failed query gives 0, which looks the same as an item whose data is 0.
  if (!SendMessage(TVM_GETITEMA, 0, (LPARAM)&item)) return 0;
  return (DWORD_PTR)item.lParam;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // Grow the buffer until the text fits with room to spare.
  for (int size = 256;; size *= 2) {
    std::vector<char> buf((size_t)size, '\0');
    TVITEMA item = {};
    item.mask = TVIF_HANDLE | TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = buf.data();
    item.cchTextMax = size;
    if (!SendMessage(TVM_GETITEMA, 0, (LPARAM)&item)) return CString();
    // The control may answer with a buffer of its own.
    if (item.pszText != buf.data()) return CString(item.pszText);
    buf[(size_t)size - 1] = '\0';
    CString s(buf.data());
    // A text that fills the buffer may have been cut: 255 characters in 256 bytes lead to another
    // round with 512, while 254 are returned. The limit of 65536 ends the loop for longer texts.
    if (s.GetLength() < size - 1 || size >= 65536) return s;
  }
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEMA item = {};
  item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = hItem;
  if (!SendMessage(TVM_GETITEMA, 0, (LPARAM)&item)) return FALSE;
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  *(HTREEITEM*)lpRect = hItem;
  // The message expects the item handle in the first bytes of the rectangle and writes the bounds
  // over it, so the store above must come first.
  return (BOOL)SendMessage(TVM_GETITEMRECT, bTextOnly, (LPARAM)lpRect);
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* pFlags) const {
  TVHITTESTINFO info = {};
  info.pt = pt;
  HTREEITEM h = (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&info);
  // The control writes the flags into info during the message, so they can be copied only now.
  if (pFlags != nullptr) *pFlags = info.flags;
  return h;
}
