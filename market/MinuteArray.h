// The minute prices of one security's day, kept in time order.
#pragma once

#include <cstdint>

#include "market/PodArray.h"

struct MinuteRecord {
  int32_t valid;  // 1 for every stored record
  int32_t time;   // start of the minute, seconds since 1970
  int32_t spare1;
  int32_t spare2;
  float price;
  float volume;  // cumulative volume
  int32_t spare3;
};

class CMinuteArray : public CPodArray<MinuteRecord, 5> {
 public:
  using CPodArray<MinuteRecord, 5>::InsertAt;
  using CPodArray<MinuteRecord, 5>::RemoveAt;

  // Stores rec in the slot of its local minute: a record of the same minute is
  // overwritten, else rec is inserted in minute order. Returns its index.
  int SetByTime(const MinuteRecord& rec);
  // The same for `count` records at once, ending as SetByTime of each in turn
  // would: the last record of a minute wins. Records past the last minute are
  // appended; any others are merged in one pass, so a batch costs one walk of
  // the array however many of its records fall between stored minutes.
  void SetByTimeMany(const MinuteRecord* recs, int count);
  // Ascending by time; the order of equal times is not kept. An array already
  // in order is left as it is.
  void SortByTime();
  // Removes records without a time or a price and repeats of the previous time.
  void Clean();
};
