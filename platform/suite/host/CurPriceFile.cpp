/*
 * Searches a text buffer of known size line by line for a code and turns the number after it into
 * an integer count of thousandths. Each read is checked against the end pointer, as the buffer
 * needs no closing zero. The first line whose code matches and whose price parses wins.
 */
#include "platform/suite/host/CurPriceFile.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// "12.345" -> 12345; digits beyond the third decimal are dropped; false for text
// that is not a price.
bool ParseThousandths(const char* p, const char* end, unsigned int* out) {
  unsigned long long whole = 0;
  unsigned int frac = 0;
  int fracDigits = 0;
  bool digits = false, dot = false;
  for (; p < end && !IsBlank(*p) && !IsLineEnd(*p); p++) {
    if (*p == '.' && !dot) {
      dot = true;
    } else if (*p >= '0' && *p <= '9') {
      digits = true;
      if (!dot) {
        whole = whole * 10 + (unsigned)(*p - '0');
        // The largest value let through, 4000000.999, gives 4000000999, which still fits 32 bits.
        if (whole > 4000000) return false;  // beyond any price, and the result's range
      } else if (fracDigits < 3) {
        frac = frac * 10 + (unsigned)(*p - '0');
        fracDigits++;
      }
    } else {
      return false;
    }
  }
  if (!digits) return false;
  while (fracDigits < 3) {
    frac *= 10;
    fracDigits++;
  }
  *out = (unsigned int)(whole * 1000 + frac);
  return true;
}
}  // namespace

unsigned int FindPriceInText(const char* text, DWORD size, const char* code) {
  if (text == nullptr || code == nullptr || code[0] == 0) return 0;
  const char* end = text + size;
  for (const char* line = text; line < end;) {
    const char* p = line;
    while (p < end && IsBlank(*p)) p++;
    const char* c = code;
    while (p < end && *c && *p == *c) {
      p++;
      c++;
    }
    unsigned int price = 0;
    // The whole code must be followed by a blank, so 600000 does not match a line that begins with
    // 6000001.
    if (*c == 0 && p < end && IsBlank(*p)) {
      while (p < end && IsBlank(*p)) p++;
      if (ParseThousandths(p, end, &price)) return price;
    }
    while (line < end && !IsLineEnd(*line)) line++;
    while (line < end && IsLineEnd(*line)) line++;
  }
  return 0;
}
