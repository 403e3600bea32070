/*
 * Holds an ordered array of securities with a current position and an index from code to position.
 * One master list comes from GetSecurityList, and FillByType fills the view lists with copies
 * picked from it by market or by group. The index is separate from the array: adding or copying
 * records does not update it, so RebuildIndex must run before Lookup can find them. Moving the
 * current position by SetCurrent, Previous or Next also switches the list type to match the
 * record's market.
 */
#include "market/SecurityList.h"

#include <cstdio>

#include "market/GroupStore.h"
#include "market/MarketTime.h"

CSecurityList::CSecurityList()
    : m_nSortField(0),
      m_bSortAscending(1),
      m_nListType(kListJZWH),
      m_nTradeDate(0),
      m_nFeedTime(0),
      m_nCurrent(-1) {
  m_codeIndex.InitHashTable(10);
}

CSecurityList::~CSecurityList() { Clear(); }

// List type, sort settings, group name and dates survive; records, news, both indexes and the
// current position go.
int CSecurityList::Clear() {
  m_nCurrent = -1;
  m_news.RemoveAll();
  RemoveAll();
  m_codeIndex.RemoveAll();
  m_numberIndex.clear();
  return 1;
}

// Does not return null: an index out of range gives the list's blank record. GetRecordAt returns
// null instead, since its callers may write through the pointer.
const CSecurity* CSecurityList::GetAt(int i) const {
  if (i < 0 || i >= static_cast<int>(GetSize())) return &m_emptyRecord;
  return &GetData()[i];
}

CSecurity* CSecurityList::GetRecordAt(int i) {
  if (i < 0 || i >= static_cast<int>(GetSize())) return nullptr;
  return &GetData()[i];
}

// A bad index leaves the current record as it was, whereas SetCurrentByCode drops it when the code
// is not found.
int CSecurityList::SetCurrent(int i) {
  if (i < 0 || i >= static_cast<int>(GetSize())) return 0;
  m_nCurrent = i;
  SelectListTypeByMarket(GetData()[i]);
  return 1;
}

int CSecurityList::GetCurrent(CSecurity* out) const {
  if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(GetSize())) return 0;
  if (out != nullptr) out->CopyFrom(GetData()[m_nCurrent]);
  return 1;
}

// The outputs are written only on success. Either may be null, and passing no record avoids
// copying all its series when the index is enough.
int CSecurityList::Lookup(const char* code, CSecurity* recordOut, int* indexOut) const {
  if (code == nullptr || code[0] == '\0') return 0;
  int index = -1;
  if (!m_codeIndex.Lookup(code, index)) return 0;
  // The index may be older than the array, so a stored position can lie past the end.
  if (index < 0 || index >= static_cast<int>(GetSize())) return 0;
  if (recordOut != nullptr) recordOut->CopyFrom(GetData()[index]);
  if (indexOut != nullptr) *indexOut = index;
  return 1;
}

int CSecurityList::SetCurrentByCode(const char* code) {
  int index = -1;
  if (Lookup(code, nullptr, &index)) return SetCurrent(index);
  m_nCurrent = -1;
  return 0;
}

int CSecurityList::Previous(CSecurity* out) {
  int n = static_cast<int>(GetSize());
  if (n == 0) return 0;
  // Wraps from the first record to the last: with five records 0 goes to 4 and 3 to 2. Without a
  // current record, -1 becomes -2 and the check below fails the call.
  int position = m_nCurrent == 0 ? n - 1 : m_nCurrent - 1;
  if (position < 0 || position >= n) {
    m_nCurrent = -1;
    return 0;
  }
  m_nCurrent = position;
  SelectListTypeByMarket(GetData()[position]);
  if (out != nullptr) out->CopyFrom(GetData()[position]);
  return 1;
}

// Unlike Previous it does not wrap at once: stepping past the last record returns 0, which lets a
// caller end its loop.
int CSecurityList::Next(CSecurity* out) {
  int n = static_cast<int>(GetSize());
  if (n == 0) return 0;
  int position = m_nCurrent < 0 ? 0 : m_nCurrent + 1;
  if (position >= n) {
    // No current record now; the call after starts again at the first.
    m_nCurrent = -1;
    return 0;
  }
  m_nCurrent = position;
  SelectListTypeByMarket(GetData()[position]);
  if (out != nullptr) out->CopyFrom(GetData()[position]);
  return 1;
}

void CSecurityList::SelectListTypeByMarket(const CSecurity& record) {
  switch (record.GetMarket()) {
    case kMarketSHQH:
      m_nListType = kListSHQH;
      break;
    case kMarketDLQH:
      m_nListType = kListDLQH;
      break;
    case kMarketZZQH:
      m_nListType = kListZZQH;
      break;
    case kMarketGCWH:
      m_nListType = kListGCWH;
      break;
    // Markets without a list type of their own, the stock exchanges among them, also end here.
    default:
      m_nListType = kListJZWH;
      break;
  }
}

void CSecurityList::AppendCopiesOfMarket(const CSecurityList& master, MarketTag market) {
  for (int i = 0; i < static_cast<int>(master.GetSize()); ++i) {
    const CSecurity& record = master.GetData()[i];
    if (record.GetMarket() == market) Add(record);
  }
}

// Returns 0 for a type it cannot fill, but by then the list has been cleared, except when called
// on the master. The helpers only add records; the index is built once at the end.
int CSecurityList::FillByType(int type, const char* name) {
  CSecurityList& master = GetSecurityList();
  // Filling the master list from itself would empty it first.
  if (&master == this) return 0;
  Clear();
  if (type == kListEmpty) {
    m_nListType = kListEmpty;
    return 1;
  }
  if (type < 0 || type > kListGCWH) return 0;
  m_nListType = type;
  switch (type) {
    case kListCustomGroup: {
      // The group is found by its fixed name; the name argument is merely kept as the label. If
      // the group does not exist the list stays empty and the call still returns 1.
      const CCodeGroup* group = GetGroupStore().FindGroup(kCustomGroupName);
      if (group != nullptr) {
        FillFromCodes(group->GetCodes());
        m_strGroupName = name != nullptr ? name : "";
      }
      break;
    }
    case kListMaster:
      CopyFrom(master);
      break;
    case kListSHQH:
      AppendCopiesOfMarket(master, kMarketSHQH);
      break;
    case kListDLQH:
      AppendCopiesOfMarket(master, kMarketDLQH);
      break;
    case kListZZQH:
      AppendCopiesOfMarket(master, kMarketZZQH);
      break;
    case kListJZWH:
      AppendCopiesOfMarket(master, kMarketJZWH);
      break;
    case kListGCWH:
      AppendCopiesOfMarket(master, kMarketGCWH);
      break;
    default:
      RebuildIndex();
      return 0;
  }
  RebuildIndex();
  return 1;
}

// Keeps the order of the codes and skips those the master does not know. The caller has to rebuild
// the index.
int CSecurityList::FillFromCodes(const CStringArray& codes) {
  const CSecurityList& master = GetSecurityList();
  if (&master == this) return 1;
  int n = static_cast<int>(codes.GetSize());
  // Empties the array and sets its growth step to n, so the additions below need not reallocate
  // one by one.
  SetSize(0, n);
  for (int i = 0; i < n; ++i) {
    int index = -1;
    if (master.Lookup(codes[i], nullptr, &index)) Add(master.GetData()[index]);
  }
  return 1;
}

// Copies just the records; index, current position, sort settings and dates remain those of this
// list.
void CSecurityList::CopyFrom(const CSecurityList& other) {
  if (&other == this) return;
  int n = static_cast<int>(other.GetSize());
  SetSize(n);
  for (int i = 0; i < n; ++i) GetData()[i].CopyFrom(other.GetData()[i]);
}

namespace {

// The number a key writes as "%u" would write it, or -1: digits only, no
// leading zero, at most 65535 (the codes of the feed are 16-bit).
int32_t PlainNumber(const CString& key) {
  const int n = key.GetLength();
  // Five digits at most also keep value from overflowing. "0" gives 0, while "007" and "600000"
  // give -1 here and "70000" fails the limit at the end.
  if (n < 1 || n > 5 || (n > 1 && key[0] == '0')) return -1;
  int32_t value = 0;
  for (int i = 0; i < n; ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    value = value * 10 + (key[i] - '0');
  }
  return value <= 0xFFFF ? value : -1;
}

}  // namespace

// Goes through the text index, so it also finds numbers above 65535 that m_numberIndex leaves out.
int CSecurityList::LookupNumberText(uint32_t code) const {
  char text[16];
  std::snprintf(text, sizeof text, "%u", code);
  int index = -1;
  return Lookup(text, nullptr, &index) ? index : -1;
}

int CSecurityList::RebuildIndex() {
  m_codeIndex.RemoveAll();
  m_numberIndex.clear();
  int n = static_cast<int>(GetSize());
  if (n == 0) return 1;
  // The table is sized while it is still empty, before the first insertion, with about two buckets
  // per record to keep chains short.
  m_codeIndex.InitHashTable(static_cast<UINT>(2 * n + 10));
  for (int i = 0; i < n; ++i) {
    const CSecurity& record = GetData()[i];
    CString key(record.GetCode());
    // Shanghai indexes share their codes with Shenzhen shares: they are
    // filed under "1A" and the last four characters.
    if (record.IsIndex() && record.IsShanghai()) key.Format("1A%s", static_cast<LPCTSTR>(key.Right(4)));
    m_codeIndex[key] = i;
    const int32_t number = PlainNumber(key);
    if (number < 0) continue;
    // Grows to the largest number met, with -1 in the gaps. PlainNumber's limit caps it at 65536
    // entries.
    if (static_cast<size_t>(number) >= m_numberIndex.size()) m_numberIndex.resize(number + 1, -1);
    m_numberIndex[number] = i;  // a later record of the same key wins, as in m_codeIndex
  }
  return 1;
}

// Stores the time unchanged but derives the date from the trading day: 02:30 belongs to the
// previous date, 06:00 to its own.
int32_t CSecurityList::SetTradeDate(int32_t time) {
  m_nFeedTime = time;
  CMarketTime t(time);
  // A trading day runs from 06:00 to 06:00.
  if (t.GetHour() >= 0 && t.GetHour() < 6) t -= CMarketTimeSpan(1, 0, 0, 0);
  m_nTradeDate = t.GetDate();
  return m_nTradeDate;
}

CSecurityList& GetSecurityList() {
  static CSecurityList master;
  return master;
}

// Flag 0 selects the quote list, any other value the multi-view list. Both are distinct from the
// master, as FillByType requires.
CSecurityList& GetViewSecurityList(int flag) {
  static CSecurityList quoteList;
  static CSecurityList multiViewList;
  return flag == 0 ? quoteList : multiViewList;
}
