/*
 * Builds the 54 bytes that precede the colour table and pixels of an uncompressed bitmap file.
 * Headers gets its size and offset fields from ImageSize and ColourCount, so a caller must write a
 * table and rows of just those lengths.
 */
#include "platform/imaging/BmpFile.h"

#include <cstddef>

namespace bmp {
namespace {
// Low byte first, whatever the machine's own order: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
}  // namespace

int DepthForDisplay(int planesTimesBits) {
  if (planesTimesBits <= 1) return 1;
  if (planesTimesBits <= 4) return 4;
  if (planesTimesBits <= 8) return 8;
  return 24;
}

uint32_t ImageSize(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return 0;
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or
  // 12 bytes.
  return (uint32_t)height * (((uint32_t)depth * (uint32_t)width + 31) / 32) * 4;
}

uint32_t ColourCount(int depth) { return depth <= 8 ? 1u << depth : 0; }

std::vector<uint8_t> Headers(int width, int height, int depth) {
  std::vector<uint8_t> b(kHeadersSize, 0);
  uint32_t table = ColourCount(depth) * 4;
  uint32_t offset = kHeadersSize + table;
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, offset + ImageSize(width, height, depth));  // file size
  Put32(b, 10, offset);                                  // pixel offset; 6..9 reserved
  Put32(b, 14, 40);
  Put32(b, 18, (uint32_t)width);
  // A positive height means that the rows are stored from the bottom up.
  Put32(b, 22, (uint32_t)height);
  Put16(b, 26, 1);
  Put16(b, 28, (uint32_t)depth);
  // 30 compression (none), 34 image size, 38 and 42 resolution: 0
  Put32(b, 46, ColourCount(depth));  // colours used; 50 important: 0
  return b;
}

}  // namespace bmp
