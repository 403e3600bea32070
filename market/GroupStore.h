// The custom groups of the run (not saved).
#pragma once

#include "market/CodeGroup.h"
#include "platform/classlib/base/ClassLib.h"

// The group that the terminal always offers.
extern const char* const kCustomGroupName;  // "自选股"

class CGroupStore : public CObject {
 public:
  CGroupStore() = default;
  virtual ~CGroupStore() = default;

  // Index of the added copy; -1 for an empty or taken name (ignoring case).
  int AddGroup(const CCodeGroup& group);
  int AddCodes(const char* name, const CStringArray& codes);
  int RemoveCode(const char* name, const char* code);
  int GetCodes(const char* name, CStringArray& out) const;

  int GetCount() const { return static_cast<int>(m_groups.GetSize()); }
  const CCodeGroup* FindGroup(const char* name) const;
  CCodeGroup* FindGroup(const char* name);
  void RemoveAll() { m_groups.RemoveAll(); }

 private:
  CArray<CCodeGroup, const CCodeGroup&> m_groups;
};

// The process-wide store; holds "自选股" again whenever it is empty.
CGroupStore& GetGroupStore();
