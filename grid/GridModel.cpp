/*
 * Keeps the grid's cells, sizes, focus, selection, scroll position and mouse mode, and works out
 * layout, sorting, page breaks and clipboard text from them. Cells hang as pointers in row arrays,
 * beside separate arrays of heights and widths, and the selected ones are also listed in a map
 * keyed by row and column. Key and mouse calls set a mode and a start cell, from which OnSelecting
 * derives the range for SetSelectedRange. The window learns of changes through the hooks
 * OnCellChanged, OnGridChanged, OnScrolled and NotifyParent. ButtonDown depends on the divider
 * mode that TrackDividers left behind.
 */
#include "grid/GridModel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {
const int kSelectionBuckets = 2048;
}

// The remembered system colours start equal to the text, background and fixed-cell colours, so the
// first SetSystemColours replaces those defaults unless they were changed before. The grid line
// colour has no such link.
CGridModel::CGridModel()
    : m_crTextColour(RGB(0, 0, 0)),
      m_crTextBkColour(RGB(255, 255, 255)),
      m_crBkColour(RGB(128, 128, 128)),
      m_crFixedTextColour(RGB(0, 0, 0)),
      m_crFixedBkColour(RGB(192, 192, 192)),
      m_crGridColour(RGB(192, 192, 192)),
      m_crWindowText(RGB(0, 0, 0)),
      m_crWindowColour(RGB(255, 255, 255)),
      m_cr3DFace(RGB(192, 192, 192)),
      m_crShadow(RGB(128, 128, 128)),
      m_nGridLines(GVL_BOTH),
      m_bEditable(TRUE),
      m_bModified(FALSE),
      m_bAllowDragAndDrop(FALSE),
      m_bListMode(FALSE),
      m_bSingleRowSelection(FALSE),
      m_bAllowDraw(TRUE),
      m_bEnableSelection(TRUE),
      m_bSortOnClick(TRUE),
      m_bHandleTabKey(TRUE),
      m_bDoubleBuffer(TRUE),
      m_bTitleTips(TRUE),
      m_nRows(0),
      m_nFixedRows(0),
      m_nCols(0),
      m_nFixedCols(0),
      m_nMargin(0),
      m_nDefCellWidth(30),
      m_nDefCellHeight(10),
      m_nVScrollMax(0),
      m_nHScrollMax(0),
      m_nVScrollPos(0),
      m_nHScrollPos(0),
      m_nVScrollPage(0),
      m_nHScrollPage(0),
      m_nClientWidth(0),
      m_nClientHeight(0),
      m_MouseMode(MOUSE_NOTHING),
      m_nSizingIndex(-1),
      m_nSizingOrigin(0),
      m_bAllowRowResize(TRUE),
      m_bAllowColumnResize(TRUE),
      m_bAscending(TRUE),
      m_SortColumn(-1) {
  memset(&m_Logfont, 0, sizeof(m_Logfont));
  // A negative lfHeight asks for a character height, here 12 units, instead of a cell height.
  m_Logfont.lfHeight = -12;
  m_Logfont.lfWeight = 400;
  // The bucket count has to be set while the maps are still empty.
  m_SelectedCellMap.InitHashTable(kSelectionBuckets);
  m_PrevSelectedCellMap.InitHashTable(kSelectionBuckets);
}

CGridModel::~CGridModel() {
  // Cells are deleted directly, without EmptyCell, because the selection maps end together with
  // the model and need no upkeep.
  for (INT_PTR r = 0; r < m_RowData.GetSize(); ++r) {
    GRID_ROW* pRow = m_RowData[r];
    for (INT_PTR c = 0; c < pRow->GetSize(); ++c) delete (*pRow)[c];
    delete pRow;
  }
}

// ---------------------------------------------------------------- structure

BOOL CGridModel::IsValid(int nRow, int nCol) const {
  return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

// The range has to be well formed in itself and end inside the grid; its own check does not know
// the grid's size.
BOOL CGridModel::IsValid(const CellRange& range) const {
  return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

// Returns NULL outside the grid, and the item methods build their own range check on that. A row
// slot still empty, or a row still shorter than the column count, also counts as having no cell.
CGridCell* CGridModel::GetCell(int nRow, int nCol) const {
  if (!IsValid(nRow, nCol)) return NULL;
  GRID_ROW* pRow = m_RowData[nRow];
  if (pRow == NULL || nCol >= pRow->GetSize()) return NULL;
  return (*pRow)[nCol];
}

// Builds a cell without storing it; the caller puts it into the row. The row above must already
// exist for its format to be taken over, which is why the callers fill rows from the top down.
CGridCell* CGridModel::CreateCell(int nRow, int nCol) {
  CGridCell* pCell = new CGridCell;
  if (nRow > 0 && nCol >= 0 && nCol < m_nCols) {
    // Columns keep their alignment as rows are added.
    const CGridCell* pAbove = GetCell(nRow - 1, nCol);
    if (pAbove != NULL) pCell->nFormat = pAbove->nFormat;
  }
  // The cell keeps its own copy of the font, so a later SetItemFont on it leaves the others alone.
  pCell->lfFont = m_Logfont;
  return pCell;
}

// Setting the state to 0 takes the cell out of the selection map. It must run while the cell can
// still be found by row and column, or the map would keep an entry for a deleted cell.
void CGridModel::EmptyCell(CGridCell* pCell, int nRow, int nCol) {
  SetItemState(nRow, nCol, 0);
  pCell->szText.Empty();
}

// A negative or unchanged count is ignored and still returns TRUE. Shrinking deletes rows from the
// end; growing adds rows of the default height with fresh cells.
BOOL CGridModel::SetRowCount(int nRows) {
  if (nRows < 0 || nRows == m_nRows) return TRUE;
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  // The focus leaves while the old row count still holds, so that SetFocusCell finds the cell and
  // can notify the parent.
  if (m_idCurrentCell.row >= nRows) SetFocusCell(-1, -1);
  int addedRows = nRows - m_nRows;
  if (addedRows < 0) {
    for (int row = nRows; row < m_nRows; ++row) {
      GRID_ROW* pRow = m_RowData[row];
      for (int col = 0; col < (int)pRow->GetSize(); ++col) {
        CGridCell* pCell = (*pRow)[col];
        if (pCell != NULL) {
          EmptyCell(pCell, row, col);
          delete pCell;
        }
      }
      delete pRow;
    }
    m_RowData.SetSize(nRows);
    m_arRowHeights.SetSize(nRows);
    // Lowered last, because EmptyCell above looks the cells up through GetCell, which rejects rows
    // beyond the count.
    m_nRows = nRows;
  } else {
    int startRow = m_nRows;
    m_arRowHeights.SetSize(nRows);
    m_RowData.SetSize(nRows);
    // Raised before the cells are made, because CreateCell reads the row above through GetCell.
    // For the second new row that is a row this loop has just filled.
    m_nRows = nRows;
    for (int row = startRow; row < nRows; ++row) {
      m_arRowHeights[row] = m_nDefCellHeight;
      m_RowData[row] = new GRID_ROW;
      m_RowData[row]->SetSize(m_nCols);
      for (int col = 0; col < m_nCols; ++col) (*m_RowData[row])[col] = CreateCell(row, col);
    }
  }
  // With redrawing off the change stays silent, and SetRedraw reports it once when drawing is
  // allowed again.
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return TRUE;
}

// Works like SetRowCount, but has to shorten or lengthen each row array as well as the list of
// widths.
BOOL CGridModel::SetColumnCount(int nCols) {
  if (nCols < 0 || nCols == m_nCols) return TRUE;
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_idCurrentCell.col >= nCols) SetFocusCell(-1, -1);
  int startCol = m_nCols;
  if (nCols < m_nCols) {
    for (int row = 0; row < m_nRows; ++row) {
      GRID_ROW* pRow = m_RowData[row];
      for (int col = nCols; col < (int)pRow->GetSize(); ++col) {
        CGridCell* pCell = (*pRow)[col];
        if (pCell != NULL) {
          EmptyCell(pCell, row, col);
          delete pCell;
        }
      }
      pRow->SetSize(nCols);
    }
    m_arColWidths.SetSize(nCols);
    // The old count stays until each row is cut, since EmptyCell needs the cells to count as
    // valid.
    m_nCols = nCols;
  } else {
    m_arColWidths.SetSize(nCols);
    m_nCols = nCols;
    for (int col = startCol; col < nCols; ++col) m_arColWidths[col] = m_nDefCellWidth;
    for (int row = 0; row < m_nRows; ++row) {
      GRID_ROW* pRow = m_RowData[row];
      pRow->SetSize(nCols);
      for (int col = startCol; col < nCols; ++col) (*pRow)[col] = CreateCell(row, col);
    }
  }
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return TRUE;
}

// Asking for more fixed rows than there are adds rows: 3 fixed rows in a grid of 1 row make it 3
// rows. A focus cell that would become a heading loses the focus.
BOOL CGridModel::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return FALSE;
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return FALSE;
  if (m_idCurrentCell.row < nFixedRows) SetFocusCell(-1, -1);
  m_nFixedRows = nFixedRows;
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return TRUE;
}

BOOL CGridModel::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols < 0) return FALSE;
  if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return FALSE;
  if (m_idCurrentCell.col < nFixedCols) SetFocusCell(-1, -1);
  m_nFixedCols = nFixedCols;
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return TRUE;
}

// Inserts before nRow, or appends when nRow is negative, and returns the new row's index. An index
// at or past the end gives -1, so an empty grid can only be filled with a negative one.
int CGridModel::InsertRow(LPCTSTR strHeading, int nRow) {
  if (nRow >= m_nRows) return -1;
  // The selection is keyed by row number, and the rows below the new one are about to shift, so it
  // is dropped first.
  ResetSelectedRange();
  // The heading text needs a column 0 to go into.
  if (m_nCols < 1) SetColumnCount(1);
  GRID_ROW* pRow = new GRID_ROW;
  pRow->SetSize(m_nCols);
  if (nRow < 0) {
    nRow = m_nRows;
    m_RowData.Add(pRow);
    m_arRowHeights.Add(0);
  } else {
    m_RowData.InsertAt(nRow, pRow);
    m_arRowHeights.InsertAt(nRow, 0u);
  }
  // The count goes up before the cells are filled in, since SetItemText would otherwise reject an
  // appended row.
  m_nRows++;
  for (int col = 0; col < m_nCols; ++col) (*pRow)[col] = CreateCell(nRow, col);
  SetItemText(nRow, 0, strHeading);
  CSize size = MeasureText(CString(strHeading), m_Logfont, TRUE);
  // The height comes from the heading measured in bold, plus a margin above and below; it replaces
  // the 0 put in as a placeholder. Text set later in other columns does not raise it.
  m_arRowHeights[nRow] = size.cy + 2 * m_nMargin;
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return nRow;
}

// Removes the fixed rows and columns too and leaves a grid of 0 by 0. The options, colours, fonts
// and default sizes stay.
void CGridModel::DeleteAllItems() {
  ResetSelectedRange();
  m_arColWidths.RemoveAll();
  m_arRowHeights.RemoveAll();
  for (INT_PTR r = 0; r < m_RowData.GetSize(); ++r) {
    GRID_ROW* pRow = m_RowData[r];
    for (INT_PTR c = 0; c < pRow->GetSize(); ++c) {
      CGridCell* pCell = (*pRow)[c];
      if (pCell != NULL) {
        EmptyCell(pCell, (int)r, (int)c);
        delete pCell;
      }
    }
    delete pRow;
  }
  m_RowData.RemoveAll();
  m_SelectedCellMap.RemoveAll();
  m_PrevSelectedCellMap.RemoveAll();
  // The counts are cleared only after the cells are gone, because EmptyCell depends on them.
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  m_nVScrollPos = m_nHScrollPos = 0;
  if (m_bAllowDraw) OnGridChanged(TRUE);
}

// ---------------------------------------------------------------- cells

BOOL CGridModel::SetItemText(int nRow, int nCol, LPCTSTR str) {
  // Stores the text without redrawing or marking the cell as modified; callers that need either do
  // it themselves. A null text is stored as an empty one.
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->szText = str != NULL ? str : "";
  return TRUE;
}

CString CGridModel::GetItemText(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? pCell->szText : CString();
}

BOOL CGridModel::SetItemData(int nRow, int nCol, LPARAM lParam) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->lParam = lParam;
  return TRUE;
}

// A missing cell gives 0, the same as a cell whose stored value is 0.
LPARAM CGridModel::GetItemData(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? pCell->lParam : 0;
}

// Replaces the whole state, so callers that mean one flag read the state first and add or remove
// that bit. The selected flag has to change through here, because this keeps the selection map in
// step with it.
BOOL CGridModel::SetItemState(int nRow, int nCol, UINT state) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  GridCellKey key = MakeCellKey(nRow, nCol);
  // The map is touched only when the selected bit really flips; other state changes leave it as it
  // is.
  if ((pCell->state & GVIS_SELECTED) && !(state & GVIS_SELECTED)) {
    m_SelectedCellMap.RemoveKey(key);
  } else if (!(pCell->state & GVIS_SELECTED) && (state & GVIS_SELECTED)) {
    m_SelectedCellMap.SetAt(key, CellId(nRow, nCol));
  }
  pCell->state = state;
  return TRUE;
}

UINT CGridModel::GetItemState(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? pCell->state : 0;
}

BOOL CGridModel::SetItemFormat(int nRow, int nCol, UINT nFormat) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->nFormat = nFormat;
  return TRUE;
}

UINT CGridModel::GetItemFormat(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? pCell->nFormat : 0;
}

BOOL CGridModel::SetItemBkColour(int nRow, int nCol, COLORREF cr) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->crBkClr = cr;
  return TRUE;
}

// The 0 for a missing cell is also the value of black, so it does not show that the cell is
// missing.
COLORREF CGridModel::GetItemBkColour(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? pCell->crBkClr : 0;
}

BOOL CGridModel::SetItemFgColour(int nRow, int nCol, COLORREF cr) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->crFgClr = cr;
  return TRUE;
}

COLORREF CGridModel::GetItemFgColour(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? pCell->crFgClr : 0;
}

BOOL CGridModel::SetItemFont(int nRow, int nCol, const GRIDLOGFONT* lf) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL || lf == NULL) return FALSE;
  pCell->lfFont = *lf;
  return TRUE;
}

// The pointer leads into the cell itself, so it lasts no longer than the cell. A missing cell
// gives the grid's own font, never null.
const GRIDLOGFONT* CGridModel::GetItemFont(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  return pCell != NULL ? &pCell->lfFont : &m_Logfont;
}

// The caller fills in row, column and mask. Fields whose mask bit is not set keep what the caller
// had in them.
BOOL CGridModel::GetItem(GV_ITEM* pItem) const {
  if (pItem == NULL) return FALSE;
  const CGridCell* pCell = GetCell(pItem->row, pItem->col);
  if (pCell == NULL) return FALSE;
  if (pItem->mask & GVIF_TEXT) pItem->szText = pCell->szText;
  if (pItem->mask & GVIF_PARAM) pItem->lParam = pCell->lParam;
  if (pItem->mask & GVIF_STATE) pItem->state = pCell->state;
  if (pItem->mask & GVIF_BKCLR) pItem->crBkClr = pCell->crBkClr;
  if (pItem->mask & GVIF_FGCLR) pItem->crFgClr = pCell->crFgClr;
  if (pItem->mask & GVIF_FORMAT) pItem->nFormat = pCell->nFormat;
  if (pItem->mask & GVIF_FONT) pItem->lfFont = pCell->lfFont;
  return TRUE;
}

// ---------------------------------------------------------------- colours and options

void CGridModel::SetSystemColours(COLORREF crWindowText, COLORREF crWindow, COLORREF cr3DFace, COLORREF crShadow) {
  // A colour follows the system only while it still equals the old system colour. With the old
  // window text black, a black text colour takes the new value, while a red one set by the caller
  // stays.
  if (m_crTextColour == m_crWindowText) m_crTextColour = crWindowText;
  if (m_crFixedTextColour == m_crWindowText) m_crFixedTextColour = crWindowText;
  if (m_crTextBkColour == m_crWindowColour) m_crTextBkColour = crWindow;
  if (m_crBkColour == m_crShadow) m_crBkColour = crShadow;
  if (m_crFixedBkColour == m_cr3DFace) m_crFixedBkColour = cr3DFace;
  // The remembered colours are replaced after the comparisons, which need the old values.
  m_crWindowText = crWindowText;
  m_crWindowColour = crWindow;
  m_cr3DFace = cr3DFace;
  m_crShadow = crShadow;
}

// Only the step from off to on reports a change, and calls are not counted: after two calls with
// FALSE a single TRUE turns drawing on again.
void CGridModel::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars) {
  BOOL bWasOff = !m_bAllowDraw;
  m_bAllowDraw = bAllowDraw;
  if (bAllowDraw && bWasOff) OnGridChanged(bResetScrollBars);
}

// ---------------------------------------------------------------- sizes

BOOL CGridModel::SetRowHeight(int nRow, int height) {
  // Stores the height without redrawing or new scroll ranges; the caller reports the change.
  // Height 0 is allowed and leaves the row without space.
  if (nRow < 0 || nRow >= m_nRows || height < 0) return FALSE;
  m_arRowHeights[nRow] = height;
  return TRUE;
}

BOOL CGridModel::SetColumnWidth(int nCol, int width) {
  if (nCol < 0 || nCol >= m_nCols || width < 0) return FALSE;
  m_arColWidths[nCol] = width;
  return TRUE;
}

// An index outside the grid gives -1, which stays distinct from the valid height 0.
int CGridModel::GetRowHeight(int nRow) const {
  if (nRow < 0 || nRow >= m_nRows) return -1;
  return (int)m_arRowHeights[nRow];
}

int CGridModel::GetColumnWidth(int nCol) const {
  if (nCol < 0 || nCol >= m_nCols) return -1;
  return (int)m_arColWidths[nCol];
}

int CGridModel::GetFixedRowHeight() const {
  int height = 0;
  for (int i = 0; i < m_nFixedRows; ++i) height += GetRowHeight(i);
  return height;
}

int CGridModel::GetFixedColumnWidth() const {
  int width = 0;
  for (int i = 0; i < m_nFixedCols; ++i) width += GetColumnWidth(i);
  return width;
}

// Includes the fixed columns, so the scrolling part is this less GetFixedColumnWidth.
long CGridModel::GetVirtualWidth() const {
  long width = 0;
  for (int i = 0; i < m_nCols; ++i) width += m_arColWidths[i];
  return width;
}

long CGridModel::GetVirtualHeight() const {
  long height = 0;
  for (int i = 0; i < m_nRows; ++i) height += m_arRowHeights[i];
  return height;
}

// An estimate from the font height alone, which a window class replaces by a real measurement.
// With lfHeight -12 each character counts 12 / 2 + 1 = 7 wide, so four characters give 28 by 12. A
// height of 0 is taken as 12.
CSize CGridModel::MeasureText(const CString& text, const GRIDLOGFONT& lf, BOOL /*bBold*/) const {
  int height = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight : 12);
  return CSize(text.GetLength() * (height / 2 + 1), height);
}

// Adds two margins on each side across and one above and below. With margin 3, a text of 28 by 12
// needs 40 by 18. Fixed cells are measured in bold.
CSize CGridModel::GetCellExtentOf(int nRow, int nCol) const {
  const CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return CSize(0, 0);
  CSize size = MeasureText(pCell->szText, pCell->lfFont, IsCellFixed(nRow, nCol));
  size.cx += 4 * m_nMargin;
  size.cy += 2 * m_nMargin;
  return size;
}

// The widest cell decides, heading cells included, and without rows the width becomes 0.
BOOL CGridModel::AutoSizeColumn(int nCol) {
  if (nCol < 0 || nCol >= m_nCols) return FALSE;
  int width = 0;
  for (int row = 0; row < m_nRows; ++row) width = std::max(width, (int)GetCellExtentOf(row, nCol).cx);
  m_arColWidths[nCol] = width;
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return TRUE;
}

BOOL CGridModel::AutoSizeRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return FALSE;
  int height = 0;
  for (int col = 0; col < m_nCols; ++col) height = std::max(height, (int)GetCellExtentOf(nRow, col).cy);
  m_arRowHeights[nRow] = height;
  if (m_bAllowDraw) OnGridChanged(TRUE);
  return TRUE;
}

void CGridModel::AutoSize() {
  // The sizes start at 0 so that columns and rows can shrink too. One pass over the cells then
  // raises both the width and the height as needed.
  for (int col = 0; col < m_nCols; ++col) m_arColWidths[col] = 0;
  for (int row = 0; row < m_nRows; ++row) m_arRowHeights[row] = 0;
  for (int row = 0; row < m_nRows; ++row) {
    for (int col = 0; col < m_nCols; ++col) {
      CSize size = GetCellExtentOf(row, col);
      if (size.cx > (int)m_arColWidths[col]) m_arColWidths[col] = size.cx;
      if (size.cy > (int)m_arRowHeights[row]) m_arRowHeights[row] = size.cy;
    }
  }
  if (m_bAllowDraw) OnGridChanged(TRUE);
}

// Overwrites the fonts set on single cells as well. The default sizes apply to rows and columns
// added later; existing ones keep their size until someone sizes them again.
void CGridModel::SetGridLogFont(const GRIDLOGFONT& lf, int nMargin, int nDefRowHeight, int nDefColWidth) {
  m_Logfont = lf;
  for (int row = 0; row < m_nRows; ++row) {
    for (int col = 0; col < m_nCols; ++col) {
      CGridCell* pCell = GetCell(row, col);
      if (pCell != NULL) pCell->lfFont = lf;
    }
  }
  m_nMargin = nMargin;
  m_nDefCellHeight = nDefRowHeight;
  m_nDefCellWidth = nDefColWidth;
}

// ---------------------------------------------------------------- layout

CellId CGridModel::GetTopleftNonFixedCell() const {
  // Turns the scroll positions into the first scrolling cell. Vertically each row takes a fixed
  // number of scroll units whatever its height, and the result stops at the last row; without rows
  // it is -1.
  CellId cell;
  cell.row = std::min(m_nFixedRows + m_nVScrollPos / kGridRowScrollUnits, m_nRows - 1);
  // Horizontally the position is in pixels and rounds up to a whole column. With columns 50 wide
  // and position 120 the sum goes 50, 100, 150, so the fourth scrolling column comes first.
  int nColumn = m_nFixedCols, nRight = 0;
  while (nRight < m_nHScrollPos && nColumn < m_nCols - 1) nRight += GetColumnWidth(nColumn++);
  cell.col = nColumn;
  return cell;
}

// The last row and column of the range may be cut off at the client edge. The rectangle, when
// asked for, starts at 0, 0, includes the fixed cells and ends at the last cell or the client
// edge, whichever comes first.
CellRange CGridModel::GetVisibleNonFixedCellRange(CRect* pRect) const {
  CRect rect = GetGridClientRect();
  CellId topLeft = GetTopleftNonFixedCell();

  int bottom = GetFixedRowHeight();
  int i;
  for (i = topLeft.row; i < m_nRows; ++i) {
    bottom += GetRowHeight(i);
    if (bottom >= rect.bottom) {
      bottom = rect.bottom;
      break;
    }
  }
  // When the rows end before the client area does, the loop leaves i one past the last row.
  int maxVisibleRow = std::min(i, m_nRows - 1);

  int right = GetFixedColumnWidth();
  for (i = topLeft.col; i < m_nCols; ++i) {
    right += GetColumnWidth(i);
    if (right >= rect.right) {
      right = rect.right;
      break;
    }
  }
  int maxVisibleCol = std::min(i, m_nCols - 1);
  if (pRect != NULL) {
    pRect->left = pRect->top = 0;
    pRect->right = right;
    pRect->bottom = bottom;
  }
  return CellRange(topLeft.row, topLeft.col, maxVisibleRow, maxVisibleCol);
}

// Fails for cells scrolled off to the left or above. A cell beyond the right or bottom edge still
// gets an origin, outside the client area, so success does not mean that the cell can be seen.
BOOL CGridModel::GetCellOrigin(int nRow, int nCol, CPoint* p) const {
  if (!IsValid(nRow, nCol)) return FALSE;
  CellId topLeft;
  // A cell in the fixed corner does not depend on scrolling, so the search for the first scrolling
  // cell is left out.
  if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) topLeft = GetTopleftNonFixedCell();
  // The two axes are independent: a heading above a scrolling column moves sideways but keeps its
  // height in the window.
  if (nCol < m_nFixedCols) {
    p->x = 0;
    for (int i = 0; i < nCol; ++i) p->x += GetColumnWidth(i);
  } else {
    if (nCol < topLeft.col) return FALSE;
    p->x = GetFixedColumnWidth();
    for (int i = topLeft.col; i < nCol; ++i) p->x += GetColumnWidth(i);
  }
  if (nRow < m_nFixedRows) {
    p->y = 0;
    for (int i = 0; i < nRow; ++i) p->y += GetRowHeight(i);
  } else {
    if (nRow < topLeft.row) return FALSE;
    p->y = GetFixedRowHeight();
    for (int i = topLeft.row; i < nRow; ++i) p->y += GetRowHeight(i);
  }
  return TRUE;
}

// Right and bottom stop one short of the next cell. A column 30 wide starting at 60 gives right
// 89, and its neighbour starts at 90.
BOOL CGridModel::GetCellRect(int nRow, int nCol, CRect* pRect) const {
  CPoint origin;
  if (pRect == NULL || !GetCellOrigin(nRow, nCol, &origin)) return FALSE;
  pRect->left = origin.x;
  pRect->top = origin.y;
  pRect->right = origin.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

// Finds each axis by adding up sizes until the sum passes the point. Without bAllowFixedCellCheck,
// points over the headings count as no cell.
CellId CGridModel::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck) const {
  CellId topLeft = GetTopleftNonFixedCell();
  CellId cell;

  int fixedColWidth = GetFixedColumnWidth();
  if (point.x < 0 || (!bAllowFixedCellCheck && point.x < fixedColWidth)) {
    cell.col = -1;
  } else if (point.x < fixedColWidth) {
    int xpos = 0, col;
    for (col = 0; col < m_nFixedCols; ++col) {
      xpos += GetColumnWidth(col);
      if (xpos > point.x) break;
    }
    cell.col = col;
  } else {
    // Beyond the fixed columns the count starts at the first scrolled-in column, not at the first
    // column of the grid.
    int xpos = fixedColWidth, col;
    for (col = topLeft.col; col < m_nCols; ++col) {
      xpos += GetColumnWidth(col);
      if (xpos > point.x) break;
    }
    cell.col = col >= m_nCols ? -1 : col;
  }

  int fixedRowHeight = GetFixedRowHeight();
  if (point.y < 0 || (!bAllowFixedCellCheck && point.y < fixedRowHeight)) {
    cell.row = -1;
  } else if (point.y < fixedRowHeight) {
    int ypos = 0, row;
    for (row = 0; row < m_nFixedRows; ++row) {
      ypos += GetRowHeight(row);
      if (ypos > point.y) break;
    }
    cell.row = row;
  } else {
    int ypos = fixedRowHeight, row;
    for (row = topLeft.row; row < m_nRows; ++row) {
      ypos += GetRowHeight(row);
      if (ypos > point.y) break;
    }
    cell.row = row >= m_nRows ? -1 : row;
  }
  // A miss on one axis makes the whole result a default cell, so callers never get a valid row
  // with column -1.
  if (cell.row < 0 || cell.col < 0) return CellId();
  return cell;
}

// A cell cut off at the edge counts as visible. Headings are checked only along the axis on which
// they scroll, and the fixed corner always passes.
BOOL CGridModel::IsCellVisible(int nRow, int nCol) const {
  if (!IsValid(nRow, nCol)) return FALSE;
  if (nRow < m_nFixedRows && nCol < m_nFixedCols) return TRUE;
  CRect rect;
  CellRange visible = GetVisibleNonFixedCellRange(&rect);
  if (nCol >= m_nFixedCols && (nCol < visible.GetMinCol() || nCol > visible.GetMaxCol())) return FALSE;
  if (nRow >= m_nFixedRows && (nRow < visible.GetMinRow() || nRow > visible.GetMaxRow())) return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- scrolling

BOOL CGridModel::ComputeScrollRanges() {
  // Sets page, maximum and position of both bars. FALSE means that the bars got no new range:
  // drawing is off, the fixed cells leave no room, or nothing can be shown.
  if (!m_bAllowDraw) return FALSE;
  CRect rect = GetGridClientRect();
  rect.left += GetFixedColumnWidth();
  rect.top += GetFixedRowHeight();
  if (rect.left >= rect.right || rect.top >= rect.bottom) return FALSE;
  CRect visible;
  CellRange range = GetVisibleNonFixedCellRange(&visible);
  if (!range.IsValid()) {
    m_nVScrollMax = m_nHScrollMax = 0;
    m_nVScrollPos = m_nHScrollPos = 0;
    return FALSE;
  }
  int visibleHeight = rect.Height();
  int visibleWidth = rect.Width();
  m_nVScrollPage = visibleHeight;
  m_nHScrollPage = visibleWidth;
  long virtualHeight = GetVirtualHeight() - GetFixedRowHeight();
  long virtualWidth = GetVirtualWidth() - GetFixedColumnWidth();
  // The visible height is added so that it cancels out against the page in GetVScrollLimit. The
  // limit is then the row count times the units plus 1, whatever the window's height, and the last
  // row can be scrolled to the top.
  m_nVScrollMax = virtualHeight > visibleHeight ? m_nRows * kGridRowScrollUnits + visibleHeight : 0;
  // In pixels: with 500 of scrolling columns in 300 of space the maximum is 499, and the limit is
  // 499 - 300 + 1 = 200.
  m_nHScrollMax = virtualWidth > visibleWidth ? (int)(GetVirtualWidth() - GetFixedColumnWidth() - 1) : 0;
  // Setting the old positions again pulls them back inside a range that may have become shorter.
  SetVScrollPos(m_nVScrollPos);
  SetHScrollPos(m_nHScrollPos);
  return TRUE;
}

// A bar of range 0..max with a page of p stops at max - p + 1.
int CGridModel::GetVScrollLimit() const {
  return m_nVScrollMax > 0 ? std::max(0, m_nVScrollMax - m_nVScrollPage + 1) : 0;
}

int CGridModel::GetHScrollLimit() const {
  return m_nHScrollMax > 0 ? std::max(0, m_nHScrollMax - m_nHScrollPage + 1) : 0;
}

// Clamps to 0 and the limit, so callers may pass a sum that overshoots. Without a range the result
// is 0.
void CGridModel::SetVScrollPos(int nPos) {
  m_nVScrollPos = std::max(0, std::min(nPos, GetVScrollLimit()));
}

void CGridModel::SetHScrollPos(int nPos) {
  m_nHScrollPos = std::max(0, std::min(nPos, GetHScrollLimit()));
}

// Rows from fromRow downward whose heights fit into height (at least one when
// a row is there).
int CGridModel::RowsFittingDown(int fromRow, int height) const {
  // With rows 20 high and 50 of space the sums are 20, 40 and 60, so two rows fit. A first row of
  // 100 still counts as one, or paging would get stuck on it.
  int count = 0, used = 0;
  for (int row = fromRow; row < m_nRows; ++row) {
    used += GetRowHeight(row);
    if (used > height && count > 0) break;
    ++count;
    if (used >= height) break;
  }
  return count;
}

// Counts from the row above fromRow and stops at the fixed rows, so it gives 0 when fromRow is
// already the first data row.
int CGridModel::RowsFittingUp(int fromRow, int height) const {
  int count = 0, used = 0;
  for (int row = fromRow - 1; row >= m_nFixedRows; --row) {
    used += GetRowHeight(row);
    if (used > height && count > 0) break;
    ++count;
    if (used >= height) break;
  }
  return count;
}

// Moves the position by whole rows, except for the thumb, and calls OnScrolled only if something
// changed. The window's bar is not touched here; the hook has to bring it in line.
BOOL CGridModel::VScroll(int nSBCode, int nTrackPos) {
  CellId oldTopLeft = GetTopleftNonFixedCell();
  int oldPos = m_nVScrollPos;
  CRect rect = GetGridClientRect();
  int visibleHeight = rect.Height() - GetFixedRowHeight();
  switch (nSBCode) {
    case kScrollLineUp:
      if (m_nVScrollPos >= 1 && oldTopLeft.row > m_nFixedRows) SetVScrollPos(m_nVScrollPos - kGridRowScrollUnits);
      break;
    case kScrollLineDown:
      if (m_nVScrollPos < GetVScrollLimit()) SetVScrollPos(m_nVScrollPos + kGridRowScrollUnits);
      break;
    case kScrollPageDown:
      if (m_nVScrollPos < GetVScrollLimit()) {
        // A page is as many rows as fit from the current top one. If the last row counted ends
        // inside the view, the next one becomes the new top.
        int rows = RowsFittingDown(oldTopLeft.row, visibleHeight);
        SetVScrollPos(m_nVScrollPos + rows * kGridRowScrollUnits);
      }
      break;
    case kScrollPageUp:
      if (m_nVScrollPos > 0 && oldTopLeft.row > m_nFixedRows) {
        int rows = RowsFittingUp(oldTopLeft.row, visibleHeight);
        SetVScrollPos(m_nVScrollPos - rows * kGridRowScrollUnits);
      }
      break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
      SetVScrollPos(nTrackPos);
      break;
    case kScrollTop:
      SetVScrollPos(0);
      break;
    case kScrollBottom:
      // The maximum lies past the limit and is clamped down to it.
      SetVScrollPos(m_nVScrollMax);
      break;
    default:
      break;
  }
  // The top-left cell is compared as well as the raw position, so a change in either of them
  // counts.
  BOOL changed = m_nVScrollPos != oldPos || GetTopleftNonFixedCell() != oldTopLeft;
  if (changed) OnScrolled();
  return changed;
}

BOOL CGridModel::HScroll(int nSBCode, int nTrackPos) {
  CellId oldTopLeft = GetTopleftNonFixedCell();
  int oldPos = m_nHScrollPos;
  CRect rect = GetGridClientRect();
  int visibleWidth = rect.Width() - GetFixedColumnWidth();
  switch (nSBCode) {
    case kScrollLineUp:
      if (m_nHScrollPos > 0 && oldTopLeft.col > m_nFixedCols) {
        // Back by the width of the column that comes into view. With widths 50 and 80, going right
        // moves from 0 to 50 to 130, and going left from 130 takes off 80 and lands on 50 again.
        SetHScrollPos(m_nHScrollPos - GetColumnWidth(oldTopLeft.col - 1));
      }
      break;
    case kScrollLineDown:
      if (m_nHScrollPos < GetHScrollLimit()) SetHScrollPos(m_nHScrollPos + GetColumnWidth(oldTopLeft.col));
      break;
    case kScrollPageDown:
      // Pages move by pixels, so they can end inside a column; GetTopleftNonFixedCell then rounds
      // up to the next one.
      SetHScrollPos(m_nHScrollPos + visibleWidth);
      break;
    case kScrollPageUp:
      SetHScrollPos(m_nHScrollPos - visibleWidth);
      break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
      SetHScrollPos(nTrackPos);
      break;
    case kScrollTop:
      SetHScrollPos(0);
      break;
    case kScrollBottom:
      SetHScrollPos(m_nHScrollMax);
      break;
    default:
      break;
  }
  BOOL changed = m_nHScrollPos != oldPos || GetTopleftNonFixedCell() != oldTopLeft;
  if (changed) OnScrolled();
  return changed;
}

// ---------------------------------------------------------------- sorting

void CGridModel::SwapRows(int a, int b) {
  // Swaps whole rows by pointer, together with their heights. The focus and the selection map
  // still hold the old row numbers, so they have to be cleared before sorting.
  std::swap(m_RowData[a], m_RowData[b]);
  std::swap(m_arRowHeights[a], m_arRowHeights[b]);
}

// compare(row, pivot key) and compare(row, row). The scans stop at the ends of
// the range, so a comparison that is not a consistent order (a caller's
// function may give anything) cannot walk off the rows; the order is then
// merely unspecified. The smaller part is sorted first by recursion and the
// larger by the loop, which bounds the depth.
template <class Compare>
void CGridModel::QuickSortRows(int lo, int hi, Compare compare, BOOL bAscending) {
  // With keys 3, 1, 2 ascending, the pivot is 1: the scans stop at the 3 and the 1 and swap them,
  // giving 1, 3, 2. The loop then goes on with the last two rows and swaps those.
  while (lo < hi) {
    int i = lo, j = hi;
    const int pivotRow = (lo + hi) / 2;
    // The key is taken out by value, because the pivot row itself may be moved by the swaps.
    auto pivot = compare.KeyOf(pivotRow);
    while (i <= j) {
      if (bAscending) {
        while (i < hi && compare.RowToKey(i, pivot) < 0) ++i;
        while (j > lo && compare.RowToKey(j, pivot) > 0) --j;
      } else {
        while (i < hi && compare.RowToKey(i, pivot) > 0) ++i;
        while (j > lo && compare.RowToKey(j, pivot) < 0) --j;
      }
      if (i <= j) {
        // Rows that compare equal are not swapped, which also covers i and j meeting on one row.
        // The order of equal rows is still not guaranteed, since swaps with other rows can carry
        // them past each other.
        if (compare.RowToRow(i, j) != 0) SwapRows(i, j);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) QuickSortRows(lo, j, compare, bAscending);
      lo = i;
    } else {
      if (i < hi) QuickSortRows(i, hi, compare, bAscending);
      hi = j;
    }
  }
}

namespace {

// Sorts by the cells' item data through the caller's function, which returns a negative, zero or
// positive number. The data value is handed to it unchanged on each call.
struct ItemDataCompare {
  const CGridModel* grid;
  int col;
  PFNGRIDCOMPARE pfn;
  LPARAM data;
  LPARAM KeyOf(int row) const { return grid->GetItemData(row, col); }
  int RowToKey(int row, LPARAM key) const { return pfn(grid->GetItemData(row, col), key, data); }
  int RowToRow(int a, int b) const { return pfn(grid->GetItemData(a, col), grid->GetItemData(b, col), data); }
};

// Sorts by text with CString's Compare, which distinguishes case and does not read numbers: "10"
// comes before "9". Text returns a reference and so needs an existing cell, while KeyOf copies the
// pivot.
struct TextCompare {
  const CGridModel* grid;
  int col;
  CString KeyOf(int row) const { return grid->GetItemText(row, col); }
  int RowToKey(int row, const CString& key) const { return Text(row).Compare(key); }
  int RowToRow(int a, int b) const { return Text(a).Compare(Text(b)); }
  const CString& Text(int row) const { return grid->GetCell(row, col)->szText; }
};

}  // namespace

// Selection and focus are cleared first, since they name rows by number and would point at other
// data afterwards. The descending order uses the same function with the tests turned round.
BOOL CGridModel::SortItems(PFNGRIDCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
  if (pfnCompare == NULL || nCol < 0 || nCol >= m_nCols) return FALSE;
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  ItemDataCompare compare = {this, nCol, pfnCompare, data};
  // Fixed rows stay in place. With fewer than two data rows the range is empty or a single row,
  // and nothing is compared.
  QuickSortRows(m_nFixedRows, m_nRows - 1, compare, bAscending);
  if (m_bAllowDraw) OnGridChanged(FALSE);
  return TRUE;
}

BOOL CGridModel::SortTextItems(int nCol, BOOL bAscending) {
  if (nCol < 0 || nCol >= m_nCols) return FALSE;
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  TextCompare compare = {this, nCol};
  QuickSortRows(m_nFixedRows, m_nRows - 1, compare, bAscending);
  if (m_bAllowDraw) OnGridChanged(FALSE);
  return TRUE;
}

// ---------------------------------------------------------------- focus and selection

void CGridModel::RedrawFixedOfRowAndColumn(const CellId& cell, const CellId& other) {
  // Headings are redrawn only along the axis that changed: moving down one row touches the row
  // headings but not the column headings.
  if (cell.col != other.col) {
    for (int row = 0; row < m_nFixedRows; ++row) OnCellChanged(row, cell.col, FALSE);
  }
  if (cell.row != other.row) {
    for (int col = 0; col < m_nFixedCols; ++col) OnCellChanged(cell.row, col, FALSE);
  }
}

// Moves the focus and returns the cell that had it. An invalid cell takes the focus away, and
// setting the same cell again does nothing, so the parent gets no notice for it.
CellId CGridModel::SetFocusCell(CellId cell) {
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  CellId idPrev = m_idCurrentCell;
  if (IsValid(idPrev)) {
    // The leave notice goes out while m_idCurrentCell still names the old cell; the enter notice
    // follows after the new cell is stored.
    NotifyParent(idPrev.row, idPrev.col, GVN_FOCUSLEAVE);
    SetItemState(idPrev.row, idPrev.col, GetItemState(idPrev.row, idPrev.col) & ~GVIS_FOCUSED);
    OnCellChanged(idPrev.row, idPrev.col, FALSE);
    RedrawFixedOfRowAndColumn(idPrev, cell);
  }
  m_idCurrentCell = cell;
  if (IsValid(cell)) {
    OnCellChanged(cell.row, cell.col, FALSE);
    RedrawFixedOfRowAndColumn(cell, idPrev);
    NotifyParent(cell.row, cell.col, GVN_FOCUSENTER);
  }
  return idPrev;
}

// Copies the map into a list, so that callers can change states, and with them the map, while they
// go through the cells.
void CGridModel::GetSelectedCells(CArray<CellId, const CellId&>* cells) const {
  cells->RemoveAll();
  for (POSITION pos = m_SelectedCellMap.GetStartPosition(); pos != NULL;) {
    GridCellKey key;
    CellId cell;
    m_SelectedCellMap.GetNextAssoc(pos, key, cell);
    cells->Add(cell);
  }
}

// Rebuilds the selection in three steps: clear the present one, bring back the cells kept for a
// Ctrl selection, then add the range. An invalid range leaves just the kept cells.
void CGridModel::SetSelectedRange(const CellRange& range, BOOL bForceRepaint) {
  if (!m_bEnableSelection) return;

  CArray<CellId, const CellId&> cells;
  GetSelectedCells(&cells);
  for (INT_PTR k = 0; k < cells.GetSize(); ++k) {
    const CellId& cell = cells[k];
    if (IsValid(cell)) {
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
      // Cells inside the new range are not redrawn here, because they are selected again below and
      // redrawn then. This avoids showing them unselected in between.
      if (!range.InRange(cell)) OnCellChanged(cell.row, cell.col, bForceRepaint);
    } else {
      // SetItemState does nothing for a cell outside the grid, so its entry has to be taken out of
      // the map directly.
      m_SelectedCellMap.RemoveKey(MakeCellKey(cell.row, cell.col));
    }
  }

  // In single-row mode the kept cells are ignored, so Ctrl cannot add a second row.
  if (!m_bSingleRowSelection) {
    for (POSITION pos = m_PrevSelectedCellMap.GetStartPosition(); pos != NULL;) {
      GridCellKey key;
      CellId cell;
      m_PrevSelectedCellMap.GetNextAssoc(pos, key, cell);
      if (!IsValid(cell)) continue;
      UINT state = GetItemState(cell.row, cell.col);
      if (!(state & GVIS_SELECTED)) {
        SetItemState(cell.row, cell.col, state | GVIS_SELECTED);
        OnCellChanged(cell.row, cell.col, bForceRepaint);
      }
    }
  }

  if (IsValid(range)) {
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
      for (int col = 0; col <= range.GetMaxCol(); ++col) {
        UINT state = GetItemState(row, col);
        if (!(state & GVIS_SELECTED)) {
          SetItemState(row, col, state | GVIS_SELECTED);
          OnCellChanged(row, col, bForceRepaint);
        }
      }
    }
  }
}

// The kept cells go first, or SetSelectedRange would select them again. The invalid range then
// leaves nothing selected.
void CGridModel::ResetSelectedRange() {
  m_PrevSelectedCellMap.RemoveAll();
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

// The smallest rectangle around the selected cells, which may enclose unselected ones. The start
// values lie beyond the grid on both ends, so the first cell replaces them, and an empty selection
// returns them as they are.
CellRange CGridModel::GetSelectedCellRange() const {
  CellRange selection(m_nRows, m_nCols, -1, -1);
  for (POSITION pos = m_SelectedCellMap.GetStartPosition(); pos != NULL;) {
    GridCellKey key;
    CellId cell;
    m_SelectedCellMap.GetNextAssoc(pos, key, cell);
    selection.SetMinRow(std::min(selection.GetMinRow(), cell.row));
    selection.SetMinCol(std::min(selection.GetMinCol(), cell.col));
    selection.SetMaxRow(std::max(selection.GetMaxRow(), cell.row));
    selection.SetMaxCol(std::max(selection.GetMaxCol(), cell.col));
  }
  return selection;
}

void CGridModel::SelectAllCells() {
  if (!m_bEnableSelection) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// The mouse mode says how the start cell and the current cell become a range, so it has to be set
// before the call. In other modes nothing happens.
void CGridModel::OnSelecting(const CellId& currentCell) {
  if (!m_bEnableSelection) return;
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
      SelectAllCells();
      break;
    case MOUSE_SELECT_COL:
      SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, currentCell.col), m_nRows - 1,
                       std::max(m_SelectionStartCell.col, currentCell.col));
      break;
    case MOUSE_SELECT_ROW:
      // A single-row list follows the current row and ignores where the selection began.
      if (m_bListMode && m_bSingleRowSelection) {
        SetSelectedRange(currentCell.row, m_nFixedCols, currentCell.row, m_nCols - 1);
      } else {
        SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row), m_nFixedCols,
                         std::max(m_SelectionStartCell.row, currentCell.row), m_nCols - 1);
      }
      break;
    case MOUSE_SELECT_CELLS:
      // The corners are put in order, so dragging up and left works too: start (5, 3) and current
      // (2, 1) give rows 2 to 5 and columns 1 to 3.
      SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row),
                       std::min(m_SelectionStartCell.col, currentCell.col),
                       std::max(m_SelectionStartCell.row, currentCell.row),
                       std::max(m_SelectionStartCell.col, currentCell.col));
      break;
    default:
      break;
  }
}

// With a row and a column above 0 it sets or clears that cell's flag, and setting it also marks
// the grid. Otherwise it sets the flag of the whole grid.
void CGridModel::SetModified(BOOL bModified, int nRow, int nCol) {
  if (nRow > 0 && nCol > 0 && IsValid(nRow, nCol)) {
    UINT state = GetItemState(nRow, nCol);
    if (bModified) {
      SetItemState(nRow, nCol, state | GVIS_MODIFIED);
      m_bModified = TRUE;
    } else {
      // Clearing one cell leaves the grid's flag set, since other cells may still be modified.
      SetItemState(nRow, nCol, state & ~GVIS_MODIFIED);
    }
  } else {
    m_bModified = bModified;
  }
  // An unmodified grid must not hold modified cells, so their flags are cleared together with the
  // grid's.
  if (!m_bModified) {
    for (int row = 0; row < m_nRows; ++row) {
      for (int col = 0; col < m_nCols; ++col) {
        CGridCell* pCell = GetCell(row, col);
        if (pCell != NULL) pCell->state &= ~GVIS_MODIFIED;
      }
    }
  }
}

BOOL CGridModel::GetModified(int nRow, int nCol) const {
  if (nRow > 0 && nCol > 0) return (GetItemState(nRow, nCol) & GVIS_MODIFIED) != 0;
  return m_bModified;
}

// ---------------------------------------------------------------- keys and mouse

BOOL CGridModel::IsCellEditable(int nRow, int nCol) const {
  return m_bEditable && IsValid(nRow, nCol) && !(GetItemState(nRow, nCol) & GVIS_READONLY);
}

// Handles a key for the focus cell. FALSE, for no focus, an unknown key, or Tab at either end of
// the grid, lets the caller treat the key in another way.
BOOL CGridModel::MoveByKey(UINT nChar, BOOL bShift) {
  if (!IsValid(m_idCurrentCell)) return FALSE;
  CellId next = m_idCurrentCell;
  bool lineChange = false;
  switch (nChar) {
    case kKeyDown:
      if (next.row < m_nRows - 1) next.row++;
      break;
    case kKeyUp:
      if (next.row > m_nFixedRows) next.row--;
      break;
    case kKeyRight: {
      CRect rect = GetGridClientRect();
      CellId topLeft = GetTopleftNonFixedCell();
      int right = GetFixedColumnWidth();
      // Looks for the first column that does not fit completely before the client edge; it takes
      // the focus if it lies right of the present one.
      int col = topLeft.col;
      while (col < m_nCols) {
        right += GetColumnWidth(col);
        if (right > rect.right) break;
        ++col;
      }
      if (col > next.col && col < m_nCols) next.col = col;
      break;
    }
    case kKeyLeft: {
      CellId topLeft = GetTopleftNonFixedCell();
      if (topLeft.col - 1 >= m_nFixedCols) next.col = topLeft.col - 1;
      break;
    }
    case kKeyPageDown: {
      CellId oldTopLeft = GetTopleftNonFixedCell();
      // The view scrolls first and the focus then moves by as many rows, keeping its place in the
      // window: if the top row goes from 1 to 11, the focus goes from 4 to 14. If nothing
      // scrolled, it jumps to the last row.
      VScroll(kScrollPageDown);
      int moved = GetTopleftNonFixedCell().row - oldTopLeft.row;
      next.row = moved > 0 ? std::min(m_nRows - 1, next.row + moved) : m_nRows - 1;
      break;
    }
    case kKeyPageUp: {
      CellId oldTopLeft = GetTopleftNonFixedCell();
      VScroll(kScrollPageUp);
      int moved = oldTopLeft.row - GetTopleftNonFixedCell().row;
      next.row = moved > 0 ? std::max(m_nFixedRows, next.row - moved) : m_nFixedRows;
      break;
    }
    case kKeyHome:
      VScroll(kScrollTop);
      next.row = m_nFixedRows;
      break;
    case kKeyEnd:
      VScroll(kScrollBottom);
      next.row = m_nRows - 1;
      break;
    case kKeyTab:
      if (!bShift) {
        if (next.col < m_nCols - 1) {
          next.col++;
        } else if (next.row < m_nRows - 1) {
          // Tab past the last column goes on at the first data column of the next row. The flag
          // makes the scrolling below bring back the left edge too.
          next.row++;
          next.col = m_nFixedCols;
          lineChange = true;
        } else {
          return FALSE;
        }
      } else {
        if (next.col > m_nFixedCols) {
          next.col--;
        } else if (next.row > m_nFixedRows) {
          next.row--;
          next.col = m_nCols - 1;
          lineChange = true;
        } else {
          return FALSE;
        }
      }
      break;
    case kKeyDelete:
      if (IsCellEditable(next.row, next.col)) {
        // The parent gets the same pair of notices as for an edit in place, around the change of
        // the text.
        NotifyParent(next.row, next.col, GVN_BEGINLABELEDIT);
        SetItemText(next.row, next.col, "");
        SetModified(TRUE, next.row, next.col);
        NotifyParent(next.row, next.col, GVN_ENDLABELEDIT);
        OnCellChanged(next.row, next.col, TRUE);
      }
      // The key counts as handled even when the cell cannot be edited.
      return TRUE;
    default:
      return FALSE;
  }

  if (next != m_idCurrentCell) {
    // OnSelecting needs a selecting mode, so one is set for this call alone. While the mouse is
    // selecting, the mode is already taken and DragSelectStep does the selecting itself.
    if (m_MouseMode == MOUSE_NOTHING) {
      m_PrevSelectedCellMap.RemoveAll();
      m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      // Shift keeps the start cell, so the selection grows from there. With Tab, Shift means the
      // direction and the selection starts anew.
      if (!bShift || nChar == kKeyTab) m_SelectionStartCell = next;
      OnSelecting(next);
      m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    // Page, Home and End keys have scrolled already, so the switch has no case for them.
    if (!IsCellVisible(next.row, next.col)) {
      switch (nChar) {
        case kKeyDown:
          VScroll(kScrollLineDown);
          break;
        case kKeyUp:
          VScroll(kScrollLineUp);
          break;
        case kKeyRight:
          HScroll(kScrollLineDown);
          break;
        case kKeyLeft:
          HScroll(kScrollLineUp);
          break;
        case kKeyTab:
          if (!bShift && lineChange) {
            VScroll(kScrollLineDown);
            HScroll(kScrollTop);
          } else if (!bShift) {
            HScroll(kScrollLineDown);
          } else if (lineChange) {
            VScroll(kScrollLineUp);
            HScroll(kScrollBottom);
          } else {
            HScroll(kScrollLineUp);
          }
          break;
        default:
          break;
      }
      OnGridChanged(FALSE);
    }
  }
  return TRUE;
}

void CGridModel::OnFixedRowClick(const CellId& cell) {
  if (!IsValid(cell)) return;
  if (m_bListMode) {
    if (!m_bSortOnClick) return;
    // A second click on the same column turns the order round. The sort column starts at -1, so
    // the first click on a heading sorts ascending.
    if (cell.col == m_SortColumn) {
      m_bAscending = !m_bAscending;
    } else {
      m_bAscending = TRUE;
      m_SortColumn = cell.col;
    }
    SortTextItems(m_SortColumn, m_bAscending);
    OnGridChanged(FALSE);
    return;
  }
  // A click in the corner, above the row headings, selects the whole grid instead of a column.
  if (cell.col < m_nFixedCols) {
    m_MouseMode = MOUSE_SELECT_ALL;
  } else {
    m_MouseMode = MOUSE_SELECT_COL;
  }
  OnSelecting(cell);
}

void CGridModel::OnFixedColumnClick(const CellId& cell) {
  if (!IsValid(cell)) return;
  m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}

// Sorts out what a press begins: an edit, a drag, sizing or a selection, in this order. It reads
// the mode from the last TrackDividers to know whether the cursor is on a divider.
void CGridModel::ButtonDown(CPoint point, BOOL bShift, BOOL bCtrl, BOOL bHadFocus) {
  m_LeftClickDownPoint = point;
  m_LeftClickDownCell = GetCellFromPt(point);
  if (!IsValid(m_LeftClickDownCell)) return;
  // With Shift the selection runs from the focus cell to the pressed one.
  m_SelectionStartCell = bShift ? m_idCurrentCell : m_LeftClickDownCell;

  // A press on the cell that already has the focus prepares an edit and leaves the selection as it
  // is.
  if (m_LeftClickDownCell == m_idCurrentCell) {
    m_MouseMode = MOUSE_PREPARE_EDIT;
    return;
  }
  const bool overDivider = m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE;
  if (!overDivider) {
    // A press on a heading puts the focus into the first data cell behind it: with 1 fixed row,
    // heading (0, 4) gives (1, 4).
    SetFocusCell(std::max(m_LeftClickDownCell.row, m_nFixedRows), std::max(m_LeftClickDownCell.col, m_nFixedCols));
  }

  // Checked before the selection changes below, because the press would otherwise replace the very
  // cells that are to be dragged.
  if (m_bAllowDragAndDrop && bHadFocus && IsCellSelected(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
    m_MouseMode = MOUSE_PREPARE_DRAG;
    return;
  }

  if (overDivider) {
    const bool column = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
    CPoint start;
    if (!GetCellOrigin(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &start)) {
      m_MouseMode = MOUSE_NOTHING;
      return;
    }
    // Near a cell's left (top) edge the divider is the one of the column (row) before.
    if (column && point.x - start.x <= kGridResizeCaptureRange && m_LeftClickDownCell.col > 0) {
      // This fails when the column before is scrolled out of view, and then nothing is sized.
      if (!GetCellOrigin(m_LeftClickDownCell.row, --m_LeftClickDownCell.col, &start)) m_MouseMode = MOUSE_NOTHING;
    } else if (!column && point.y - start.y <= kGridResizeCaptureRange && m_LeftClickDownCell.row > 0) {
      if (!GetCellOrigin(--m_LeftClickDownCell.row, m_LeftClickDownCell.col, &start)) m_MouseMode = MOUSE_NOTHING;
    }
    if (m_MouseMode == MOUSE_NOTHING) return;
    m_MouseMode = column ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
    m_nSizingIndex = column ? m_LeftClickDownCell.col : m_LeftClickDownCell.row;
    // The near edge of the sized column or row stays fixed, so ButtonUp gets the new size as the
    // distance from it.
    m_nSizingOrigin = column ? start.x : start.y;
    return;
  }

  if (bCtrl) {
    // With Ctrl the present selection is kept aside. SetSelectedRange adds these cells again on
    // each mouse move, so the new range can grow and shrink without losing them.
    m_PrevSelectedCellMap.RemoveAll();
    CArray<CellId, const CellId&> cells;
    GetSelectedCells(&cells);
    for (INT_PTR k = 0; k < cells.GetSize(); ++k)
      m_PrevSelectedCellMap.SetAt(MakeCellKey(cells[k].row, cells[k].col), cells[k]);
  } else {
    m_PrevSelectedCellMap.RemoveAll();
  }
  if (m_LeftClickDownCell.row < m_nFixedRows) {
    OnFixedRowClick(m_LeftClickDownCell);
  } else if (m_LeftClickDownCell.col < m_nFixedCols) {
    OnFixedColumnClick(m_LeftClickDownCell);
  } else {
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(m_LeftClickDownCell);
  }
}

// Extends a selection while the button is held. Moves over no cell are ignored, and the last range
// stays.
void CGridModel::MouseMoveSelect(CPoint point) {
  if (!IsValid(m_LeftClickDownCell)) return;
  if (m_MouseMode != MOUSE_SELECT_COL && m_MouseMode != MOUSE_SELECT_ROW && m_MouseMode != MOUSE_SELECT_CELLS) {
    return;
  }
  CellId cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  OnSelecting(cell);
  // The focus follows into data cells only, though headings still extend the selection.
  if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) SetFocusCell(cell);
}

// Ends the mouse action and returns whether the press had hit a cell. A release at the very point
// of the press changes no size.
BOOL CGridModel::ButtonUp(CPoint point) {
  if ((m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW) && point != m_LeftClickDownPoint) {
    if (m_MouseMode == MOUSE_SIZING_COL) {
      // With the edge at 120 and a release at 170 the column becomes 50 wide; a release left of
      // 120 gives 0.
      SetColumnWidth(m_nSizingIndex, std::max(0, (int)(point.x - m_nSizingOrigin)));
    } else {
      SetRowHeight(m_nSizingIndex, std::max(0, (int)(point.y - m_nSizingOrigin)));
    }
    OnGridChanged(TRUE);
  }
  m_MouseMode = MOUSE_NOTHING;
  m_nSizingIndex = -1;
  return IsValid(m_LeftClickDownCell);
}

// Rows are sized only from within the fixed columns, so without those there is no divider to
// catch.
BOOL CGridModel::MouseOverRowResizeArea(CPoint point) const {
  if (point.x < 0 || point.x >= GetFixedColumnWidth()) return FALSE;
  CellId cell = GetCellFromPt(point);
  CPoint start;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &start)) return FALSE;
  int end = start.y + GetRowHeight(cell.row);
  // Both sides of a divider count: just below the top edge belongs to the row before, just above
  // the bottom edge to this one. Row 0 has no row before it.
  return (point.y - start.y <= kGridResizeCaptureRange && cell.row != 0) || end - point.y <= kGridResizeCaptureRange;
}

BOOL CGridModel::MouseOverColumnResizeArea(CPoint point) const {
  if (point.y < 0 || point.y >= GetFixedRowHeight()) return FALSE;
  CellId cell = GetCellFromPt(point);
  CPoint start;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &start)) return FALSE;
  int end = start.x + GetColumnWidth(cell.col);
  return (point.x - start.x <= kGridResizeCaptureRange && cell.col != 0) || end - point.x <= kGridResizeCaptureRange;
}

// Overwrites the mode, so it must not run while a selection, drag or sizing is under way. In the
// fixed corner, where both kinds of divider can match, the column wins.
int CGridModel::TrackDividers(CPoint point) {
  if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
    m_MouseMode = MOUSE_OVER_COL_DIVIDE;
  } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
    m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
  } else {
    m_MouseMode = MOUSE_NOTHING;
  }
  return m_MouseMode;
}

// Needs the divider mode of the last TrackDividers, and picks the column or row by the same
// nearness rule as ButtonDown.
BOOL CGridModel::AutoSizeAtDivider(CPoint point) {
  CellId cell = GetCellFromPt(point);
  CPoint start;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &start)) return FALSE;
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
    int col = point.x - start.x <= kGridResizeCaptureRange && cell.col > 0 ? cell.col - 1 : cell.col;
    return AutoSizeColumn(col);
  }
  if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
    int row = point.y - start.y <= kGridResizeCaptureRange && cell.row > 0 ? cell.row - 1 : cell.row;
    return AutoSizeRow(row);
  }
  return FALSE;
}

// One step of selecting with the cursor outside the data area: the focus moves one step that way,
// scrolling if needed, and the selection is stretched to the cell at that edge. Both axes are
// handled, so beyond a corner it moves twice.
void CGridModel::DragSelectStep(CPoint point) {
  const CRect client = GetGridClientRect();
  const int fixedRowHeight = GetFixedRowHeight(), fixedColWidth = GetFixedColumnWidth();
  auto selectAt = [&](CPoint p) {
    // The point is pulled back into the client area, since beyond it the cell search could return
    // nothing.
    p.x = std::max((int)client.left, std::min((int)p.x, (int)client.right - 1));
    p.y = std::max((int)client.top, std::min((int)p.y, (int)client.bottom - 1));
    CellId cell = GetCellFromPt(p);
    if (IsValid(cell)) OnSelecting(cell);
  };
  if (point.y >= client.bottom) {
    MoveByKey(kKeyDown, FALSE);
    selectAt(CPoint(point.x, client.bottom - 1));
  } else if (point.y < fixedRowHeight) {
    MoveByKey(kKeyUp, FALSE);
    selectAt(CPoint(point.x, fixedRowHeight));
  }
  if (point.x >= client.right) {
    MoveByKey(kKeyRight, FALSE);
    selectAt(CPoint(client.right - 1, point.y));
  } else if (point.x < fixedColWidth) {
    MoveByKey(kKeyLeft, FALSE);
    selectAt(CPoint(fixedColWidth, point.y));
  }
}

// ---------------------------------------------------------------- clipboard texts

BOOL CGridModel::GetSelectedText(CString& text) const {
  // Writes the rectangle around the selection as lines ending in "\r\n" between rows, with tabs
  // between columns. FALSE means that nothing is selected.
  CellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return FALSE;
  std::string out;
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
    if (row > range.GetMinRow()) out += "\r\n";
    // When the selection starts further right, each line begins with the text of column 0. With
    // "X" there, and "a" and "b" selected around an unselected cell, the line is X, tab, a, tab,
    // tab, b.
    if (range.GetMinCol() > 0) {
      out += GetItemText(row, 0).str();
      out += '\t';
    }
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
      if (col > range.GetMinCol()) out += '\t';
      // The tab is already written, so an unselected cell leaves an empty place and the columns
      // stay aligned.
      if (!IsCellSelected(row, col)) continue;
      const CGridCell* pCell = GetCell(row, col);
      // An empty selected cell becomes one space, which tells it apart from an unselected one.
      out += pCell->szText.IsEmpty() ? std::string(" ") : pCell->szText.str();
    }
  }
  text = CString(out.data(), (int)out.size());
  return TRUE;
}

namespace {

// Splits at any byte of separators; every piece counts, empty ones too.
std::vector<std::string> SplitAt(const std::string& s, const char* separators) {
  // "a,,b" gives "a", "" and "b", and an empty string gives one empty piece, so the result is
  // never empty.
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    size_t at = s.find_first_of(separators, from);
    pieces.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return pieces;
    from = at + 1;
  }
}

}  // namespace

// Spreads the text from the target cell to the right and downward. "1", tab, "2", line end, "3"
// pasted at (2, 1) fills (2, 1), (2, 2) and (3, 1).
BOOL CGridModel::PasteText(const CellId& target, const char* text, int length) {
  if (!IsValid(target) || !IsCellEditable(target.row, target.col) || text == NULL || length < 0) return FALSE;
  // The text ends at the first zero byte, even when the given length goes further, as clipboard
  // memory can be larger than its text.
  const void* zero = memchr(text, '\0', length);
  std::string all(text, zero != NULL ? (const char*)zero - text : length);
  // Lines end at "\n" or "\r\n"; a line end closing the text starts no line.
  std::vector<std::string> lines = SplitAt(all, "\n");
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string& line = lines[n];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Commas separate cells as tabs do, so "1,234" fills two cells with 1 and 234.
    std::vector<std::string> tokens = SplitAt(line, "\t,");
    for (size_t k = 0; k < tokens.size(); ++k) {
      const int row = target.row + (int)n, col = target.col + (int)k;
      // Pieces that fall beyond the last row or column are dropped; the grid does not grow.
      if (!IsValid(row, col)) continue;
      CString value(tokens[k].data(), (int)tokens[k].size());
      value.Trim();
      NotifyParent(row, col, GVN_BEGINLABELEDIT);
      SetItemText(row, col, value);
      SetModified(TRUE, row, col);
      NotifyParent(row, col, GVN_ENDLABELEDIT);
      // Cells that were filled leave the selection, others keep their state.
      SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
    }
  }
  OnGridChanged(FALSE);
  return TRUE;
}

void CGridModel::EmptySelectedCells() {
  if (!m_bEditable) return;
  // Works on a copy of the selection, because the parent is notified inside the loop and may
  // change the live one. The cells stay selected afterwards.
  CArray<CellId, const CellId&> cells;
  GetSelectedCells(&cells);
  for (INT_PTR i = 0; i < cells.GetSize(); ++i) {
    const CellId& cell = cells[i];
    if (!IsCellEditable(cell.row, cell.col)) continue;
    NotifyParent(cell.row, cell.col, GVN_BEGINLABELEDIT);
    SetItemText(cell.row, cell.col, "");
    SetModified(TRUE, cell.row, cell.col);
    NotifyParent(cell.row, cell.col, GVN_ENDLABELEDIT);
  }
  OnGridChanged(FALSE);
}

BOOL CGridModel::StoreEditedText(int nRow, int nCol, const CString& text) {
  CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return FALSE;
  // Only a real change marks the cell as modified; ending an edit with the same text leaves the
  // flag alone and still returns TRUE.
  if (pCell->szText != text) {
    pCell->szText = text;
    SetModified(TRUE, nRow, nCol);
  }
  return TRUE;
}

// ---------------------------------------------------------------- printing

std::vector<int> CGridModel::LayOutPrintPages(int pageHeight) const {
  // Gives the first row of each page. With 1 fixed row, 4 data rows 20 high and a page of 50, the
  // pages start at rows 1 and 3. PrintRows stops by the same rule, so the two have to stay in
  // step.
  std::vector<int> starts;
  int used = 0;
  for (int row = m_nFixedRows; row < m_nRows; ++row) {
    const int height = GetRowHeight(row);
    // A page takes at least one row, so a row taller than the page gets a page to itself instead
    // of never fitting.
    if (starts.empty() || used + height > pageHeight) {
      starts.push_back(row);
      used = 0;
    }
    used += height;
  }
  return starts;
}

// Scrolls in single steps, one row or column each, until the cell is in the visible range.
void CGridModel::EnsureVisible(int nRow, int nCol) {
  if (!IsValid(nRow, nCol)) return;
  CellRange visible = GetVisibleNonFixedCellRange();
  // The distances are taken before any scrolling. A negative one means no movement in that
  // direction, and its loop does not run.
  int right = nCol - visible.GetMaxCol();
  int left = visible.GetMinCol() - nCol;
  int down = nRow - visible.GetMaxRow();
  int up = visible.GetMinRow() - nRow;
  while (right-- > 0) HScroll(kScrollLineDown);
  while (left-- > 0) HScroll(kScrollLineUp);
  while (down-- > 0) VScroll(kScrollLineDown);
  while (up-- > 0) VScroll(kScrollLineUp);
  // A cell cut at the bottom or right edge takes one more line.
  CRect rect, client = GetGridClientRect();
  if (GetCellRect(nRow, nCol, &rect)) {
    if (rect.right > client.right && nCol >= m_nFixedCols) HScroll(kScrollLineDown);
    if (rect.bottom > client.bottom && nRow >= m_nFixedRows) VScroll(kScrollLineDown);
  }
}
