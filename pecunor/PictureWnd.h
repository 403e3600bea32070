// The net-value chart of the ledger dialog (view 0, window 6093): on Rebuild
// it computes the index and net-value series of the selected accounts and
// renders them into a memory bitmap of its client size; it paints from that
// bitmap with the cursor readout of the selected point, which Left and Right
// (wrapping at the ends) and the mouse choose.
#pragma once

#include "pecunor/LedgerBook.h"
#include "pecunor/NetValuePainter.h"
#include "platform/classlib/win/ClassLibWin.h"

class CPictureWnd : public CWnd {
 public:
  CPictureWnd();
  ~CPictureWnd() override;
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
  void Bind(CLedgerBook* pBook) { m_pBook = pBook; }
  // Recomputes and renders; 0 without work when the client area is empty.
  int Rebuild();
  const CNetValueSeries& Series() const { return m_series; }
  int Cursor() const { return m_nCursor; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // Moves the cursor by step (-1, 0, +1; wrapping) and draws the chart with its
  // readout into dc.
  void DrawCursor(CDC& dc, int step);
  void DrawCursorNow(int step);
  void SelectAt(CPoint point);
  bool LoadSeries();
  void Report(int failure, const char* text);

  CLedgerBook* m_pBook = nullptr;
  CNetValueSeries m_series;
  bool m_hasSeries = false;
  CNetValueScales m_scales{0, 0};
  CNetValuePainter m_painter;
  int m_nCursor = 1;
  CDC m_memDC;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
  CRect m_client;
  int m_lastFailure = 0;  // the failure last reported, so that a resize does not repeat it
  DECLARE_MESSAGE_MAP()
};
