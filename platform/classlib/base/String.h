// CString: the class library's byte string. Text is GBK (code page 936): a lead
// byte 0x81-0xFE starts a two-byte character whose trail byte may be any of
// 0x40-0xFE, including '\\' and ASCII letters. Searching, case mapping and
// case-insensitive comparison step over two-byte characters as units; indexes,
// lengths, Left/Mid/Right count bytes.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

#include "platform/classlib/base/WinTypes.h"

class CString;

namespace classlib_detail {
// Format's arguments go through C varargs: a CString is passed as its text, so
// that Format("%s", str) works as it does in the class library.
template <typename T>
inline T FormatArg(T value) {
  return value;
}
const char* FormatArg(const CString& value);
}  // namespace classlib_detail

class CString {
 public:
  CString() = default;
  CString(const CString& other) = default;
  CString(CString&& other) noexcept = default;
  CString(const char* psz);  // NULL gives an empty string
  CString(const unsigned char* psz);
  CString(const char* pch, int nLength);  // keeps embedded bytes, NUL included
  explicit CString(char ch, int nRepeat = 1);
  CString(const std::string& s) : m_str(s) {}

  CString& operator=(const CString& other) = default;
  CString& operator=(CString&& other) noexcept = default;
  CString& operator=(const char* psz);
  CString& operator=(const unsigned char* psz);
  CString& operator=(char ch);

  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  // Out-of-range indexes read as 0 and writes to them are ignored.
  char GetAt(int nIndex) const;
  void SetAt(int nIndex, char ch);
  char operator[](int nIndex) const { return GetAt(nIndex); }
  char operator[](unsigned int nIndex) const { return GetAt(static_cast<int>(nIndex)); }
  char operator[](long nIndex) const { return GetAt(static_cast<int>(nIndex)); }
  char operator[](unsigned long nIndex) const { return GetAt(static_cast<int>(nIndex)); }
  operator LPCTSTR() const { return m_str.c_str(); }
  LPCTSTR GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  CString& operator+=(const CString& s);
  CString& operator+=(const char* psz);
  CString& operator+=(char ch);
  void Append(const char* psz, int nLength);
  void AppendChar(char ch) { m_str.push_back(ch); }

  // Byte order, like strcmp: <0, 0, >0.
  int Compare(LPCTSTR psz) const;
  // Folds single-byte ASCII letters only; two-byte characters compare as units.
  int CompareNoCase(LPCTSTR psz) const;
  int Collate(LPCTSTR psz) const;
  int CollateNoCase(LPCTSTR psz) const { return CompareNoCase(psz); }

  // Clamped: bad indexes or counts never fail, they give what lies inside.
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCTSTR pszCharSet) const;
  CString SpanExcluding(LPCTSTR pszCharSet) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();  // keeps each two-byte character in its order

  // Replace and Remove return the number of replacements/removals.
  int Replace(char chOld, char chNew);
  int Replace(LPCTSTR pszOld, LPCTSTR pszNew);
  int Remove(char ch);
  // Insert and Delete return the new length.
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCTSTR psz);
  int Delete(int nIndex, int nCount = 1);

  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(LPCTSTR pszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(LPCTSTR pszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(LPCTSTR pszTargets);

  // Byte index of the match, -1 when there is none. Matches start on character
  // boundaries only, so a trail byte never matches.
  int Find(char ch, int nStart = 0) const;
  int Find(LPCTSTR pszSub, int nStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCTSTR pszCharSet) const;
  // Next token after iStart; iStart becomes -1 when none is left.
  CString Tokenize(LPCTSTR pszTokens, int& iStart) const;

  template <typename... Args>
  void Format(LPCTSTR pszFormat, const Args&... args) {
    FormatCall(pszFormat, classlib_detail::FormatArg(args)...);
  }
#ifdef _WIN32
  // The format from the string table of this module.
  template <typename... Args>
  void Format(UINT nFormatID, const Args&... args) {
    CString format;
    format.LoadString(nFormatID);
    Format(format.GetString(), args...);
  }
#endif
  // Numbers are printed by the C99 printf of both builds alike; "%I64d" is
  // accepted as well as "%lld".
  void FormatV(LPCTSTR pszFormat, va_list args);
  template <typename... Args>
  void AppendFormat(LPCTSTR pszFormat, const Args&... args) {
    CString s;
    s.Format(pszFormat, args...);
    *this += s;
  }

  // The buffer holds at least nMinBufLength bytes plus a terminator, and the
  // current text; ReleaseBuffer(-1) takes the length up to the first NUL.
  LPTSTR GetBuffer(int nMinBufLength);
  LPTSTR GetBuffer() { return GetBuffer(0); }
  LPTSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
  LPTSTR LockBuffer() { return GetBuffer(0); }
  void UnlockBuffer() {}
  void FreeExtra() { m_str.shrink_to_fit(); }
  void Preallocate(int nLength) {
    if (nLength > 0) m_str.reserve(static_cast<size_t>(nLength));
  }
  int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }

#ifdef _WIN32
  // From the string table of the module this code is linked into.
  BOOL LoadString(UINT nID);
#endif

 private:
  static void CheckFormatArgs() {}
  template <typename T, typename... Rest>
  static void CheckFormatArgs(const T&, const Rest&... rest) {
    static_assert(std::is_trivially_copyable<T>::value,
                  "Format takes plain values; pass strings as LPCTSTR");
    CheckFormatArgs(rest...);
  }
  template <typename... Args>
  void FormatCall(LPCTSTR pszFormat, Args... args) {
    CheckFormatArgs(args...);
    FormatCallV(pszFormat, args...);
  }
  void FormatCallV(LPCTSTR pszFormat, ...);

  std::string m_str;
};

namespace classlib_detail {
inline const char* FormatArg(const CString& value) { return value.GetString(); }
}  // namespace classlib_detail

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// True for a byte that starts a two-byte GBK character.
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
