/*
 * Gives a list view its grid child and lets the grid do most of the work. OnCreate builds the grid
 * first and sets its font afterwards, since the font is sent to the grid's window. Commands and
 * printing steps reach the view first and are passed on to m_Grid, with a test for its window in
 * each case because the framework may call before that window exists.
 */
#include "zolt/views/GridListView.h"

#include "zolt/settings/AppSettings.h"
#include "zolt/views/QuoteListTable.h"

// Run-time type information only: this class cannot be created by the framework itself, only a
// class derived from it can.
IMPLEMENT_DYNAMIC(CGridListView, CView)

BEGIN_MESSAGE_MAP(CGridListView, CView)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_COMMAND(ID_FILE_PRINT, OnPrintGrid)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {
// Visible, bordered, with a vertical scroll bar and a tab stop.
const DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
}  // namespace

CGridListView::CGridListView() = default;
CGridListView::~CGridListView() = default;

int CGridListView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  // Returning -1 makes the creation of the whole view fail, so a view never stays open without its
  // grid.
  if (!CreateListGrid(GetAppSettings().GetColor(kColorListBackground))) return -1;
  LOGFONTA lf;
  GetAppSettings().GetListFont(lf);
  SetGridFont(lf);
  return 0;
}

// Same colour slot as the grid's background, so any strip the grid leaves uncovered does not stand
// out.
BOOL CGridListView::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, GetAppSettings().GetColor(kColorListBackground));
  return TRUE;
}

BOOL CGridListView::CreateListGrid(COLORREF background) {
  CRect rect;
  GetClientRect(&rect);
  if (!m_Grid.Create(rect, this, kGridId, kGridStyle)) return FALSE;
  m_Grid.SetEditable(FALSE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.EnableDragAndDrop(TRUE);
  m_Grid.SetGridLines(GVL_NONE);
  m_Grid.SetBkColor(background);
  m_Grid.SetTextBkColor(background);
  return TRUE;
}

// Takes the record by value, so the changes below do not reach the caller's copy.
void CGridListView::SetGridFont(LOGFONTA lf) {
  // A record of zero bytes stands for the system's font: the grid's own.
  if (lf.lfFaceName[0] == '\0' && lf.lfWeight == 0 && lf.lfHeight == 0) lf = m_Grid.GetGridLogFont();
  // Set after the fallback, so the height is 14 whichever font was chosen.
  lf.lfHeight = 14;
  CFont font;
  // When the font cannot be made, the grid keeps the one it has.
  if (!font.CreateFontIndirect(&lf)) return;
  m_Grid.SendMessage(WM_SETFONT, (WPARAM)(HFONT)font, 0);
  m_Grid.AutoSize();
  // The grid keeps its own copy; this one goes with the function.
}

BOOL CGridListView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A command the grid handles stops here; anything else goes the usual way through the view and
  // on to its document and frame.
  if (m_Grid.GetSafeHwnd() != nullptr && m_Grid.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CGridListView::OnPrintGrid() {
  if (m_Grid.GetSafeHwnd() != nullptr) m_Grid.Print();
}

void CGridListView::OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->Enable(m_Grid.GetSafeHwnd() != nullptr); }

BOOL CGridListView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CGridListView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (m_Grid.GetSafeHwnd() != nullptr) m_Grid.OnBeginPrinting(pDC, pInfo);
}

void CGridListView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (m_Grid.GetSafeHwnd() != nullptr) m_Grid.OnPrint(pDC, pInfo);
}

void CGridListView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (m_Grid.GetSafeHwnd() != nullptr) m_Grid.OnEndPrinting(pDC, pInfo);
}
