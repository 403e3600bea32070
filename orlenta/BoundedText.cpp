/*
 * Formats printf-style text into a string and cuts it to a byte limit, walking from the first byte
 * so that a two-byte pair is kept or dropped whole.
 */
#include "orlenta/BoundedText.h"

#include <cstdio>
#include <vector>

size_t GbkCutLength(const char* text, size_t length, size_t maxBytes) {
  if (length <= maxBytes) return length;
  size_t i = 0;
  while (i < maxBytes) {
    size_t step = IsGbkLead((unsigned char)text[i]) && i + 1 < length ? 2 : 1;
    // With a limit of 3, two pairs (4 bytes) end at 2, since 2 + 2 exceeds 3.
    if (i + step > maxBytes) break;
    i += step;
  }
  return i;
}

CString FormatBoundedV(size_t maxBytes, const char* format, va_list args) {
  va_list copy;
  // The measuring pass uses up its list; the copy keeps args fresh for the second.
  va_copy(copy, args);
  int n = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return CString();
  std::vector<char> buf((size_t)n + 1);
  vsnprintf(buf.data(), buf.size(), format, args);
  return CString(buf.data(), (int)GbkCutLength(buf.data(), (size_t)n, maxBytes));
}

CString FormatBounded(size_t maxBytes, const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString text = FormatBoundedV(maxBytes, format, args);
  va_end(args);
  return text;
}
