// The terminal's one document: it owns no data and manages the views, each class
// at most once, each in its own maximised child frame.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CChildFrame;

class CZOLTDoc : public CDocument {
  DECLARE_DYNCREATE(CZOLTDoc)
 public:
  CZOLTDoc();

  // The first view (in list order) whose class is, or derives from, pClass.
  virtual CView* FindView(CRuntimeClass* pClass);
  // The active view of the active child frame when it belongs to this document.
  virtual CView* GetActiveView();
  virtual UINT GetChildFrameResourceId();

  // Activates the view of pClass, creating it and its frame when needed.
  // 0 for a null class, else 1 (also when no frame could be made).
  int ShowView(CRuntimeClass* pClass);

  void Serialize(CArchive&) override {}
};

// A child frame of the main frame, loaded from the document's child-frame id.
CChildFrame* CreateChildFrame(CZOLTDoc* pDocument);
