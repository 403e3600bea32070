// The grid on paper: the page measures, the header, the column headings, the
// rows of each page, the grid lines and the footer, and the grid's own job
// with the print dialog.
#include <algorithm>

#include "grid/GridCtrl.h"

namespace {

// Page layout, in character widths and heights of the printer font.
const int kLeftMargin = 4;
const int kSideMargins = 8;  // left and right together
const int kHeaderHeight = 2;
const int kGap = 1;
const int kFooterHeight = 2;
const int kHeaderAndFooter = 6;  // header, gap, footer and the space above the footer

// Every lower-case letter and most capitals: an average character width.
const char kWidthSample[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXY";
constexpr int kWidthSampleLength = sizeof(kWidthSample) - 1;
static_assert(kWidthSampleLength == 52, "the sample has 52 characters");

// The first non-empty window title from wnd upward.
CString FirstWindowTitle(CWnd* pWnd) {
  for (HWND h = pWnd != nullptr ? pWnd->m_hWnd : nullptr; h != nullptr; h = ::GetParent(h)) {
    char title[256] = {0};
    if (::GetWindowTextA(h, title, sizeof(title)) > 0) return CString(title);
  }
  return CString();
}

// A font made from the printer font at another weight; the caller owns it.
HFONT WeightedFont(const CFont& font, int weight) {
  LOGFONTA lf;
  if (font.m_hObject == nullptr || font.GetLogFont(&lf) == 0) return nullptr;
  lf.lfWeight = weight;
  return ::CreateFontIndirectA(&lf);
}

// The printer font in bold, black and without a background, selected into the
// page while the band's texts are drawn.
class BoldBandText {
 public:
  BoldBandText(CDC* pDC, const CFont& font) : m_hDC(pDC->m_hDC), m_hBold(WeightedFont(font, FW_BOLD)) {
    m_hOld = ::SelectObject(m_hDC, m_hBold != nullptr ? (HGDIOBJ)m_hBold : font.m_hObject);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
  }
  ~BoldBandText() {
    ::SelectObject(m_hDC, m_hOld);
    if (m_hBold != nullptr) ::DeleteObject(m_hBold);
  }
  BoldBandText(const BoldBandText&) = delete;
  BoldBandText& operator=(const BoldBandText&) = delete;

 private:
  HDC m_hDC;
  HFONT m_hBold;
  HGDIOBJ m_hOld;
};

}  // namespace

void CGridCtrl::Print() {
  if (GetRowCount() <= GetFixedRowCount()) return;
  CPrintDialog printDlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                        this);
  if (printDlg.DoModal() != IDOK) return;
  HDC hPrinter = printDlg.GetPrinterDC();
  if (hPrinter == nullptr) return;

  CDC dc;
  dc.Attach(hPrinter);
  dc.m_bPrinting = TRUE;
  CPrintInfo info;
  info.m_rectDraw = AfxPrintPageRect(hPrinter);
  OnBeginPrinting(&dc, &info);
  // A job that cannot start prints nothing; the dialog frees the context.
  if (dc.StartDoc(AfxGetAppName()) <= 0) {
    OnEndPrinting(&dc, &info);
    dc.Detach();
    AfxMessageBox(kPrintStartFailedMessage, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  BOOL failed = FALSE;
  for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
    if (dc.StartPage() <= 0) {
      failed = TRUE;
      break;
    }
    OnPrint(&dc, &info);
    if (dc.EndPage() <= 0) {
      failed = TRUE;
      break;
    }
  }
  OnEndPrinting(&dc, &info);
  if (failed) {
    dc.AbortDoc();
  } else {
    dc.EndDoc();
  }
  dc.Detach();
}

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_printPageStarts.clear();
  if (pDC == nullptr || pInfo == nullptr) return;
  // Without data rows a job has no pages and never starts.
  if (GetRowCount() <= GetFixedRowCount()) {
    pInfo->SetMaxPage(0);
    return;
  }
  m_PrinterFont.DeleteObject();
  m_PrinterFont.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
  HGDIOBJ old = ::SelectObject(pDC->m_hAttribDC, m_PrinterFont.m_hObject);
  CSize sample = pDC->GetTextExtent(kWidthSample, kWidthSampleLength);
  ::SelectObject(pDC->m_hAttribDC, old);
  m_CharSize = CSize(std::max(1, (int)sample.cx / kWidthSampleLength), std::max(1, (int)sample.cy));

  m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  m_LogicalPageSize.cx = GetVirtualWidth() + kSideMargins * m_CharSize.cx;
  m_LogicalPageSize.cy = m_PaperSize.cx > 0 ? (int)((long long)m_LogicalPageSize.cx * m_PaperSize.cy / m_PaperSize.cx) : 0;
  m_nPageHeight = m_LogicalPageSize.cy - kHeaderAndFooter * m_CharSize.cy - GetFixedRowHeight();
  m_printPageStarts = LayOutPrintPages(m_nPageHeight);
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage((UINT)m_printPageStarts.size());
  pInfo->m_nCurPage = 1;
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (pDC == nullptr || pInfo == nullptr || m_printPageStarts.empty()) return;
  const int page = (int)pInfo->m_nCurPage - 1;
  if (page < 0 || page >= (int)m_printPageStarts.size()) return;

  HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, m_PrinterFont.m_hObject);
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(m_LogicalPageSize.cx, m_LogicalPageSize.cy);
  pDC->SetViewportExt(m_PaperSize.cx, m_PaperSize.cy);
  const int left = -kLeftMargin * m_CharSize.cx;
  const int width = m_LogicalPageSize.cx - kSideMargins * m_CharSize.cx;

  pDC->SetWindowOrg(left, 0);
  pInfo->m_rectDraw = CRect(0, 0, width, kHeaderHeight * m_CharSize.cy);
  PrintHeader(pDC, pInfo);

  const int headingsTop = (kHeaderHeight + kGap) * m_CharSize.cy;
  pDC->SetWindowOrg(left, -headingsTop);
  pInfo->m_rectDraw = CRect(0, 0, width, GetFixedRowHeight());
  PrintColumnHeadings(pDC, pInfo);

  // The page's rows under the headings; the first always, clipped when it is
  // taller than the page.
  const int first = m_printPageStarts[page];
  const int end = page + 1 < (int)m_printPageStarts.size() ? m_printPageStarts[page + 1] : GetRowCount();
  pDC->SetWindowOrg(left, -(headingsTop + GetFixedRowHeight()));
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(0, 0, width, m_nPageHeight);
  const int printedEnd = PrintRows(pDC, first, end);
  pDC->RestoreDC(saved);

  pDC->SetWindowOrg(left, -headingsTop);
  PrintGridLines(pDC, first, printedEnd);

  pDC->SetWindowOrg(left, -(m_LogicalPageSize.cy - kFooterHeight * m_CharSize.cy));
  pInfo->m_rectDraw = CRect(0, 0, width, kFooterHeight * m_CharSize.cy);
  PrintFooter(pDC, pInfo);

  pDC->SetWindowOrg(0, 0);
  ::SelectObject(pDC->m_hDC, oldFont);
}

// The rows from firstRow while they fit the page, the first always; the row
// after the last one printed.
int CGridCtrl::PrintRows(CDC* pDC, int firstRow, int endRow) {
  int top = 0, row = firstRow;
  for (; row < endRow; ++row) {
    const int height = GetRowHeight(row);
    if (row > firstRow && top + height > m_nPageHeight) break;
    int x = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      const int colWidth = GetColumnWidth(col);
      DrawCell(pDC, row, col, CRect(x, top, x + colWidth - 1, top + height - 1));
      x += colWidth;
    }
    top += height;
  }
  return row;
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo*) {
  int top = 0;
  for (int row = 0; row < GetFixedRowCount(); ++row) {
    const int height = GetRowHeight(row);
    int x = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      const int colWidth = GetColumnWidth(col);
      DrawCell(pDC, row, col, CRect(x, top, x + colWidth - 1, top + height - 1));
      x += colWidth;
    }
    top += height;
  }
}

// With the headings' top at 0: a line over the headings and under each of
// their rows and each printed row, one left of the first column and one right
// of each column, as the grid-lines mode has them.
void CGridCtrl::PrintGridLines(CDC* pDC, int firstRow, int endRow) {
  if (m_nGridLines == GVL_NONE) return;
  std::vector<int> bottoms;
  int y = 0;
  for (int row = 0; row < GetFixedRowCount(); ++row) bottoms.push_back(y += GetRowHeight(row));
  int rows = 0;
  for (int row = firstRow; row < endRow; ++row) {
    rows = std::min(rows + GetRowHeight(row), m_nPageHeight);
    bottoms.push_back(y + rows);
  }
  const int height = bottoms.empty() ? 0 : bottoms.back();
  const int width = GetVirtualWidth();
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 0, m_crGridColour)) return;
  HGDIOBJ old = ::SelectObject(pDC->m_hDC, pen.m_hObject);
  if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
    pDC->MoveTo(0, 0);
    pDC->LineTo(width, 0);
    for (int bottom : bottoms) {
      pDC->MoveTo(0, bottom - 1);
      pDC->LineTo(width, bottom - 1);
    }
  }
  if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
    pDC->MoveTo(0, 0);
    pDC->LineTo(0, height);
    int x = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      x += GetColumnWidth(col);
      pDC->MoveTo(x - 1, 0);
      pDC->LineTo(x - 1, height);
    }
  }
  ::SelectObject(pDC->m_hDC, old);
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
  BoldBandText bold(pDC, m_PrinterFont);
  CRect band = pInfo->m_rectDraw;
  pDC->DrawText(CString(AfxGetAppName()), &band, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  pDC->DrawText(FirstWindowTitle(GetParent()), &band, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->MoveTo(band.left, band.bottom);
  pDC->LineTo(band.right, band.bottom);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
  CRect band = pInfo->m_rectDraw;
  pDC->MoveTo(band.left, band.top);
  pDC->LineTo(band.right, band.top);
  BoldBandText bold(pDC, m_PrinterFont);
  band.top += m_CharSize.cy / 2;
  CString page;
  page.Format("Page %d of %d", (int)pInfo->m_nCurPage, (int)pInfo->GetMaxPage());
  pDC->DrawText(page, &band, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  pDC->DrawText(CTime::GetCurrentTime().Format("%c"), &band, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_PrinterFont.DeleteObject(); }
