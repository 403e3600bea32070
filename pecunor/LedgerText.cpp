/*
 * Handles GBK text, where a character takes one or two bytes, without splitting a pair. The
 * fixed-field reader and writer both cut through CutGbk, leaving room for a terminating zero.
 */
#include "pecunor/LedgerText.h"

#include <cstring>

namespace {
bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
}  // namespace

CString CutGbk(const char* text, int maxBytes) {
  if (text == nullptr || maxBytes <= 0) return CString();
  int end = 0;
  for (int i = 0; text[i] != 0 && i < maxBytes;) {
    int len = IsLead((unsigned char)text[i]) ? 2 : 1;
    if (len == 2 && text[i + 1] == 0) break;  // a lead byte cut off from its trail
    // With maxBytes 3, two double-byte characters are cut to the first: the second would need
    // bytes up to 4.
    if (i + len > maxBytes) break;
    i += len;
    end = i;
  }
  return CString(text, end);
}

CString ReadFixedText(const uint8_t* field, size_t fieldSize) {
  if (fieldSize == 0) return CString();
  size_t n = 0;
  while (n < fieldSize && field[n] != 0) n++;
  // The field may lack a terminating zero, which CutGbk relies on; this copy supplies one.
  std::string bounded(reinterpret_cast<const char*>(field), n);
  return CutGbk(bounded.c_str(), (int)fieldSize - 1);
}

void WriteFixedText(uint8_t* field, size_t fieldSize, const char* text) {
  if (fieldSize == 0) return;
  std::memset(field, 0, fieldSize);
  CString cut = CutGbk(text, (int)fieldSize - 1);
  std::memcpy(field, cut.GetString(), (size_t)cut.GetLength());
}

CString UpperGbk(const char* text) {
  std::string s = text ? text : "";
  for (size_t i = 0; i < s.size(); i++) {
    unsigned char c = (unsigned char)s[i];
    if (IsLead(c) && i + 1 < s.size()) {
      // A trail byte can equal a lowercase letter, such as 0x61, and must stay unchanged.
      i++;
    } else if (c >= 'a' && c <= 'z') {
      s[i] = (char)(c - 'a' + 'A');
    }
  }
  return CString(s);
}

bool ContainsGbk(const char* text, const char* needle) {
  if (needle == nullptr || *needle == 0) return true;
  if (text == nullptr) return false;
  size_t n = std::strlen(needle);
  for (size_t i = 0; text[i] != 0;) {
    if (std::strncmp(text + i, needle, n) == 0) return true;
    // Stepping by whole characters prevents a match from starting on a trail byte.
    i += IsLead((unsigned char)text[i]) && text[i + 1] != 0 ? 2 : 1;
  }
  return false;
}
