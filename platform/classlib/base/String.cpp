/*
 * Implements a byte string whose text may be GBK, where a character takes one or two bytes.
 * Searching, trimming, case changes and replacing walk from a character start with CharLen, so the
 * second byte of a pair is not mistaken for an ASCII character. Indexes, counts and lengths are in
 * bytes throughout, and Mid, Insert, Delete and SetAt cut or write at the byte given. Most NULL
 * text arguments act as empty text. Formatting and buffer access work on m_str directly, and a
 * GetBuffer call is to be followed by ReleaseBuffer to set the real length.
 */
#include "platform/classlib/base/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Length of the character starting at s[i]: 2 for a lead byte with a byte after
// it, else 1 (a lead byte at the end stands alone).
inline int CharLen(const std::string& s, size_t i) {
  // A GBK second byte can equal an ASCII letter or a backslash, which is why callers step by this
  // length and not by one.
  return (IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

inline int CharLenZ(const char* p) {
  // Reading p[1] is within the string: p[0] is a lead byte, so at worst p[1] is the terminator.
  return (IsGbkLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0') ? 2 : 1;
}

inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Changes only A to Z, whatever the locale.
inline unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Whether the character at s[i] (of length n) occurs in the set, which is itself
// a GBK string: a single byte matches only a single-byte character of the set.
bool InCharSet(const char* set, const char* ch, int n) {
  // A NULL set matches nothing, so trimming with it removes nothing and SpanExcluding returns the
  // whole string.
  if (set == NULL) return false;
  for (const char* p = set; *p != '\0';) {
    int len = CharLenZ(p);
    // Lengths must agree first, so an ASCII character cannot match half of a pair in the set.
    if (len == n && std::memcmp(p, ch, static_cast<size_t>(n)) == 0) return true;
    p += len;
  }
  return false;
}

}  // namespace

CString::CString(const char* psz) {
  if (psz != NULL) m_str = psz;
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}

CString::CString(const char* pch, int nLength) {
  // Copies exactly nLength bytes, embedded NULs included, so pch must have that many.
  if (pch != NULL && nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(const char* psz) {
  if (psz == NULL) {
    m_str.clear();
  } else {
    m_str.assign(psz);  // safe even when psz points into m_str
  }
  return *this;
}

CString& CString::operator=(const unsigned char* psz) {
  return *this = reinterpret_cast<const char*>(psz);
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

char CString::GetAt(int nIndex) const {
  // An index out of range gives '\0', which looks the same as a NUL stored in the string.
  if (nIndex < 0 || nIndex >= GetLength()) return '\0';
  return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
  if (nIndex < 0 || nIndex >= GetLength()) return;
  m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
  m_str += s.m_str;
  return *this;
}

CString& CString::operator+=(const char* psz) {
  if (psz != NULL) m_str.append(psz);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str.push_back(ch);
  return *this;
}

void CString::Append(const char* psz, int nLength) {
  if (psz != NULL && nLength > 0) m_str.append(psz, static_cast<size_t>(nLength));
}

int CString::Compare(LPCTSTR psz) const {
  // The comparison ends at the first NUL, even if the string holds more bytes after it.
  int r = std::strcmp(m_str.c_str(), psz != NULL ? psz : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Compares character by character, folding only single-byte letters. The second byte of a pair
// keeps its case: 0x81 0x41 and 0x81 0x61 stay different.
int CString::CompareNoCase(LPCTSTR psz) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(psz != NULL ? psz : "");
  for (;;) {
    unsigned int ca, cb;
    if (IsGbkLeadByte(*a) && a[1] != 0) {
      // A pair becomes one number with the lead byte on top, for example 0xB0 0xA1 gives 0xB0A1,
      // so it sorts after every single byte.
      ca = (static_cast<unsigned int>(a[0]) << 8) | a[1];
      a += 2;
    } else {
      ca = AsciiLower(*a++);
    }
    if (IsGbkLeadByte(*b) && b[1] != 0) {
      cb = (static_cast<unsigned int>(b[0]) << 8) | b[1];
      b += 2;
    } else {
      cb = AsciiLower(*b++);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both values are equal here, so zero means both strings ended together.
    if (ca == 0) return 0;
  }
}

// The order follows the C run time's current LC_COLLATE locale, so it can differ from Compare.
int CString::Collate(LPCTSTR psz) const {
  int r = std::strcoll(m_str.c_str(), psz != NULL ? psz : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  int len = GetLength();
  // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc".
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (nFirst >= len) return CString();
  // Compared by subtraction, because nFirst + nCount could overflow an int.
  if (nCount > len - nFirst) nCount = len - nFirst;
  return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  int len = GetLength();
  if (nCount < 0) nCount = 0;
  // Clamped before the subtraction, so Right(10) of "abc" starts at 0 and not at -7.
  if (nCount > len) nCount = len;
  return Mid(len - nCount, nCount);
}

// Measures the leading run of characters found in the set: "123abc" with "0123456789" stops at i =
// 3 and gives "123".
CString CString::SpanIncluding(LPCTSTR pszCharSet) const {
  size_t i = 0;
  while (i < m_str.size()) {
    int n = CharLen(m_str, i);
    if (!InCharSet(pszCharSet, &m_str[i], n)) break;
    i += static_cast<size_t>(n);
  }
  return Left(static_cast<int>(i));
}

CString CString::SpanExcluding(LPCTSTR pszCharSet) const {
  size_t i = 0;
  while (i < m_str.size()) {
    int n = CharLen(m_str, i);
    if (InCharSet(pszCharSet, &m_str[i], n)) break;
    i += static_cast<size_t>(n);
  }
  return Left(static_cast<int>(i));
}

CString& CString::MakeUpper() {
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    // The n == 1 test leaves pairs alone, as changing their second byte would make another
    // character.
    if (n == 1 && m_str[i] >= 'a' && m_str[i] <= 'z') m_str[i] = static_cast<char>(m_str[i] - ('a' - 'A'));
    i += static_cast<size_t>(n);
  }
  return *this;
}

CString& CString::MakeLower() {
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    if (n == 1) m_str[i] = static_cast<char>(AsciiLower(static_cast<unsigned char>(m_str[i])));
    i += static_cast<size_t>(n);
  }
  return *this;
}

// Reverses characters, not bytes. For 'A', 0xB0 0xA1, 'B' the write position goes 4, 3, 1, 0,
// giving 'B', 0xB0 0xA1, 'A'.
CString& CString::MakeReverse() {
  std::string r(m_str.size(), '\0');
  size_t out = m_str.size();
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    out -= static_cast<size_t>(n);
    std::memcpy(&r[out], &m_str[i], static_cast<size_t>(n));
    i += static_cast<size_t>(n);
  }
  m_str.swap(r);
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  int count = 0;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    if (n == 1 && m_str[i] == chOld) {
      m_str[i] = chNew;
      ++count;
    }
    i += static_cast<size_t>(n);
  }
  return count;
}

int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
  // An empty search text would match everywhere without advancing i.
  if (pszOld == NULL || *pszOld == '\0') return 0;
  if (pszNew == NULL) pszNew = "";
  const size_t oldLen = std::strlen(pszOld);
  std::string out;
  int count = 0;
  size_t i = 0;
  while (i < m_str.size()) {
    // Tested only at character starts and against the original text, so inserted text is not
    // searched again: "a" to "aa" ends normally. In "aabab", "ab" to "x" gives "axx" and a count
    // of 2.
    if (m_str.compare(i, oldLen, pszOld, oldLen) == 0) {
      out.append(pszNew);
      i += oldLen;
      ++count;
      continue;
    }
    int n = CharLen(m_str, i);
    out.append(m_str, i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
  }
  // m_str stays intact until here, so both arguments may point into this string.
  if (count > 0) m_str.swap(out);
  return count;
}

int CString::Remove(char ch) {
  std::string out;
  out.reserve(m_str.size());
  int count = 0;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    // Only single-byte characters can match; a pair containing this byte value is copied whole.
    if (n == 1 && m_str[i] == ch) {
      ++count;
    } else {
      out.append(m_str, i, static_cast<size_t>(n));
    }
    i += static_cast<size_t>(n);
  }
  m_str.swap(out);
  return count;
}

// The index is clamped to the ends of the string, and the new byte length is returned.
int CString::Insert(int nIndex, char ch) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetLength()) nIndex = GetLength();
  m_str.insert(static_cast<size_t>(nIndex), 1, ch);
  return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR psz) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetLength()) nIndex = GetLength();
  // The text is copied first, so psz may point into this string.
  if (psz != NULL) m_str.insert(static_cast<size_t>(nIndex), std::string(psz));
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  if (nCount > 0 && nIndex < GetLength()) {
    // erase stops at the end of the string, so a count that is too large removes just the rest.
    m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
  }
  return GetLength();
}

// Trimming the right end first leaves fewer bytes for TrimLeft to shift down.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCTSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

// Needs no CharLen, since no GBK lead byte is a space and each skipped byte is a whole character.
CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && IsSpace(static_cast<unsigned char>(m_str[i]))) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char chTarget) {
  size_t i = 0;
  while (i < m_str.size() && CharLen(m_str, i) == 1 && m_str[i] == chTarget) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(LPCTSTR pszTargets) {
  size_t i = 0;
  while (i < m_str.size()) {
    int n = CharLen(m_str, i);
    // Targets may themselves be two-byte characters, such as the full-width space.
    if (!InCharSet(pszTargets, &m_str[i], n)) break;
    i += static_cast<size_t>(n);
  }
  m_str.erase(0, i);
  return *this;
}

// Trailing characters are found walking forwards, so that a trail byte that
// looks like a space or a target is never cut off its lead byte.
CString& CString::TrimRight() {
  size_t keep = 0;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    // keep is the end of the last character to stay: for "ab  " it becomes 1, then 2, and the
    // spaces leave it there. A string of spaces ends with 0 and is emptied.
    if (n == 2 || !IsSpace(static_cast<unsigned char>(m_str[i]))) keep = i + static_cast<size_t>(n);
    i += static_cast<size_t>(n);
  }
  m_str.resize(keep);
  return *this;
}

CString& CString::TrimRight(char chTarget) {
  size_t keep = 0;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    // A pair is kept even when its second byte equals chTarget.
    if (n == 2 || m_str[i] != chTarget) keep = i + static_cast<size_t>(n);
    i += static_cast<size_t>(n);
  }
  m_str.resize(keep);
  return *this;
}

CString& CString::TrimRight(LPCTSTR pszTargets) {
  size_t keep = 0;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    if (!InCharSet(pszTargets, &m_str[i], n)) keep = i + static_cast<size_t>(n);
    i += static_cast<size_t>(n);
  }
  m_str.resize(keep);
  return *this;
}

// Walks from the beginning even when nStart is larger, because only that tells where characters
// start. In 0x81 0x41 0x41, 'A' is found at 2, not at 1.
int CString::Find(char ch, int nStart) const {
  if (nStart < 0) nStart = 0;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    if (n == 1 && m_str[i] == ch && i >= static_cast<size_t>(nStart)) return static_cast<int>(i);
    i += static_cast<size_t>(n);
  }
  return -1;
}

int CString::Find(LPCTSTR pszSub, int nStart) const {
  if (pszSub == NULL) return -1;
  if (nStart < 0) nStart = 0;
  if (nStart > GetLength()) return -1;
  const size_t subLen = std::strlen(pszSub);
  // The end position is tried as well, so an empty pszSub is found even in an empty string.
  for (size_t i = 0; i <= m_str.size();) {
    if (i >= static_cast<size_t>(nStart) && m_str.compare(i, subLen, pszSub, subLen) == 0 &&
        i + subLen <= m_str.size()) {
      return static_cast<int>(i);
    }
    // Leaves before CharLen would be asked about a character at the end.
    if (i == m_str.size()) break;
    i += static_cast<size_t>(CharLen(m_str, i));
  }
  return -1;
}

// Keeps the latest match of a forward walk; going backwards could not tell a second byte from a
// single one.
int CString::ReverseFind(char ch) const {
  int found = -1;
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    if (n == 1 && m_str[i] == ch) found = static_cast<int>(i);
    i += static_cast<size_t>(n);
  }
  return found;
}

int CString::FindOneOf(LPCTSTR pszCharSet) const {
  for (size_t i = 0; i < m_str.size();) {
    int n = CharLen(m_str, i);
    if (InCharSet(pszCharSet, &m_str[i], n)) return static_cast<int>(i);
    i += static_cast<size_t>(n);
  }
  return -1;
}

// Call repeatedly with the same iStart, beginning at 0, until it becomes -1. For "a,b" with ",",
// the calls give "a" (iStart 2), "b" (iStart 3), then an empty string with -1.
CString CString::Tokenize(LPCTSTR pszTokens, int& iStart) const {
  if (iStart < 0 || iStart > GetLength()) {
    iStart = -1;
    return CString();
  }
  size_t i = static_cast<size_t>(iStart);
  // Skips all leading delimiters, so "a,,b" yields no empty token between the two.
  while (i < m_str.size()) {
    int n = CharLen(m_str, i);
    if (!InCharSet(pszTokens, &m_str[i], n)) break;
    i += static_cast<size_t>(n);
  }
  if (i >= m_str.size()) {
    iStart = -1;
    return CString();
  }
  size_t start = i;
  while (i < m_str.size()) {
    int n = CharLen(m_str, i);
    if (InCharSet(pszTokens, &m_str[i], n)) break;
    i += static_cast<size_t>(n);
  }
  CString token(m_str.substr(start, i - start));
  // Steps over the one delimiter that ended the token, which may be two bytes long.
  iStart = static_cast<int>(i < m_str.size() ? i + static_cast<size_t>(CharLen(m_str, i)) : i);
  return token;
}

#ifndef _WIN32
namespace {
// The Windows run time's "%I64d" is C99's "%lld"; glibc knows only the latter.
std::string PortableFormat(const char* format) {
  std::string out;
  for (const char* p = format; *p != '\0';) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    out += *p++;
    // "%%" is copied as a unit, so in "%%I64d" the I64 stays plain text.
    if (*p == '%') {
      out += *p++;
      continue;
    }
    while (*p != '\0' && std::strchr("-+ #0123456789.*", *p) != NULL) out += *p++;
    // Reached after the flags, width and precision: "%08I64X" becomes "%08llX", with the final
    // letter copied by the next round of the loop.
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    }
  }
  return out;
}
}  // namespace
#endif

void CString::FormatV(LPCTSTR pszFormat, va_list args) {
  if (pszFormat == NULL) {
    m_str.clear();
    return;
  }
#ifndef _WIN32
  // Declared outside the if because pszFormat may point into it until formatting is done.
  std::string portable;
  if (std::strstr(pszFormat, "I64") != NULL) {
    portable = PortableFormat(pszFormat);
    pszFormat = portable.c_str();
  }
#endif
  char small[256];
  va_list copy;
  // A va_list can be walked only once, so the first try uses a copy and args stays fresh for the
  // second.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
  va_end(copy);
  if (n < 0) {
    m_str.clear();
    return;
  }
  // n leaves out the terminator: 255 characters fit in small, while 256 need the second pass with
  // 257 bytes. m_str is changed only after formatting, so an argument may point into it.
  if (static_cast<size_t>(n) < sizeof small) {
    m_str.assign(small, static_cast<size_t>(n));
    return;
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), pszFormat, args);
  m_str.assign(big.data(), static_cast<size_t>(n));
}

void CString::FormatCallV(LPCTSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

// Only grows the string, filling with NULs, and GetLength reports the grown size until
// ReleaseBuffer. The pointer holds until the string is next changed.
LPTSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength));
  return &m_str[0];
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
  m_str.resize(nNewLength > 0 ? static_cast<size_t>(nNewLength) : 0);
  return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length means up to the first NUL: after GetBuffer(100) and writing "abc", the
  // length becomes 3. Other values cannot go beyond the buffer.
  size_t len = nNewLength < 0 ? std::strlen(m_str.c_str())
                              : std::min(static_cast<size_t>(nNewLength), m_str.size());
  m_str.resize(len);
}

#ifdef _WIN32
BOOL CString::LoadString(UINT nID) {
  HMODULE module = NULL;
  // Finds the module that contains this code from the address of CharLen, so a DLL reads its own
  // string table. The reference count is unchanged, so nothing has to be released.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&CharLen), &module);
  for (int size = 256; size <= 65536; size *= 4) {
    std::vector<char> buf(static_cast<size_t>(size));
    int n = ::LoadStringA(module, nID, buf.data(), size);
    if (n <= 0) {
      m_str.clear();
      return FALSE;
    }
    // LoadStringA cuts long text to size - 1 characters, so a result of that length may be
    // incomplete and is retried with a buffer four times larger.
    if (n < size - 1) {
      m_str.assign(buf.data(), static_cast<size_t>(n));
      return TRUE;
    }
  }
  return FALSE;
}
#endif

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

// A NULL b adds nothing, as operator+= ignores it.
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}

// A NULL a starts from an empty string, so the result equals b.
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
