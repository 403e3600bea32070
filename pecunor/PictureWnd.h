// The net-value chart of the ledger dialog (view 0, window 6093). It renders
// into a memory bitmap of its client size on Rebuild and paints from it.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CPictureWnd : public CWnd {
 public:
  CPictureWnd();
  ~CPictureWnd() override;
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
  // Renders the chart; 0 without work when the client area is empty.
  int Rebuild();

 protected:
  void DrawLegend(CDC& dc, int width, int height);
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

  CDC m_memDC;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
  CPen m_axisPen, m_framePen;
  CFont m_font;
  CRect m_client;
  DECLARE_MESSAGE_MAP()
};
