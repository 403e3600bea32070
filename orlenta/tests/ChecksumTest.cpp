// The checksum that names a file's version: the table, zlib's sum checked against
// it, and the text form the indexes compare.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "orlenta/Checksum.h"
#include "orlenta/tests/TestTree.h"

namespace {

TEST(Checksum, TableHasTheStandardEntries) {
  uint32_t table[256];
  BuildCrcTable(table);
  EXPECT_EQ(table[0], 0x00000000u);
  EXPECT_EQ(table[1], 0x77073096u);
  // Index 128 has only its top bit set. Seven shifts bring that bit to the bottom and the eighth
  // applies the polynomial to zero, so this entry is the reflected polynomial itself.
  EXPECT_EQ(table[128], 0xEDB88320u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);
}

TEST(Checksum, ZlibSumEqualsTheTableOverEveryLengthAndAlignment) {
  uint32_t table[256];
  BuildCrcTable(table);
  // The fixed seed gives the same bytes in every run, so a failing length and offset can be
  // reproduced.
  std::mt19937 rng(25);
  std::vector<unsigned char> data(70000);
  for (auto& b : data) b = (unsigned char)rng();
  for (size_t length : {0u, 1u, 3u, 7u, 8u, 9u, 255u, 256u, 4097u, 65536u, 69999u}) {
    for (size_t offset : {0u, 1u, 3u}) {
      // Only length 69999 at offset 3 is skipped, as it would end at 70002 in a buffer of 70000
      // bytes; at offset 1 it just fits.
      if (offset + length > data.size()) continue;
      EXPECT_EQ(Crc32(&data[offset], length), TableCrc32(table, &data[offset], length))
          << "length " << length << " offset " << offset;
    }
  }
  // A sum continued in pieces equals the sum of the whole.
  uint32_t pieces = Crc32(data.data(), 1000);
  // The third argument is the sum so far, which lets a file be summed block by block.
  pieces = Crc32(data.data() + 1000, data.size() - 1000, pieces);
  EXPECT_EQ(pieces, TableCrc32(table, data.data(), data.size()));
}

TEST(Checksum, TextIsUpperCaseWithoutLeadingZeros) {
  struct Case {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"123456789", "CBF43926"},
      {"", "0"},
      {"a", "E8B7BE43"},
      {"The quick brown fox jumps over the lazy dog", "414FA339"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ChecksumText(Crc32(c.bytes.data(), c.bytes.size())), c.text) << c.bytes;
  // Padded to eight digits this would be 00001A2B; a differently padded text would not compare
  // equal.
  EXPECT_STREQ(ChecksumText(0x1A2Bu), "1A2B");
  EXPECT_STREQ(ChecksumText(0x00000001u), "1");
  EXPECT_STREQ(ChecksumText(0xFFFFFFFFu), "FFFFFFFF");
}

TEST(Checksum, FilesAreSummedWholeAndAMissingOneHasNoSum) {
  TestTree tree;
  tree.Write("digits.txt", "123456789");
  tree.Write("empty.txt", "");
  std::string big(200000, 'x');
  big[123456] = 'y';
  tree.Write("big.bin", big);
  EXPECT_STREQ(FileCrcText("digits.txt"), "CBF43926");
  EXPECT_STREQ(FileCrcText("empty.txt"), "0");
  EXPECT_STREQ(FileCrcText("missing.txt"), "0");
  EXPECT_EQ(std::string((LPCTSTR)FileCrcText("big.bin")), CrcOf(big));
  CString text;
  // FileCrcText gives 0 for an empty file and for a missing one alike; only the result of
  // FileChecksum tells them apart.
  EXPECT_TRUE(FileChecksum("empty.txt", text));
  EXPECT_STREQ(text, "0");
  EXPECT_FALSE(FileChecksum("missing.txt", text));
  EXPECT_FALSE(FileChecksum("UPGRADE", text)) << "a folder is no file";
}

}  // namespace
