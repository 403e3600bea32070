#include "market/MinuteArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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

void CMinuteArray::SetByTimeMany(const MinuteRecord* recs, int count) {
  if (recs == nullptr || count <= 0) return;
  // Live quotes come in time order: each is the last stored minute or a new one.
  int i = 0;
  CPackedMinutes minutes;
  bool haveLast = GetSize() > 0;
  uint32_t lastKey = haveLast ? GetPackedMinuteOf(ElementAt(GetSize() - 1)->time) : 0;
  for (; i < count; ++i) {
    uint32_t key = minutes.Of(recs[i].time);
    if (!haveLast || key > lastKey) {
      Add(recs[i]);
      lastKey = key;
      haveLast = true;
    } else if (key == lastKey) {
      SetAt(GetSize() - 1, recs[i]);
    } else {
      break;
    }
  }
  if (i == count) return;

  // The others go in by one merge: in minute order, the last of each minute.
  std::vector<std::pair<uint32_t, int>> rest;
  rest.reserve(static_cast<size_t>(count - i));
  for (int j = i; j < count; ++j) rest.push_back({minutes.Of(recs[j].time), j});
  std::stable_sort(rest.begin(), rest.end(),
                   [](const std::pair<uint32_t, int>& a, const std::pair<uint32_t, int>& b) { return a.first < b.first; });
  size_t kept = 0;
  for (size_t j = 0; j < rest.size(); ++j) {
    if (kept > 0 && rest[kept - 1].first == rest[j].first)
      rest[kept - 1] = rest[j];
    else
      rest[kept++] = rest[j];
  }
  rest.resize(kept);

  const int size = GetSize();
  std::vector<MinuteRecord> merged;
  merged.reserve(static_cast<size_t>(size) + rest.size());
  const MinuteRecord* data = GetData();
  int a = 0;
  size_t b = 0;
  while (a < size && b < rest.size()) {
    uint32_t key = minutes.Of(data[a].time);
    if (key < rest[b].first) {
      merged.push_back(data[a++]);
    } else {
      // A stored record of the same minute is overwritten, as SetByTime would.
      if (key == rest[b].first) ++a;
      merged.push_back(recs[rest[b++].second]);
    }
  }
  while (a < size) merged.push_back(data[a++]);
  while (b < rest.size()) merged.push_back(recs[rest[b++].second]);
  SetSize(static_cast<int>(merged.size()));
  std::memcpy(static_cast<void*>(GetData()), merged.data(), sizeof(MinuteRecord) * merged.size());
}

namespace {
int CompareMinuteTimes(const void* a, const void* b) {
  int32_t ta = static_cast<const MinuteRecord*>(a)->time;
  int32_t tb = static_cast<const MinuteRecord*>(b)->time;
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}
}  // namespace

void CMinuteArray::SortByTime() {
  const MinuteRecord* data = GetData();
  int n = GetSize();
  int i = 1;
  while (i < n && data[i - 1].time <= data[i].time) ++i;
  if (i < n) std::qsort(GetData(), static_cast<size_t>(GetSize()), sizeof(MinuteRecord), CompareMinuteTimes);
}

void CMinuteArray::Clean() {
  // One compacting pass. A repeated time is judged against the last record
  // kept, so a valid minute is not lost when the sort happened to put an
  // invalid record of the same time before it.
  MinuteRecord* data = GetData();
  int kept = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const MinuteRecord& rec = data[i];
    bool repeat = kept > 0 && rec.time == data[kept - 1].time;
    if (repeat || !IsUsable(rec)) continue;
    if (kept != i) data[kept] = rec;  // nothing moves until a record is removed
    ++kept;
  }
  Truncate(kept);
}
