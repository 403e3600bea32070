/*
 * Records each child control's rectangle once, then scales from that record on every fit, so
 * rounding errors do not add up over repeated resizes.
 */
#include "zolt/DialogFit.h"

void CDialogFit::Capture(HWND dlg) {
  m_items.clear();
  RECT client;
  ::GetClientRect(dlg, &client);
  m_designed.cx = client.right;
  m_designed.cy = client.bottom;
  for (HWND h = ::GetWindow(dlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    Item item = {h, {}};
    ::GetWindowRect(h, &item.rc);
    ::MapWindowPoints(nullptr, dlg, (LPPOINT)&item.rc, 2);
    m_items.push_back(item);
  }
}

void CDialogFit::Fit(HWND dlg) const {
  if (m_designed.cx <= 0 || m_designed.cy <= 0 || m_items.empty()) return;
  RECT client;
  ::GetClientRect(dlg, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  HDWP dwp = ::BeginDeferWindowPos((int)m_items.size());
  for (const Item& item : m_items) {
    // Edges are scaled rather than widths, so controls that share an edge still meet. With a
    // designed width of 400 and a client width of 200, a left edge of 100 becomes 50.
    int left = ::MulDiv(item.rc.left, client.right, m_designed.cx);
    int top = ::MulDiv(item.rc.top, client.bottom, m_designed.cy);
    int right = ::MulDiv(item.rc.right, client.right, m_designed.cx);
    int bottom = ::MulDiv(item.rc.bottom, client.bottom, m_designed.cy);
    // DeferWindowPos returns null on failure, and the batch must then be abandoned.
    if (dwp != nullptr)
      dwp = ::DeferWindowPos(dwp, item.hwnd, nullptr, left, top, right - left, bottom - top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (dwp != nullptr) ::EndDeferWindowPos(dwp);
  ::InvalidateRect(dlg, nullptr, TRUE);
}
