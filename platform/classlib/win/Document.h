// CDocument without document templates: a list of views and their updates.
#pragma once

#include "platform/classlib/win/CmdTarget.h"

class CView;
class CFrameWnd;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // Views in the order they were added.
  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  CView* GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

  virtual BOOL OnNewDocument();
  // Destroys every frame that shows a view of the document (and so the views);
  // deletes the document when m_bAutoDelete is set.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  virtual BOOL CanCloseFrame(CFrameWnd*) { return TRUE; }
  virtual void PreCloseFrame(CFrameWnd*) {}
  virtual void OnChangedViewList();

  BOOL m_bAutoDelete;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified;
  CPtrList m_viewList;
};
