// The kit's tab windows: panes (child windows) switched by a row of tabs along the
// bottom edge. CGuiWorkTab is the variant the kit uses inside docking bars.
#pragma once

#include <vector>

#include "platform/classlib/win/ClassLibWin.h"

class CGuiTabWnd : public CWnd {
  DECLARE_DYNAMIC(CGuiTabWnd)
 public:
  CGuiTabWnd();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Adds a pane; the first pane added becomes the shown one. nImage -1: no image.
  void Addtab(CWnd* pParent, CString lpMsg, UINT uIndex);
  // TRUE: the parent's caption follows the shown tab's title.
  void SetActualTitle(BOOL bActual) { m_bActualTitle = bActual; }
  int GetCount() const { return (int)m_tabs.size(); }
  int GetCurtab() const { return m_nCurrent; }
  void SetCurtab(int nTab);
  CWnd* GetActiveWnd() const { return m_nCurrent >= 0 ? m_tabs[m_nCurrent].pWnd : nullptr; }
  CString GetTabTitle(int nTab) const { return nTab >= 0 && nTab < GetCount() ? m_tabs[nTab].title : CString(); }
  static constexpr int kTabHeight = 20;

 public:
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  struct Tab {
    CWnd* pWnd;
    CString title;
    int image;
    CRect rect;
  };
  void LayoutTabs();
  std::vector<Tab> m_tabs;
  int m_nCurrent;
  BOOL m_bActualTitle;
  DECLARE_MESSAGE_MAP()
};

class CGuiWorkTab : public CGuiTabWnd {
  DECLARE_DYNAMIC(CGuiWorkTab)
};
