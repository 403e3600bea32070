// An ordered array of securities with a code index, a current position and the
// list-wide values of the feed (trade date, feed time, news titles).
#pragma once

#include <cstdint>
#include <vector>

#include "market/InfoArray.h"
#include "market/Security.h"
#include "platform/classlib/base/ClassLib.h"

// Content selector of FillByType.
enum ListType {
  kListEmpty = 0,
  kListCustomGroup = 3,  // the codes of the group "自选股"
  kListMaster = 5,       // every record of the master list
  kListSHQH = 12,
  kListDLQH = 13,
  kListZZQH = 14,
  kListJZWH = 16,
  kListGCWH = 17,
};

class CSecurityList : public CArray<CSecurity, const CSecurity&> {
 public:
  CSecurityList();
  virtual ~CSecurityList();

  int Clear();

  // The record at i, or an empty record (market 'UKNW') that nobody can change
  // when i is outside the list. Never null.
  const CSecurity* GetAt(int i) const;
  // The record at i for updating it in place; null when i is outside the list.
  CSecurity* GetRecordAt(int i);

  int SetCurrent(int i);
  int GetCurrentIndex() const { return m_nCurrent; }
  int GetCurrent(CSecurity* out) const;
  int Lookup(const char* code, CSecurity* recordOut, int* indexOut) const;
  // The index of the record whose code is the number in decimal ("%u"), as
  // Lookup finds it by that text; -1 when there is none. For the 16-bit codes
  // of the feed no text is made.
  int LookupNumber(uint32_t code) const {
    if (code > 0xFFFF) return LookupNumberText(code);
    if (code >= m_numberIndex.size()) return -1;
    const int index = m_numberIndex[code];
    return index < static_cast<int>(GetSize()) ? index : -1;
  }
  int SetCurrentByCode(const char* code);
  int Previous(CSecurity* out);
  int Next(CSecurity* out);
  void SelectListTypeByMarket(const CSecurity& record);

  int FillByType(int type, const char* name);
  int FillFromCodes(const CStringArray& codes);
  void CopyFrom(const CSecurityList& other);
  int RebuildIndex();

  int32_t SetTradeDate(int32_t time);
  int32_t GetTradeDate() const { return m_nTradeDate; }
  int32_t GetFeedTime() const { return m_nFeedTime; }
  CInfoArray& GetNewsArray() { return m_news; }
  const CInfoArray& GetNewsArray() const { return m_news; }

  int GetListType() const { return m_nListType; }
  const CString& GetGroupName() const { return m_strGroupName; }
  // The quote list's last sort, kept with the list.
  void SetSortField(int field, int ascending) {
    m_nSortField = field;
    m_bSortAscending = ascending;
  }
  int GetSortField() const { return m_nSortField; }
  int GetSortAscending() const { return m_bSortAscending; }

 private:
  CSecurityList(const CSecurityList&) = delete;
  CSecurityList& operator=(const CSecurityList&) = delete;

  void AppendCopiesOfMarket(const CSecurityList& master, MarketTag market);

  int32_t m_nSortField;
  int32_t m_bSortAscending;
  int32_t m_nListType;
  int32_t m_nTradeDate;
  int32_t m_nFeedTime;
  CString m_strGroupName;
  CInfoArray m_news;
  CSecurity m_emptyRecord;
  int32_t m_nCurrent;
  int LookupNumberText(uint32_t code) const;

  CMap<CString, LPCTSTR, int, int> m_codeIndex;
  // By the number of every key that is a 16-bit number written plainly (no
  // sign, no leading zero): the record's index, -1 for none. Kept with
  // m_codeIndex.
  std::vector<int32_t> m_numberIndex;
};

// The master list, filled by the feed, and the two lists the quote views fill
// from it (flag 0: the quote list, non-zero: the multi-window view's pane).
CSecurityList& GetSecurityList();
CSecurityList& GetViewSecurityList(int flag);
