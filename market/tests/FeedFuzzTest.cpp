// The frame check and the decoders over frames a broken or hostile server could
// send, natively under the sanitizers: every case of the hostile server, then
// mutations of well-formed frames and random ones, a bounded number from a fixed
// seed. A longer run uses the fuzz entry point (market/fuzz/FeedFuzzer.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "market/fuzz/FeedFuzzInput.h"
#include "platform/quotefeed/server/HostileFrames.h"

namespace {

quotesim::HostileTarget Target() {
  quotesim::HostileTarget t;
  t.forexCode = 1414;
  t.futuresCode = "cu0601";
  t.now = 1129615200;
  return t;
}

bool RunFrames(bool forex, const std::vector<feedproto::Frame>& frames, std::string* fault) {
  std::vector<uint8_t> input = FeedFuzzInput(forex, frames);
  return RunFeedFuzzInput(input.data(), input.size(), fault);
}

// One change a broken server could make to a frame.
void Mutate(std::mt19937& rng, feedproto::Frame& f) {
  std::vector<uint8_t>& part = rng() % 2 ? f.w : f.l;
  switch (rng() % 7) {
    case 0:  // a byte anywhere, headers and counts included
      if (!part.empty()) part[rng() % part.size()] = (uint8_t)rng();
      break;
    case 1:
      part.resize(part.empty() ? 0 : rng() % part.size());
      break;
    case 2:
      for (uint32_t n = 1 + rng() % 40; n > 0; --n) part.push_back((uint8_t)rng());
      break;
    case 3:
      f.lValue = (int32_t)rng() % 3 == 0 ? (int32_t)rng() : f.lValue + (int32_t)(rng() % 5) - 2;
      break;
    case 4:
      f.wValue = (int32_t)rng();
      break;
    case 5:
      f.code = rng() % 3 == 0 ? rng() % 0x10000 : (rng() % 2 ? 60 + rng() % 35 : 200 + rng() % 26);
      break;
    default:  // a count field set to the largest it can hold
      if (part.size() >= 4) std::memset(part.data() + (rng() % (part.size() - 3)), 0xFF, 2 + rng() % 3);
      break;
  }
}

}  // namespace

TEST(FeedFuzz, EveryHostileCaseIsRefusedByTheDecodersToo) {
  for (bool forex : {true, false}) {
    for (const quotesim::HostileCase& c : quotesim::MisfitCases(forex, Target())) {
      std::string fault;
      EXPECT_TRUE(RunFrames(forex, c.frames, &fault)) << c.name << ": " << fault;
    }
    std::string fault;
    EXPECT_TRUE(RunFrames(forex, quotesim::SampleFrames(forex, Target()), &fault)) << fault;
  }
}

TEST(FeedFuzz, MutatedFramesAndRandomStreams) {
  std::mt19937 rng(20051018);
  std::vector<feedproto::Frame> samples[2] = {quotesim::SampleFrames(true, Target()),
                                              quotesim::SampleFrames(false, Target())};
  for (int round = 0; round < 20000; ++round) {
    bool forex = round % 2 == 0;
    std::vector<feedproto::Frame> frames;
    for (uint32_t n = 1 + rng() % 3; n > 0; --n) {
      feedproto::Frame f = samples[forex ? 0 : 1][rng() % samples[forex ? 0 : 1].size()];
      for (uint32_t m = 1 + rng() % 3; m > 0; --m) Mutate(rng, f);
      frames.push_back(f);
    }
    std::string fault;
    ASSERT_TRUE(RunFrames(forex, frames, &fault)) << "round " << round << ": " << fault;
  }
  // Streams of random bytes behind a frame header's magic.
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> input(1 + 24 + rng() % 200);
    for (uint8_t& b : input) b = (uint8_t)rng();
    std::memcpy(input.data() + 1, "QFD1", 4);
    input[5] = feedproto::kMessage;
    input[6] = 0;
    for (int i = 9; i < 17; ++i) input[i] = i % 4 == 0 || i % 4 == 1 ? input[i] % 64 : 0;  // modest part lengths
    std::string fault;
    ASSERT_TRUE(RunFeedFuzzInput(input.data(), input.size(), &fault)) << "random " << round << ": " << fault;
  }
}
