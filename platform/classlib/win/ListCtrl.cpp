/*
 * Drives a list view by window messages: most methods fill an LVCOLUMNA or LVITEMA, send it and
 * turn the answer into a plain value. The control holds the texts, item data and selection, so
 * nothing is cached here and the window must exist before the calls. Both ways to a window, Create
 * and PreCreateWindow, first make sure that the window class is registered.
 */
#include "platform/classlib/win/ListCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

void CListCtrl::EnsureRegistered() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
  // Only success is remembered, so a failed registration is tried again at the next call.
  done = ::InitCommonControlsEx(&icc) != FALSE;
}

BOOL CListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  EnsureRegistered();
  return CWnd::PreCreateWindow(cs);
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  EnsureRegistered();
  return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNA col = {};
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.fmt = nFormat;
  col.pszText = const_cast<LPSTR>(lpszColumnHeading);
  // A width or sub-item of -1 leaves its mask bit clear, and the control then uses its own
  // default.
  if (nWidth != -1) {
    col.mask |= LVCF_WIDTH;
    col.cx = nWidth;
  }
  if (nSubItem != -1) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = nSubItem;
  }
  return (int)SendMessage(LVM_INSERTCOLUMNA, nCol, (LPARAM)&col);
}

int CListCtrl::GetColumnCount() const {
  HWND header = GetHeaderCtrl();
  return header ? (int)::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 0;
}

CString CListCtrl::GetColumnText(int nCol) const {
  char buf[260] = {0};
  LVCOLUMNA col = {};
  col.mask = LVCF_TEXT;
  col.pszText = buf;
  // A heading longer than 259 characters comes back cut, since the buffer also holds the
  // terminator.
  col.cchTextMax = sizeof(buf);
  if (!SendMessage(LVM_GETCOLUMNA, nCol, (LPARAM)&col)) return CString();
  return CString(buf);
}

int CListCtrl::GetColumnFormat(int nCol) const {
  LVCOLUMNA col = {};
  col.mask = LVCF_FMT;
  if (!SendMessage(LVM_GETCOLUMNA, nCol, (LPARAM)&col)) return -1;
  // The format may carry image and other flags; only the alignment bits are kept, so the result
  // compares directly with LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER.
  return col.fmt & LVCFMT_JUSTIFYMASK;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEMA item = {};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  // This message takes the item index in wParam and reads only the sub-item and text from the
  // structure, so neither mask nor iItem is set.
  return (BOOL)SendMessage(LVM_SETITEMTEXTA, nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control copies at most the buffer's size; grow until the text fits.
  for (int size = 256; size <= 65536; size *= 4) {
    CString text;
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = size;
    item.pszText = text.GetBuffer(size);
    int n = (int)SendMessage(LVM_GETITEMTEXTA, nItem, (LPARAM)&item);
    text.ReleaseBuffer(n < 0 ? 0 : n);
    // A full buffer may mean a cut text: with size 256, a result of 255 leads to another round
    // with 1024, while 254 is known to be complete.
    if (n < size - 1) return text;
  }
  return CString();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = (LPARAM)dwData;
  return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  // 0 also stands for a missing item, so callers that store 0 cannot tell the two apart.
  if (!GetItem(&item)) return 0;
  return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemImage(int nItem, int nImage) {
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = nItem;
  item.iImage = nImage;
  return SetItem(&item);
}

int CListCtrl::GetItemImage(int nItem) const {
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = nItem;
  if (!GetItem(&item)) return -1;
  return item.iImage;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMA item = {};
  item.state = nState;
  // Only the state bits set in nMask change; the others keep their value.
  item.stateMask = nMask;
  return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)&item);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The message reads the wanted part (LVIR_*) from left and then overwrites the rectangle, so
  // left is set before sending.
  lpRect->left = (LONG)nCode;
  return (BOOL)SendMessage(LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int nItem, int nSubItem, int nArea, RECT& ref) const {
  // Here too the rectangle carries the request: the sub-item in top, the wanted part in left.
  ref.top = nSubItem;
  ref.left = nArea;
  return (BOOL)SendMessage(LVM_GETSUBITEMRECT, nItem, (LPARAM)&ref);
}

int CListCtrl::HitTest(POINT pt, UINT* pFlags) const {
  LVHITTESTINFO info = {};
  info.pt = pt;
  int n = HitTest(&info);
  if (pFlags != nullptr) *pFlags = info.flags;
  return n;
}

// The state image of a check-box list: 1 unchecked, 2 checked.
BOOL CListCtrl::GetCheck(int nItem) const {
  UINT state = GetItemState(nItem, LVIS_STATEIMAGEMASK);
  // The image index sits in bits 12 to 15: 0x2000 gives 2 - 1 = 1, checked, and 0x1000 gives 0.
  // Without a state image the unsigned subtraction wraps, which also compares as unchecked.
  return ((state >> 12) - 1) == 1;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
  return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

POSITION_ITEM CListCtrl::GetFirstSelectedItemPosition() const {
  int n = GetNextItem(-1, LVNI_SELECTED);
  // The added one keeps item 0 apart from the null that means no selection.
  return n < 0 ? nullptr : (POSITION_ITEM)(INT_PTR)(n + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION_ITEM& pos) const {
  int current = (int)(INT_PTR)pos - 1;
  // The search starts after current, so the position already points to the following item on
  // return: position 4 returns item 3 and, if item 7 is selected next, becomes 8.
  int next = GetNextItem(current, LVNI_SELECTED);
  pos = next < 0 ? nullptr : (POSITION_ITEM)(INT_PTR)(next + 1);
  return current;
}

HIMAGELIST CListCtrl::SetImageList(CImageList* pImageList, int nImageList) {
  // A null pImageList is allowed: GetSafeHandle gives null, which takes the image list away from
  // the control.
  return (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, nImageList, (LPARAM)pImageList->GetSafeHandle());
}
