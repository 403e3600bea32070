/*
 * Reads the stock information files into one list of items and a hash index from held code to
 * position. Load clears the table, appends both files through AddFile and then calls BuildIndex.
 * Lookup goes through the index, so items appended later are not found until BuildIndex runs
 * again.
 */
#include "pecunor/StockTable.h"

#include <cstring>

#include "pecunor/LedgerRecords.h"
#include "pecunor/LedgerStore.h"
#include "pecunor/LedgerText.h"
#include "pecunor/StockCodes.h"

CStockTable& GetStockTable() {
  static CStockTable table;
  return table;
}

// An item without a name counts as unknown here, though Lookup finds it.
BOOL GetStockName(const char* code, CString& name) {
  CStockItem item;
  name.Empty();
  if (GetStockTable().Lookup(code, &item)) name = item.name;
  return !name.IsEmpty();
}

void CStockTable::Clear() {
  m_items.clear();
  m_index.RemoveAll();
}

void CStockTable::AddFile(const std::string& bytes, int market, GetPYFunc getPY) {
  if (bytes.size() < kStockInfoHeaderSize) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  uint32_t count = GetUint32(p + 8);
  size_t whole = (bytes.size() - kStockInfoHeaderSize) / kStockInfoRecordSize;
  // The header's count is capped by the records really present: 586 bytes hold 12 of header and
  // 574 of data, which is 2 whole records of 237.
  if (count > whole) count = (uint32_t)whole;
  m_items.reserve(m_items.size() + count);
  for (uint32_t i = 0; i < count; i++) {
    const uint8_t* r = p + kStockInfoHeaderSize + (size_t)i * kStockInfoRecordSize;
    CStockItem item;
    item.market = market;
    CString code = ReadFixedText(r + 212, 9);
    if (code.IsEmpty()) continue;
    SetFixedText(item.code, HeldCode(code, market == 1 ? 1 : 0));
    CString name = ReadFixedText(r + 221, 16);
    SetFixedText(item.name, name);
    // The library's text is copied at once and never trusted to be short.
    const char* py = getPY ? getPY(name) : nullptr;
    if (py != nullptr) {
      char bounded[64] = {0};
      // At most 63 bytes are copied into a zeroed buffer of 64, so the text is terminated however
      // long the source is.
      std::strncpy(bounded, py, sizeof(bounded) - 1);
      SetFixedText(item.initials, UpperGbk(bounded));
    }
    m_items.push_back(item);
  }
}

BOOL CStockTable::Load(const char* shenzhenFile, const char* shanghaiFile, GetPYFunc getPY) {
  Clear();
  if (getPY == nullptr) return FALSE;
  std::string bytes;
  // Shenzhen goes in first, so its items take the lower positions.
  if (ReadWholeFile(shenzhenFile, bytes) == FileRead::kRead) AddFile(bytes, 1, getPY);
  if (ReadWholeFile(shanghaiFile, bytes) == FileRead::kRead) AddFile(bytes, 0, getPY);
  BuildIndex();
  return TRUE;
}

void CStockTable::BuildIndex() {
  m_index.RemoveAll();
  // Twice the items plus ten: 2000 items get 4010 buckets, and an empty table still gets ten.
  m_index.InitHashTable((UINT)(2 * m_items.size() + 10));
  for (size_t i = 0; i < m_items.size(); i++) {
    int existing;
    CString code = m_items[i].code;
    // Of two items with the same code the first keeps the index entry; the later one is reached
    // only by position.
    if (!m_index.Lookup(code, existing)) m_index.SetAt(code, (int)i);
  }
}

BOOL CStockTable::Lookup(const char* code, CStockItem* item, int* index) const {
  if (code == nullptr || *code == 0) return FALSE;
  int i;
  if (!m_index.Lookup(CString(code), i) || i < 0 || (size_t)i >= m_items.size()) return FALSE;
  if (item) *item = m_items[(size_t)i];
  if (index) *index = i;
  return TRUE;
}
