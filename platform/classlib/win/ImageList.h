// CImageList: an image list of the common controls, owned by the object.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/classlib/win/Gdi.h"

class CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)
 public:
  CImageList() : m_hImageList(nullptr) {}
  ~CImageList() override { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const;  // callable on a null pointer

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // Images cx pixels wide cut from a bitmap resource of this module; pixels of the
  // mask colour are transparent.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
  }
  // The images of the bitmap, its pixels of crMask transparent; the index of the first.
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
  BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
  COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
};
