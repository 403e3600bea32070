/*
 * Wraps the system's date picker, registering its window class before a window is created and
 * converting between CTime and the SYSTEMTIME its messages use.
 */
#include "platform/classlib/win/DateTimeCtrl.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

void CDateTimeCtrl::EnsureRegistered() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_DATE_CLASSES};
  // A failed registration leaves this false, so the next call tries again.
  done = ::InitCommonControlsEx(&icc) != FALSE;
}

BOOL CDateTimeCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  EnsureRegistered();
  return CWnd::PreCreateWindow(cs);
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  EnsureRegistered();
  return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const {
  SYSTEMTIME st = {};
  DWORD result = GetTime(&st);
  // With no date shown, the caller's time stays untouched.
  if (result == GDT_VALID) time = CTime(st);
  return result;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTime) {
  // A null time clears the picker's date.
  if (pTime == nullptr) return (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0);
  return (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)pTime);
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTime) {
  if (pTime == nullptr) return SetTime((const SYSTEMTIME*)nullptr);
  SYSTEMTIME st = {};
  if (!pTime->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}
