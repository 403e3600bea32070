// Property sheets over the system's property-sheet control: pages in the order
// they were added, the active page, activation and apply notifications, and a
// modal run through our own loop, so that PreTranslateMessage of the pages and
// of the sheet sees every key first.
#pragma once

#include <vector>

#include "platform/classlib/win/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

  // The page became the active one; FALSE keeps it from showing.
  virtual BOOL OnSetActive() { return TRUE; }
  // Another page is being chosen, or OK was pressed; FALSE keeps this page.
  virtual BOOL OnKillActive() { return TRUE; }
  // OK was pressed: every page that has been shown is asked, in page order;
  // FALSE keeps the sheet open on this page. The default accepts (OnOK).
  virtual BOOL OnApply();
  // Cancel was pressed.
  virtual void OnReset() {}
  void OnOK() override {}
  void OnCancel() override {}
  // A page does not navigate by itself: the sheet does, after the page's own
  // PreTranslateMessage has had its say.
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }

  CPropertySheet* GetParentSheet() const { return m_pSheet; }
  PROPSHEETPAGEA m_psp;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  static INT_PTR CALLBACK PageDlgProc(HWND, UINT, WPARAM, LPARAM);
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* pPage);
  int GetPageCount() const { return (int)m_pages.size(); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(const CPropertyPage* pPage) const;
  // The index of the page shown, -1 before the sheet exists.
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
  BOOL SetActivePage(int nPage);
  void SetTitle(LPCTSTR pszText);

  // Runs the sheet modally: IDOK once every shown page accepted OK, else IDCANCEL.
  virtual INT_PTR DoModal();
  // The sheet and the page it opens on exist (the other pages are made when
  // first shown); the sheet shows after this.
  virtual BOOL OnInitDialog() { return TRUE; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL ContinueModal() override;
  void EndDialog(int nResult);

  CWnd* m_pParentWnd;
  PROPSHEETHEADERA m_psh;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnNcDestroy() override;
  static int CALLBACK SheetCallback(HWND hWnd, UINT message, LPARAM lParam);

  CString m_strCaption;
  std::vector<CPropertyPage*> m_pages;
  std::vector<PROPSHEETPAGEA> m_built;
  UINT m_nStartPage;
  bool m_ended = false;
};

// The button of a sheet that the system calls Apply.
#ifndef ID_APPLY_NOW
#define ID_APPLY_NOW 0x3021
#endif
