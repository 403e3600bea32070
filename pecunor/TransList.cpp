#include "pecunor/TransList.h"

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
  DeleteAllItems();
  while (GetColumnCount() > 0) DeleteColumn(0);
  const Column* cols = set == kHoldings ? kHoldingColumns : set == kAllTransactions ? kAllColumns : kStockColumns;
  int n = set == kHoldings ? 9 : 8;
  for (int i = 0; i < n; i++) InsertColumn(i, cols[i].text, LVCFMT_RIGHT, cols[i].width);
  m_set = set;
}

void CTransList::Fill(const TextRows& rows) {
  SetRedraw(FALSE);
  DeleteAllItems();
  for (size_t r = 0; r < rows.size(); r++) {
    if (rows[r].empty()) continue;
    int item = InsertItem((int)r, rows[r][0]);
    for (size_t c = 1; c < rows[r].size(); c++) SetItemText(item, (int)c, rows[r][c]);
  }
  SetRedraw(TRUE);
  Invalidate();
}
