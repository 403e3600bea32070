/*
 * Wraps the system's multi-line edit control as a view and prints its text page by page. Screen
 * operations are messages sent to the control, which holds the text and paints itself. Printing
 * works on a snapshot: OnBeginPrinting takes a copy of the text, breaks it into lines and sets the
 * page count, OnPrint draws one page from that state, and OnEndPrinting drops it. OnBeginPrinting
 * must therefore run before OnPrint.
 */
#include "platform/classlib/win/EditView.h"

#include <algorithm>

#include "platform/classlib/win/Print.h"

IMPLEMENT_DYNCREATE(CEditView, CView)

BEGIN_MESSAGE_MAP(CEditView, CView)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// Text of any length the program sets; the control's own default stops at 30000.
const UINT kMaxEditText = 0x7FFFFFFE;
}  // namespace

CEditView::CEditView() : m_nPrintLineHeight(0), m_nPrintLinesPerPage(0) {}
CEditView::~CEditView() = default;

BOOL CEditView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.lpszClass = "EDIT";
  cs.style |= WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL;
  return CView::PreCreateWindow(cs);
}

// The limit can only be raised once the control exists, so this follows the base call; -1 stops
// the creation.
int CEditView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  SendMessage(EM_LIMITTEXT, kMaxEditText);
  return 0;
}

// The control paints itself.
void CEditView::OnPaint() { Default(); }

void CEditView::SetSel(int nStart, int nEnd, BOOL bNoScroll) {
  SendMessage(EM_SETSEL, nStart, nEnd);
  if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}

// The positions come back through pointers because the message's return value has just 16 bits for
// each of them.
void CEditView::GetSel(int& nStart, int& nEnd) const {
  DWORD start = 0, end = 0;
  SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  nStart = (int)start;
  nEnd = (int)end;
}

void CEditView::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
}

BOOL CEditView::SetReadOnly(BOOL bReadOnly) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }

void CEditView::SetMargins(UINT nLeft, UINT nRight) {
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(nLeft, nRight));
}

// The message takes characters first and lines second, the reverse of this method's parameters.
void CEditView::LineScroll(int nLines, int nChars) { SendMessage(EM_LINESCROLL, nChars, nLines); }

int CEditView::GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE); }

CString CEditView::GetText() const {
  CString text;
  GetWindowText(text);
  return text;
}

// ---------------------------------------------------------------- printing

BOOL CEditView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  // The view's font at the same size on paper as on the screen.
  LOGFONTA lf = {};
  HFONT hViewFont = (HFONT)SendMessage(WM_GETFONT);
  if (hViewFont == nullptr || ::GetObjectA(hViewFont, sizeof(lf), &lf) != sizeof(lf))
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  HDC hScreen = ::GetDC(nullptr);
  const int screenDpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
  ::ReleaseDC(nullptr, hScreen);
  const int printerDpi = pDC->GetDeviceCaps(LOGPIXELSY);
  // Scales by the ratio of the two resolutions and keeps the sign: a height of -13 at 96 dpi
  // becomes -81 at 600 dpi. A zero width then lets the font mapper choose one that suits the new
  // height.
  if (screenDpi > 0 && printerDpi > 0) lf.lfHeight = ::MulDiv(lf.lfHeight, printerDpi, screenDpi);
  lf.lfWidth = 0;
  m_printerFont.DeleteObject();
  m_printerFont.CreateFontIndirect(&lf);

  // Half an inch of paper around the text.
  m_rectPrintArea = AfxPrintPageRect(pDC->m_hAttribDC);
  m_rectPrintArea.DeflateRect(pDC->GetDeviceCaps(LOGPIXELSX) / 2, printerDpi / 2);
  // Line height and wrap widths are measured with the printer font selected, so it must stay in
  // the DC until WrapTextLines is done.
  HGDIOBJ old = ::SelectObject(pDC->m_hAttribDC, m_printerFont.m_hObject);
  TEXTMETRICA tm = {};
  pDC->GetTextMetrics(&tm);
  m_nPrintLineHeight = std::max(1, (int)(tm.tmHeight + tm.tmExternalLeading));
  m_strPrintText = GetText();
  HDC hAttrib = pDC->m_hAttribDC;
  m_printLines = WrapTextLines(m_strPrintText, m_strPrintText.GetLength(), m_rectPrintArea.Width(),
                               [hAttrib](const char* s, int n) {
                                 // The width is in the low word of the extent; tabs count at their
                                 // default stops, as they do in OnPrint.
                                 return (int)LOWORD(::GetTabbedTextExtentA(hAttrib, s, n, 0, nullptr));
                               });
  ::SelectObject(pDC->m_hAttribDC, old);
  m_nPrintLinesPerPage = std::max(1, m_rectPrintArea.Height() / m_nPrintLineHeight);
  const int lines = (int)m_printLines.size();
  // Rounds up, and an empty text still gives one page: 130 lines at 50 a page make (130 + 49) / 50
  // = 3 pages.
  pInfo->SetMaxPage(std::max(1, (lines + m_nPrintLinesPerPage - 1) / m_nPrintLinesPerPage));
}

void CEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (m_nPrintLinesPerPage <= 0) return;
  HGDIOBJ old = ::SelectObject(pDC->m_hDC, m_printerFont.m_hObject);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  // Pages count from 1: with 50 lines a page, page 3 starts at index 100, and the end is cut to
  // the lines that exist.
  const int first = ((int)pInfo->m_nCurPage - 1) * m_nPrintLinesPerPage;
  const int end = std::min((int)m_printLines.size(), first + m_nPrintLinesPerPage);
  for (int i = first; i < end; ++i) {
    const TextLineSpan& line = m_printLines[i];
    if (line.length == 0) continue;
    ::TabbedTextOutA(pDC->m_hDC, m_rectPrintArea.left, m_rectPrintArea.top + (i - first) * m_nPrintLineHeight,
                     (LPCTSTR)m_strPrintText + line.start, line.length, 0, nullptr, m_rectPrintArea.left);
  }
  ::SelectObject(pDC->m_hDC, old);
}

void CEditView::OnEndPrinting(CDC*, CPrintInfo*) {
  m_printerFont.DeleteObject();
  m_printLines.clear();
  m_strPrintText.Empty();
}
