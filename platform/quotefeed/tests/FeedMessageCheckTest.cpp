/*
 * Exercises MessageFits, which judges whether the blocks and plain values of a message agree in
 * size, and FormOfMessage, which tells for a library and message number whether its two parameters
 * are blocks or values. The tests go from the bare table of forms, through hand-sized blocks, to
 * frames made by the quotesim builders. Those frames reach the check through Fits, with the codes
 * and time that Target supplies.
 */
#include <gtest/gtest.h>

#include "platform/quotefeed/FeedMessageCheck.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/server/HostileFrames.h"

using namespace feedpayload;

namespace {

// The time is a constant and not the clock, so what the builders get does not change from run to
// run.
quotesim::HostileTarget Target() {
  quotesim::HostileTarget t;
  t.forexCode = 1414;
  t.futuresCode = "cu0601";
  t.now = 1129615200;
  return t;
}

// Hands over both shapes of each parameter, block and plain value, and leaves it to the check to
// pick by message number. The flag must match the one the frame was built with, because a number
// known to one library can be unknown to the other.
bool Fits(bool forex, const feedproto::Frame& f) {
  return MessageFits(forex ? kForexLibrary : kFuturesLibrary, f.code, Part(f.w), Part(f.l), f.wValue, f.lValue);
}

}  // namespace

// Only the numbers of each library's own protocol are known, and each with the
// parameter forms its handler reads.
TEST(FeedMessageCheck, FormsOfEachLibrary) {
  struct Case {
    FeedLibrary library;
    uint32_t message;
    bool known;
    ParamForm w, l;
  } cases[] = {
      {kForexLibrary, 201, true, kBlockParam, kValueParam},
      {kForexLibrary, 202, true, kValueParam, kBlockParam},
      {kForexLibrary, 204, true, kBlockParam, kBlockParam},
      {kForexLibrary, 210, true, kValueParam, kValueParam},
      {kForexLibrary, 221, true, kBlockParam, kBlockParam},
      {kForexLibrary, 207, false, kValueParam, kValueParam},  // the terminal's failed log-in
      {kForexLibrary, 209, false, kValueParam, kValueParam},
      {kForexLibrary, 310, false, kValueParam, kValueParam},  // the terminal's server choice
      {kForexLibrary, 69, false, kValueParam, kValueParam},   // the other library's
      {kFuturesLibrary, 63, true, kBlockParam, kValueParam},
      {kFuturesLibrary, 64, true, kBlockParam, kBlockParam},
      {kFuturesLibrary, 69, true, kBlockParam, kValueParam},
      {kFuturesLibrary, 92, true, kValueParam, kValueParam},
      {kFuturesLibrary, 68, false, kValueParam, kValueParam},
      {kFuturesLibrary, 201, false, kValueParam, kValueParam},
  };
  for (const Case& c : cases) {
    MessageForm f = FormOfMessage(c.library, c.message);
    // The failure label is the number alone, and 69 and 201 stand under both libraries. The
    // expected value tells such rows apart: 69 is known for futures and unknown for forex, 201 the
    // reverse.
    EXPECT_EQ(f.known, c.known) << c.message;
    // The forms in rows of unknown numbers are filler and are not compared, so the test does not
    // fix what FormOfMessage returns there.
    if (!c.known) continue;
    EXPECT_EQ(f.w, c.w) << c.message;
    EXPECT_EQ(f.l, c.l) << c.message;
  }
}

// Blocks are read by their counts: the sizes that fit and the ones around them.
TEST(FeedMessageCheck, BlockSizesAgainstTheirCounts) {
  Bytes ticks = BuildForexTicks({{1, 2}, {3, 4}});  // 4 + 2 x 8
  Bytes ticksOver = ticks;
  // 21 bytes where the count of 2 asks for 20. A size must match exactly, so a longer block is
  // refused just like a shorter one.
  ticksOver.push_back(0);
  Bytes code = BuildForexCodeBlock(1414);
  Bytes codeOver = code;
  codeOver.push_back(0);
  Bytes minutes = BuildForexMinutes(100, {1, 2, 3});  // 6 + 3 x 4
  // This block does not carry its own count, which comes in lValue: 1 asks for 4 + 10 = 14 bytes
  // and fits, 2 would ask for 24 and is refused.
  Bytes live = BuildForexRealtime(5, {{1, 2, 3}});    // 4 + 10
  Bytes titles = BuildInfoTitles(2, {{1, 2, "x"}});   // 4 + 112
  uint8_t titlesParam[kInfoTitlesParamSize];
  WriteInfoTitlesParam(titlesParam, InfoTitlesParam{1414, 2, 1});
  uint8_t textParam[kInfoContentParamSize];
  // The closing 3 is the text length the block promises. The three bytes below fit it, and two of
  // them do not.
  WriteInfoContentParam(textParam, InfoContentParam{1414, 4, 0, 3});
  Bytes text = {'a', 'b', 'c'};
  // The same 72 bytes serve two messages that read lValue differently: 69 takes it as an entry
  // count (2), 63 as a length in bytes (72).
  Bytes fut = BuildFuturesRealtime({{}, {}});  // 2 x 36
  struct Case {
    const char* what;
    FeedLibrary library;
    uint32_t message;
    // An empty Part stands for a parameter sent without a block. Where a block is required it is
    // refused, and where a plain value is expected a block is refused instead.
    Part w, l;
    int32_t lValue;
    bool fits;
  } cases[] = {
      {"ticks as built", kForexLibrary, 204, ticks, code, 0, true},
      {"ticks one byte short", kForexLibrary, 204, Part(ticks.data(), ticks.size() - 1), code, 0, false},
      {"ticks one byte over", kForexLibrary, 204, ticksOver, code, 0, false},
      {"the code one byte over", kForexLibrary, 204, ticks, codeOver, 0, false},
      {"ticks without their code", kForexLibrary, 204, ticks, Part(), 0, false},
      {"ticks without a block", kForexLibrary, 204, Part(), code, 0, false},
      {"minutes by their 16-bit count", kForexLibrary, 205, minutes, code, 0, true},
      {"minutes cut in the header", kForexLibrary, 205, Part(minutes.data(), 5), code, 0, false},
      {"live quotes for the count", kForexLibrary, 201, live, Part(), 1, true},
      {"live quotes, count one more", kForexLibrary, 201, live, Part(), 2, false},
      {"live quotes, a count of 0 keeps its time", kForexLibrary, 201, Part(live.data(), 4), Part(), 0, true},
      {"live quotes with a block for the count", kForexLibrary, 201, live, code, 1, false},
      {"kind-2 titles from +4", kForexLibrary, 220, titles, Part(titlesParam, sizeof titlesParam), 0, true},
      {"kind-2 titles without the 4 bytes", kForexLibrary, 220, Part(titles.data() + 4, 112),
       Part(titlesParam, sizeof titlesParam), 0, false},
      {"a text of its length", kForexLibrary, 221, text, Part(textParam, sizeof textParam), 0, true},
      {"a text shorter than its length", kForexLibrary, 221, Part(text.data(), 2), Part(textParam, sizeof textParam),
       0, false},
      {"futures live for the count", kFuturesLibrary, 69, fut, Part(), 2, true},
      {"futures live, count one more", kFuturesLibrary, 69, fut, Part(), 3, false},
      {"futures live, negative count and no entries", kFuturesLibrary, 69, Part(), Part(), -5, true},
      {"a name table of its length", kFuturesLibrary, 63, fut, Part(), 72, true},
      {"a name table of another length", kFuturesLibrary, 63, fut, Part(), 64, false},
      {"an error code with a block", kFuturesLibrary, 90, Part(), code, 0, false},
      {"an error code", kFuturesLibrary, 90, Part(), Part(), 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageFits(c.library, c.message, c.w, c.l, 0, c.lValue), c.fits) << c.what;
}

// The frames the hostile server sends: the samples and the large ones fit, every
// misfit case is refused (each one is a hole the libraries would pass on).
TEST(FeedMessageCheck, HostileFramesAreJudgedAsBuilt) {
  for (bool forex : {true, false}) {
    for (const feedproto::Frame& f : quotesim::SampleFrames(forex, Target()))
      EXPECT_TRUE(Fits(forex, f)) << forex << " sample " << f.code;
    for (const quotesim::HostileCase& c : quotesim::LargeCases(forex, Target()))
      for (const feedproto::Frame& f : c.frames) EXPECT_TRUE(Fits(forex, f)) << c.name;
    std::vector<quotesim::HostileCase> misfits = quotesim::MisfitCases(forex, Target());
    // A floor on the number of cases, since the loop below would pass without checking a thing if
    // the builder returned an empty list.
    EXPECT_GT(misfits.size(), forex ? 60u : 40u);
    for (const quotesim::HostileCase& c : misfits) {
      // One frame per case ties the refusal to the case's name. ASSERT leaves the test here,
      // because frames[0] must not be read from an empty list.
      ASSERT_EQ(c.frames.size(), 1u) << c.name;
      EXPECT_FALSE(Fits(forex, c.frames[0])) << (forex ? "forex " : "futures ") << c.name;
    }
    // The loop runs over a data member of the call's result. If that result is a temporary,
    // binding to the member keeps it alive for the whole loop, which a getter returning a
    // reference would not do.
    for (const feedproto::Frame& f : quotesim::LinkErrors(forex, 3).frames) EXPECT_TRUE(Fits(forex, f));
  }
}
