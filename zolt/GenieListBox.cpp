/*
 * Moves a list box selection by line or page, in single and multiple selection mode alike. Each
 * move finds the first selected line, clears it and selects the new one, stopping at the ends
 * without wrapping.
 */
#include "zolt/GenieListBox.h"

#include <algorithm>

int CGenieListBox::FirstSelected() const {
  const int count = GetCount();
  if (!IsMultipleSelection()) {
    int sel = GetCurSel();
    return sel >= 0 && sel < count ? sel : -1;
  }
  for (int i = 0; i < count; ++i)
    if (IsSelected(i)) return i;
  return -1;
}

int CGenieListBox::LineUp() {
  int i = FirstSelected();
  if (i >= 0) {
    SetSelection(i, FALSE);
    SetSelection(std::max(i - 1, 0), TRUE);
  } else if (GetCount() > 0) {
    // With nothing selected, moving up starts at the last line and moving down at the first.
    SetSelection(GetCount() - 1, TRUE);
  }
  return 1;
}

int CGenieListBox::LineDown() {
  int i = FirstSelected();
  if (i >= 0) {
    SetSelection(i, FALSE);
    SelectAndScroll(std::min(i + 1, GetCount() - 1));
  } else if (GetCount() > 0) {
    SetSelection(0, TRUE);
  }
  return 1;
}

int CGenieListBox::PageUp() {
  int r = GetVisibleRows();
  int i = FirstSelected();
  if (i >= 0) {
    SetSelection(i, FALSE);
    SetSelection(std::max(i - r, 0), TRUE);
  } else if (GetCount() > 0) {
    SetSelection(GetCount() - 1, TRUE);
  }
  return 1;
}

int CGenieListBox::PageDown() {
  int r = GetVisibleRows();
  int i = FirstSelected();
  if (i >= 0) {
    SetSelection(i, FALSE);
    SelectAndScroll(std::min(i + r, GetCount() - 1));
  } else if (GetCount() > 0) {
    SetSelection(0, TRUE);
  }
  return 1;
}

// One less than the lines that fit, so a page keeps one line in common: a height of 100 with lines
// of 16 gives 5. An empty list has no line to measure and gives 6.
int CGenieListBox::GetVisibleRows() const {
  RECT line;
  if (GetItemRect(0, &line) == LB_ERR || line.bottom - line.top <= 0) return 6;
  CRect client;
  GetClientRect(&client);
  // A list lower than two lines still pages by one.
  return std::max(1, (int)(client.Height() / (line.bottom - line.top)) - 1);
}

void CGenieListBox::SelectAndScroll(int nIndex) {
  SetSelection(nIndex, TRUE);
  int rows = GetVisibleRows();
  if (GetTopIndex() + rows < nIndex) SetTopIndex(nIndex - rows);
}

// In single mode, deselecting a line that is not the current one changes nothing and returns -1.
int CGenieListBox::SetSelection(int nIndex, BOOL bSelect) {
  if (IsMultipleSelection()) return SetSel(nIndex, bSelect);
  if (bSelect) return SetCurSel(nIndex);
  if (nIndex == -1 || nIndex == GetCurSel()) return SetCurSel(-1);
  return -1;
}

BOOL CGenieListBox::IsSelected(int nIndex) const {
  if (IsMultipleSelection()) return GetSel(nIndex) > 0;
  return nIndex != -1 && nIndex == GetCurSel();
}
