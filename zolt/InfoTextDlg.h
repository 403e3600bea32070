// The text of one information title (dialog 283), read from the file the main
// frame wrote when the feed delivered it.
#pragma once

#include "market/InfoArray.h"
#include "platform/classlib/win/ClassLibWin.h"

class CInfoTextDlg : public CDialog {
 public:
  CInfoTextDlg();
  BOOL Create(CWnd* pParent);

  // The title whose text the dialog shows, and the security's code.
  void SetRecord(const InfoRecord& record, const char* code);
  const InfoRecord& GetRecord() const { return m_record; }
  const CString& GetCode() const { return m_strCode; }
  // Places the dialog and reads its text again; the main frame calls it when an
  // information text arrives.
  void Refresh();
  // Hides the dialog when the current security is not the one its text belongs
  // to; the charts call it when they change the security.
  void HideIfOtherSecurity();

  // "%sDATA\HISTORY\%s\INFOFILE\%d": where the text of a title is kept.
  static CString InfoFilePath(const char* code, uint16_t id);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
  void OnDestroy() override;
  void OnOK() override {}
  void OnCancel() override;

  InfoRecord m_record;
  CString m_strCode;
  CBrush m_brush;
  DECLARE_MESSAGE_MAP()
};

// A pop-up is up by its own flag: one inside a frame that is not on the screen
// is not visible, yet up.
inline BOOL IsPopupUp(const CWnd& w) {
  return w.m_hWnd != nullptr && (::GetWindowLongA(w.m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Places a child pop-up of the main frame at a point given in screen
// coordinates, in front of its siblings, without redrawing.
void PlaceAtScreenPoint(CWnd& popup, int x, int y, int cx, int cy);
