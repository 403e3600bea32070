// CMenu: owner of an HMENU (destroyed with the object unless detached).
#pragma once

#include <windows.h>

#include "platform/classlib/base/ClassLib.h"

class CWnd;

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu() : m_hMenu(nullptr) {}
  ~CMenu() override { DestroyMenu(); }
  HMENU m_hMenu;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const;
  // Takes ownership of h. Null is refused and leaves the present handle as it was, which lets the
  // Load and Create methods report failure simply by passing on their result.
  BOOL Attach(HMENU h) {
    if (h == nullptr) return FALSE;
    m_hMenu = h;
    return TRUE;
  }
  HMENU Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
  }
  // A temporary object over a menu owned elsewhere; it dies at idle time.
  static CMenu* FromHandle(HMENU h);
  // Ends every object handed out by FromHandle, including those from GetSubMenu, without
  // destroying the menus behind them.
  static void DeleteTempMap();

  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenu(LPCTSTR lpszResourceName);
  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    // Detach clears the member before the system call, so a second call, or the destructor, finds
    // null and does not destroy the menu twice.
    return ::DestroyMenu(Detach());
  }
  // The result is a temporary object and the submenu still belongs to its parent; it is null when
  // the item at nPos opens no submenu.
  CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
  UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
  // The system answers -1 for an item that opens a submenu, seen here as 0xFFFFFFFF.
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  // Unlike DeleteMenu, this leaves an attached submenu alive, so its handle can be used again and
  // must be destroyed by someone.
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

 private:
  // Two objects with one handle would both destroy it, hence no copying.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
};
