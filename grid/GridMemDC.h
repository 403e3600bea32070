// The off-screen context of one grid paint: drawing goes into a memory bitmap
// of the paint rectangle, which is copied to the screen in one blit when the
// context goes out of scope.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CGridMemDC : public CDC {
 public:
  explicit CGridMemDC(CDC* pDC, const CRect* pRect = nullptr);
  ~CGridMemDC() override;

  CGridMemDC* operator->() { return this; }
  operator CGridMemDC*() { return this; }

 private:
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
};
