/*
 * Pins the wire layouts of the feed's payload records. Records are built or written from structs,
 * inspected as raw bytes or through the feedwire getters at fixed offsets, and in several tests
 * read back. The raw look matters because a round trip alone would still pass if writer and reader
 * shared the same wrong offset. Other tests fill a record with non-zero bytes to see where the
 * readers end a text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

// Each layout is checked byte for byte against offsets written out by hand.
TEST(FeedPayload, ForexCodeListLayout) {
  ForexCodeEntry e = {};
  e.code = 0x0572;  // 1394
  std::strcpy(e.shortName, "EURUSD");
  std::strcpy(e.name, "欧元/美元");
  Bytes b = BuildForexCodeList(0x11223344, {e});
  ASSERT_EQ(b.size(), 6u + 36u);
  // Low byte first: the four-byte value, the entry count 1 in two bytes, then the entry with its
  // code 0x0572 and a ten-byte short name padded with zeros. That makes 6 + 2 + 10 = 18, where the
  // long name starts.
  const uint8_t head[] = {0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 0x72, 0x05, 'E', 'U', 'R', 'U', 'S', 'D', 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(b.data(), head, sizeof head));
  EXPECT_EQ(0, std::memcmp(b.data() + 18, "欧元/美元", std::strlen("欧元/美元")));
  ForexCodeEntry r = ReadForexCodeEntry(b.data() + 6);
  EXPECT_EQ(r.code, 0x0572u);
  EXPECT_STREQ(r.shortName, "EURUSD");
  EXPECT_STREQ(r.name, "欧元/美元");
}

// No field here holds a zero byte, so the reader has to stop at the field's width and add the
// terminator itself. The struct's arrays therefore need one char more than the wire field, 11 for
// a ten-byte short name.
TEST(FeedPayload, UnterminatedTextFieldsAreCutAtTheirField) {
  uint8_t entry[kForexCodeEntrySize];
  std::memset(entry, 'X', sizeof entry);
  ForexCodeEntry r = ReadForexCodeEntry(entry);
  EXPECT_EQ(std::strlen(r.shortName), 10u);
  EXPECT_EQ(std::strlen(r.name), 24u);
  uint8_t fut[kFuturesRealtimeEntrySize];
  std::memset(fut, 'c', sizeof fut);
  EXPECT_EQ(std::strlen(ReadFuturesRealtimeEntry(fut).code), 8u);
  uint8_t news[kNewsTitleEntrySize];
  std::memset(news, 'N', sizeof news);
  EXPECT_EQ(std::strlen(ReadNewsTitleEntry(news).title), 100u);
}

TEST(FeedPayload, TextWriterNeverSplitsAGbkCharacter) {
  uint8_t f[5];
  // The expected bytes hold only if the literals compile to two bytes per character. In UTF-8
  // these characters take three, and the comparison would fail.
  feedwire::PutText(f, 0, 5, "橡胶油");  // 6 bytes; a terminated 5-byte field keeps two characters
  EXPECT_EQ(0, std::memcmp(f, "橡胶\0", 5));
  uint8_t g[3];
  feedwire::PutText(g, 0, 3, "a铜");  // "a" + half of 铜 would not fit with the terminator
  EXPECT_EQ(g[0], 'a');
  EXPECT_EQ(g[1], 0);
}

TEST(FeedPayload, FuturesCodeEntryOffsets) {
  FuturesCodeEntry e = {};
  // Nine bytes, because the struct keeps a terminator that the wire does not: the code fills
  // offsets 4 to 11 and the exchange follows at 12.
  std::memcpy(e.code, "cu0601ab", 9);
  e.exchange = 'A';
  e.multiplier = 5;
  e.open = 0x1234;
  // The largest 16-bit value, and 38500 below is above 32767, so a signed read of either price
  // would show up as a negative number.
  e.high = 0xFFFF;
  e.last = 38500;
  e.volume = 0xA1B2C3D4;
  e.lowerLimit = 0x0102;
  uint8_t b[kFuturesCodeEntrySize];
  WriteFuturesCodeEntry(b, e);
  EXPECT_EQ(0, std::memcmp(b + 4, "cu0601ab", 8));  // all eight bytes carry the code
  EXPECT_EQ(b[12], 'A');
  EXPECT_EQ(feedwire::GetU16(b, 13), 5u);
  EXPECT_EQ(feedwire::GetU16(b, 15), 0x1234u);
  EXPECT_EQ(feedwire::GetU16(b, 19), 0xFFFFu);
  EXPECT_EQ(feedwire::GetU16(b, 31), 38500u);
  EXPECT_EQ(feedwire::GetU32(b, 33), 0xA1B2C3D4u);
  EXPECT_EQ(b[55], 0x02);
  EXPECT_EQ(b[56], 0x01);
  FuturesCodeEntry r = ReadFuturesCodeEntry(b);
  EXPECT_STREQ(r.code, "cu0601ab");
  EXPECT_EQ(r.high, 0xFFFFu);
  EXPECT_EQ(r.volume, 0xA1B2C3D4u);
}

TEST(FeedPayload, FuturesKLineParamIsFifteenBytesWithCountAtFourteen) {
  FuturesKLineParam p = {};
  std::strcpy(p.code, "m0601");
  p.period = 8;
  p.count = 255;
  uint8_t b[kFuturesKLineParamSize];
  WriteFuturesKLineParam(b, p);
  EXPECT_EQ(b[8], 8);
  // The count is a single byte, the last of the record, so 255 is the most it can carry.
  EXPECT_EQ(b[14], 255);
  FuturesKLineParam r = ReadFuturesKLineParam(b);
  EXPECT_STREQ(r.code, "m0601");
  EXPECT_EQ(r.count, 255u);
}

TEST(FeedPayload, InfoTitleKindsUseTheirOwnLayouts) {
  InfoTitleEntry e = {};
  e.dateOrValue = 20051018;
  e.id = 7;
  std::strcpy(e.title, "标题");
  Bytes k1 = BuildInfoTitles(1, {e});
  ASSERT_EQ(k1.size(), 110u);
  EXPECT_EQ(feedwire::GetU32(k1.data(), 2), 20051018u);
  EXPECT_EQ(feedwire::GetU16(k1.data(), 6), 7u);
  EXPECT_STREQ((const char*)k1.data() + 10, "标题");
  // Kind 2 swaps the order: the id comes first in the entry and the date four bytes into it, after
  // a four-byte head. Kind 1 has a two-byte head, then the date, then the id.
  Bytes k2 = BuildInfoTitles(2, {e});
  ASSERT_EQ(k2.size(), 4u + 112u);
  EXPECT_EQ(feedwire::GetU16(k2.data(), 4), 7u);
  EXPECT_EQ(feedwire::GetU32(k2.data(), 8), 20051018u);
  InfoTitleEntry r = ReadInfoTitleKind2(k2.data() + 4);
  EXPECT_EQ(r.id, 7u);
  EXPECT_STREQ(r.title, "标题");
}

TEST(FeedPayload, RequestBlocks) {
  uint8_t fx[kForexKLineRequestSize];
  WriteForexKLineRequest(fx, ForexKLineRequest{1414, 6, 255, -1});
  // 0x86, 0x05 is 1414 with the low byte first, and the -1 at the end becomes four 0xFF bytes.
  const uint8_t want[] = {0x86, 0x05, 6, 0, 255, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0, std::memcmp(fx, want, sizeof want));
  uint8_t qh[kFuturesKLineRequestSize];
  FuturesKLineRequest q = {};
  std::strcpy(q.code, "cu0601");
  q.period = 2;
  q.count = 255;
  q.startTime = 0x01020304;
  WriteFuturesKLineRequest(qh, q);
  EXPECT_EQ(qh[8], 2);
  EXPECT_EQ(qh[9], 255);
  EXPECT_EQ(feedwire::GetU32(qh, 10), 0x01020304u);  // unaligned on purpose
  EXPECT_EQ(ReadFuturesKLineRequest(qh).startTime, 0x01020304);
}

TEST(FeedPayload, ConnectBlockFieldsAndBounds) {
  ConnectFields c = {};
  std::strcpy(c.serverHost, "127.0.0.1");
  c.serverPort = 7001;
  std::strcpy(c.proxyHost, "proxy");
  c.proxyPort = 1080;
  c.proxyKind = 3;
  c.proxyAuth = 1;
  std::strcpy(c.proxyUser, "user");
  std::strcpy(c.proxyPass, "pass");
  c.window = 0x00ABCDEF;
  uint8_t b[kConnectBlockSize];
  WriteConnectBlock(b, c);
  EXPECT_STREQ((const char*)b, "127.0.0.1");
  EXPECT_EQ(feedwire::GetI32(b, 64), 7001);
  EXPECT_STREQ((const char*)b + 68, "proxy");
  EXPECT_EQ(feedwire::GetI32(b, 132), 1080);
  EXPECT_EQ(b[136], 3);
  EXPECT_EQ(b[137], 1);
  // The buffer was not initialised, so this zero in the gap before the user name at 140 has to
  // come from the writer.
  EXPECT_EQ(b[138], 0);
  EXPECT_STREQ((const char*)b + 140, "user");
  EXPECT_STREQ((const char*)b + 240, "pass");
  EXPECT_EQ(feedwire::GetU32(b, 340), 0x00ABCDEFu);
  // A record filled to the brim by someone else is still read with terminated texts.
  std::memset(b, 'h', kConnectBlockSize);
  ConnectFields r = ReadConnectBlock(b);
  // Here the terminator takes the last byte of the field, 63 characters out of 64, unlike the code
  // and title fields above, which keep their full width.
  EXPECT_EQ(std::strlen(r.serverHost), 63u);
  EXPECT_EQ(std::strlen(r.proxyUser), 99u);
  EXPECT_EQ(std::strlen(r.proxyPass), 99u);
}
