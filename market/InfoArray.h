// Information titles: the news list and the information lists of a security.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "market/PodArray.h"

struct InfoRecord {
  int32_t time;       // time value given by the feed
  int32_t dateValue;  // first half of the record key
  char title[100];    // GBK, zero-terminated
  uint16_t id;        // second half of the key; also the file name of the stored text
  char kind;          // the news bar hides kind 'D'
  char subKind;
};

class CInfoArray : public CPodArray<InfoRecord, 0> {
  typedef CPodArray<InfoRecord, 0> Base;

 public:
  CInfoArray() = default;
  CInfoArray(const CInfoArray& other) : Base(other) {}
  CInfoArray(CInfoArray&& other) noexcept : Base(std::move(other)) {}
  CInfoArray& operator=(const CInfoArray& other) {
    Copy(other);
    return *this;
  }
  CInfoArray& operator=(CInfoArray&& other) noexcept {
    Base::operator=(std::move(other));
    ForgetKeys();
    return *this;
  }

  // Overwrites the record with the same date value and id, else appends;
  // returns the record's index. Found through an index of the keys, so a reply
  // of many titles costs one lookup each.
  int AddOrUpdate(const InfoRecord& rec);

  // The writers that could change a stored key drop the index (it is rebuilt on
  // the next AddOrUpdate); records are read through the const accessors.
  void SetAt(int index, const InfoRecord& rec) {
    Base::SetAt(index, rec);
    ForgetKeys();
  }
  void SetAtGrow(int index, const InfoRecord& rec) {
    Base::SetAtGrow(index, rec);
    ForgetKeys();
  }
  void SetSize(int newSize, int growBy = -1) {
    Base::SetSize(newSize, growBy);
    ForgetKeys();
  }
  void RemoveAll() { SetSize(0); }
  void Copy(const CInfoArray& other) {
    Base::Copy(other);
    ForgetKeys();
  }
  const InfoRecord* ElementAt(int index) const { return Base::ElementAt(index); }
  const InfoRecord* GetData() const { return Base::GetData(); }

 private:
  static uint64_t KeyOf(const InfoRecord& r) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(r.dateValue)) << 16) | r.id;
  }
  void ForgetKeys() {
    m_keys.clear();
    m_keyed = 0;
  }
  // Brings the index up to the records appended since it was last used.
  void IndexKeys();

  std::unordered_map<uint64_t, int> m_keys;
  int m_keyed = 0;  // records [0, m_keyed) are in m_keys
};
