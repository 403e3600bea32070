/*
 * Fetches item text from list and combo boxes: the length is asked first, and an index without an
 * item leaves the string empty.
 */
#include "platform/classlib/win/Controls.h"

int CListBox::GetText(int nIndex, CString& rString) const {
  int n = GetTextLen(nIndex);
  if (n == LB_ERR) {
    rString.Empty();
    return LB_ERR;
  }
  // The extra char holds the terminator.
  char* buf = rString.GetBuffer(n + 1);
  SendMessage(LB_GETTEXT, nIndex, (LPARAM)buf);
  rString.ReleaseBuffer(n);
  return n;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int n = (int)SendMessage(CB_GETLBTEXTLEN, nIndex);
  if (n == CB_ERR) {
    rString.Empty();
    return;
  }
  char* buf = rString.GetBuffer(n + 1);
  SendMessage(CB_GETLBTEXT, nIndex, (LPARAM)buf);
  rString.ReleaseBuffer(n);
}
