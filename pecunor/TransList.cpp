/*
 * Shows holdings or transactions in a virtual list: Fill sets only the number of rows, and
 * OnGetDispInfo fetches each cell from the bound book when the control asks. m_set decides which
 * kind of cell is fetched, so the columns must be set up before the matching fill.
 */
#include "pecunor/TransList.h"

BEGIN_MESSAGE_MAP(CTransList, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfo)
END_MESSAGE_MAP()

namespace {
struct Column {
  const char* text;
  int width;
};
const Column kHoldingColumns[] = {{"股票代码", 60}, {" 股票名称", 80}, {"最新行情", 60}, {"成本", 60}, {"持仓量", 80},
                                  {"当前市值", 80}, {"平衡价", 60},    {"历史盈亏", 75}, {"浮动盈亏", 75}};
const Column kAllColumns[] = {{"时间", 60},   {" 历史交易", 110}, {"成交价", 60},  {"成交量", 75},
                              {"成交额", 100}, {"费用", 60},       {"本次盈亏", 80}, {"现金余额", 85}};
const Column kStockColumns[] = {{"时间", 60},   {"操作", 110}, {"成交价", 60},   {"成交量", 75},
                                {"成交额", 100}, {"费用", 60},  {"本次盈亏", 80}, {"持仓量", 85}};
}  // namespace

void CTransList::SetColumns(ColumnSet set) {
  // With no rows left, no cell is requested while the columns and m_set disagree.
  SetItemCountEx(0);
  while (GetColumnCount() > 0) DeleteColumn(0);
  const Column* cols = set == kHoldings ? kHoldingColumns : set == kAllTransactions ? kAllColumns : kStockColumns;
  // Must match the lengths of the column arrays above.
  int n = set == kHoldings ? 9 : 8;
  for (int i = 0; i < n; i++) InsertColumn(i, cols[i].text, LVCFMT_RIGHT, cols[i].width);
  m_set = set;
}

void CTransList::Fill(size_t rows) {
  // Index -1 means every row; otherwise a selection would stay on a row number that now shows
  // other data.
  SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetItemCountEx((int)rows);
  Invalidate();
}

void CTransList::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  LVITEMA& item = ((NMLVDISPINFOA*)pNMHDR)->item;
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0 || m_pBook == nullptr) return;
  CString text;
  if (item.iItem >= 0) {
    if (m_set == kHoldings) text = m_pBook->HoldingCell((size_t)item.iItem, item.iSubItem);
    else text = m_pBook->EntryCell((size_t)item.iItem, item.iSubItem, m_set == kStockHistory);
  }
  // Copies at most cchTextMax - 1 bytes and terminates the text.
  lstrcpynA(item.pszText, text, item.cchTextMax);
}
