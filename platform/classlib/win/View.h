// CView: a child window that shows a document.
#pragma once

#include "platform/classlib/win/Wnd.h"

class CDocument;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }

  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT, CFrameWnd*) {}
  virtual void OnPrepareDC(CDC*) {}

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  CDocument* m_pDocument;

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void OnPaint() override;
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
  DECLARE_MESSAGE_MAP()
  friend class CDocument;
};
