/*
 * Turns a stored column set into rows to be checked, and the edited rows back into a set. Both
 * ways skip code and name, and the way back writes these two itself, so they stand once at the
 * head of both arrays.
 */
#include "zolt/views/ColumnChoice.h"

#include "market/QuoteField.h"
#include "zolt/views/QuoteListTable.h"

namespace {
bool IsLeadingField(DWORD field) { return field == (DWORD)kFieldCode || field == (DWORD)kFieldName; }

bool Contains(const CDWordArray& list, DWORD field) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == field) return true;
  return false;
}
}  // namespace

bool UsesForexColumns(MarketTag group) { return IsForexGroup(group); }

std::vector<ColumnChoice> ListColumnChoices(const CDWordArray& shown, const CDWordArray& pool, bool checkAll) {
  std::vector<ColumnChoice> rows;
  for (INT_PTR i = 0; i < pool.GetSize(); ++i) {
    DWORD field = pool[i];
    if (IsLeadingField(field)) continue;
    rows.push_back({field, checkAll || Contains(shown, field)});
  }
  return rows;
}

void StoreColumnChoices(const std::vector<ColumnChoice>& rows, CDWordArray& shown, CDWordArray& pool) {
  shown.RemoveAll();
  pool.RemoveAll();
  for (DWORD lead : {(DWORD)kFieldCode, (DWORD)kFieldName}) {
    shown.Add(lead);
    pool.Add(lead);
  }
  // Row A checked and row B unchecked give a pool of code, name, A, B and shown fields of code,
  // name, A.
  for (const ColumnChoice& row : rows) {
    if (IsLeadingField(row.field)) continue;
    pool.Add(row.field);
    if (row.checked) shown.Add(row.field);
  }
}
