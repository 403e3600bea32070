// The grid control's model: cells, counts, sizes, the layout of the cells in
// the client area for the current scroll positions, sorting, the focus cell,
// the selection and the keyboard and mouse steps that move them. It knows no
// window; CGridCtrl adds the window, the painting and the scroll bars through
// the few hooks at the end of the class.
#pragma once

#include <vector>

#include "grid/GridCell.h"
#include "platform/classlib/base/ClassLib.h"

// Compares the item data of two rows' cells; <0, 0 or >0.
typedef int (*PFNGRIDCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// Notification codes sent to the grid's owner.
constexpr int GVN_FOCUSLEAVE = -100;
constexpr int GVN_FOCUSENTER = -101;
// A cell is about to change by editing, deleting, cutting, pasting or dropping;
// the change is done.
constexpr int GVN_BEGINLABELEDIT = -105;
constexpr int GVN_ENDLABELEDIT = -106;
// A drag of the selection begins.
constexpr int GVN_BEGINDRAG = -109;

// Grid-line modes.
constexpr int GVL_NONE = 0;
constexpr int GVL_HORZ = 1;
constexpr int GVL_VERT = 2;
constexpr int GVL_BOTH = 3;

// Mouse modes.
enum GridMouseMode {
  MOUSE_NOTHING = 0,
  MOUSE_SELECT_ALL = 1,
  MOUSE_SELECT_COL = 2,
  MOUSE_SELECT_ROW = 3,
  MOUSE_SELECT_CELLS = 4,
  MOUSE_OVER_ROW_DIVIDE = 6,
  MOUSE_SIZING_ROW = 7,
  MOUSE_OVER_COL_DIVIDE = 8,
  MOUSE_SIZING_COL = 9,
  MOUSE_PREPARE_EDIT = 10,
  MOUSE_PREPARE_DRAG = 11,
  MOUSE_DRAGGING = 12,
};

// Scroll request codes (the platform's SB_ values) and the keys the grid moves by
// (the platform's virtual-key codes).
enum GridScrollCode {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEnd = 8,
};
enum GridKey {
  kKeyTab = 0x09,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyDelete = 0x2E,
};

// How near a row's or column's edge the cursor must be to size it, in pixels.
constexpr int kGridResizeCaptureRange = 3;

// Each row is this many units of the vertical scroll position.
constexpr int kGridRowScrollUnits = 10;

// Key of the selected-cell maps: column * 65536 + (row & 0xFFFF).
struct GridCellKey {
  DWORD value;
  GridCellKey(DWORD v = 0) : value(v) {}
  bool operator==(const GridCellKey& o) const { return value == o.value; }
};
template <>
inline UINT HashKey<GridCellKey>(GridCellKey key) {
  // Rows sit in the low bits; mix the column in so that the cells of one row
  // spread over the buckets.
  return key.value * 2654435761u >> 7;
}
typedef CMap<GridCellKey, GridCellKey, CellId, const CellId&> CGridCellMap;

class CGridModel {
 public:
  CGridModel();
  virtual ~CGridModel();

  // ---- structure ----
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  int InsertRow(LPCTSTR strHeading, int nRow = -1);
  void DeleteAllItems();

  BOOL IsValid(int nRow, int nCol) const;
  BOOL IsValid(const CellId& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const CellRange& range) const;

  // ---- cells ----
  CGridCell* GetCell(int nRow, int nCol) const;
  BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemState(int nRow, int nCol, UINT state);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
  UINT GetItemFormat(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT_GRID);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT_GRID);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFont(int nRow, int nCol, const GRIDLOGFONT* lf);
  const GRIDLOGFONT* GetItemFont(int nRow, int nCol) const;
  BOOL GetItem(GV_ITEM* pItem) const;

  // ---- colours and options ----
  void SetTextColor(COLORREF clr) { m_crTextColour = clr; }
  COLORREF GetTextColor() const { return m_crTextColour; }
  void SetTextBkColor(COLORREF clr) { m_crTextBkColour = clr; }
  COLORREF GetTextBkColor() const { return m_crTextBkColour; }
  void SetBkColor(COLORREF clr) { m_crBkColour = clr; }
  COLORREF GetBkColor() const { return m_crBkColour; }
  void SetFixedTextColor(COLORREF clr) { m_crFixedTextColour = clr; }
  COLORREF GetFixedTextColor() const { return m_crFixedTextColour; }
  void SetFixedBkColor(COLORREF clr) { m_crFixedBkColour = clr; }
  COLORREF GetFixedBkColor() const { return m_crFixedBkColour; }
  void SetGridColor(COLORREF clr) { m_crGridColour = clr; }
  COLORREF GetGridColor() const { return m_crGridColour; }
  // The colours a cell holding CLR_DEFAULT_GRID is drawn with.
  COLORREF GetCellBkColourToDraw(const CGridCell& cell) const {
    return cell.crBkClr == CLR_DEFAULT_GRID ? m_crTextBkColour : cell.crBkClr;
  }
  COLORREF GetCellFgColourToDraw(const CGridCell& cell) const {
    return cell.crFgClr == CLR_DEFAULT_GRID ? m_crTextColour : cell.crFgClr;
  }
  // Every grid colour still equal to the system colour it came from follows it.
  void SetSystemColours(COLORREF crWindowText, COLORREF crWindow, COLORREF cr3DFace, COLORREF crShadow);

  void SetGridLines(int nWhichLines = GVL_BOTH) { m_nGridLines = nWhichLines; }
  int GetGridLines() const { return m_nGridLines; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetListMode(BOOL bEnableListMode = TRUE) { m_bListMode = bEnableListMode; }
  BOOL GetListMode() const { return m_bListMode; }
  void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
  void EnableSelection(BOOL bEnable = TRUE) {
    ResetSelectedRange();
    m_bEnableSelection = bEnable;
    ResetSelectedRange();
  }
  BOOL IsSelectable() const { return m_bEnableSelection; }
  void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  void SetHandleTabKey(BOOL bHandleTab = TRUE) { m_bHandleTabKey = bHandleTab; }
  BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
  void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void EnableTitleTips(BOOL bEnable = TRUE) { m_bTitleTips = bEnable; }
  BOOL GetTitleTips() const { return m_bTitleTips; }
  void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }
  void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
  BOOL IsDrawingAllowed() const { return m_bAllowDraw; }
  // Drawing off stops all painting and scroll-bar updates; on again repaints.
  void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);

  // ---- sizes ----
  BOOL SetRowHeight(int nRow, int height);
  BOOL SetColumnWidth(int nCol, int width);
  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetVirtualWidth() const;
  long GetVirtualHeight() const;
  int GetMargin() const { return m_nMargin; }
  int GetDefaultRowHeight() const { return m_nDefCellHeight; }
  int GetDefaultColumnWidth() const { return m_nDefCellWidth; }
  CSize GetCellExtentOf(int nRow, int nCol) const;
  BOOL AutoSizeRow(int nRow);
  BOOL AutoSizeColumn(int nCol);
  void AutoSize();
  const GRIDLOGFONT& GetGridLogFont() const { return m_Logfont; }
  // The font of the grid and of every cell; the measures come from the caller
  // (the window measures the created font).
  void SetGridLogFont(const GRIDLOGFONT& lf, int nMargin, int nDefRowHeight, int nDefColWidth);

  // ---- layout in the client area ----
  CellId GetTopleftNonFixedCell() const;
  CellRange GetVisibleNonFixedCellRange(CRect* pRect = NULL) const;
  CellRange GetCellRange() const { return CellRange(0, 0, m_nRows - 1, m_nCols - 1); }
  BOOL GetCellOrigin(int nRow, int nCol, CPoint* p) const;
  BOOL GetCellRect(int nRow, int nCol, CRect* pRect) const;
  BOOL GetCellRect(const CellId& cell, CRect* pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
  // The cell under a client point, fixed cells included; (-1,-1) outside.
  CellId GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE) const;
  BOOL IsCellVisible(int nRow, int nCol) const;
  BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

  // ---- scrolling (vertical positions count rows, 10 units each; horizontal in pixels) ----
  int GetVScrollPos() const { return m_nVScrollPos; }
  int GetHScrollPos() const { return m_nHScrollPos; }
  int GetVScrollMax() const { return m_nVScrollMax; }
  int GetHScrollMax() const { return m_nHScrollMax; }
  // Page sizes of the last range computation.
  int GetVScrollPage() const { return m_nVScrollPage; }
  int GetHScrollPage() const { return m_nHScrollPage; }
  // The largest position the bars reach.
  int GetVScrollLimit() const;
  int GetHScrollLimit() const;
  // Recomputes ranges and page sizes and clamps the positions; FALSE when
  // nothing is to be done (drawing off or no room beyond the fixed cells).
  BOOL ComputeScrollRanges();
  void SetVScrollPos(int nPos);
  void SetHScrollPos(int nPos);
  // One scroll request; TRUE when the top-left cell or a position changed.
  BOOL VScroll(int nSBCode, int nTrackPos = 0);
  BOOL HScroll(int nSBCode, int nTrackPos = 0);

  // ---- sorting ----
  BOOL SortItems(PFNGRIDCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortTextItems(int nCol, BOOL bAscending);

  // ---- focus and selection ----
  CellId GetFocusCell() const { return m_idCurrentCell; }
  CellId SetFocusCell(CellId cell);
  CellId SetFocusCell(int nRow, int nCol) { return SetFocusCell(CellId(nRow, nCol)); }
  void SetSelectedRange(const CellRange& range, BOOL bForceRepaint = FALSE);
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE) {
    SetSelectedRange(CellRange(nMinRow, nMinCol, nMaxRow, nMaxCol), bForceRepaint);
  }
  void ResetSelectedRange();
  CellRange GetSelectedCellRange() const;
  int GetSelectedCount() const { return (int)m_SelectedCellMap.GetCount(); }
  BOOL IsCellSelected(int nRow, int nCol) const { return (GetItemState(nRow, nCol) & GVIS_SELECTED) != 0; }
  void SelectAllCells();
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  BOOL GetModified(int nRow = -1, int nCol = -1) const;
  static GridCellKey MakeCellKey(int nRow, int nCol) { return GridCellKey((DWORD)nCol * 65536u + (nRow & 0xFFFF)); }

  // ---- keys and mouse ----
  int GetMouseMode() const { return m_MouseMode; }
  // Editable grid and a cell that is not read-only.
  BOOL IsCellEditable(int nRow, int nCol) const;
  // Moves the focus (and the selection) as a navigation key, Tab or Shift+Tab
  // does, or empties the focus cell for Delete; FALSE when the key is none of
  // them, or Tab at the very end (the window's default handling takes it).
  BOOL MoveByKey(UINT nChar, BOOL bShift);
  // The button-down step on a client point: the focus, the selection start,
  // the selection, or the start of sizing a row or column when the last move
  // found the cursor over a divider. bHadFocus: the grid had the keyboard
  // focus before.
  void ButtonDown(CPoint point, BOOL bShift, BOOL bCtrl, BOOL bHadFocus);
  // The selection follows the mouse in the selecting modes.
  void MouseMoveSelect(CPoint point);
  // Back to rest; TRUE when the button went down on a valid cell. A row or
  // column being sized takes the size up to point when the mouse moved.
  BOOL ButtonUp(CPoint point);
  BOOL ButtonUp() { return ButtonUp(m_LeftClickDownPoint); }
  // A move with no button down: mode 6 over a row divider, 8 over a column
  // divider, else 0; the mode is kept and returned.
  int TrackDividers(CPoint point);
  BOOL MouseOverRowResizeArea(CPoint point) const;
  BOOL MouseOverColumnResizeArea(CPoint point) const;
  // A double click over a divider fits the row or column to its content.
  BOOL AutoSizeAtDivider(CPoint point);
  // The row or column being sized and the edge it grows from.
  int GetSizingIndex() const { return m_nSizingIndex; }
  int GetSizingOrigin() const { return m_nSizingOrigin; }
  // One tick of the drag-select timer: a line towards a cursor outside the
  // cells, then the selection up to the cell at the cursor, clamped inside.
  void DragSelectStep(CPoint point);
  // Keeps a cell in view by line scrolls.
  void EnsureVisible(int nRow, int nCol);

  // ---- clipboard texts ----
  // The selected cells as text: rows by "\r\n" (none after the last), columns
  // by tabs, " " for an empty selected cell; a range right of column 0 starts
  // each row with its column-0 text. FALSE without a selection.
  BOOL GetSelectedText(CString& text) const;
  // Lines of fields separated by tabs or commas, into the cells from target
  // on, each trimmed; reads no further than length bytes or a zero byte.
  // FALSE when target is not an editable cell.
  BOOL PasteText(const CellId& target, const char* text, int length);
  // Empties every selected editable cell, each with its notifications.
  void EmptySelectedCells();
  // The text an edit of the cell ended with; nothing when the cell is gone
  // (the rows were cut back meanwhile). TRUE when the cell took it.
  BOOL StoreEditedText(int nRow, int nCol, const CString& text);

  // ---- printing ----
  // The first row of every printed page for pages of pageHeight pixels of
  // rows: rows in order, a row that would run past the page starts the next
  // one, and every page takes at least its first row however tall.
  std::vector<int> LayOutPrintPages(int pageHeight) const;

 protected:
  // ---- hooks of the window ----
  // The client rectangle (origin 0,0); the model alone keeps a set size.
  virtual CRect GetGridClientRect() const { return CRect(0, 0, m_nClientWidth, m_nClientHeight); }
  // A cell's look changed (bForce: now, when it can).
  virtual void OnCellChanged(int /*nRow*/, int /*nCol*/, BOOL /*bForce*/) {}
  // Everything must be repainted; bLayout: counts or sizes changed as well.
  virtual void OnGridChanged(BOOL /*bLayout*/) {}
  // The scroll positions changed (the window moves its bars and repaints).
  virtual void OnScrolled() {}
  virtual LRESULT NotifyParent(int /*nRow*/, int /*nCol*/, int /*nCode*/) { return 0; }
  virtual void OnFixedRowClick(const CellId& cell);
  virtual void OnFixedColumnClick(const CellId& cell);
  // Text size in a font; without a display, a fixed-pitch estimate.
  virtual CSize MeasureText(const CString& text, const GRIDLOGFONT& lf, BOOL bBold) const;
  virtual CGridCell* CreateCell(int nRow, int nCol);
  virtual void EmptyCell(CGridCell* pCell, int nRow, int nCol);

 public:
  // The size the model lays out in when no window gives one.
  void SetClientSize(int cx, int cy) {
    m_nClientWidth = cx;
    m_nClientHeight = cy;
  }

 protected:
  typedef CArray<CGridCell*, CGridCell*> GRID_ROW;

  // The selected cells copied out of the map, so that the caller may change
  // their states (and so the map) while it walks them.
  void GetSelectedCells(CArray<CellId, const CellId&>* cells) const;
  void OnSelecting(const CellId& currentCell);
  void RedrawFixedOfRowAndColumn(const CellId& cell, const CellId& other);
  template <class Compare>
  void QuickSortRows(int lo, int hi, Compare compare, BOOL bAscending);
  void SwapRows(int a, int b);
  int RowsFittingDown(int fromRow, int height) const;
  int RowsFittingUp(int fromRow, int height) const;

  // colours
  COLORREF m_crTextColour;
  COLORREF m_crTextBkColour;
  COLORREF m_crBkColour;
  COLORREF m_crFixedTextColour;
  COLORREF m_crFixedBkColour;
  COLORREF m_crGridColour;
  COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;

  int m_nGridLines;
  BOOL m_bEditable;
  BOOL m_bModified;
  BOOL m_bAllowDragAndDrop;
  BOOL m_bListMode;
  BOOL m_bSingleRowSelection;
  BOOL m_bAllowDraw;
  BOOL m_bEnableSelection;
  BOOL m_bSortOnClick;
  BOOL m_bHandleTabKey;
  BOOL m_bDoubleBuffer;
  BOOL m_bTitleTips;

  int m_nRows, m_nFixedRows, m_nCols, m_nFixedCols;
  CArray<UINT, UINT> m_arRowHeights;
  CArray<UINT, UINT> m_arColWidths;
  int m_nMargin;
  int m_nDefCellWidth;
  int m_nDefCellHeight;
  int m_nVScrollMax, m_nHScrollMax;
  int m_nVScrollPos, m_nHScrollPos;
  int m_nVScrollPage, m_nHScrollPage;
  int m_nClientWidth, m_nClientHeight;

  GRIDLOGFONT m_Logfont;
  CArray<GRID_ROW*, GRID_ROW*> m_RowData;

  int m_MouseMode;
  CPoint m_LeftClickDownPoint;
  CellId m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell;
  int m_nSizingIndex, m_nSizingOrigin;
  BOOL m_bAllowRowResize, m_bAllowColumnResize;
  CGridCellMap m_SelectedCellMap, m_PrevSelectedCellMap;

  BOOL m_bAscending;
  int m_SortColumn;

 private:
  CGridModel(const CGridModel&) = delete;
  CGridModel& operator=(const CGridModel&) = delete;
};
