/*
 * Keeps the run's code groups in one array and finds them by name, ignoring case, with a walk from
 * the start. The methods that take a name go through FindGroup and return 0 when it finds nothing.
 * GetGroupStore hands out the one shared store.
 */
#include "market/GroupStore.h"

const char* const kCustomGroupName = "自选股";

const CCodeGroup* CGroupStore::FindGroup(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < static_cast<int>(m_groups.GetSize()); ++i) {
    if (CompareCodesNoCase(m_groups[i].GetName(), name) == 0) return &m_groups[i];
  }
  return nullptr;
}

CCodeGroup* CGroupStore::FindGroup(const char* name) {
  // Reuses the const search; casting const away is valid because this store is itself non-const.
  return const_cast<CCodeGroup*>(static_cast<const CGroupStore*>(this)->FindGroup(name));
}

int CGroupStore::AddGroup(const CCodeGroup& group) {
  if (group.GetName().IsEmpty() || FindGroup(group.GetName()) != nullptr) return -1;
  return static_cast<int>(m_groups.Add(group));
}

int CGroupStore::AddCodes(const char* name, const CStringArray& codes) {
  CCodeGroup* group = FindGroup(name);
  if (group == nullptr) return 0;
  for (int i = 0; i < static_cast<int>(codes.GetSize()); ++i) group->AddCode(codes[i]);
  return 1;
}

int CGroupStore::RemoveCode(const char* name, const char* code) {
  CCodeGroup* group = FindGroup(name);
  return group != nullptr ? group->RemoveCode(code) : 0;
}

int CGroupStore::GetCodes(const char* name, CStringArray& out) const {
  const CCodeGroup* group = FindGroup(name);
  if (group == nullptr) return 0;
  // Replaces what out held; for an unknown group out stays untouched.
  out.Copy(group->GetCodes());
  return 1;
}

CGroupStore& GetGroupStore() {
  static CGroupStore store;
  if (store.GetCount() == 0) store.AddGroup(CCodeGroup(kCustomGroupName));
  return store;
}
