// The kit's menu bar: the top-level items of a menu drawn as buttons in a strip at
// the frame's top left; each opens its popup, owned by the frame, so the frame
// routes the commands and gives the items their states.
#pragma once

#include <vector>

#include "platform/classlib/win/ClassLibWin.h"

class CMenuBar : public CWnd {
 public:
  CMenuBar();
  ~CMenuBar() override;

  // Takes ownership of hMenu.
  BOOL Create(CWnd* pParentWnd, HMENU hMenu, UINT nID = 0xE81F);
  // Tabbed look: the open item is drawn as a raised tab.
  void SetTabbed(BOOL bTabbed);
  BOOL IsTabbed() const { return m_bTabbed; }
  HMENU GetMenu() const { return m_hMenu; }
  int GetItemCount() const { return (int)m_items.size(); }
  // Size the bar needs: the items side by side.
  CSize GetBarSize() const;
  // Opens the popup of the item whose mnemonic is ch (Alt+letter); FALSE when none.
  BOOL OpenByMnemonic(UINT ch);
  void OpenItem(int nIndex);

  static constexpr int kHeight = 30;

 public:
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  LRESULT OnGetHMenu(WPARAM, LPARAM);
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  void Layout();
  int HitTest(CPoint point) const;
  void SetHot(int nIndex);
  HMENU m_hMenu;
  HFONT m_hFont;
  BOOL m_bTabbed;
  int m_nHot;
  int m_nOpen;
  struct Item {
    CString text;
    CRect rect;
  };
  std::vector<Item> m_items;
  DECLARE_MESSAGE_MAP()
};
