/*
 * Records the pages of a print job as enhanced metafiles and shows them one at a time in a modal
 * window. Render drives the view through its printing steps and fills m_pages, and it also takes
 * the page's shape from the printer. Run then opens the window and loops until a key or the close
 * button ends the loop. Painting, the title and the keys all work from m_pages and m_nCurrent, so
 * Render comes before Run.
 */
#include "platform/classlib/win/PrintPreview.h"

#include "platform/classlib/win/Gdi.h"
#include "platform/classlib/win/View.h"
#include "platform/classlib/win/WinApp.h"

BEGIN_MESSAGE_MAP(CPrintPreviewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_KEYDOWN()
  ON_WM_CLOSE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
const int kMargin = 16;
}

// Starts as a page of 8.5 by 11 inches, which stays in force if the printer gives no usable
// measures.
CPrintPreviewWnd::CPrintPreviewWnd() : m_nCurrent(0), m_pageShape(8500, 11000) {}

CPrintPreviewWnd::~CPrintPreviewWnd() {
  // The window goes before the metafiles, since OnPaint plays them.
  if (m_hWnd != nullptr) DestroyWindow();
  for (HENHMETAFILE h : m_pages) ::DeleteEnhMetaFile(h);
}

void CPrintPreviewWnd::Render(CView* pView, CPrintInfo* pInfo) {
  HDC hPrinter = pInfo->m_pPD->GetPrinterDC();
  if (hPrinter == nullptr) return;
  const CRect page = AfxPrintPageRect(hPrinter);
  const int dpiX = ::GetDeviceCaps(hPrinter, LOGPIXELSX), dpiY = ::GetDeviceCaps(hPrinter, LOGPIXELSY);
  // For example, 4800 pixels at 600 dpi give 8000, which is 8 inches. The test also keeps the
  // division away from a zero resolution.
  if (dpiX > 0 && dpiY > 0 && page.Width() > 0 && page.Height() > 0)
    m_pageShape = CSize(page.Width() * 1000 / dpiX, page.Height() * 1000 / dpiY);
  // The metafiles' frame is the whole page, so they play back page for page.
  const CRect frame(0, 0, ::GetDeviceCaps(hPrinter, HORZSIZE) * 100, ::GetDeviceCaps(hPrinter, VERTSIZE) * 100);

  CDC printer;
  // The context is only borrowed: the print dialog owns it and frees it, hence the Detach at the
  // end.
  printer.Attach(hPrinter);
  printer.m_bPrinting = TRUE;
  pView->OnBeginPrinting(&printer, pInfo);
  const UINT first = pInfo->GetFromPage(), last = pInfo->GetToPage();
  // With no page count set, last is 0xFFFF, so the job ends when the view clears
  // m_bContinuePrinting or at kMaxPages.
  for (pInfo->m_nCurPage = first; pInfo->m_nCurPage <= last && GetPageCount() < kMaxPages; ++pInfo->m_nCurPage) {
    // The view prepares twice for each page. This first call, on the printer, lets it end the job
    // before an empty metafile is made; the second sets up the mapping on the metafile's own
    // context.
    pView->OnPrepareDC(&printer, pInfo);
    if (!pInfo->m_bContinuePrinting) break;
    HDC hPage = ::CreateEnhMetaFileA(hPrinter, nullptr, &frame, nullptr);
    if (hPage == nullptr) break;
    CDC dc;
    dc.Attach(hPage);
    dc.m_bPrinting = TRUE;
    pView->OnPrepareDC(&dc, pInfo);
    pInfo->m_rectDraw = page;
    // Must follow the second OnPrepareDC, because the conversion uses the mapping set there.
    dc.DPtoLP(&pInfo->m_rectDraw);
    pView->OnPrint(&dc, pInfo);
    // The wrapper lets go first, since closing the metafile makes its context handle invalid.
    dc.Detach();
    HENHMETAFILE hEmf = ::CloseEnhMetaFile(hPage);
    if (hEmf != nullptr) m_pages.push_back(hEmf);
  }
  pView->OnEndPrinting(&printer, pInfo);
  printer.Detach();
}

void CPrintPreviewWnd::Run() {
  CWnd* pMain = AfxGetMainWnd();
  HWND hOwner = pMain != nullptr ? pMain->m_hWnd : nullptr;
  CRect rect(0, 0, 800, 600);
  if (hOwner != nullptr) ::GetWindowRect(hOwner, &rect);
  if (!CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW)), "打印预览",
                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, rect.left, rect.top,
                rect.Width(), rect.Height(), hOwner, nullptr))
    return;
  UpdateTitle();
  // An owner that was already disabled stays so afterwards; otherwise closing the preview would
  // enable it too early.
  BOOL bOwnerWasEnabled = hOwner != nullptr && ::IsWindowEnabled(hOwner);
  if (bOwnerWasEnabled) ::EnableWindow(hOwner, FALSE);
  ShowWindow(SW_SHOW);
  SetFocus();
  RunModalLoop();
  if (bOwnerWasEnabled) ::EnableWindow(hOwner, TRUE);
  // The owner takes the activation back before this window goes.
  if (hOwner != nullptr) ::SetActiveWindow(hOwner);
  DestroyWindow();
}

void CPrintPreviewWnd::ShowPage(int index) {
  // The key handlers pass the neighbouring index unchecked and rely on this test at the first and
  // last page.
  if (index < 0 || index >= GetPageCount() || index == m_nCurrent) return;
  m_nCurrent = index;
  UpdateTitle();
  if (m_hWnd != nullptr) Invalidate();
}

void CPrintPreviewWnd::UpdateTitle() {
  if (m_hWnd == nullptr) return;
  CString title;
  if (m_pages.empty()) {
    title = "打印预览 - 没有可打印的页";
  } else {
    title.Format("打印预览 - 第 %d 页，共 %d 页", m_nCurrent + 1, GetPageCount());
  }
  SetWindowText(title);
}

CRect CPrintPreviewWnd::GetPageRect() const {
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(kMargin, kMargin);
  if (client.Width() <= 0 || client.Height() <= 0 || m_pageShape.cx <= 0 || m_pageShape.cy <= 0) return CRect();
  // As large as fits, in the page's own proportions, centred.
  int width = client.Width(), height = (int)((long long)width * m_pageShape.cy / m_pageShape.cx);
  // In an 800 by 600 client area the room is 768 by 568. A page shape of 8500 by 11000 at full
  // width would be 993 high, so the height becomes 568, the width 438 and the left edge 181.
  if (height > client.Height()) {
    height = client.Height();
    width = (int)((long long)height * m_pageShape.cx / m_pageShape.cy);
  }
  int left = client.left + (client.Width() - width) / 2, top = client.top + (client.Height() - height) / 2;
  return CRect(left, top, left + width, top + height);
}

// Reported as erased because OnPaint fills the whole client area itself; erasing first would only
// flicker.
BOOL CPrintPreviewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPrintPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
  if (m_pages.empty()) return;
  CRect page = GetPageRect();
  // The metafile holds just what the view drew, so the white paper is laid down first.
  dc.FillSolidRect(&page, RGB(255, 255, 255));
  ::PlayEnhMetaFile(dc.m_hDC, m_pages[m_nCurrent], &page);
  CBrush frame(RGB(0, 0, 0));
  CRect outline(page.left - 1, page.top - 1, page.right + 1, page.bottom + 1);
  dc.FrameRect(&outline, &frame);
}

void CPrintPreviewWnd::OnSize(UINT, int, int) {
  Default();
  Invalidate();
}

void CPrintPreviewWnd::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case VK_NEXT:
    case VK_DOWN:
    case VK_RIGHT: ShowPage(m_nCurrent + 1); break;
    case VK_PRIOR:
    case VK_UP:
    case VK_LEFT: ShowPage(m_nCurrent - 1); break;
    case VK_HOME: ShowPage(0); break;
    case VK_END: ShowPage(GetPageCount() - 1); break;
    case VK_ESCAPE:
    case VK_RETURN: EndModalLoop(IDCANCEL); break;
    default: Default(); break;
  }
}

// Only the loop is ended. The default handling would destroy the window before Run has enabled the
// owner again.
void CPrintPreviewWnd::OnClose() { EndModalLoop(IDCANCEL); }
