// CGridCtrl: the grid window of the quote lists. The cells, sizes, layout,
// sorting and selection live in CGridModel; this class adds the window class
// "MFCGridCtrl", the double-buffered painting, the scroll bars, the font and
// the messages of keys and mouse.
#pragma once

#include "grid/GridModel.h"
#include "platform/classlib/win/ClassLibWin.h"

#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

// The record of the grid's WM_NOTIFY messages.
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

class CGridCtrl : public CWnd, public CGridModel {
  DECLARE_DYNCREATE(CGridCtrl)
 public:
  explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  BOOL Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  using CWnd::Create;
  static BOOL RegisterWindowClass();

  // ---- painting ----
  virtual void OnDraw(CDC* pDC);
  virtual BOOL DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBk = FALSE);
  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
  BOOL RedrawCell(const CellId& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
  BOOL RedrawRow(int row);
  BOOL RedrawColumn(int col);
  BOOL InvalidateCellRect(const CellId& cell);
  void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
  void ResetScrollBars();

  // ---- font and sizes ----
  CFont* GetFont() { return &m_Font; }
  virtual CSize GetCellExtent(int nRow, int nCol, CDC* pDC);
  CGridModel& Model() { return *this; }

  // ---- notifications ----
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage);

  // ---- message handlers ----
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  UINT OnGetDlgCode() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnSysColorChange() override;
  void OnCaptureChanged(CWnd* pWnd) override;
  LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  void PreSubclassWindow() override;

 protected:
  CRect GetGridClientRect() const override;
  void OnCellChanged(int nRow, int nCol, BOOL bForce) override;
  void OnGridChanged(BOOL bLayout) override;
  void OnScrolled() override;
  LRESULT NotifyParent(int nRow, int nCol, int nCode) override { return SendMessageToParent(nRow, nCol, nCode); }
  CSize MeasureText(const CString& text, const GRIDLOGFONT& lf, BOOL bBold) const override;

  void EraseBkgnd(CDC* pDC);
  void DrawCells(CDC* pDC, const CRect& clipRect);
  void DrawCellBlock(CDC* pDC, const CRect& clipRect, int firstRow, int lastRow, int top, int firstCol, int lastCol,
                     int left);
  // The font of a cell's LOGFONT: the grid's own fonts when it matches, else
  // a font made for the call, owned by temp.
  HFONT FontFor(const GRIDLOGFONT& lf, BOOL bBold, CFont& temp) const;
  void ApplyFont(const LOGFONTA& lf);

  CFont m_Font;
  CFont m_BoldFont;
  HFONT m_hPaintFont = nullptr;  // selected for the whole of the current paint
  GRIDLOGFONT m_BoldLogfont;
  // One flag for all grids: a size that leads to another size waits.
  static BOOL s_bInOnSize;

  DECLARE_MESSAGE_MAP()
};
