// The kit's docking bar: a titled strip docked along one side of the frame, shown
// and hidden by the frame; its client area below the title belongs to its children.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CGuiControlBar : public CControlBar {
  DECLARE_DYNAMIC(CGuiControlBar)
 public:
  CGuiControlBar();
  virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, CWnd* pParentWnd, UINT nID);
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  // The area below the title strip, in client coordinates.
  void GetInsideRect(LPRECT lpRect) const;
  static constexpr int kTitleHeight = 18;

  // Height of the bar when docked at the top or bottom; width when at a side.
  CSize m_sizeHorz;
  CSize m_sizeVert;
  // Space that the kit keeps beside the bar's children.
  int m_nGap;

 public:
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  CRect GetCloseRect() const;
  DECLARE_MESSAGE_MAP()
};
