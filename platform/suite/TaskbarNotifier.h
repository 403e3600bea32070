// A pop-up notice that rises from the bottom right corner of the work area, stays
// and sinks again: a skin bitmap whose transparent colour shapes the window, and a
// text in a rectangle of it. A click on it posts WM_TASKBARNOTIFIERCLICKED to the
// owner.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

#define WM_TASKBARNOTIFIERCLICKED (WM_USER + 123)

#define TN_TEXT_NORMAL 0x0000
#define TN_TEXT_BOLD 0x0001
#define TN_TEXT_ITALIC 0x0002
#define TN_TEXT_UNDERLINE 0x0004

class CTaskbarNotifier : public CWnd {
 public:
  CTaskbarNotifier();
  ~CTaskbarNotifier() override;

  BOOL Create(CWnd* pWndOwner);
  // The skin from a bitmap resource; a red of -1 means no transparent colour.
  BOOL SetSkin(UINT nBitmapID, short red = -1, short green = -1, short blue = -1);
  void SetTextFont(LPCTSTR szFont, int nSize, int nNormalStyle, int nSelectedStyle);
  void SetTextColor(COLORREF crNormalTextColor, COLORREF crSelectedTextColor);
  void SetTextRect(RECT rcText);
  // Rises over dwTimeToShow ms, stays dwTimeToStay ms, sinks over dwTimeToHide ms,
  // moving nIncrement pixels a step.
  void Show(LPCTSTR szCaption, DWORD dwTimeToShow = 500, DWORD dwTimeToStay = 3000, DWORD dwTimeToHide = 500,
            int nIncrement = 1);
  void Hide();

  int GetSkinWidth() const { return m_nSkinWidth; }
  int GetSkinHeight() const { return m_nSkinHeight; }
  const CString& GetText() const { return m_strCaption; }
  enum AnimState { IDLE, APPEARING, WAITING, DISAPPEARING };
  AnimState GetState() const { return m_state; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnDestroy() override;

 private:
  HRGN RegionFromSkin() const;
  void MakeFonts();
  void Place(int visibleHeight);
  void Step(int timer);

  CWnd* m_pOwner = nullptr;
  HBITMAP m_hSkin = nullptr;
  int m_nSkinWidth = 0, m_nSkinHeight = 0;
  COLORREF m_crTransparent = 0;
  BOOL m_bTransparent = FALSE;
  CString m_strFont = "Arial";
  int m_nFontSize = 90;
  int m_nNormalStyle = TN_TEXT_NORMAL, m_nSelectedStyle = TN_TEXT_UNDERLINE;
  HFONT m_hNormalFont = nullptr, m_hSelectedFont = nullptr;
  COLORREF m_crNormal = RGB(0, 0, 0), m_crSelected = RGB(0, 0, 255);
  RECT m_rcText = {0, 0, 0, 0};
  CString m_strCaption;
  AnimState m_state = IDLE;
  DWORD m_dwTimeToStay = 0;
  UINT m_nShowEvery = 10, m_nHideEvery = 10;
  int m_nIncrement = 1;
  int m_nVisible = 0;  // pixels of the skin above the bottom of the work area
  BOOL m_bOverText = FALSE;
  DECLARE_MESSAGE_MAP()
};
