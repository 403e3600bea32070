#include "market/InfoArray.h"

void CInfoArray::IndexKeys() {
  if (m_keyed > GetSize()) ForgetKeys();
  for (; m_keyed < GetSize(); ++m_keyed) {
    // The first of equal keys answers, as a walk from the start would find it.
    m_keys.emplace(KeyOf(*ElementAt(m_keyed)), m_keyed);
  }
}

int CInfoArray::AddOrUpdate(const InfoRecord& rec) {
  IndexKeys();
  const uint64_t key = KeyOf(rec);
  auto it = m_keys.find(key);
  if (it != m_keys.end() && KeyOf(*ElementAt(it->second)) != key) {
    // Changed behind the index's back: index the records afresh.
    ForgetKeys();
    IndexKeys();
    it = m_keys.find(key);
  }
  if (it != m_keys.end()) {
    Base::SetAt(it->second, rec);
    return it->second;
  }
  int index = Base::Add(rec);
  IndexKeys();
  return index;
}
