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

  // A record that Clean keeps, save for repeats: it has a time and a price.
  static bool IsUsable(const MinuteRecord& rec) {
    return rec.time >= 1 && static_cast<double>(rec.price) >= 0.0001;
  }
  // Whether rec, following a record of time `previous` (0 for the first), leaves
  // the records as SortByTime and Clean would leave them.
  static bool KeepsOrder(int32_t previous, const MinuteRecord& rec) { return rec.time > previous && IsUsable(rec); }
  // SortByTime and Clean after a reply was written from index `from` on. A reply
  // that filled an empty array and whose every record kept the order (KeepsOrder,
  // followed while it was written) is already as they would leave it: a reply of
  // 65,535 minutes is then not walked twice more.
  void TidyReply(int from, bool keptOrder) {
    if (from == 0 && keptOrder) return;
    SortByTime();
    Clean();
  }
};
