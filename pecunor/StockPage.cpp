/*
 * Keeps the market box, code box and stock name of an entry page in step. A change of code or
 * market runs LookUp, which shows the name and tells the derived page through OnStockFound or
 * OnStockMissing. A pick through SetCode fills all three and arms m_bPicked, which sends the next
 * key in the market box on to the first amount. CheckedStock turns the finished code into a ledger
 * entry.
 */
#include "pecunor/StockPage.h"

#include "pecunor/AddRecord.h"
#include "pecunor/LedgerDlg.h"
#include "pecunor/Messages.h"
#include "pecunor/StockCodes.h"

CStockPage::CStockPage(UINT nIDTemplate, const Ids& ids) : CEntryPage(nIDTemplate, ids.date), m_ids(ids) {}

BOOL CStockPage::OnInitDialog() {
  CEntryPage::OnInitDialog();
  CComboBox* market = (CComboBox*)GetDlgItem(m_ids.market);
  market->AddString("上海证券交易所");
  market->AddString("深圳证券交易所");
  market->SetCurSel(0);
  ((CEdit*)GetDlgItem(m_ids.code))->LimitText(6);
  if (m_hasRecord) FillFromRecord(m_record);
  return TRUE;
}

BOOL CStockPage::OnSetActive() {
  Sheet()->EnableGenie(true);
  return TRUE;
}

int CStockPage::Market() const {
  int sel = (int)::SendDlgItemMessageA(m_hWnd, m_ids.market, CB_GETCURSEL, 0, 0);
  // No selection (CB_ERR, -1) also counts as Shanghai.
  return sel == 1 ? 1 : 0;
}

void CStockPage::SetMarket(int market) {
  ::SendDlgItemMessageA(m_hWnd, m_ids.market, CB_SETCURSEL, market == 1 ? 1 : 0, 0);
}

CString CStockPage::HeldCodeTyped() const { return HeldCode(Text(m_ids.code), Market()); }

void CStockPage::LookUp() {
  CString code = Text(m_ids.code), name;
  if (code.GetLength() == 6 && GetStockName(HeldCodeTyped(), name)) {
    Show(m_ids.name, name);
    OnStockFound(HeldCodeTyped(), name);
  } else {
    Show(m_ids.name, "");
    OnStockMissing();
  }
}

void CStockPage::OnControl(int id, int code) {
  if (id == m_ids.code && code == EN_CHANGE) {
    // From the fifth character on, the market follows the code.
    CString text = Text(m_ids.code);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so LookUp must follow here. A market chosen by hand is
    // overwritten by the next edit of a code this long.
    if (text.GetLength() > 4) SetMarket(IsShenzhenCode(text) ? 1 : 0);
    LookUp();
  } else if (id == m_ids.market && code == CBN_SELCHANGE) {
    // Another market may hold another stock of these digits.
    LookUp();
  }
}

void CStockPage::SetCode(const CStockItem& item) {
  SetDlgItemText(m_ids.code, item.code);  // found as if typed
  // Set after the code, so that the item's own market prevails over one guessed from its first
  // digits.
  SetMarket(item.market);
  Show(m_ids.name, item.name);
  m_bPicked = 1;
  Focus(m_ids.market);
}

BOOL CStockPage::PreTranslateMessage(MSG* pMsg) {
  bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR;
  HWND market = ::GetDlgItem(m_hWnd, m_ids.market);
  // The focus may be in a child window of the combo box, so the parent is compared too.
  if (m_bPicked && key && (pMsg->hwnd == market || ::GetParent(pMsg->hwnd) == market)) {
    // After a pick the next key in the market box goes on to the first amount:
    // Enter, Tab and the release of the key that picked are spent on the move,
    // a character is typed there.
    m_bPicked = 0;
    Focus(m_ids.firstAmount);
    bool moves = pMsg->message == WM_KEYUP || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB ||
                 pMsg->wParam == '\r' || pMsg->wParam == '\t';
    if (moves) return TRUE;
    // Redirecting the message and returning FALSE lets the message loop deliver the key to the
    // amount box, so the character is not lost.
    pMsg->hwnd = ::GetDlgItem(m_hWnd, m_ids.firstAmount);
    return FALSE;
  }
  return CEntryPage::PreTranslateMessage(pMsg);
}

int CStockPage::CheckedStock(const char* badLength, const char* badLengthTitle, const char* unknown,
                             const char* unknownTitle) {
  if (Text(m_ids.code).GetLength() != 6) {
    Tell(badLength, badLengthTitle, m_ids.code);
    return -1;
  }
  CString held = HeldCodeTyped();
  if (!GetStockTable().Lookup(held, nullptr)) {
    Tell(unknown, unknownTitle, m_ids.code);
    return -1;
  }
  // Reached only for a code in the stock table, so a mistyped code adds no entry to the book.
  int stock = Book().AddStockEntry(held);
  if (stock < 0) Tell("无此代码的股票", kTitleError, m_ids.code);
  return stock;
}

void CStockPage::FillStock(const TransactionRecord& r) {
  SetDate(r.date);
  SetMarket(r.market);
  Show(m_ids.code, ShownCode(Book().StockCode(r.stock)));
  Show(m_ids.name, Book().StockName(r.stock));
}
