/*
 * Keeps a document and its views linked in both directions and passes changes on to the views and
 * their frames. Adding or removing a view updates both sides of the link. When the last view
 * leaves, an auto-delete document closes and deletes itself, so a caller must not touch it after
 * that.
 */
#include "platform/classlib/win/Document.h"

#include "platform/classlib/win/FrameWnd.h"
#include "platform/classlib/win/View.h"
#include "platform/classlib/win/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() : m_bAutoDelete(TRUE), m_bModified(FALSE) {}

CDocument::~CDocument() {
  // Views that outlive their document must not reach back into it.
  for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) GetNextView(pos)->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName;
  if (bAddToMRU && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(lpszPathName);
}

void CDocument::AddView(CView* pView) {
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  POSITION pos = m_viewList.Find(pView);
  if (pos == nullptr) return;
  // The link is cut before the notification, which may delete this document.
  m_viewList.RemoveAt(pos);
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    // The sender is skipped as it already shows its own change; a null sender updates every view.
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  BOOL bAutoDelete = m_bAutoDelete;
  // Otherwise removing the last view would call this method again through OnChangedViewList.
  m_bAutoDelete = FALSE;  // not while the views close
  // The head is fetched afresh each time because one frame may take several views with it.
  while (!m_viewList.IsEmpty()) {
    CView* pView = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame != nullptr) {
      PreCloseFrame(pFrame);
      pFrame->DestroyWindow();  // destroys the view with it
    }
    // A view without a frame, or one that its frame did not take along.
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) {
      RemoveView(pView);
      if (pView->m_hWnd != nullptr) pView->DestroyWindow();
    }
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  // Nothing may use the object after this.
  if (m_bAutoDelete) delete this;
}
