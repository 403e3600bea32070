/*
 * Finds the document's views by class and brings one to the front. ShowView searches the view list
 * first, and only when no view of the class sits in a child frame does it get a frame from
 * CreateChildFrame and build the view inside it. The old or new frame is then activated and
 * maximised, so a second request for the same class reuses the first view.
 */
#include "zolt/ZOLTDoc.h"

#include "zolt/ChildFrame.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/res/resource.h"

IMPLEMENT_DYNCREATE(CZOLTDoc, CDocument)

CZOLTDoc::CZOLTDoc() {}

CView* CZOLTDoc::FindView(CRuntimeClass* pClass) {
  if (pClass == nullptr) return nullptr;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    if (pView->IsKindOf(pClass)) return pView;
  }
  return nullptr;
}

CView* CZOLTDoc::GetActiveView() {
  CMainFrame* pMain = GetMainFrame();
  if (pMain == nullptr) return nullptr;
  CMDIChildWnd* pChild = pMain->MDIGetActive();
  if (pChild == nullptr || !pChild->IsKindOf(RUNTIME_CLASS(CChildFrame))) return nullptr;
  CView* pView = pChild->GetActiveView();
  // The active frame may show a view of another document; the caller then gets null, as it does
  // when no view is active.
  return pView != nullptr && pView->GetDocument() == this ? pView : nullptr;
}

UINT CZOLTDoc::GetChildFrameResourceId() { return IDR_ZOLTTYPE; }

CChildFrame* CreateChildFrame(CZOLTDoc* pDocument) {
  CObject* pObject = RUNTIME_CLASS(CChildFrame)->CreateObject();
  CChildFrame* pFrame = pObject != nullptr ? DYNAMIC_DOWNCAST(CChildFrame, pObject) : nullptr;
  if (pFrame == nullptr) {
    delete pObject;
    return nullptr;
  }
  // The context stays empty, so it names no view class to LoadFrame; ShowView creates the view
  // afterwards with a context of its own.
  CCreateContext context;
  // A frame that fails to load has deleted itself.
  if (!pFrame->LoadFrame(pDocument->GetChildFrameResourceId(), WS_OVERLAPPEDWINDOW, GetMainFrame(), &context))
    return nullptr;
  return pFrame;
}

int CZOLTDoc::ShowView(CRuntimeClass* pClass) {
  if (pClass == nullptr) return 0;
  CWnd* pMainWnd = AfxGetMainWnd();
  // Creating and maximising a frame repaints several times; show only the end.
  BOOL bLocked = pMainWnd != nullptr && pMainWnd->IsWindowVisible() && pMainWnd->LockWindowUpdate();

  CFrameWnd* pFrame = nullptr;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    // FindView is not enough here: a matching view outside a CChildFrame has to be passed over and
    // the search carried on.
    if (!pView->IsKindOf(pClass)) continue;
    CFrameWnd* pParent = pView->GetParentFrame();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CChildFrame))) {
      pFrame = pParent;
      break;
    }
  }

  if (pFrame == nullptr) {
    CChildFrame* pNew = CreateChildFrame(this);
    if (pNew == nullptr) {
      // Windows lets only one window be locked at a time, so each way out after a successful lock
      // has to release it.
      if (bLocked) pMainWnd->UnlockWindowUpdate();
      return 1;
    }
    pFrame = pNew;
    CCreateContext context;
    context.m_pNewViewClass = pClass;
    context.m_pCurrentDoc = this;
    CWnd* pWnd = pNew->CreateView(&context, AFX_IDW_PANE_FIRST);
    CView* pView = pWnd != nullptr ? DYNAMIC_DOWNCAST(CView, pWnd) : nullptr;
    if (pView != nullptr) {
      pNew->SetActiveView(pView, TRUE);
      pView->OnInitialUpdate();
    }
    if (CMainFrame* pMain = GetMainFrame()) pMain->MDIMaximize(pNew);
  }

  if (CMainFrame* pMain = GetMainFrame()) pMain->MDIActivate(pFrame);
  pFrame->ShowWindow(SW_SHOWMAXIMIZED);
  if (bLocked) pMainWnd->UnlockWindowUpdate();
  return 1;
}
