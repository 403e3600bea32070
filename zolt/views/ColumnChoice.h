// The rows of the list-columns dialog and how its answer becomes a column set:
// a set is a pool (every field in the user's order) and the shown fields (the
// checked ones, in pool order). Code and name always lead both and are never
// offered for choosing.
#pragma once

#include <vector>

#include "market/MarketTag.h"
#include "platform/classlib/base/ClassLib.h"

struct ColumnChoice {
  DWORD field;
  bool checked;
};

// The set the dialog edits for a group: the forex set for the two forex groups,
// the futures set for every other tag.
bool UsesForexColumns(MarketTag group);

// One row per pool entry other than code and name (wherever they stand), in
// pool order, checked when checkAll is set or the field is shown.
std::vector<ColumnChoice> ListColumnChoices(const CDWordArray& shown, const CDWordArray& pool, bool checkAll);

// pool = code, name, then every row's field; shown = code, name, then the
// checked rows' fields; rows naming code or name add nothing more.
void StoreColumnChoices(const std::vector<ColumnChoice>& rows, CDWordArray& shown, CDWordArray& pool);
