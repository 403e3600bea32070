// CView: a child window that shows a document.
#pragma once

#include "platform/classlib/win/Wnd.h"

class CDocument;
class CPrintInfo;

// The split-bar cursors by their resource ids: a program that has its own
// cursor of that id gets it, any other the system's sizing cursor of the
// same direction.
constexpr UINT kSplitCursorLeftRight = 30980;
constexpr UINT kSplitCursorUpDown = 30981;
HCURSOR LoadSplitCursor(UINT nID);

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
  // Before each paint and each printed page. For a job whose page count no
  // step has set, printing stops after the first page unless a view says more.
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

  // ---- printing: the steps of a job, which a view overrides ----
  // Asks for the printer (DoPreparePrinting); FALSE ends the job before it starts.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  // The print dialog, or for a direct print or a preview the default printer;
  // TRUE with the printer's context in the job.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
  // One page into pInfo->m_rectDraw; by default the view's drawing.
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
  // The name of the job in the printer's queue: the document's title.
  virtual CString GetPrintDocName() const;

  // Handlers of the print commands (print 57607, print directly 57608, preview
  // 57609); a view maps the ones it offers.
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  CDocument* m_pDocument;

 protected:
  void PrintJob(BOOL bDirect);

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void OnPaint() override;
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
  DECLARE_MESSAGE_MAP()
  friend class CDocument;
};
