/*
 * Converts date keys to calendar fields and remembers each answer, failures included, in one table
 * shared by all callers. LookUpDateKey returns a pointer into that table, and the other two
 * functions work from the fields alone.
 */
#include "charts/DateKeys.h"

#include <ctime>
#include <unordered_map>

#include "market/MarketTime.h"

namespace {

struct Entry {
  bool converts;
  DateFields fields;
};

// Well above the bars of any chart; past it the memo starts again.
constexpr size_t kMemoLimit = 200000;

std::unordered_map<uint64_t, Entry>& Memo() {
  static std::unordered_map<uint64_t, Entry> memo;
  return memo;
}

Entry Convert(uint32_t key, bool dayKey) {
  Entry e = {};
  CMarketTime t;
  if (!t.SetDateOrPacked(key, dayKey ? 1 : 0)) return e;
  struct tm local;
  if (t.GetLocalTm(&local) == nullptr) return e;
  e.converts = true;
  e.fields.time = t.GetTime();
  e.fields.year = local.tm_year + 1900;
  e.fields.month = local.tm_mon + 1;
  e.fields.day = local.tm_mday;
  return e;
}

}  // namespace

const DateFields* LookUpDateKey(uint32_t key, bool dayKey) {
  auto& memo = Memo();
  // Bit 32 holds the kind of key, so the same number read as a day and as a packed minute gets two
  // entries.
  const uint64_t slot = (static_cast<uint64_t>(dayKey ? 1 : 0) << 32) | key;
  auto it = memo.find(slot);
  if (it == memo.end()) {
    // Clearing ends the life of pointers returned earlier, so callers must not keep one across
    // lookups. Plain insertion leaves them valid.
    if (memo.size() >= kMemoLimit) memo.clear();
    it = memo.emplace(slot, Convert(key, dayKey)).first;
  }
  return it->second.converts ? &it->second.fields : nullptr;
}

bool DatePartDiffers(const DateFields& a, const DateFields& b, DatePart part) {
  switch (part) {
    case kDatePartYear:
      return a.year != b.year;
    case kDatePartMonth:
      return a.month != b.month;
    case kDatePartDay:
      return a.day != b.day;
  }
  return false;
}

CString FormatDatePart(const DateFields& fields, DatePart part) {
  const char* format = part == kDatePartYear ? "%y" : part == kDatePartMonth ? "%m" : "%d";
  return CMarketTime(fields.time).Format(format);
}
