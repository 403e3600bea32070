// A plain print preview: the pages of a job drawn through the view's print
// steps into metafiles on the printer's measures, and shown one at a time in a
// window over the program until the user closes it.
#pragma once

#include <vector>

#include "platform/classlib/win/Print.h"
#include "platform/classlib/win/Wnd.h"

class CView;

class CPrintPreviewWnd : public CWnd {
 public:
  CPrintPreviewWnd();
  ~CPrintPreviewWnd() override;

  // Every page of the job, as the view prints it.
  void Render(CView* pView, CPrintInfo* pInfo);
  // Shows the window, the program's own windows disabled, until it is closed:
  // Page Down, Down or Right show the next page, Page Up, Up or Left the one
  // before, Home and End the first and last; Esc or Enter close it.
  void Run();

  int GetPageCount() const { return (int)m_pages.size(); }
  HENHMETAFILE GetPage(int index) const { return m_pages[index]; }
  int GetCurrentPage() const { return m_nCurrent; }
  void ShowPage(int index);
  // Where the current page is drawn in the client area.
  CRect GetPageRect() const;

  // More pages than a preview keeps: the rest are not shown.
  static constexpr int kMaxPages = 500;

 public:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  void UpdateTitle();

  std::vector<HENHMETAFILE> m_pages;
  int m_nCurrent;
  // The page's size in inches times 1000, for its shape on the screen.
  CSize m_pageShape;
  DECLARE_MESSAGE_MAP()
};
