/*
 * Shows a skinned pop-up that rises at the lower right corner of the work area, stays for a while
 * and sinks again. Show computes the step times and starts the first timer; OnTimer then moves
 * m_state through APPEARING, WAITING and DISAPPEARING, and Hide returns it to IDLE. m_nVisible
 * holds the height currently shown, and Place turns it into the window's position. Create and
 * SetSkin have to succeed before Show does anything. A click is reported to the owner as a posted
 * message.
 */
#include "platform/suite/TaskbarNotifier.h"

#include <vector>

namespace {
const UINT_PTR kAppearTimer = 1;
const UINT_PTR kStayTimer = 2;
const UINT_PTR kDisappearTimer = 3;

RECT WorkArea() {
  // The full screen is the fallback if the work area cannot be read.
  RECT rc = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

HFONT MakeFont(const char* face, int pointsTimesTen, int style) {
  HDC dc = ::GetDC(nullptr);
  // The size is in tenths of a point, and an inch has 720 of them: 90 at 96 dpi gives 90 * 96 /
  // 720 = 12 pixels. The minus sign asks for character height instead of cell height.
  int height = -::MulDiv(pointsTimesTen, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
  ::ReleaseDC(nullptr, dc);
  return ::CreateFontA(height, 0, 0, 0, (style & TN_TEXT_BOLD) ? FW_BOLD : FW_NORMAL, (style & TN_TEXT_ITALIC) != 0,
                       (style & TN_TEXT_UNDERLINE) != 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}
}  // namespace

BEGIN_MESSAGE_MAP(CTaskbarNotifier, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTaskbarNotifier::CTaskbarNotifier() {}

CTaskbarNotifier::~CTaskbarNotifier() {
  // The window goes first, while this class still handles its messages and before the skin and
  // fonts it paints with are deleted.
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_hSkin) ::DeleteObject(m_hSkin);
  if (m_hNormalFont) ::DeleteObject(m_hNormalFont);
  if (m_hSelectedFont) ::DeleteObject(m_hSelectedFont);
}

BOOL CTaskbarNotifier::Create(CWnd* pWndOwner) {
  m_pOwner = pWndOwner;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
  // Created hidden and one pixel in size; Show gives it its place and size.
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, nullptr, WS_POPUP, 0, 0, 1, 1,
                pWndOwner ? pWndOwner->m_hWnd : nullptr, nullptr))
    return FALSE;
  MakeFonts();
  return TRUE;
}

BOOL CTaskbarNotifier::SetSkin(UINT nBitmapID, short red, short green, short blue) {
  HBITMAP h = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0,
                                    LR_CREATEDIBSECTION);
  // A failed load leaves the previous skin in use.
  if (h == nullptr) return FALSE;
  if (m_hSkin) ::DeleteObject(m_hSkin);
  m_hSkin = h;
  BITMAP bm;
  ::GetObjectA(h, sizeof(bm), &bm);
  m_nSkinWidth = bm.bmWidth;
  m_nSkinHeight = bm.bmHeight;
  // A negative red means that the skin has no transparent colour.
  m_bTransparent = red >= 0;
  if (m_bTransparent) m_crTransparent = RGB(red, green, blue);
  // The system owns the region once it is set, so it must not be deleted here.
  if (m_hWnd != nullptr) ::SetWindowRgn(m_hWnd, RegionFromSkin(), FALSE);
  return TRUE;
}

void CTaskbarNotifier::SetTextFont(LPCTSTR szFont, int nSize, int nNormalStyle, int nSelectedStyle) {
  m_strFont = szFont;
  m_nFontSize = nSize;
  m_nNormalStyle = nNormalStyle;
  m_nSelectedStyle = nSelectedStyle;
  MakeFonts();
}

void CTaskbarNotifier::MakeFonts() {
  if (m_hNormalFont) ::DeleteObject(m_hNormalFont);
  if (m_hSelectedFont) ::DeleteObject(m_hSelectedFont);
  m_hNormalFont = MakeFont(m_strFont, m_nFontSize, m_nNormalStyle);
  m_hSelectedFont = MakeFont(m_strFont, m_nFontSize, m_nSelectedStyle);
}

void CTaskbarNotifier::SetTextColor(COLORREF crNormalTextColor, COLORREF crSelectedTextColor) {
  m_crNormal = crNormalTextColor;
  m_crSelected = crSelectedTextColor;
}

void CTaskbarNotifier::SetTextRect(RECT rcText) { m_rcText = rcText; }

// The skin's shape: every run of pixels that is not the transparent colour.
HRGN CTaskbarNotifier::RegionFromSkin() const {
  HRGN all = ::CreateRectRgn(0, 0, m_nSkinWidth, m_nSkinHeight);
  if (!m_bTransparent || m_hSkin == nullptr) return all;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = m_nSkinWidth;
  // A negative height asks for rows from top to bottom, so that row y of px is row y of the
  // window.
  bi.bmiHeader.biHeight = -m_nSkinHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<DWORD> px((size_t)m_nSkinWidth * m_nSkinHeight);
  HDC dc = ::GetDC(nullptr);
  int rows = ::GetDIBits(dc, m_hSkin, 0, m_nSkinHeight, px.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, dc);
  if (rows != m_nSkinHeight) return all;
  ::DeleteObject(all);
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  // A COLORREF keeps red in the lowest byte, a 32-bit pixel keeps blue there, so the two are
  // swapped: RGB(255, 0, 128) becomes 0xFF0080.
  DWORD key = (GetRValue(m_crTransparent) << 16) | (GetGValue(m_crTransparent) << 8) | GetBValue(m_crTransparent);
  for (int y = 0; y < m_nSkinHeight; ++y) {
    // The two inner loops advance x, first over transparent pixels, then over a visible run. In a
    // row of five with only pixels 2 and 3 visible, the run is from 2 to 4, the end being
    // exclusive.
    for (int x = 0; x < m_nSkinWidth;) {
      while (x < m_nSkinWidth && (px[(size_t)y * m_nSkinWidth + x] & 0xFFFFFF) == key) ++x;
      int start = x;
      while (x < m_nSkinWidth && (px[(size_t)y * m_nSkinWidth + x] & 0xFFFFFF) != key) ++x;
      if (x > start) {
        HRGN run = ::CreateRectRgn(start, y, x, y + 1);
        ::CombineRgn(rgn, rgn, run, RGN_OR);
        ::DeleteObject(run);
      }
    }
  }
  return rgn;
}

void CTaskbarNotifier::Show(LPCTSTR szCaption, DWORD dwTimeToShow, DWORD dwTimeToStay, DWORD dwTimeToHide,
                            int nIncrement) {
  if (m_hWnd == nullptr || m_nSkinHeight <= 0) return;
  m_strCaption = szCaption;
  // The pop-up has no title bar; its text as the window text lets others read it.
  ::SetWindowTextA(m_hWnd, szCaption);
  m_dwTimeToStay = dwTimeToStay;
  // At least one pixel per step, which also keeps the division below from dividing by zero.
  m_nIncrement = nIncrement > 0 ? nIncrement : 1;
  // Rounded up, so that the last partial step counts: a skin 116 high with steps of 10 needs 12
  // steps, and 1000 ms to show gives 83 ms for each. A time shorter than the number of steps falls
  // back to 1 ms.
  int steps = (m_nSkinHeight + m_nIncrement - 1) / m_nIncrement;
  m_nShowEvery = steps > 0 && dwTimeToShow / steps > 0 ? dwTimeToShow / steps : 1;
  m_nHideEvery = steps > 0 && dwTimeToHide / steps > 0 ? dwTimeToHide / steps : 1;
  KillTimer(kAppearTimer);
  KillTimer(kStayTimer);
  KillTimer(kDisappearTimer);
  ::SetWindowRgn(m_hWnd, RegionFromSkin(), FALSE);
  if (m_state == IDLE || m_state == DISAPPEARING) {
    // A pop-up that is sinking keeps its height and rises again from there; only an idle one
    // starts at zero.
    if (m_state == IDLE) m_nVisible = 0;
    m_state = APPEARING;
    Place(m_nVisible);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    SetTimer(kAppearTimer, m_nShowEvery);
  } else {
    // Already up: the new text shows at once and stays its full time again.
    Invalidate();
    m_state = WAITING;
    SetTimer(kStayTimer, m_dwTimeToStay);
  }
}

// Also the normal end of the sinking phase, called from OnTimer. Resetting the height lets the
// next Show start from the bottom.
void CTaskbarNotifier::Hide() {
  if (m_hWnd == nullptr) return;
  KillTimer(kAppearTimer);
  KillTimer(kStayTimer);
  KillTimer(kDisappearTimer);
  m_state = IDLE;
  m_nVisible = 0;
  ShowWindow(SW_HIDE);
}

// The window's top edge rises with the part of the skin that shows.
void CTaskbarNotifier::Place(int visibleHeight) {
  // With a work area ending at 1040 and 40 pixels visible, the top edge is at 1000, and the upper
  // 40 rows of the skin show.
  RECT work = WorkArea();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, work.right - m_nSkinWidth, work.bottom - visibleHeight, m_nSkinWidth,
                 visibleHeight, SWP_NOACTIVATE);
}

void CTaskbarNotifier::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kAppearTimer:
      m_nVisible += m_nIncrement;
      // The last step may overshoot, so the height is cut to the skin's before the window is
      // placed.
      if (m_nVisible >= m_nSkinHeight) {
        m_nVisible = m_nSkinHeight;
        KillTimer(kAppearTimer);
        m_state = WAITING;
        SetTimer(kStayTimer, m_dwTimeToStay);
      }
      Place(m_nVisible);
      break;
    case kStayTimer:
      // Windows timers repeat, so this one has to be stopped to fire just once.
      KillTimer(kStayTimer);
      m_state = DISAPPEARING;
      SetTimer(kDisappearTimer, m_nHideEvery);
      break;
    case kDisappearTimer:
      m_nVisible -= m_nIncrement;
      if (m_nVisible <= 0) {
        Hide();
        break;
      }
      Place(m_nVisible);
      break;
    default:
      CWnd::OnTimer(nIDEvent);
  }
}

void CTaskbarNotifier::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  HDC mem = ::CreateCompatibleDC(dc);
  // The old bitmap and font are selected back after use, because GDI objects must not be deleted
  // while a device context still holds them.
  HGDIOBJ oldBitmap = ::SelectObject(mem, m_hSkin);
  ::BitBlt(dc, 0, 0, m_nSkinWidth, m_nSkinHeight, mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, oldBitmap);
  ::DeleteDC(mem);
  HGDIOBJ oldFont = ::SelectObject(dc, m_bOverText ? m_hSelectedFont : m_hNormalFont);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, m_bOverText ? m_crSelected : m_crNormal);
  RECT rc = m_rcText;
  ::DrawTextA(dc, m_strCaption, m_strCaption.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, oldFont);
  ::EndPaint(m_hWnd, &ps);
}

void CTaskbarNotifier::OnMouseMove(UINT nFlags, CPoint point) {
  BOOL over = ::PtInRect(&m_rcText, point);
  // Repaints only when the pointer enters or leaves the text, not on each move.
  if (over != m_bOverText) {
    m_bOverText = over;
    Invalidate();
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CTaskbarNotifier::OnLButtonUp(UINT nFlags, CPoint point) {
  // Posted, not sent, so the owner's handler runs after this one has returned. A click anywhere on
  // the pop-up counts, not just one on the text.
  if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr)
    ::PostMessageA(m_pOwner->m_hWnd, WM_TASKBARNOTIFIERCLICKED, 0, 0);
  CWnd::OnLButtonUp(nFlags, point);
}

BOOL CTaskbarNotifier::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    ::SetCursor(::LoadCursorA(nullptr, m_bOverText ? IDC_HAND : IDC_ARROW));
    // TRUE stops further processing, which would put the class's arrow back.
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CTaskbarNotifier::OnDestroy() {
  KillTimer(kAppearTimer);
  KillTimer(kStayTimer);
  KillTimer(kDisappearTimer);
  CWnd::OnDestroy();
}
