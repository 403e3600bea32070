// CGridCtrl: the grid window of the quote lists. The cells, sizes, layout,
// sorting and selection live in CGridModel; this class adds the window class
// "MFCGridCtrl", the double-buffered painting, the scroll bars, the font, the
// keys and the mouse (selecting, sizing, dragging), the clipboard, drag and
// drop, editing in place, the title tip and printing (GridCtrlPrint.cpp).
#pragma once

#include <vector>

#include "grid/GridDropTarget.h"
#include "grid/GridModel.h"
#include "grid/TitleTip.h"
#include "platform/classlib/win/ClassLibWin.h"

#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

// The record of the grid's WM_NOTIFY messages.
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

// What the in-place editor tells the grid when it ends: the cell, its text and,
// in item.lParam, the key that ended it.
struct GV_DISPINFO {
  NMHDR hdr;
  GV_ITEM item;
};

// The drag-select timer.
constexpr UINT_PTR kGridDragSelectTimer = 513;
constexpr UINT kGridDragSelectInterval = 25;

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

  // ---- clipboard (the edit commands: copy, cut, paste, select all) ----
  virtual void CutSelectedText();
  // The selection as plain text in a new data source, or null without a
  // selection or memory.
  virtual COleDataSource* CopyTextFromGrid();
  virtual BOOL PasteTextToGrid(CellId cell, COleDataObject* pDataObject);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  void OnUpdateEditCut(CCmdUI* pCmdUI);
  void OnUpdateEditCopy(CCmdUI* pCmdUI);
  void OnUpdateEditPaste(CCmdUI* pCmdUI);
  void OnUpdateEditSelectAll(CCmdUI* pCmdUI);

  // ---- drag and drop ----
  void OnBeginDrag();
  DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  void OnDragLeave();
  BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  CGridDropTarget& GetDropTarget() { return m_DropTarget; }
  CellId GetLastDragOverCell() const { return m_LastDragOverCell; }

  // ---- editing in place ----
  virtual void OnEditCell(int nRow, int nCol, UINT nChar);
  virtual void OnEndEditCell(int nRow, int nCol, CString str);
  virtual void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                        int nChar);
  void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);

  // ---- title tip ----
  CTitleTip& GetTitleTip() { return m_TitleTip; }

  // ---- printing ----
  // The print dialog, then every page on the chosen printer; nothing without
  // data rows.
  void Print();
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  // The measures of the last OnBeginPrinting, in the page's logical units.
  CSize GetPrintCharSize() const { return m_CharSize; }
  int GetPrintPageHeight() const { return m_nPageHeight; }
  int GetPrintPageCount() const { return (int)m_printPageStarts.size(); }

  // ---- message handlers ----
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  UINT OnGetDlgCode() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnDestroy() override;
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
  // A key as OnKeyDown takes it; FALSE when the window's default handling should.
  BOOL HandleKey(UINT nChar);
  // The 2-pixel inverted line that follows the cursor while a row or column is sized.
  void InvertSizingLine(CPoint point);
  void OfferTitleTip(CPoint point);
  // Drop highlight on a cell, none for an invalid one.
  void SetDragOverCell(const CellId& cell);
  DROPEFFECT DragEffect(DWORD dwKeyState) const;
  int PrintRows(CDC* pDC, int firstRow, int endRow);
  void PrintGridLines(CDC* pDC, int firstRow, int endRow);
  void DrawCells(CDC* pDC, const CRect& clipRect);
  void DrawCellBlock(CDC* pDC, const CRect& clipRect, int firstRow, int lastRow, int top, int firstCol, int lastCol,
                     int left);
  // The font of a cell's LOGFONT: the grid's own fonts when it matches, else
  // a font made for the call, owned by temp.
  HFONT FontFor(const GRIDLOGFONT& lf, BOOL bBold, CFont& temp) const;
  void DrawCellText(CDC* pDC, const CString& text, CRect& textRect, UINT nFormat);
  void ApplyFont(const LOGFONTA& lf);

  CFont m_Font;
  CFont m_BoldFont;
  HFONT m_hPaintFont = nullptr;  // selected for the whole of the current paint
  GRIDLOGFONT m_BoldLogfont;
  // One flag for all grids: a size that leads to another size waits.
  static BOOL s_bInOnSize;

  CPoint m_LastMousePoint;
  BOOL m_bMustUninitOLE;
  CTitleTip m_TitleTip;
  CGridDropTarget m_DropTarget;
  CellId m_LastDragOverCell;

  // Printing.
  CFont m_PrinterFont;
  CSize m_CharSize;
  int m_nPageHeight;
  CSize m_LogicalPageSize;
  CSize m_PaperSize;
  std::vector<int> m_printPageStarts;

  DECLARE_MESSAGE_MAP()
};
