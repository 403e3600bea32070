// The code picker's list: its highlight moved by the keys of the picker's edit.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CCandidateList : public CListBox {
 public:
  // One item up, not above the first; with nothing highlighted, the last.
  void MoveUp() { Move(-1, false); }
  // One item down, not below the last; with nothing highlighted, the first.
  void MoveDown() { Move(1, true); }
  void PageUp() { Move(-VisibleRows(), false); }
  void PageDown() { Move(VisibleRows(), true); }
  // The rows that show at once, less one; 6 without an item height.
  int VisibleRows() const;

 private:
  void Move(int by, bool fromFirst);
};
