// The news bar's title list: each line's item data is the index of its title in
// the master list's news array; a double click asks the feed for the text.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CNewsListBox : public CListBox {
 public:
  void OnWindowPosChanging(WINDOWPOS* lpwndpos) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  // Asks for the text of the selected title; FALSE when nothing was asked.
  BOOL RequestSelectedText();

 protected:
  DECLARE_MESSAGE_MAP()
};
