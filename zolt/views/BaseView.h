// CBaseView: the fundamentals text ("F10") of the current security in a
// read-only edit view: a header line with its names, then the text the feed
// delivered into DATA\<code>.F10. Showing the view asks the feed for a fresh
// text of a foreign-exchange security; its arrival shows it again. Esc leads
// to the minute chart.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CBaseView : public CEditView {
  DECLARE_DYNCREATE(CBaseView)
 public:
  CBaseView();
  ~CBaseView() override;

  // The header of a security's text: short name, name and two line ends and
  // a blank, before which the file's text goes.
  static CString MakeHeader(const char* shortName, const char* name);

  void SetViewFont(const LOGFONTA& lf);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnDraw(CDC*) override {}
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

  int OnCreate(LPCREATESTRUCT lpcs) override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  void OnEditChange() {}
  LRESULT OnInfoContent(WPARAM wParam, LPARAM lParam);

  static constexpr LPARAM kHintText = 4;

 protected:
  void LoadText();

  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
