/*
 * Wraps the common controls' image list calls around one owned handle. Both ways of creating a
 * list, and Attach, first destroy the list held before, so replacing it does not leak. Add and
 * Draw pass the current handle straight on, so a list has to be created or attached before them.
 */
#include "platform/classlib/win/ImageList.h"

#include "platform/classlib/win/Wnd.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

HIMAGELIST CImageList::GetSafeHandle() const {
  const CImageList* self = this;
  // The empty asm hides where self came from; otherwise the compiler may assume that this is not
  // null and drop the test below.
  asm("" : "+r"(self));
  return self == nullptr ? nullptr : self->m_hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
  return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  DeleteImageList();
  // The bitmap's own colours, so that the mask colour is found exactly.
  m_hImageList = ImageList_LoadImageA(AfxGetResourceHandle(), lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                      LR_CREATEDIBSECTION);
  return m_hImageList != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  DeleteImageList();
  m_hImageList = hImageList;
  return hImageList != nullptr;
}

// Gives up ownership: the destructor then finds null and destroys nothing, so the caller must
// destroy the list.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

// The result is FALSE also when there was nothing to destroy.
BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  BOOL ok = ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return ok;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, pbmImage ? (HBITMAP)*pbmImage : nullptr, crMask);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, pbmImage ? (HBITMAP)*pbmImage : nullptr, pbmMask ? (HBITMAP)*pbmMask : nullptr);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
