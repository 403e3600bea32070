// A named, sorted set of security codes (a custom group).
#pragma once

#include "platform/classlib/base/ClassLib.h"

class CCodeGroup {
 public:
  CCodeGroup() = default;
  explicit CCodeGroup(const char* name) : m_strName(name != nullptr ? name : "") {}
  CCodeGroup(const CCodeGroup& other);
  CCodeGroup& operator=(const CCodeGroup& other);

  // Keeps the codes in ascending case-insensitive order without duplicates;
  // 0 for an empty code or one already present.
  int AddCode(const char* code);
  // Removes the first code equal to code, ignoring case; 1 when one was removed.
  int RemoveCode(const char* code);

  const CString& GetName() const { return m_strName; }
  void SetName(const char* name) { m_strName = name != nullptr ? name : ""; }
  const CStringArray& GetCodes() const { return m_codes; }
  int GetCount() const { return static_cast<int>(m_codes.GetSize()); }

 private:
  CStringArray m_codes;
  CString m_strName;
};

// Case-insensitive order of two codes, stepping over GBK two-byte characters
// (whose trail byte may look like a letter) without folding them.
int CompareCodesNoCase(const char* a, const char* b);
