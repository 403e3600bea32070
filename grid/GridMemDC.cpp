#include "grid/GridMemDC.h"

CGridMemDC::CGridMemDC(CDC* pDC, const CRect* pRect) : m_hOldBitmap(nullptr), m_pDC(pDC), m_bMemDC(FALSE) {
  m_bMemDC = !pDC->IsPrinting();
  if (pRect != nullptr) {
    m_rect = *pRect;
  } else {
    pDC->GetClipBox(&m_rect);
  }
  if (m_bMemDC && CreateCompatibleDC(pDC) &&
      m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    SetWindowOrg(m_rect.left, m_rect.top);
  } else {
    // A printer, or no memory for the bitmap: draw straight into the target.
    if (m_hDC != nullptr) DeleteDC();
    m_bMemDC = FALSE;
    m_bPrinting = pDC->IsPrinting();
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
}

CGridMemDC::~CGridMemDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                  SRCCOPY);
    ::SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC();
  } else {
    // The target's handle is not ours to delete.
    m_hDC = m_hAttribDC = nullptr;
  }
}
