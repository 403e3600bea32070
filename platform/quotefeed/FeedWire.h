// Little-endian field access at explicit offsets, for every layout that crosses the
// quote feed: the frames between the client libraries and the quote server, and the
// blocks the libraries hand to the terminal. Never cast a buffer to a struct: i686
// and x86-64 pack differently, and the feed's 32-bit fields may be unaligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace feedwire {

inline void PutU8(uint8_t* p, size_t off, uint32_t v) { p[off] = (uint8_t)v; }
inline void PutU16(uint8_t* p, size_t off, uint32_t v) {
  p[off] = (uint8_t)v;
  p[off + 1] = (uint8_t)(v >> 8);
}
inline void PutU32(uint8_t* p, size_t off, uint32_t v) {
  p[off] = (uint8_t)v;
  p[off + 1] = (uint8_t)(v >> 8);
  p[off + 2] = (uint8_t)(v >> 16);
  p[off + 3] = (uint8_t)(v >> 24);
}
inline void PutI32(uint8_t* p, size_t off, int32_t v) { PutU32(p, off, (uint32_t)v); }

inline uint32_t GetU8(const uint8_t* p, size_t off) { return p[off]; }
inline uint32_t GetU16(const uint8_t* p, size_t off) {
  return (uint32_t)p[off] | ((uint32_t)p[off + 1] << 8);
}
inline uint32_t GetU32(const uint8_t* p, size_t off) {
  return (uint32_t)p[off] | ((uint32_t)p[off + 1] << 8) | ((uint32_t)p[off + 2] << 16) |
         ((uint32_t)p[off + 3] << 24);
}
inline int32_t GetI32(const uint8_t* p, size_t off) { return (int32_t)GetU32(p, off); }

// Writes text into a field of `size` bytes, zero-padded. With `terminated` the text
// keeps at most size - 1 bytes so the field always ends in a zero; without it all
// `size` bytes may carry text (the futures codes use all eight). A GBK character is
// never cut in half.
inline void PutText(uint8_t* p, size_t off, size_t size, const char* text, bool terminated = true) {
  std::memset(p + off, 0, size);
  if (!text) return;
  size_t limit = terminated ? size - 1 : size;
  size_t n = 0;
  while (n < limit && text[n]) {
    unsigned char c = (unsigned char)text[n];
    if (c >= 0x81 && c <= 0xFE) {
      if (n + 2 > limit || !text[n + 1]) break;
      n += 2;
    } else {
      n += 1;
    }
  }
  std::memcpy(p + off, text, n);
}

// Copies a field of `size` bytes into `out` (which holds size + 1 bytes), stopping at
// the first zero; `out` is always terminated, whatever the field holds.
inline void GetText(const uint8_t* p, size_t off, size_t size, char* out) {
  size_t n = 0;
  while (n < size && p[off + n]) {
    out[n] = (char)p[off + n];
    ++n;
  }
  out[n] = 0;
}

}  // namespace feedwire
