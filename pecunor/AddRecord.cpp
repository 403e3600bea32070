/*
 * Assembles the five entry pages into one sheet and tells them which account and record they work
 * on. For a modification it copies the ledger entry, looks up the record and opens the page for
 * its type already filled. The tab order set in the constructor is repeated in the index tables
 * and in the range that enables the picker button, so these must change together.
 */
#include "pecunor/AddRecord.h"

#include "pecunor/LedgerDlg.h"

BEGIN_MESSAGE_MAP(CAddRecord, CPropertySheet)
  ON_COMMAND(ID_APPLY_NOW, OnKeyboardGenie)
END_MESSAGE_MAP()

CAddRecord::CAddRecord(CLedgerDlg* pLedger, const LedgerEntry* modify)
    : CPropertySheet("投资项目", pLedger, 0), m_bModify(modify != nullptr ? 1 : 0), m_pLedger(pLedger) {
  // A copy, so the sheet does not depend on the caller's entry staying alive.
  if (modify != nullptr) m_entry = *modify;
  // Tabs 0 to 4 are pages 1, 3, 4, 5 and 2; withdrawal comes last despite its number.
  AddPage(&m_page1);
  AddPage(&m_page3);
  AddPage(&m_page4);
  AddPage(&m_page5);
  AddPage(&m_page2);
  if (m_bModify) SelectPageForRecord();
}

AccountRecord* CAddRecord::Account() const {
  CLedgerBook& book = m_pLedger->Book();
  if (!m_bModify) return book.FirstSelected();
  // An index outside the book yields null, which callers have to handle.
  if (m_entry.account < 0 || (size_t)m_entry.account >= book.accounts.size()) return nullptr;
  return book.accounts[(size_t)m_entry.account].get();
}

void CAddRecord::SelectPageForRecord() {
  AccountRecord* a = Account();
  if (a == nullptr || m_entry.record < 0 || (size_t)m_entry.record >= a->records.size()) return;
  const TransactionRecord& r = a->records[(size_t)m_entry.record];
  // Indexed by record type, giving the tab: type value 1 leads to tab 4, which is m_page2. The
  // last three types share the dividend page.
  static const int pageOfType[] = {0, 4, 1, 2, 3, 3, 3};
  // Keeps the lookup inside the table; a type added after kRights needs an entry there and a new
  // bound here.
  if (r.type < 0 || r.type > kRights) return;
  CEntryPage* pages[] = {&m_page1, &m_page3, &m_page4, &m_page5, &m_page2};
  int page = pageOfType[r.type];
  // The record is handed over before the page is activated, so it is there when the page sets
  // itself up.
  pages[page]->SetRecord(r);
  SetActivePage(page);
}

BOOL CAddRecord::OnInitDialog() {
  SetWindowText("投资项目");
  // The Apply button is the picker's, at the left; OK and Cancel follow it.
  struct Place {
    int id, x;
    const char* text;
  } places[] = {{ID_APPLY_NOW, 10, "键盘精灵"}, {IDOK, 180, nullptr}, {IDCANCEL, 260, nullptr}};
  for (const Place& p : places) {
    HWND button = ::GetDlgItem(m_hWnd, p.id);
    if (button == nullptr) continue;
    CRect r;
    ::GetWindowRect(button, &r);
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the sheet's client
    // area.
    ScreenToClient(&r);
    ::MoveWindow(button, p.x, r.top, r.Width() - 10, r.Height(), TRUE);
    if (p.text != nullptr) ::SetWindowTextA(button, p.text);
  }
  // Tabs 1 to 3 are the stock pages, the ones that can take a code from the picker.
  EnableGenie(GetActiveIndex() >= 1 && GetActiveIndex() <= 3);
  return TRUE;
}

void CAddRecord::EnableGenie(bool enable) {
  // Does nothing while the sheet has no window yet.
  if (m_hWnd != nullptr) ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), enable);
}

void CAddRecord::OnKeyboardGenie() {
  CStockPage* pages[] = {nullptr, &m_page3, &m_page4, &m_page5, nullptr};
  int active = GetActiveIndex();
  CStockPage* page = active >= 0 && active < 5 ? pages[active] : nullptr;
  if (page == nullptr) return;
  m_picker.m_pParentWnd = this;
  if (m_picker.DoModal() != IDOK) return;
  int item = m_picker.Picked();
  // The picked value is an index into the stock table; the test also drops the -1 that stands for
  // no pick.
  if (item >= 0 && item < GetStockTable().GetCount()) page->SetCode(GetStockTable().GetAt(item));
}
