/*
 * Checks that encoded frames come back whole from a FrameDecoder however the byte stream is cut,
 * and that a header with a wrong magic or an oversized part stops the stream. Sample builds the
 * frames, EncodeFrame turns them into bytes, and Feed and Next take them back, with Next called
 * until it returns false.
 */
#include <gtest/gtest.h>

#include "platform/quotefeed/FeedProtocol.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedproto;

namespace {
Frame Sample(uint32_t code, size_t w, size_t l) {
  Frame f;
  f.type = kMessage;
  f.code = code;
  f.wValue = -7;
  f.lValue = 300;
  f.w.assign(w, 0xAB);
  f.l.assign(l, 0xCD);
  return f;
}
}  // namespace

TEST(FeedProtocol, FramesSurviveAnySplitOfTheStream) {
  std::vector<uint8_t> stream;
  for (const Frame& f : {Sample(201, 13, 0), Sample(64, 0, 8), Sample(206, 5104, 4)}) {
    std::vector<uint8_t> b = EncodeFrame(f);
    stream.insert(stream.end(), b.begin(), b.end());
  }
  // One byte at a time cuts inside each header field, while stream.size() delivers three frames in
  // one Feed, which is why Next is drained in a loop.
  for (size_t chunk : {size_t(1), size_t(7), size_t(24), size_t(1000), stream.size()}) {
    FrameDecoder d;
    std::vector<Frame> got;
    for (size_t i = 0; i < stream.size(); i += chunk) {
      ASSERT_TRUE(d.Feed(stream.data() + i, std::min(chunk, stream.size() - i)));
      Frame f;
      while (d.Next(f)) got.push_back(f);
    }
    ASSERT_EQ(got.size(), 3u) << chunk;
    EXPECT_EQ(got[0].code, 201u);
    EXPECT_EQ(got[0].w.size(), 13u);
    EXPECT_EQ(got[0].wValue, -7);
    EXPECT_EQ(got[1].l.size(), 8u);
    EXPECT_EQ(got[1].lValue, 300);
    EXPECT_EQ(got[2].w.size(), 5104u);
    EXPECT_EQ(got[2].l[3], 0xCD);
  }
}

TEST(FeedProtocol, MalformedHeadersBreakTheStream) {
  struct Case {
    const char* what;
    uint32_t magic, wLen, lLen;
  } cases[] = {
      {"bad magic", 0x12345678, 0, 0},
      {"w part too large", kMagic, kMaxPart + 1, 0},
      {"l part too large", kMagic, 0, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    uint8_t h[kHeaderSize] = {};
    feedwire::PutU32(h, 0, c.magic);
    feedwire::PutU32(h, 8, c.wLen);
    feedwire::PutU32(h, 12, c.lLen);
    FrameDecoder d;
    // No body byte follows, so the refusal has to come from the header alone.
    EXPECT_FALSE(d.Feed(h, sizeof h)) << c.what;
    Frame f;
    EXPECT_FALSE(d.Next(f)) << c.what;
  }
}

TEST(FeedProtocol, IncompleteFrameWaits) {
  std::vector<uint8_t> b = EncodeFrame(Sample(205, 100, 2));
  FrameDecoder d;
  ASSERT_TRUE(d.Feed(b.data(), b.size() - 1));
  Frame f;
  EXPECT_FALSE(d.Next(f));
  ASSERT_TRUE(d.Feed(b.data() + b.size() - 1, 1));
  EXPECT_TRUE(d.Next(f));
  EXPECT_EQ(f.l.size(), 2u);
}
