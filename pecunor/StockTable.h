// The stock table: every code of the suite's two stock information files with
// its name and pinyin initials, indexed by code.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/base/Map.h"
#include "platform/classlib/base/String.h"
#include "platform/suite/SuiteInterfaces.h"

struct CStockItem {
  char code[8] = {};      // six characters, Shanghai "0..." in the "A" form
  char name[10] = {};     // cut to 9 bytes on a character boundary
  char initials[8] = {};  // upper case, at most 7
  int market = 0;         // 0 Shanghai, 1 Shenzhen: the file it came from
};

class CStockTable {
 public:
  // Both files (a missing one is left out), with the initials from getPY; false
  // without the pinyin function, and the table is then empty.
  BOOL Load(const char* shenzhenFile, const char* shanghaiFile, GetPYFunc getPY);
  // Appends the items of one STKINFO.DTA image (header of 12 bytes, the count at
  // offset 8, records of 237 bytes; as many as are whole).
  void AddFile(const std::string& bytes, int market, GetPYFunc getPY);
  void Clear();
  void BuildIndex();
  // 0 for an empty or unknown code; otherwise the item (and its index) is copied out.
  BOOL Lookup(const char* code, CStockItem* item, int* index = nullptr) const;
  int GetCount() const { return (int)m_items.size(); }
  const CStockItem& GetAt(int i) const { return m_items[(size_t)i]; }
  BOOL IsEmpty() const { return m_items.empty(); }

 private:
  std::vector<CStockItem> m_items;
  CMap<CString, const CString&, int, int> m_index;
};

// The process's table, loaded once and kept across calls of the plug-in.
CStockTable& GetStockTable();

// The name of the code, empty when unknown; non-zero when there is one.
BOOL GetStockName(const char* code, CString& name);

constexpr size_t kStockInfoHeaderSize = 12, kStockInfoRecordSize = 237;
