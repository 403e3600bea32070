/*
 * Builds the line that stands for a stock and finds the stocks whose line contains the typed text,
 * each with its table index.
 */
#include "pecunor/PickerSearch.h"

#include "pecunor/LedgerText.h"

// Six characters of code and four initials make 6 + 1 + 4 + 1 = 12, so one blank follows.
CString PickerDisplayText(const CStockItem& item) {
  CString text = item.code;
  text += "(";
  text += item.initials;
  text += ")";
  while (text.GetLength() < 13) text += " ";
  text += item.name;
  return text;
}

std::vector<PickerCandidate> SearchStocks(const CStockTable& table, const char* typed) {
  CString key = UpperGbk(typed);
  std::vector<PickerCandidate> found;
  for (int i = 0; i < table.GetCount(); i++) {
    // Upper case on both sides: what is listed is what is searched.
    CString text = UpperGbk(PickerDisplayText(table.GetAt(i)));
    if (ContainsGbk(text, key)) found.push_back({text, i});
  }
  return found;
}

bool IsPickerKey(unsigned vk) {
  return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x69);
}

char KeyToChar(unsigned vk) {
  // Keypad key 0x67 gives '7'; the codes of the other picker keys already equal their characters.
  if (vk >= 0x60 && vk <= 0x69) return (char)('0' + (vk - 0x60));
  return (char)vk;
}
