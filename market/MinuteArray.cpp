#include "market/MinuteArray.h"

#include <cstdlib>

#include "market/MarketTime.h"

int CMinuteArray::SetByTime(const MinuteRecord& rec) {
  // The records are in minute order, so the first record whose minute is not
  // below rec's is found by halving instead of walking from the start.
  uint32_t key = GetPackedMinuteOf(rec.time);
  int lo = 0, hi = GetSize();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (GetPackedMinuteOf(ElementAt(mid)->time) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < GetSize() && GetPackedMinuteOf(ElementAt(lo)->time) == key) {
    SetAt(lo, rec);
  } else if (lo < GetSize()) {
    InsertAt(lo, rec, 1);
  } else {
    Add(rec);
  }
  return lo;
}

namespace {
int CompareMinuteTimes(const void* a, const void* b) {
  int32_t ta = static_cast<const MinuteRecord*>(a)->time;
  int32_t tb = static_cast<const MinuteRecord*>(b)->time;
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}
}  // namespace

void CMinuteArray::SortByTime() {
  if (GetSize() > 1) std::qsort(GetData(), static_cast<size_t>(GetSize()), sizeof(MinuteRecord), CompareMinuteTimes);
}

void CMinuteArray::Clean() {
  // One compacting pass. A repeated time is judged against the last record
  // kept, so a valid minute is not lost when the sort happened to put an
  // invalid record of the same time before it.
  MinuteRecord* data = GetData();
  int kept = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const MinuteRecord rec = data[i];
    bool repeat = kept > 0 && rec.time == data[kept - 1].time;
    if (repeat || rec.time < 1 || !(static_cast<double>(rec.price) >= 0.0001)) continue;
    data[kept++] = rec;
  }
  Truncate(kept);
}
