/*
 * Keeps a group's codes sorted so that an insert finds its place by binary search.
 * CompareCodesNoCase decides both order and equality, which is why AddCode's search and its
 * duplicate test agree. RemoveCode scans from the front and does not rely on the order.
 */
#include "market/CodeGroup.h"

namespace {

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

int CompareCodesNoCase(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
  for (;;) {
    // A two-byte character is one unit, compared as a 16-bit value.
    unsigned int cp, cq;
    // A lead byte right before the terminator counts as a single byte; stepping two would carry p
    // past the end of the text.
    if (IsGbkLead(*p) && p[1] != 0) {
      cp = (static_cast<unsigned int>(p[0]) << 8) | p[1];
      p += 2;
    } else {
      cp = FoldAscii(*p);
      if (*p != 0) ++p;
    }
    if (IsGbkLead(*q) && q[1] != 0) {
      cq = (static_cast<unsigned int>(q[0]) << 8) | q[1];
      q += 2;
    } else {
      cq = FoldAscii(*q);
      if (*q != 0) ++q;
    }
    // The end of a text yields 0, below every other unit, so "IF" sorts before "IF01".
    if (cp != cq) return cp < cq ? -1 : 1;
    if (cp == 0) return 0;
  }
}

CCodeGroup::CCodeGroup(const CCodeGroup& other) : m_strName(other.m_strName) { m_codes.Copy(other.m_codes); }

CCodeGroup& CCodeGroup::operator=(const CCodeGroup& other) {
  if (&other != this) {
    m_strName = other.m_strName;
    m_codes.Copy(other.m_codes);
  }
  return *this;
}

int CCodeGroup::AddCode(const char* code) {
  if (code == nullptr || code[0] == '\0') return 0;
  int n = static_cast<int>(m_codes.GetSize());
  // Sorted: the first code not below the new one is where it goes.
  int lo = 0, hi = n;
  // With A, C, E held and "d" added, mid 1 moves lo to 2, mid 2 moves hi to 2, and d goes in at
  // index 2.
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (CompareCodesNoCase(m_codes[mid], code) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < n && CompareCodesNoCase(m_codes[lo], code) == 0) return 0;
  m_codes.InsertAt(lo, CString(code));
  return 1;
}

int CCodeGroup::RemoveCode(const char* code) {
  if (code == nullptr) return 0;
  for (int i = 0; i < static_cast<int>(m_codes.GetSize()); ++i) {
    if (CompareCodesNoCase(m_codes[i], code) == 0) {
      m_codes.RemoveAt(i);
      return 1;
    }
  }
  return 0;
}
