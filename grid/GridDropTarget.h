// The drop target of a grid window: it passes each step of a drag over the
// grid to the grid itself.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
 public:
  CGridDropTarget();

  // Once per grid; FALSE for a second registration or a window that is none.
  BOOL Register(CGridCtrl* pGridCtrl);
  void Revoke();
  BOOL IsRegistered() const { return m_bRegistered; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

 private:
  // The handlers answer only for their own grid's window.
  BOOL IsOurs(CWnd* pWnd) const;
  CGridCtrl* m_pGridCtrl;
  BOOL m_bRegistered;
};
