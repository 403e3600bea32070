/*
 * Loads, reads and shows menus, and keeps a table of temporary CMenu objects over handles that
 * others own. FromHandle fills the table and DeleteTempMap empties it, so pointers from FromHandle
 * must not be kept past that call. The same handle gives the same object until then.
 */
#include "platform/classlib/win/Menu.h"

#include <unordered_map>
#include <vector>

#include "platform/classlib/win/Wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
std::unordered_map<HMENU, CMenu*>& MenuTemps() {
  static std::unordered_map<HMENU, CMenu*> map;
  return map;
}
}  // namespace

HMENU CMenu::GetSafeHmenu() const {
  const CMenu* self = this;
  asm("" : "+r"(self));
  return self == nullptr ? nullptr : self->m_hMenu;
}

CMenu* CMenu::FromHandle(HMENU h) {
  if (h == nullptr) return nullptr;
  auto& temps = MenuTemps();
  auto it = temps.find(h);
  if (it != temps.end()) return it->second;
  CMenu* p = new CMenu;
  p->m_hMenu = h;
  temps[h] = p;
  return p;
}

void CMenu::DeleteTempMap() {
  auto& temps = MenuTemps();
  for (auto& kv : temps) {
    // The handle is cleared first because the destructor would otherwise destroy a menu that
    // belongs to someone else.
    kv.second->m_hMenu = nullptr;
    delete kv.second;
  }
  temps.clear();
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource))); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName)); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The first call only measures; the extra byte holds the terminator, so an empty or missing item
  // yields an empty string and not a null pointer.
  int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::vector<char> buf(n + 1, 0);
  if (n > 0) ::GetMenuStringA(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
  rString = buf.data();
  return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxHwndOf(pWnd), lpRect);
}
