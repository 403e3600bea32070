/*
 * Moves the highlight by a row or a page, stops at the ends of the list and scrolls just far
 * enough to keep it visible.
 */
#include "pecunor/CandidateList.h"

#include <algorithm>

int CCandidateList::VisibleRows() const {
  int item = GetItemHeight(0);
  if (item == LB_ERR || item <= 0) return 6;
  CRect client;
  GetClientRect(&client);
  return client.Height() / item - 1;
}

void CCandidateList::Move(int by, bool fromFirst) {
  int count = GetCount();
  if (count <= 0) return;
  int sel = GetCurSel();
  // With 10 items and row 8 highlighted, moving by 5 gives 9, not 13.
  int next = sel < 0 ? (fromFirst ? 0 : count - 1) : (std::max)(0, (std::min)(count - 1, sel + by));
  SetCurSel(next);
  // Keep the highlight in view below as above.
  int rows = (std::max)(1, VisibleRows() + 1);
  int top = GetTopIndex();
  // With 7 rows showing from row 3, a move to row 12 makes row 6 the top, so 12 is the last one
  // seen.
  if (next >= top + rows) SetTopIndex(next - rows + 1);
  else if (next < top) SetTopIndex(next);
}
