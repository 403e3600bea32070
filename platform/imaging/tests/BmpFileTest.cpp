/*
 * Checks the bitmap headers by reading the fields back from their byte offsets and comparing them
 * with sizes worked out by hand.
 */
#include "platform/imaging/BmpFile.h"

#include <gtest/gtest.h>

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened first because shifting it left by 24 as an int could reach the sign
  // bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

TEST(BmpFile, DepthFromTheDisplay) {
  // The inputs sit on and just past each limit: 4 stays 4 while 5 needs 8, and 15 already goes to
  // 24.
  const int in[] = {1, 2, 4, 5, 8, 15, 16, 24, 32};
  const int want[] = {1, 4, 4, 8, 8, 24, 24, 24, 24};
  for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i) EXPECT_EQ(bmp::DepthForDisplay(in[i]), want[i]) << in[i];
}

TEST(BmpFile, HeadersCountTheColourTableInSizeAndOffset) {
  struct Case {
    int width, height, depth;
    uint32_t image, offset;
  };
  // The offset is 54 plus 4 bytes for each colour. For 33 x 1 at 1 bit that is 62, and with 8
  // bytes of pixels the file size is 70.
  const Case cases[] = {
      {640, 480, 24, 640 * 3 * 480, 54},
      {3, 2, 24, 12 * 2, 54},            // rows padded to four bytes
      {33, 1, 1, 8, 54 + 2 * 4},          // 33 bits: two words
      {5, 3, 4, 4 * 3, 54 + 16 * 4},
      {7, 7, 8, 8 * 7, 54 + 256 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    EXPECT_EQ(bmp::ImageSize(c.width, c.height, c.depth), c.image);
    std::vector<uint8_t> h = bmp::Headers(c.width, c.height, c.depth);
    ASSERT_EQ(h.size(), 54u);
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[1], 'M');
    EXPECT_EQ(U32(h, 2), c.offset + c.image);
    EXPECT_EQ(U32(h, 6), 0u);
    EXPECT_EQ(U32(h, 10), c.offset);
    EXPECT_EQ(U32(h, 14), 40u);
    EXPECT_EQ(U32(h, 18), (uint32_t)c.width);
    EXPECT_EQ(U32(h, 22), (uint32_t)c.height);
    EXPECT_EQ(U16(h, 26), 1u);
    EXPECT_EQ(U16(h, 28), (uint32_t)c.depth);
    EXPECT_EQ(U32(h, 30), 0u);
    EXPECT_EQ(U32(h, 46), c.depth <= 8 ? 1u << c.depth : 0u);
  }
}

TEST(BmpFile, EmptyPictureHasNoImage) {
  // A zero or negative side gives 0 instead of being converted to a huge unsigned number.
  EXPECT_EQ(bmp::ImageSize(0, 10, 24), 0u);
  EXPECT_EQ(bmp::ImageSize(10, -1, 24), 0u);
}

}  // namespace
