// A PNG file of 32-bit BGRX pixels (top row first), for screenshots that people
// look at. Uncompressed: stored deflate blocks, so it needs no library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace pngfile {

// The register comes back without its final inversion, which Chunk applies; passing one call's
// result as crc continues the sum over further bytes.
inline uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

inline void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, (uint32_t)data.size());
  // The checksum covers the type and the data but not the length just written, so it starts here.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, Crc(&out[start], out.size() - start) ^ 0xFFFFFFFFu);
}

inline bool Write(const char* path, const uint32_t* bgrx, int width, int height) {
  std::vector<uint8_t> raw;
  raw.reserve((size_t)height * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // Blue is the lowest byte, so 0x00112233 is stored as 11 22 33, red first; the top byte is
      // dropped.
      uint32_t v = bgrx[(size_t)y * width + x];
      raw.push_back((uint8_t)(v >> 16));
      raw.push_back((uint8_t)(v >> 8));
      raw.push_back((uint8_t)v);
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, so 100000 bytes become blocks of 65535 and 34465, with
  // only the second marked final. The test for pos == 0 gives empty data one final block too,
  // after which n == 0 ends the loop.
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back((uint8_t)n);
    z.push_back((uint8_t)(n >> 8));
    z.push_back((uint8_t)~n);
    z.push_back((uint8_t)(~n >> 8));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
    if (n == 0) break;
  }
  // Both sums stay below 65521, so each fits its 16-bit half.
  Be32(z, (b << 16) | a);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, (uint32_t)width);
  Be32(ihdr, (uint32_t)height);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  FILE* f = fopen(path, "wb");
  if (f == nullptr) return false;
  bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first in the expression so that the file is closed even after a short write.
  return fclose(f) == 0 && ok;
}

}  // namespace pngfile
