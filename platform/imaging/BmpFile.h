// The two headers of an uncompressed .bmp file, written field by field.
#pragma once

#include <cstdint>
#include <vector>

namespace bmp {

constexpr uint32_t kHeadersSize = 14 + 40;

// The pixel depth a display of planes x bits per pixel saves at: 1, 4, 8 or 24.
int DepthForDisplay(int planesTimesBits);
// Bytes of the pixel rows: each row padded to four bytes.
uint32_t ImageSize(int width, int height, int depth);
// Entries of the colour table that a depth needs: 2^depth up to 8 bits, else none.
uint32_t ColourCount(int depth);

// The file header (type "BM", file size, pixel offset) and the information header
// (size 40, width, height, 1 plane, the depth, no compression, the number of
// colours used for depths with a table, other fields 0). The colour table, if
// any, and the image follow them in the file.
std::vector<uint8_t> Headers(int width, int height, int depth);

}  // namespace bmp
