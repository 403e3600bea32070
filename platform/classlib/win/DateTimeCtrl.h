// The system's date-and-time picker: a custom display format, and the time got
// and set as a CTime or a SYSTEMTIME.
#pragma once

#include "platform/classlib/win/Wnd.h"

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)
 public:
  // The picker's window class exists once this has run (a template may hold one).
  static void EnsureRegistered();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Letters of the system's date pictures ("yyyy", "MM", "dd"...) stand for the
  // parts; other text is shown as it is.
  BOOL SetFormat(LPCTSTR pszFormat) { return (BOOL)SendMessage(DTM_SETFORMATA, 0, (LPARAM)pszFormat); }
  // GDT_VALID, or GDT_NONE for a picker with no date shown.
  DWORD GetTime(SYSTEMTIME* pTime) const { return (DWORD)SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)pTime); }
  DWORD GetTime(CTime& time) const;
  BOOL SetTime(const SYSTEMTIME* pTime);
  BOOL SetTime(const CTime* pTime);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
