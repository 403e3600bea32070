// What the terminal's two list views share: a grid child over the view that
// sees every command first (so its clipboard commands work while the list is
// active), the print command handed to the grid's own printing, and the
// view's printing steps handed to the grid's.
#pragma once

#include "grid/GridCtrl.h"
#include "platform/classlib/win/ClassLibWin.h"

class CGridListView : public CView {
  DECLARE_DYNAMIC(CGridListView)
 public:
  CGridListView();
  ~CGridListView() override;

  CGridCtrl& GetGrid() { return m_Grid; }
  static const UINT kGridId = 100;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The grid in the list background (colour 11) and the settings' list font;
  // the view's own background in the same colour.
  int OnCreate(LPCREATESTRUCT lpcs) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

  // Printing through the view (direct print, preview): the grid's steps,
  // each only while the grid window exists.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  // The print command: the grid's own job.
  void OnPrintGrid();
  void OnUpdatePrint(CCmdUI* pCmdUI);

 protected:
  // Creates the grid over the client area as both lists have it: not
  // editable, whole rows in list mode, one row at a time, drag and drop,
  // no sort by header click, no grid lines, both backgrounds in background.
  BOOL CreateListGrid(COLORREF background);
  // The list font of the settings at 14 pixels, the cells fitted to it.
  void SetGridFont(LOGFONTA lf);

  CGridCtrl m_Grid;
  DECLARE_MESSAGE_MAP()
};
