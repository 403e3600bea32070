// The code picker's search over the stock table and its key rules, apart from
// its window.
#pragma once

#include <vector>

#include "pecunor/StockTable.h"

// One line of the picker's list and the stock-table item it stands for.
struct PickerCandidate {
  CString text;  // upper case, as listed
  int item = 0;  // index into the stock table
};

// The code, "(", the initials, ")", blanks up to 13 characters, then the name.
// With six or seven initials it is longer than 13 before the name: the name is
// found through the item, never by its place in this text.
CString PickerDisplayText(const CStockItem& item);

// Every item, in table order, whose display text holds the typed text (upper
// case, compared at character boundaries); every item for an empty text.
std::vector<PickerCandidate> SearchStocks(const CStockTable& table, const char* typed);

// Keys that, pressed while the picker's list has the focus, type into its edit:
// digits, letters and the digits of the numeric keypad.
bool IsPickerKey(unsigned virtualKey);
// The character such a key types: a keypad digit its digit, the others their own.
char KeyToChar(unsigned virtualKey);
