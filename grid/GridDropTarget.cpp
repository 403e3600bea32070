/*
 * Passes OLE drag events on to the one grid that Register stored, so a grid gets none before that
 * call. Events for another window are answered with no effect or FALSE.
 */
#include "grid/GridDropTarget.h"

#include "grid/GridCtrl.h"

CGridDropTarget::CGridDropTarget() : m_pGridCtrl(nullptr), m_bRegistered(FALSE) {}

BOOL CGridDropTarget::Register(CGridCtrl* pGridCtrl) {
  if (m_bRegistered || pGridCtrl == nullptr || pGridCtrl->GetSafeHwnd() == nullptr) return FALSE;
  // Stored before the OLE registration, because IsOurs compares against this grid from the first
  // drag event on.
  m_pGridCtrl = pGridCtrl;
  m_bRegistered = COleDropTarget::Register(pGridCtrl);
  return m_bRegistered;
}

void CGridDropTarget::Revoke() {
  COleDropTarget::Revoke();
  m_bRegistered = FALSE;
}

BOOL CGridDropTarget::IsOurs(CWnd* pWnd) const {
  return m_pGridCtrl != nullptr && pWnd != nullptr && pWnd->m_hWnd == m_pGridCtrl->m_hWnd;
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsOurs(pWnd) ? m_pGridCtrl->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsOurs(pWnd) ? m_pGridCtrl->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd) {
  if (IsOurs(pWnd)) m_pGridCtrl->OnDragLeave();
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  return IsOurs(pWnd) && m_pGridCtrl->OnDrop(pDataObject, dropEffect, point);
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint) {
  // The effect for a scroll comes from the Ctrl key alone, copy when held and otherwise move; the
  // grid is not asked.
  if (!IsOurs(pWnd)) return DROPEFFECT_NONE;
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
