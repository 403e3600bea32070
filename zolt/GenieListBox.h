// The keyboard genie's list: a list box paged by keys from the genie's edit.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CGenieListBox : public CListBox {
 public:
  // Each returns 1.
  int LineUp();
  int LineDown();
  int PageUp();
  int PageDown();
  // Whole lines the list shows less one, at least 1; 6 while the lines have no
  // height to go by.
  int GetVisibleRows() const;
  void SelectAndScroll(int nIndex);
  // -1 when a single-selection list is asked to clear a line that is not the
  // current one.
  int SetSelection(int nIndex, BOOL bSelect);
  BOOL IsSelected(int nIndex) const;

 protected:
  BOOL IsMultipleSelection() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  // The first selected line from the top, -1 for none.
  int FirstSelected() const;
};
