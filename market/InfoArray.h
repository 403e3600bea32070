// Information titles: the news list and the information lists of a security.
#pragma once

#include <cstdint>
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
 public:
  CInfoArray() = default;
  CInfoArray(const CInfoArray& other) : CPodArray<InfoRecord, 0>(other) {}
  CInfoArray(CInfoArray&& other) noexcept : CPodArray<InfoRecord, 0>(std::move(other)) {}
  CInfoArray& operator=(const CInfoArray& other) {
    Copy(other);
    return *this;
  }
  CInfoArray& operator=(CInfoArray&& other) noexcept {
    CPodArray<InfoRecord, 0>::operator=(std::move(other));
    return *this;
  }

  // Overwrites the record with the same date value and id, else appends;
  // returns the record's index.
  int AddOrUpdate(const InfoRecord& rec);
};
