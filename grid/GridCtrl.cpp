#include "grid/GridCtrl.h"

#include <cstring>

#include "grid/GridMemDC.h"

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

BOOL CGridCtrl::s_bInOnSize = FALSE;

namespace {
bool SameFont(const GRIDLOGFONT& a, const GRIDLOGFONT& b) { return memcmp(&a, &b, sizeof(a)) == 0; }
}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
  RegisterWindowClass();
  SetSystemColours(::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_3DFACE),
                   ::GetSysColor(COLOR_3DSHADOW));
  NONCLIENTMETRICSA ncm;
  memset(&ncm, 0, sizeof(ncm));
  // The size of the record before the padded-border field, which older systems reject.
  ncm.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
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

CGridCtrl::~CGridCtrl() {
  DeleteAllItems();
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASSA wndcls;
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfoA(hInst, GRIDCTRL_CLASSNAME, &wndcls)) return TRUE;
  memset(&wndcls, 0, sizeof(wndcls));
  wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wndcls.lpfnWndProc = ::DefWindowProcA;
  wndcls.hInstance = hInst;
  wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wndcls.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
  wndcls.lpszClassName = GRIDCTRL_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) {
    AfxThrowResourceException();
    return FALSE;
  }
  return TRUE;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  for (int i = 0; i < m_nRows; ++i) m_arRowHeights[i] = m_nDefCellHeight;
  for (int i = 0; i < m_nCols; ++i) m_arColWidths[i] = m_nDefCellWidth;
  ResetScrollBars();
  return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ApplyFont(m_Logfont);
  ResetScrollBars();
}

// ---------------------------------------------------------------- font

void CGridCtrl::ApplyFont(const LOGFONTA& lf) {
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
    defHeight = tm.tmExternalLeading + 2 * margin + tm.tmHeight;
    defWidth = 2 * margin + 12 * tm.tmAveCharWidth;
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
  }
  SetGridLogFont(lf, margin, defHeight, defWidth);
}

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM lParam) {
  LRESULT result = Default();
  LOGFONTA lf;
  if (hFont != 0 && ::GetObjectA((HFONT)hFont, sizeof(lf), &lf) == sizeof(lf)) {
    ApplyFont(lf);
  }
  (void)lParam;
  if (m_hWnd != nullptr) Invalidate();
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) { return (LRESULT)(HFONT)m_Font; }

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
  if (hdc == nullptr) return CGridModel::MeasureText(text, lf, bBold);
  CFont temp;
  HGDIOBJ old = ::SelectObject(hdc, FontFor(lf, bBold, temp));
  SIZE size = {0, 0};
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
  if (m_hWnd == nullptr) return CGridModel::GetGridClientRect();
  CRect rect;
  ::GetClientRect(m_hWnd, &rect);
  return rect;
}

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
  if (bLayout) ResetScrollBars();
  Invalidate();
}

void CGridCtrl::OnScrolled() {
  if (m_hWnd == nullptr) return;
  ::SetScrollPos(m_hWnd, SB_VERT, m_nVScrollPos, TRUE);
  ::SetScrollPos(m_hWnd, SB_HORZ, m_nHScrollPos, TRUE);
  Invalidate();
}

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
  si.nPage = m_nVScrollMax > 0 ? m_nVScrollPage : 0;
  si.nPos = m_nVScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  si.nMax = m_nHScrollMax;
  si.nPage = m_nHScrollMax > 0 ? m_nHScrollPage : 0;
  si.nPos = m_nHScrollPos;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
}

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return 0;
  NM_GRIDVIEW nmgv;
  nmgv.iRow = nRow;
  nmgv.iColumn = nCol;
  nmgv.hdr.hwndFrom = m_hWnd;
  nmgv.hdr.idFrom = GetDlgCtrlID();
  nmgv.hdr.code = nMessage;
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
    if (rect.IsRectEmpty()) return;
    CGridMemDC memDC(&dc, &rect);
    OnDraw(&memDC);
  } else {
    OnDraw(&dc);
  }
}

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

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
  rect.bottom = top - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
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

  if (m_nGridLines == GVL_NONE || minVisibleRow < 0 || minVisibleCol < 0) return;
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 0, m_crGridColour)) return;
  HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, pen.m_hObject);
  if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
    int x = fixedColWidth;
    for (int col = minVisibleCol; col <= maxVisibleCol; ++col) {
      x += GetColumnWidth(col);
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

  if ((pCell->state & GVIS_FOCUSED) && !printing) {
    pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), textBkClr);
    HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
    pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    ::SelectObject(pDC->m_hDC, oldBrush);
    ::SelectObject(pDC->m_hDC, oldPen);
    CRect focus(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    pDC->DrawFocusRect(&focus);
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
    pDC->DrawText(pCell->szText, &textRect, pCell->nFormat);
    if (oldFont != nullptr) ::SelectObject(pDC->m_hDC, oldFont);
    pDC->SetTextColor(oldTextClr);
  }
  pDC->SetBkMode(oldBkMode);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CellId& cell) {
  if (m_hWnd == nullptr || !IsValid(cell)) return FALSE;
  CRect rect;
  if (!GetCellRect(cell, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC) {
  if (!m_bAllowDraw || m_hWnd == nullptr || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
  BOOL releaseDC = FALSE;
  if (pDC == nullptr) {
    pDC = GetDC();
    if (pDC == nullptr) {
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
  if (s_bInOnSize) return;
  s_bInOnSize = TRUE;
  SetFocus();
  Default();
  ResetScrollBars();
  s_bInOnSize = FALSE;
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  if (GetFocus() != this) SetFocus();
  int trackPos = 0;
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

void CGridCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  if (!IsValid(m_idCurrentCell) || !MoveByKey(nChar, ::GetKeyState(VK_SHIFT) < 0)) Default();
}

UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_bHandleTabKey && ::GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
  return code;
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  BOOL hadFocus = ::GetFocus() == m_hWnd;
  if (!hadFocus) SetFocus();
  ButtonDown(point, (nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0, hadFocus);
  if (m_MouseMode == MOUSE_SELECT_ROW || m_MouseMode == MOUSE_SELECT_CELLS || m_MouseMode == MOUSE_SELECT_COL ||
      m_MouseMode == MOUSE_SELECT_ALL) {
    SetCapture();
  }
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (nFlags & MK_LBUTTON) MouseMoveSelect(point);
  Default();
}

void CGridCtrl::OnLButtonUp(UINT, CPoint) {
  Default();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (ButtonUp()) {
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (hOwner == nullptr) hOwner = ::GetParent(m_hWnd);
    if (hOwner != nullptr) ::PostMessageA(hOwner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)m_hWnd);
  }
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint) { Default(); }

BOOL CGridCtrl::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }

void CGridCtrl::OnCaptureChanged(CWnd*) {
  if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
  Default();
}

void CGridCtrl::OnSysColorChange() {
  Default();
  SetSystemColours(::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_3DFACE),
                   ::GetSysColor(COLOR_3DSHADOW));
  Invalidate();
}
