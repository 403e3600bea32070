/*
 * Puts a window around the grid model: it turns Windows messages into model calls, and model
 * changes back into repaints, scroll bar updates and notifications to the parent. Painting runs
 * from OnPaint through OnDraw and DrawCells to DrawCell, while single changes go through
 * RedrawCell or an invalidated rectangle. Mouse handlers share m_MouseMode and m_LastMousePoint,
 * which carry a press through to its move and release. Clipboard and drag and drop meet in
 * CopyTextFromGrid and PasteTextToGrid. Editing goes out through OnEditCell and returns as a
 * notification to OnEndInPlaceEdit. Cell rectangles here include their right and bottom pixels, so
 * GDI calls that exclude those edges get one added.
 */
#include "grid/GridCtrl.h"

#include <cstring>

#include "grid/GridMemDC.h"
#include "grid/InPlaceEdit.h"
#include "grid/TextFit.h"

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_GETDLGCODE()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_EDIT, OnEndInPlaceEdit)
  ON_COMMAND(ID_EDIT_CUT, OnEditCut)
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
  ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

BOOL CGridCtrl::s_bInOnSize = FALSE;

namespace {
// Compares every byte, so two records for the same font that differ only in unused bytes count as
// different. In FontFor that costs a temporary font and does not change what is drawn.
bool SameFont(const GRIDLOGFONT& a, const GRIDLOGFONT& b) { return memcmp(&a, &b, sizeof(a)) == 0; }
}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_bMustUninitOLE(FALSE), m_nPageHeight(0) {
  RegisterWindowClass();
  // Drag and drop needs OLE on this thread; a program that started it itself
  // keeps it to the end.
  if (!AfxOleIsInitialized()) {
    // A success code, including the one that says OLE was already running, has to be balanced by
    // one OleUninitialize, which the flag leaves to the destructor.
    if (FAILED(::OleInitialize(nullptr))) {
      AfxMessageBox("OLE initialization failed. Make sure that the OLE libraries are the correct version");
    } else {
      m_bMustUninitOLE = TRUE;
    }
  }
  SetSystemColours(::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_3DFACE),
                   ::GetSysColor(COLOR_3DSHADOW));
  NONCLIENTMETRICSA ncm;
  memset(&ncm, 0, sizeof(ncm));
  // The size of the record before the padded-border field, which older systems reject.
  ncm.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
  // If the query fails, m_Logfont keeps the font the model gave it.
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) {
    m_Logfont = ncm.lfMessageFont;
  }
  m_BoldLogfont = m_Logfont;
  m_BoldLogfont.lfWeight = 600;
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
}

// The window goes here rather than in the base destructor, so that this class's OnDestroy still
// runs and revokes the drop target. OLE is shut down last because that revocation needs it.
CGridCtrl::~CGridCtrl() {
  DeleteAllItems();
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_bMustUninitOLE) ::OleUninitialize();
}

BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASSA wndcls;
  HINSTANCE hInst = AfxGetInstanceHandle();
  // A class registered by an earlier grid in this module is reused, so calling this for each new
  // grid does no harm.
  if (::GetClassInfoA(hInst, GRIDCTRL_CLASSNAME, &wndcls)) return TRUE;
  memset(&wndcls, 0, sizeof(wndcls));
  // CS_DBLCLKS is what makes Windows send double-click messages at all; without it OnLButtonDblClk
  // would not be called.
  wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wndcls.lpfnWndProc = ::DefWindowProcA;
  wndcls.hInstance = hInst;
  wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  // Windows expects a system colour used as a class brush to be given as its index plus one.
  wndcls.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
  wndcls.lpszClassName = GRIDCTRL_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) {
    AfxThrowResourceException();
    return FALSE;
  }
  return TRUE;
}

// CWnd::Create runs PreSubclassWindow on the way, so by the time it returns ApplyFont has handed
// its measured sizes to the model. The drop target and the tip come afterwards because both need
// an existing window.
BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  m_DropTarget.Register(this);
  if (m_bTitleTips) m_TitleTip.Create(this);
  // Heights and widths set before the window existed are replaced by the defaults here.
  for (int i = 0; i < m_nRows; ++i) m_arRowHeights[i] = m_nDefCellHeight;
  for (int i = 0; i < m_nCols; ++i) m_arColWidths[i] = m_nDefCellWidth;
  ResetScrollBars();
  return TRUE;
}

// MFC calls this both for a window made by Create and for an existing one that is being attached,
// so the fonts are ready either way.
void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ApplyFont(m_Logfont);
  ResetScrollBars();
}

// ---------------------------------------------------------------- font

void CGridCtrl::ApplyFont(const LOGFONTA& lf) {
  // The old GDI fonts must be deleted before the same CFont objects can take new ones.
  m_Font.DeleteObject();
  m_BoldFont.DeleteObject();
  m_Font.CreateFontIndirect(&lf);
  m_BoldLogfont = lf;
  m_BoldLogfont.lfWeight = 600;
  m_BoldFont.CreateFontIndirect(&m_BoldLogfont);

  int margin = 0, defHeight = m_nDefCellHeight, defWidth = m_nDefCellWidth;
  HDC hdc = ::GetDC(m_hWnd);
  if (hdc != nullptr) {
    HGDIOBJ old = ::SelectObject(hdc, m_Font.m_hObject);
    SIZE blank = {0, 0};
    ::GetTextExtentPoint32A(hdc, " ", 1, &blank);
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    margin = blank.cx;
    // With a blank 4 pixels wide, a text height of 16, no external leading and an average
    // character of 7, the margin is 4, the default height 0 + 8 + 16 = 24 and the default width 8
    // + 84 = 92.
    defHeight = tm.tmExternalLeading + 2 * margin + tm.tmHeight;
    defWidth = 2 * margin + 12 * tm.tmAveCharWidth;
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
  }
  // The model gets the result even when no device context was available; the margin is then 0 and
  // the default sizes stay as they were.
  SetGridLogFont(lf, margin, defHeight, defWidth);
}

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM lParam) {
  LRESULT result = Default();
  LOGFONTA lf;
  // Only the description of the caller's font is read, and ApplyFont builds the grid's own fonts
  // from it, so the caller keeps ownership of its handle. A null handle or one that does not yield
  // a full record leaves the fonts alone.
  if (hFont != 0 && ::GetObjectA((HFONT)hFont, sizeof(lf), &lf) == sizeof(lf)) {
    ApplyFont(lf);
  }
  (void)lParam;
  if (m_hWnd != nullptr) Invalidate();
  return result;
}

// Gives out the grid's own font, not the handle that came with WM_SETFONT.
LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) { return (LRESULT)(HFONT)m_Font; }

// Picks a font without creating one where it can: the grid font, its bold twin, or else a new font
// placed in temp. The handle returned may belong to temp, so temp must outlive its use and the
// font must be selected out of the context before temp is destroyed.
HFONT CGridCtrl::FontFor(const GRIDLOGFONT& lf, BOOL bBold, CFont& temp) const {
  if (m_Font.m_hObject != nullptr && SameFont(lf, m_Logfont)) return bBold ? (HFONT)m_BoldFont : (HFONT)m_Font;
  if (bBold && m_BoldFont.m_hObject != nullptr && SameFont(lf, m_BoldLogfont)) return m_BoldFont;
  LOGFONTA made = lf;
  if (bBold) made.lfWeight = 600;
  temp.CreateFontIndirect(&made);
  return temp;
}

CSize CGridCtrl::MeasureText(const CString& text, const GRIDLOGFONT& lf, BOOL bBold) const {
  HDC hdc = ::GetDC(m_hWnd);
  // Without a device context the model's own estimate stands in for a real measurement.
  if (hdc == nullptr) return CGridModel::MeasureText(text, lf, bBold);
  CFont temp;
  HGDIOBJ old = ::SelectObject(hdc, FontFor(lf, bBold, temp));
  SIZE size = {0, 0};
  // Empty text measures as width 0 but still one line high, so an empty cell does not collapse
  // when sized to its content.
  if (text.IsEmpty()) {
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    size.cy = tm.tmHeight;
  } else {
    ::GetTextExtentPoint32A(hdc, text, text.GetLength(), &size);
  }
  ::SelectObject(hdc, old);
  ::ReleaseDC(m_hWnd, hdc);
  return CSize(size);
}

CSize CGridCtrl::GetCellExtent(int nRow, int nCol, CDC*) { return GetCellExtentOf(nRow, nCol); }

// ---------------------------------------------------------------- window hooks of the model

CRect CGridCtrl::GetGridClientRect() const {
  // Before the window exists the model answers with its own rectangle, which lets layout code run
  // early.
  if (m_hWnd == nullptr) return CGridModel::GetGridClientRect();
  CRect rect;
  ::GetClientRect(m_hWnd, &rect);
  return rect;
}

// A forced change is drawn at once through RedrawCell; otherwise the cell is only marked and drawn
// with the next WM_PAINT. While drawing is off nothing is recorded, and SetRedraw makes up for it
// by repainting everything.
void CGridCtrl::OnCellChanged(int nRow, int nCol, BOOL bForce) {
  if (m_hWnd == nullptr || !m_bAllowDraw) return;
  if (bForce) {
    RedrawCell(nRow, nCol);
  } else {
    InvalidateCellRect(CellId(nRow, nCol));
  }
}

void CGridCtrl::OnGridChanged(BOOL bLayout) {
  if (m_hWnd == nullptr || !m_bAllowDraw) return;
  // The bars come first because changing them can alter the client area that the repaint then
  // covers.
  if (bLayout) ResetScrollBars();
  Invalidate();
}

void CGridCtrl::OnScrolled() {
  if (m_hWnd == nullptr) return;
  ::SetScrollPos(m_hWnd, SB_VERT, m_nVScrollPos, TRUE);
  ::SetScrollPos(m_hWnd, SB_HORZ, m_nHScrollPos, TRUE);
  Invalidate();
}

// Work is done only on the step from off to on. Turning drawing on when it is already on repaints
// nothing, and the calls do not nest: one call with TRUE undoes several with FALSE.
void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars) {
  BOOL bWasOff = !m_bAllowDraw;
  m_bAllowDraw = bAllowDraw;
  if (bAllowDraw && bWasOff && m_hWnd != nullptr) {
    if (bResetScrollBars) ResetScrollBars();
    Invalidate();
  }
}

void CGridCtrl::ResetScrollBars() {
  if (!m_bAllowDraw || m_hWnd == nullptr) return;
  if (!ComputeScrollRanges()) {
    // No room beyond the fixed cells: the bars keep what they had, unless the
    // grid has no non-fixed cells at all.
    if (m_nVScrollMax == 0 && m_nHScrollMax == 0) {
      ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    }
    return;
  }
  SCROLLINFO si;
  memset(&si, 0, sizeof(si));
  si.cbSize = sizeof(si);
  si.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
  si.nMin = 0;
  si.nMax = m_nVScrollMax;
  // With a largest position of 0 there is nothing to scroll, so the page is given as 0 too.
  si.nPage = m_nVScrollMax > 0 ? m_nVScrollPage : 0;
  si.nPos = m_nVScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  si.nMax = m_nHScrollMax;
  si.nPage = m_nHScrollMax > 0 ? m_nHScrollPage : 0;
  si.nPos = m_nHScrollPos;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
}

// Sends a WM_NOTIFY and returns the receiver's answer, or 0 when there is no window or nobody to
// tell. The record lives on the stack, so the receiver may use its pointer only during the call.
LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return 0;
  NM_GRIDVIEW nmgv;
  nmgv.iRow = nRow;
  nmgv.iColumn = nCol;
  nmgv.hdr.hwndFrom = m_hWnd;
  nmgv.hdr.idFrom = GetDlgCtrlID();
  nmgv.hdr.code = nMessage;
  // A child window has no owner, so for a normal control the parent gets the message; an owned
  // popup reports to its owner.
  HWND hTarget = ::GetWindow(m_hWnd, GW_OWNER);
  if (hTarget == nullptr) hTarget = ::GetParent(m_hWnd);
  if (hTarget == nullptr) return 0;
  return ::SendMessageA(hTarget, WM_NOTIFY, nmgv.hdr.idFrom, (LPARAM)&nmgv);
}

// ---------------------------------------------------------------- painting

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  if (m_bDoubleBuffer) {
    CRect rect(dc.m_ps.rcPaint);
    // The CPaintDC above has already validated the window by now, so leaving early does not cause
    // another WM_PAINT.
    if (rect.IsRectEmpty()) return;
    CGridMemDC memDC(&dc, &rect);
    OnDraw(&memDC);
  } else {
    OnDraw(&dc);
  }
}

// Reports the background as erased without touching it. OnDraw fills it through EraseBkgnd, in the
// same pass as the cells, which avoids flicker.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// Fills the whole client area: fixed columns, fixed rows, the ordinary cells, then whatever lies
// right of and below the last visible cell. Neighbouring fills overlap by a pixel and the later
// one wins, so their order matters: with fixed columns 80 wide, the first covers x 0 to 79 and the
// next starts at 79.
void CGridCtrl::EraseBkgnd(CDC* pDC) {
  CRect visRect, clientRect = GetGridClientRect();
  GetVisibleNonFixedCellRange(&visRect);
  int fixedColWidth = GetFixedColumnWidth();
  int fixedRowHeight = GetFixedRowHeight();

  pDC->FillSolidRect(CRect(0, 0, fixedColWidth, visRect.bottom), m_crFixedBkColour);
  pDC->FillSolidRect(CRect(fixedColWidth - 1, 0, visRect.right, fixedRowHeight), m_crFixedBkColour);
  pDC->FillSolidRect(CRect(fixedColWidth - 1, fixedRowHeight - 1, visRect.right, visRect.bottom),
                     m_crTextBkColour);
  if (visRect.right < clientRect.right) {
    pDC->FillSolidRect(CRect(visRect.right, 0, clientRect.right, clientRect.bottom), m_crBkColour);
  }
  if (visRect.bottom < clientRect.bottom) {
    pDC->FillSolidRect(CRect(0, visRect.bottom, visRect.right, clientRect.bottom), m_crBkColour);
  }
}

void CGridCtrl::OnDraw(CDC* pDC) {
  CRect clipRect;
  if (pDC->GetClipBox(&clipRect) == ERROR) return;
  EraseBkgnd(pDC);
  HGDIOBJ oldFont = m_Font.m_hObject != nullptr ? ::SelectObject(pDC->m_hDC, m_Font.m_hObject) : nullptr;
  // Tells DrawCell which font is already selected in this context. It must be cleared after the
  // cells are drawn, because RedrawCell draws on other contexts where that font is not selected,
  // and its text would then come out in the wrong one.
  m_hPaintFont = oldFont != nullptr ? (HFONT)m_Font : nullptr;
  DrawCells(pDC, clipRect);
  m_hPaintFont = nullptr;
  if (oldFont != nullptr) ::SelectObject(pDC->m_hDC, oldFont);
}

// Cells of rows firstRow..lastRow and columns firstCol..lastCol, laid out from
// (left, top); only those that meet the clip box are drawn.
void CGridCtrl::DrawCellBlock(CDC* pDC, const CRect& clipRect, int firstRow, int lastRow, int top, int firstCol,
                              int lastCol, int left) {
  CRect rect;
  // Each cell starts one pixel past the end of the one before, so the running edge begins one
  // short. From left 0, columns 80 and 50 wide cover 0 to 79 and 80 to 129.
  rect.bottom = top - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
    // Positions only grow, so the first row past the clip box ends the loop, while a row before it
    // is merely skipped. The column loop works the same way.
    if (rect.top > clipRect.bottom) break;
    if (rect.bottom < clipRect.top) continue;
    rect.right = left - 1;
    for (int col = firstCol; col <= lastCol; ++col) {
      rect.left = rect.right + 1;
      rect.right = rect.left + GetColumnWidth(col) - 1;
      if (rect.left > clipRect.right) break;
      if (rect.right < clipRect.left) continue;
      DrawCell(pDC, row, col, rect);
    }
  }
}

void CGridCtrl::DrawCells(CDC* pDC, const CRect& clipRect) {
  int fixedRowHeight = GetFixedRowHeight();
  int fixedColWidth = GetFixedColumnWidth();
  CRect visRect;
  CellRange visible = GetVisibleNonFixedCellRange(&visRect);
  int minVisibleRow = visible.GetMinRow(), minVisibleCol = visible.GetMinCol();
  int maxVisibleRow = visible.GetMaxRow(), maxVisibleCol = visible.GetMaxCol();
  // The visible rows and columns lie past the fixed ones, or there are none.
  const bool rowsVisible = minVisibleRow >= m_nFixedRows;
  const bool colsVisible = minVisibleCol >= m_nFixedCols;

  DrawCellBlock(pDC, clipRect, 0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0);  // corner
  if (colsVisible)  // fixed rows over the visible columns
    DrawCellBlock(pDC, clipRect, 0, m_nFixedRows - 1, 0, minVisibleCol, maxVisibleCol, fixedColWidth);
  if (rowsVisible)  // fixed columns of the visible rows
    DrawCellBlock(pDC, clipRect, minVisibleRow, maxVisibleRow, fixedRowHeight, 0, m_nFixedCols - 1, 0);
  if (rowsVisible && colsVisible)
    DrawCellBlock(pDC, clipRect, minVisibleRow, maxVisibleRow, fixedRowHeight, minVisibleCol, maxVisibleCol,
                  fixedColWidth);

  // The lines are drawn after the cells because the cell fills would cover them. A negative first
  // row or column means no ordinary cell is visible.
  if (m_nGridLines == GVL_NONE || minVisibleRow < 0 || minVisibleCol < 0) return;
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 0, m_crGridColour)) return;
  HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, pen.m_hObject);
  if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
    int x = fixedColWidth;
    for (int col = minVisibleCol; col <= maxVisibleCol; ++col) {
      x += GetColumnWidth(col);
      // The line takes the last pixel of the column, not an extra one: with fixed columns 80 wide
      // and a column of 50, x becomes 130 and the line is at 129. RedrawCell puts its lines on the
      // same pixels.
      pDC->MoveTo(x - 1, fixedRowHeight);
      pDC->LineTo(x - 1, visRect.bottom);
    }
  }
  if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
    int y = fixedRowHeight;
    for (int row = minVisibleRow; row <= maxVisibleRow; ++row) {
      y += GetRowHeight(row);
      pDC->MoveTo(fixedColWidth, y - 1);
      pDC->LineTo(visRect.right, y - 1);
    }
  }
  ::SelectObject(pDC->m_hDC, oldPen);
}

BOOL CGridCtrl::DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL) {
  if (!m_bAllowDraw) return FALSE;
  const CGridCell* pCell = GetCell(nRow, nCol);
  if (pCell == nullptr) return FALSE;
  const BOOL printing = pDC->IsPrinting();
  COLORREF textBkClr = GetCellBkColourToDraw(*pCell);
  COLORREF textClr = GetCellFgColourToDraw(*pCell);
  // The context's state is put back piece by piece: a saved and restored
  // context costs more than the whole cell on some systems.
  int oldBkMode = pDC->SetBkMode(TRANSPARENT);

  // A focused cell is drawn as focused even when it is also selected. On a printer focus,
  // selection and drop marks are left out, so each cell gets its plain fill.
  if ((pCell->state & GVIS_FOCUSED) && !printing) {
    // The rectangle includes its last pixels but FillSolidRect leaves out the right and bottom
    // edges, hence the added one: 0 to 79 is passed as 0 to 80.
    pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), textBkClr);
    HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
    pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    ::SelectObject(pDC->m_hDC, oldBrush);
    ::SelectObject(pDC->m_hDC, oldPen);
    CRect focus(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    pDC->DrawFocusRect(&focus);
    // Shrinks the area for the text and the drop frame so that they stay inside the focus frame.
    rect.DeflateRect(1, 1);
  } else if ((pCell->state & GVIS_SELECTED) && !printing) {
    pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), textBkClr);
    pDC->FillSolidRect(CRect(rect.left, rect.bottom, rect.right + 1, rect.bottom + 1), RGB(125, 125, 125));
  } else {
    pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), textBkClr);
  }

  if ((pCell->state & GVIS_DROPHILITED) && !printing) {
    CBrush black(RGB(0, 0, 0));
    CRect frame(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    pDC->FrameRect(&frame, &black);
  }

  if (!pCell->szText.IsEmpty()) {
    COLORREF oldTextClr = pDC->SetTextColor(textClr);
    CFont temp;
    HFONT font = FontFor(pCell->lfFont, FALSE, temp);
    // A paint selects the grid font once for all its cells.
    HGDIOBJ oldFont = font != m_hPaintFont ? ::SelectObject(pDC->m_hDC, font) : nullptr;
    CRect textRect(rect.left + m_nMargin, rect.top, rect.right + 1 - m_nMargin, rect.bottom + 1);
    DrawCellText(pDC, pCell->szText, textRect, pCell->nFormat);
    // The font must be out of the context before temp goes out of scope, because GDI does not
    // properly delete a font that is still selected.
    if (oldFont != nullptr) ::SelectObject(pDC->m_hDC, oldFont);
    pDC->SetTextColor(oldTextClr);
  }
  pDC->SetBkMode(oldBkMode);
  return TRUE;
}

// A one-line text wider than its room keeps its start: it is cut after the last
// whole character that fits and drawn from the left, whatever its alignment, so
// a right-aligned title does not lose its first characters or show half of one.
void CGridCtrl::DrawCellText(CDC* pDC, const CString& text, CRect& textRect, UINT nFormat) {
  const int length = text.GetLength();
  const int room = textRect.Width();
  auto extent = [&](int bytes) {
    SIZE size = {};
    ::GetTextExtentPoint32A(pDC->m_hDC, text, bytes, &size);
    return (int)size.cx;
  };
  const bool oneLine = (nFormat & DT_SINGLELINE) || text.FindOneOf("\r\n") < 0;
  // Text that has line breaks, wraps or is only being measured goes straight to DrawText, as does
  // a line that fits. With characters of 7 pixels and a room of 100, a line of 20 characters is
  // 140 wide and is cut to 14, which take 98.
  if (!oneLine || (nFormat & (DT_WORDBREAK | DT_CALCRECT)) || extent(length) <= room) {
    pDC->DrawText(text, &textRect, nFormat);
    return;
  }
  int fit = FitWholeCharacters(text, length, room, extent);
  if (fit == 0) return;
  CString shown(text, fit);
  // DT_LEFT is zero, so adding it would not cancel centring or right alignment; those bits have to
  // be removed.
  pDC->DrawText(shown, &textRect, (nFormat & ~(UINT)(DT_CENTER | DT_RIGHT)) | DT_LEFT);
}

BOOL CGridCtrl::InvalidateCellRect(const CellId& cell) {
  if (m_hWnd == nullptr || !IsValid(cell)) return FALSE;
  CRect rect;
  if (!GetCellRect(cell, &rect)) return FALSE;
  // InvalidateRect leaves out the right and bottom edges, so one more pixel brings in the cell's
  // last column and row.
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

// Draws one cell immediately, on the caller's context or on one it fetches and releases itself. It
// repeats the grid lines because DrawCell's fill has just covered them. The result is FALSE when
// the cell cannot be seen, drawing is off or no context could be had.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC) {
  if (!m_bAllowDraw || m_hWnd == nullptr || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
  BOOL releaseDC = FALSE;
  if (pDC == nullptr) {
    pDC = GetDC();
    if (pDC == nullptr) {
      // With no context to draw on, the cell is left to the next WM_PAINT.
      InvalidateCellRect(CellId(nRow, nCol));
      return FALSE;
    }
    releaseDC = TRUE;
  }
  BOOL result = DrawCell(pDC, nRow, nCol, rect, TRUE);
  if (!IsCellFixed(nRow, nCol) && m_nGridLines != GVL_NONE) {
    CPen pen;
    if (pen.CreatePen(PS_SOLID, 0, m_crGridColour)) {
      HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, pen.m_hObject);
      if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        pDC->MoveTo(rect.left, rect.bottom);
        // LineTo does not draw its end point, so the line runs one pixel further to reach the
        // cell's last one.
        pDC->LineTo(rect.right + 1, rect.bottom);
      }
      if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom + 1);
      }
      ::SelectObject(pDC->m_hDC, oldPen);
    }
  }
  if (releaseDC) ReleaseDC(pDC);
  return result;
}

BOOL CGridCtrl::RedrawRow(int row) {
  if (!m_bAllowDraw || m_hWnd == nullptr || row < 0 || row >= m_nRows) return FALSE;
  CDC* pDC = GetDC();
  // Cells out of sight drop out inside RedrawCell. If no context was obtained, each call tries for
  // its own and otherwise invalidates its cell.
  for (int col = 0; col < m_nCols; ++col) RedrawCell(row, col, pDC);
  if (pDC != nullptr) ReleaseDC(pDC);
  return TRUE;
}

BOOL CGridCtrl::RedrawColumn(int col) {
  if (!m_bAllowDraw || m_hWnd == nullptr || col < 0 || col >= m_nCols) return FALSE;
  CDC* pDC = GetDC();
  for (int row = 0; row < m_nRows; ++row) RedrawCell(row, col, pDC);
  if (pDC != nullptr) ReleaseDC(pDC);
  return TRUE;
}

// ---------------------------------------------------------------- messages

void CGridCtrl::OnSize(UINT, int, int) {
  // Showing or hiding a scroll bar changes the client area and sends WM_SIZE again from inside
  // this handler; the flag stops that recursion. It is static, so a size message for any other
  // grid that arrives meanwhile is passed over too.
  if (s_bInOnSize) return;
  s_bInOnSize = TRUE;
  // Taking the focus ends an edit in place before the cells move.
  SetFocus();
  Default();
  ResetScrollBars();
  s_bInOnSize = FALSE;
}

void CGridCtrl::OnDestroy() {
  // The drop target has to be revoked while the window handle is still valid.
  m_DropTarget.Revoke();
  if (m_TitleTip.m_hWnd != nullptr) m_TitleTip.DestroyWindow();
  Default();
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  if (GetFocus() != this) SetFocus();
  m_TitleTip.Hide();
  int trackPos = 0;
  // The scroll message carries only 16 bits of thumb position, so 70000 would arrive as 4464.
  // Asking the bar itself gives the full value. Other codes do not use a position and pass 0.
  if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    trackPos = si.nTrackPos;
  }
  VScroll(nSBCode, trackPos);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
  if (GetFocus() != this) SetFocus();
  m_TitleTip.Hide();
  int trackPos = 0;
  if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(m_hWnd, SB_HORZ, &si);
    trackPos = si.nTrackPos;
  }
  HScroll(nSBCode, trackPos);
}

// ---------------------------------------------------------------- keys

BOOL CGridCtrl::HandleKey(UINT nChar) {
  if (!IsValid(m_idCurrentCell)) return FALSE;
  // A negative key state means the key is down. Ctrl with a letter other than these four falls
  // through to MoveByKey.
  if (::GetKeyState(VK_CONTROL) < 0) {
    switch (nChar) {
      case 'A': OnEditSelectAll(); return TRUE;
      case 'C': OnEditCopy(); return TRUE;
      case 'V': OnEditPaste(); return TRUE;
      case 'X': OnEditCut(); return TRUE;
      default: break;
    }
  }
  return MoveByKey(nChar, ::GetKeyState(VK_SHIFT) < 0);
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  m_TitleTip.Hide();
  // HandleKey reports whether it used the key; only unused keys get the default handling.
  if (!HandleKey(nChar)) Default();
}

void CGridCtrl::OnChar(UINT nChar, UINT, UINT) {
  // Typing opens the editor on the current cell, with the character passed along. Ctrl
  // combinations also arrive here as control characters and must not open it, and a Tab that the
  // grid handles itself has already been dealt with as a key press.
  if (::GetKeyState(VK_CONTROL) >= 0 && m_MouseMode == MOUSE_NOTHING && !(nChar == VK_TAB && m_bHandleTabKey)) {
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, nChar);
  }
  Default();
}

UINT CGridCtrl::OnGetDlgCode() {
  // In a dialog, arrows and characters would otherwise go to the dialog's own keyboard handling.
  // Tab is claimed only when the grid uses it, and Ctrl+Tab is left alone so the user can still
  // leave the grid.
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_bHandleTabKey && ::GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
  return code;
}

// ---------------------------------------------------------------- mouse

void CGridCtrl::InvertSizingLine(CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Inverting the same pixels twice restores them, so each line drawn must be erased by a second
  // call at the same point and in the same sizing mode. m_LastMousePoint holds the point of the
  // line now on screen.
  CRect line = m_MouseMode == MOUSE_SIZING_COL ? CRect(point.x, client.top, point.x + 2, client.bottom)
                                               : CRect(client.left, point.y, client.right, point.y + 2);
  CDC* pDC = GetDC();
  if (pDC == nullptr) return;
  pDC->InvertRect(&line);
  ReleaseDC(pDC);
}

void CGridCtrl::OfferTitleTip(CPoint point) {
  CellId cell = GetCellFromPt(point);
  CRect rect;
  if (!IsValid(cell) || !GetCellRect(cell, &rect)) return;
  rect.right++;
  rect.bottom++;
  m_TitleTip.Show(rect, GetItemText(cell.row, cell.col), 0, &rect, GetItemFont(cell.row, cell.col));
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Moves outside the client area are not handled here; during a selection the timer carries on
  // from the cursor's position instead.
  if (m_MouseMode != MOUSE_DRAGGING && !client.PtInRect(point)) {
    Default();
    return;
  }
  if (!(nFlags & MK_LBUTTON) || m_MouseMode == MOUSE_NOTHING) {
    int mode = TrackDividers(point);
    ::SetCursor(::LoadCursorA(nullptr, mode == MOUSE_OVER_COL_DIVIDE   ? IDC_SIZEWE
                                       : mode == MOUSE_OVER_ROW_DIVIDE ? IDC_SIZENS
                                                                       : IDC_ARROW));
    // Only for a mouse that moved: the move the system makes when a hidden tip
    // lets go of the mouse must not bring the tip back.
    if (mode == MOUSE_NOTHING && m_bTitleTips && point != m_LastMousePoint) OfferTitleTip(point);
  } else if (IsValid(m_LeftClickDownCell)) {
    switch (m_MouseMode) {
      case MOUSE_SELECT_COL:
      case MOUSE_SELECT_ROW:
      case MOUSE_SELECT_CELLS:
        MouseMoveSelect(point);
        break;
      case MOUSE_SIZING_COL:
      case MOUSE_SIZING_ROW:
        // Erases the line at the old point, then draws it at the new one. The old point is
        // overwritten only at the end of this handler.
        InvertSizingLine(m_LastMousePoint);
        InvertSizingLine(point);
        break;
      case MOUSE_PREPARE_DRAG:
        // The point is stored first because OnBeginDrag does not return until the drag has ended.
        m_LastMousePoint = point;
        OnBeginDrag();
        return;
      default:
        break;
    }
  }
  m_LastMousePoint = point;
  Default();
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // Read before SetFocus, since ButtonDown is told whether the grid had the focus before this
  // click.
  BOOL hadFocus = ::GetFocus() == m_hWnd;
  if (!hadFocus) SetFocus();
  m_TitleTip.Hide();
  ButtonDown(point, (nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0, hadFocus);
  m_LastMousePoint = point;
  if (!IsValid(m_LeftClickDownCell)) return;
  switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
    case MOUSE_PREPARE_DRAG:
      // These two modes wait for what comes next: a release opens the editor, a move starts a
      // drag. Neither needs the capture or the timer.
      return;
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
      SetCapture();
      InvertSizingLine(point);
      // The cursor stays beyond the edge the row or column grows from.
      CRect clip;
      GetClientRect(&clip);
      if (m_MouseMode == MOUSE_SIZING_COL) {
        // With an origin of 100 the pointer cannot go left of 101, so the column being sized
        // cannot be dragged to a negative width.
        clip.left = GetSizingOrigin() + 1;
      } else {
        clip.top = GetSizingOrigin() + 1;
      }
      // ClipCursor works in screen coordinates.
      ClientToScreen(&clip);
      ::ClipCursor(&clip);
      return;
    }
    default:
      SetCapture();
      // The mouse sends nothing while it rests outside the window, so the timer keeps the
      // selection going there.
      SetTimer(kGridDragSelectTimer, kGridDragSelectInterval);
      return;
  }
}

void CGridCtrl::OnLButtonUp(UINT, CPoint point) {
  Default();
  ::ClipCursor(nullptr);
  // Releasing the capture sends WM_CAPTURECHANGED with no new window. OnCaptureChanged ignores
  // that case, so the sizing line is still there for the next step to erase.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  KillTimer(kGridDragSelectTimer);
  // This has to come before ButtonUp, while m_MouseMode still tells whether the line is vertical
  // or horizontal.
  if (m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW) InvertSizingLine(m_LastMousePoint);
  if (m_MouseMode == MOUSE_PREPARE_EDIT) OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
  BOOL bValidDown = ButtonUp(point);
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  if (bValidDown) {
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (hOwner == nullptr) hOwner = ::GetParent(m_hWnd);
    // The click is posted, not sent, so the parent handles it after this release has been dealt
    // with.
    if (hOwner != nullptr) ::PostMessageA(hOwner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)m_hWnd);
  }
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
  // The divider under the cursor, whatever the press before it left behind.
  if (m_MouseMode == MOUSE_NOTHING) TrackDividers(point);
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
    AutoSizeAtDivider(point);
    Invalidate();
  } else if (m_MouseMode == MOUSE_NOTHING) {
    CellId cell = GetCellFromPt(point);
    if (IsValid(cell) && cell.row >= m_nFixedRows) {
      if (cell.col >= m_nFixedCols) {
        // The first press of the double click has already had its turn at choosing the current
        // cell, so that cell is opened. In list mode a fixed column cell is opened by its own
        // position instead.
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
      } else if (m_bListMode) {
        OnEditCell(cell.row, cell.col, VK_LBUTTON);
      }
    }
  }
  Default();
}

BOOL CGridCtrl::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }

void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kGridDragSelectTimer) {
    Default();
    return;
  }
  // A timer message carries no mouse position, and the cursor may be outside the window, so it is
  // asked for here.
  POINT cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  DragSelectStep(CPoint(cursor));
}

BOOL CGridCtrl::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  if (nHitTest != HTCLIENT) return (BOOL)Default();
  switch (m_MouseMode) {
    case MOUSE_OVER_COL_DIVIDE: ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE)); break;
    case MOUSE_OVER_ROW_DIVIDE: ::SetCursor(::LoadCursorA(nullptr, IDC_SIZENS)); break;
    // During a drag the OLE loop chooses the cursor, so it is left as it is.
    case MOUSE_DRAGGING: break;
    default: ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW)); break;
  }
  return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
  // Acts only when another window takes the mouse. The grid's own ReleaseCapture arrives with a
  // null window and is finished by OnLButtonUp.
  if (pWnd != nullptr && pWnd->m_hWnd != m_hWnd) {
    KillTimer(kGridDragSelectTimer);
    if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
    // Sizing cannot go on without the mouse: end it and free the cursor.
    if (m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW) {
      InvertSizingLine(m_LastMousePoint);
      ::ClipCursor(nullptr);
      // The mode is reset last because InvertSizingLine needs it to find the line it erases.
      m_MouseMode = MOUSE_NOTHING;
    }
  }
  Default();
}

void CGridCtrl::OnSysColorChange() {
  Default();
  SetSystemColours(::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_3DFACE),
                   ::GetSysColor(COLOR_3DSHADOW));
  Invalidate();
}

// ---------------------------------------------------------------- clipboard

COleDataSource* CGridCtrl::CopyTextFromGrid() {
  CString text;
  // The result is null when there is no selected text or no memory. Otherwise the caller owns the
  // data source: it either hands it to the clipboard or releases it, as OnBeginDrag does.
  if (!GetSelectedText(text)) return nullptr;
  // A zero-initialised block in whole steps of 4096 bytes, trimmed to the text.
  const SIZE_T length = (SIZE_T)text.GetLength() + 1;
  const SIZE_T step = 4096;
  // Rounds up to whole steps: a length of 5000 with its closing zero gives (5000 + 4095) / 4096 =
  // 2 steps, or 8192 bytes.
  HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, (length + step - 1) / step * step);
  if (hText == nullptr) return nullptr;
  char* p = (char*)::GlobalLock(hText);
  if (p == nullptr) {
    ::GlobalFree(hText);
    return nullptr;
  }
  memcpy(p, (LPCTSTR)text, length);
  ::GlobalUnlock(hText);
  // If trimming fails the old block is still valid and is used at its full size; the bytes after
  // the text are zero.
  HGLOBAL hTrimmed = ::GlobalReAlloc(hText, length, GMEM_MOVEABLE);
  if (hTrimmed != nullptr) hText = hTrimmed;
  COleDataSource* pSource = new COleDataSource;
  // From here on the memory belongs to the data source and must not be freed by this code.
  pSource->CacheGlobalData(CF_TEXT, hText);
  return pSource;
}

void CGridCtrl::CutSelectedText() {
  if (!m_bEditable) return;
  EmptySelectedCells();
}

BOOL CGridCtrl::PasteTextToGrid(CellId cell, COleDataObject* pDataObject) {
  if (!IsValid(cell) || !IsCellEditable(cell.row, cell.col) || pDataObject == nullptr ||
      !pDataObject->IsDataAvailable(CF_TEXT))
    return FALSE;
  // GetGlobalData hands over a block that the caller must free, which happens below whether or not
  // the paste succeeds.
  HGLOBAL hText = pDataObject->GetGlobalData(CF_TEXT);
  if (hText == nullptr) return FALSE;
  const char* p = (const char*)::GlobalLock(hText);
  // No further than the block, whether or not the text ends in a zero byte.
  BOOL pasted = p != nullptr && PasteText(cell, p, (int)::GlobalSize(hText));
  if (p != nullptr) ::GlobalUnlock(hText);
  ::GlobalFree(hText);
  return pasted;
}

void CGridCtrl::OnEditCopy() {
  COleDataSource* pSource = CopyTextFromGrid();
  // SetClipboard passes the data source to the clipboard, so it is not released here.
  if (pSource != nullptr) pSource->SetClipboard();
}

void CGridCtrl::OnEditCut() {
  if (!m_bEditable) return;
  COleDataSource* pSource = CopyTextFromGrid();
  // If nothing could be copied the cells are not emptied, so a failed cut loses no text.
  if (pSource == nullptr) return;
  pSource->SetClipboard();
  CutSelectedText();
}

void CGridCtrl::OnEditPaste() {
  if (!m_bEditable) return;
  // Without a current cell the paste starts at the first cell past the fixed rows and columns.
  CellId cell = IsValid(m_idCurrentCell) ? m_idCurrentCell : GetTopleftNonFixedCell();
  COleDataObject data;
  if (data.AttachClipboard()) PasteTextToGrid(cell, &data);
}

void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) {
  CellRange range = GetSelectedCellRange();
  pCmdUI->Enable(IsValid(range) && range.Count() > 0);
}

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) {
  CellRange range = GetSelectedCellRange();
  pCmdUI->Enable(m_bEditable && IsValid(range) && range.Count() > 0);
}

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  pCmdUI->Enable(IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell.row, m_idCurrentCell.col) &&
                 ::IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }

// ---------------------------------------------------------------- drag and drop

void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop) return;
  // The text is taken before the drag starts, so later changes to the grid do not affect what is
  // dropped.
  COleDataSource* pSource = CopyTextFromGrid();
  if (pSource == nullptr) return;
  CellRange range = GetSelectedCellRange();
  SendMessageToParent(range.GetMinRow(), range.GetMinCol(), GVN_BEGINDRAG);
  m_MouseMode = MOUSE_DRAGGING;
  // Runs its own message loop until the drop or a cancel, and returns the effect the target
  // accepted. Only a move empties the selected cells; a copy or a cancelled drag leaves them.
  DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  if (effect & DROPEFFECT_MOVE) CutSelectedText();
  // Gives up this function's reference; the data source frees itself when no one else holds it.
  pSource->InternalRelease();
  // The drag's own loop took the button's release.
  m_MouseMode = MOUSE_NOTHING;
}

void CGridCtrl::SetDragOverCell(const CellId& cell) {
  // Keeps the drop mark on one cell at a time: the old cell loses it before the new one gets it.
  // An unchanged cell returns early, so steady hovering does not redraw. Passing an empty id just
  // removes the mark.
  if (cell == m_LastDragOverCell) return;
  if (IsValid(m_LastDragOverCell)) {
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                 GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GVIS_DROPHILITED);
    RedrawCell(m_LastDragOverCell);
  }
  m_LastDragOverCell = cell;
  if (IsValid(cell)) {
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
    RedrawCell(cell);
  }
}

// Ctrl held means copy; otherwise the drop moves the text.
DROPEFFECT CGridCtrl::DragEffect(DWORD dwKeyState) const {
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!m_bAllowDragAndDrop || pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_TEXT)) {
    return DROPEFFECT_NONE;
  }
  CellId cell = GetCellFromPt(point);
  if (!IsValid(cell) || !IsCellEditable(cell.row, cell.col)) {
    m_LastDragOverCell = cell;
    return DROPEFFECT_NONE;
  }
  // Forgets the cell of an earlier drag. If it were the same cell, SetDragOverCell would see no
  // change and leave it unmarked.
  m_LastDragOverCell = CellId();
  SetDragOverCell(cell);
  return DragEffect(dwKeyState);
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !m_bEditable || pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_TEXT)) {
    return DROPEFFECT_NONE;
  }
  CellId cell = GetCellFromPt(point);
  if (!IsValid(cell)) {
    // Off the cells the mark is removed, which also leaves OnDrop without a cell to paste into.
    SetDragOverCell(CellId());
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell.row, cell.col)) return DROPEFFECT_NONE;
  SetDragOverCell(cell);
  return DragEffect(dwKeyState);
}

void CGridCtrl::OnDragLeave() { SetDragOverCell(CellId()); }

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint) {
  // The drop goes to the cell last marked, not to the point passed in. It is copied first because
  // clearing the mark below resets m_LastDragOverCell.
  CellId cell = m_LastDragOverCell;
  if (!m_bAllowDragAndDrop || !IsValid(cell) || !IsCellEditable(cell.row, cell.col)) return FALSE;
  m_MouseMode = MOUSE_NOTHING;
  SetDragOverCell(CellId());
  return PasteTextToGrid(cell, pDataObject);
}

// ---------------------------------------------------------------- editing in place

void CGridCtrl::OnEditCell(int nRow, int nCol, UINT nChar) {
  // Scrolling has to come before the rectangle is read, or the editor would open where the cell
  // used to be.
  EnsureVisible(nRow, nCol);
  CRect rect;
  if (!IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) return;
  // The parent hears of the edit before the editor exists; its answer is not used, so it cannot
  // refuse the edit this way.
  SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT);
  const UINT format = GetItemFormat(nRow, nCol);
  DWORD style = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  // The last argument tells the editor what opened it: a typed character, VK_LBUTTON for the
  // mouse, or VK_TAB when moving on from another cell.
  CreateInPlaceEditControl(rect, style, IDC_INPLACE_EDIT, nRow, nCol, GetItemText(nRow, nCol), (int)nChar);
}

void CGridCtrl::CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                         int nChar) {
  // The editor deletes itself when its window goes.
  new CInPlaceEdit(this, rect, dwStyle, nID, nRow, nCol, szText, (UINT)nChar);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) { StoreEditedText(nRow, nCol, str); }

// Receives the editor's closing notification. The text is stored before the parent is told, so a
// parent that reads the cell in its handler finds the new value. The key that ended the edit
// arrives in lParam: Tab, for example, moves the current cell through HandleKey and opens the
// editor there, while a key not listed simply ends the edit.
void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  const GV_DISPINFO* pInfo = reinterpret_cast<const GV_DISPINFO*>(pNMHDR);
  const GV_ITEM& item = pInfo->item;
  OnEndEditCell(item.row, item.col, item.szText);
  InvalidateCellRect(CellId(item.row, item.col));
  SendMessageToParent(item.row, item.col, GVN_ENDLABELEDIT);
  switch (item.lParam) {
    case VK_TAB:
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
    case VK_NEXT:
    case VK_PRIOR:
    case VK_HOME:
    case VK_END:
      // On to the next cell, which opens with its whole text selected.
      HandleKey((UINT)item.lParam);
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_TAB);
      break;
    default:
      break;
  }
  if (pResult != nullptr) *pResult = 0;
}
