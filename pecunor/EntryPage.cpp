/*
 * Carries what the pages of the transaction sheet have in common, with the field rules left to the
 * derived page. Control notifications reach that page through OnControl unless Show is writing the
 * text, and Enter and Tab follow the order its Chain returns. On OK the page shown builds a record
 * in Validate and passes it to the ledger. Ledger, book, account and replaced index are all asked
 * of the parent sheet, so these helpers need the page to sit in a CAddRecord.
 */
#include "pecunor/EntryPage.h"

#include <algorithm>

#include "pecunor/AddRecord.h"
#include "pecunor/LedgerDlg.h"
#include "pecunor/Messages.h"

CEntryPage::CEntryPage(UINT nIDTemplate, int dateId) : CPropertyPage(nIDTemplate), m_dateId(dateId) {}

CAddRecord* CEntryPage::Sheet() const { return static_cast<CAddRecord*>(GetParentSheet()); }
CLedgerDlg* CEntryPage::Ledger() const { return Sheet()->Ledger(); }
CLedgerBook& CEntryPage::Book() const { return Ledger()->Book(); }
AccountRecord* CEntryPage::Account() const { return Sheet()->Account(); }
int CEntryPage::Replaced() const { return Sheet()->Replaced(); }

BOOL CEntryPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The picker takes the placeholder's place, size and turn in the tab order.
  HWND placeholder = ::GetDlgItem(m_hWnd, m_dateId);
  CRect r(0, 0, 100, 20);
  if (placeholder != nullptr) {
    ::GetWindowRect(placeholder, &r);
    ScreenToClient(&r);
  }
  if (m_date.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, this, (UINT)m_dateId)) {
    m_date.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    // The placeholder has to live until the picker stands right behind it in the z-order, because
    // that order is the tab order; destroying it then leaves the picker in its turn.
    if (placeholder != nullptr) {
      ::SetWindowPos(m_date.m_hWnd, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      ::DestroyWindow(placeholder);
    }
    m_date.SetFormat("yyyy年MM月dd日");
    CTime today = CTime::GetCurrentTime();
    m_date.SetTime(&today);
  }
  return TRUE;
}

int32_t CEntryPage::Date() const {
  SYSTEMTIME st = {};
  // No picker, or a picker without a valid date, reads as 0.
  if (m_date.m_hWnd == nullptr || m_date.GetTime(&st) != GDT_VALID) return 0;
  // 5 March 2024 gives 20240000 + 300 + 5 = 20240305, so dates compare as plain integers.
  return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

void CEntryPage::SetDate(int32_t d) {
  SYSTEMTIME st = {};
  st.wYear = (WORD)(d / 10000);
  st.wMonth = (WORD)(d / 100 % 100);
  st.wDay = (WORD)(d % 100);
  // A date that names no day leaves the picker on today.
  if (m_date.m_hWnd != nullptr && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1) m_date.SetTime(&st);
}

CString CEntryPage::Text(int id) const {
  CString s;
  GetDlgItemText(id, s);
  return s;
}

void CEntryPage::Show(int id, const CString& text) {
  // The former state is put back instead of false, so a Show called from within another Show does
  // not end the outer one's protection early.
  bool was = m_showing;
  m_showing = true;
  SetDlgItemText(id, text);
  m_showing = was;
}

void CEntryPage::Focus(int id) {
  HWND h = ::GetDlgItem(m_hWnd, id);
  // Through the sheet, the dialog that the page belongs to: it keeps the
  // default button and selects an edit's text.
  if (h != nullptr) Sheet()->SendMessage(WM_NEXTDLGCTL, (WPARAM)h, TRUE);
}

void CEntryPage::FocusOk() {
  HWND ok = ::GetDlgItem(Sheet()->m_hWnd, IDOK);
  if (ok != nullptr) Sheet()->SendMessage(WM_NEXTDLGCTL, (WPARAM)ok, TRUE);
}

void CEntryPage::Tell(const char* text, const char* title, int focusId) {
  Say(Sheet(), text, title);
  if (focusId != 0) Focus(focusId);
}

bool CEntryPage::CheckLaterSales(const TransactionRecord& r, int focusId) {
  AccountRecord* a = Account();
  if (a == nullptr) return true;
  // The other results, a sale of a stock not held or of too many shares, count as true here; this
  // method speaks only of sales already on record.
  if (Book().CheckChange(*a, Replaced(), r) != CLedgerBook::ChangeCheck::kLaterSaleOversold) return true;
  Tell(Replaced() >= 0 ? "修改该记录后，其后卖出的股票将多于持仓量，不能修改！"
                       : "录入该记录后，其后卖出的股票将多于持仓量，不能录入！",
       kTitleHint, focusId);
  return false;
}

BOOL CEntryPage::OnApply() {
  // The sheet asks its created pages in turn on OK. A FALSE from any of them keeps the sheet open,
  // so the pages not shown have to agree.
  if (Sheet()->GetActiveIndex() != Sheet()->GetPageIndex(this)) return TRUE;
  TransactionRecord r;
  if (!Validate(r)) return FALSE;
  Ledger()->ApplyRecord(r);
  return TRUE;
}

BOOL CEntryPage::PreTranslateMessage(MSG* pMsg) {
  bool enter = pMsg->wParam == VK_RETURN, tab = pMsg->wParam == VK_TAB && ::GetKeyState(VK_SHIFT) >= 0;
  if ((pMsg->message != WM_KEYDOWN && pMsg->message != WM_KEYUP) || !(enter || tab)) return FALSE;
  // The control of this page that the key is for (a combo box answers for its parts).
  HWND h = pMsg->hwnd;
  // The edit inside a combo box is a grandchild of the page, so its parent is looked up in the
  // chain instead.
  if (h != nullptr && ::GetParent(h) != m_hWnd && ::GetParent(::GetParent(h)) == m_hWnd) h = ::GetParent(h);
  if (h == nullptr || ::GetParent(h) != m_hWnd) return FALSE;
  std::vector<int> chain = Chain();
  auto at = std::find(chain.begin(), chain.end(), ::GetDlgCtrlID(h));
  if (at == chain.end()) return FALSE;
  // The key moves on its way down; its way up is swallowed.
  if (pMsg->message == WM_KEYDOWN) {
    if (at + 1 == chain.end()) FinishChain();
    else Focus(*(at + 1));
  }
  return TRUE;
}

BOOL CEntryPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only controls send a non-zero lParam; menu and accelerator commands have 0. OnControl runs
  // before the base class dispatches the message map.
  if (lParam != 0 && !m_showing) OnControl(LOWORD(wParam), HIWORD(wParam));
  return CPropertyPage::OnCommand(wParam, lParam);
}
