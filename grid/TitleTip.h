// The pop-up that shows the whole text of a grid cell too narrow for it, over
// the cell, while the mouse rests there. It holds the mouse while shown and
// hands moves, clicks and keys on as if it were not there.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

#define TITLETIP_CLASSNAME "ZTitleTip"

class CTitleTip : public CWnd {
 public:
  CTitleTip();
  ~CTitleTip() override;

  BOOL Create(CWnd* pParentWnd);
  // Shows " text " over rectTitle (client coordinates of the parent) when it
  // is wider than the rectangle; nothing for an empty rectangle, while shown
  // or while the program has no focus window. The tip goes when the mouse
  // leaves lpHoverRect (rectTitle when null).
  void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPCRECT lpHoverRect = nullptr,
            const LOGFONTA* lpLogFont = nullptr);
  void Hide();
  BOOL IsShown() const { return m_hWnd != nullptr && IsWindowVisible(); }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 public:
  void OnPaint() override;

 private:
  // Hands a mouse message on to the window under the cursor, as a client or
  // non-client message by its hit test; posted, or sent for a move.
  void ForwardMouse(const MSG* pMsg, BOOL bPost);

  CWnd* m_pParentWnd;
  CRect m_rectHover;  // screen coordinates
  CString m_strText;
  int m_nOffset;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
