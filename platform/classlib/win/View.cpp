/*
 * Ties a child window to its document and to the frame that tracks the active view. Creation adds
 * the view to the document named in the creation context; when the window goes, the frame's active
 * view is cleared, the object deletes itself and its destructor leaves the document. Painting runs
 * through OnPrepareDC to OnDraw, and a command that the view does not handle goes on to the
 * document.
 */
#include "platform/classlib/win/View.h"

#include "platform/classlib/win/Document.h"
#include "platform/classlib/win/FrameWnd.h"
#include "platform/classlib/win/Gdi.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

HCURSOR LoadSplitCursor(UINT nID) {
  HCURSOR hOwn = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID));
  if (hOwn != nullptr) return hOwn;
  // Any id other than kSplitCursorLeftRight gets the up-down cursor.
  return ::LoadCursorA(nullptr, nID == kSplitCursorLeftRight ? IDC_SIZEWE : IDC_SIZENS);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
  // The creation parameter is read as a CCreateContext, so it must be one or null; null leaves the
  // view without a document.
  if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  // Without this the frame would keep a pointer to an object that PostNcDestroy deletes.
  if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

// The view owns itself: it must come from new, and no pointer to it may be used after its window
// is gone.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
  // The sender is taken to show its own change already; the null sender from OnInitialUpdate
  // causes a repaint.
  if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this) {
    CFrameWnd* pFrame = GetTopLevelFrame();
    // Focus moves only while the top-level frame is the active window, so a view activated in the
    // background does not take the input.
    if (pFrame != nullptr && ::GetActiveWindow() == pFrame->m_hWnd) SetFocus();
  }
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  // A view inside another view is a part of it: the default handling has
  // asked the outer view first, which stays the frame's active view.
  CWnd* pParent = GetParent();
  if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CView))) return nResult;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->GetActiveView() != this) pFrame->SetActiveView(this);
  return nResult;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
