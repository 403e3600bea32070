/*
 * Tests the GIF block reader on files built in memory by a test writer. FourFrames supplies the
 * file that most tests start from; they read it whole, then cut it, insert bytes or damage it, and
 * compare the resulting frames with the undamaged layout. FrameFile is checked by reading its
 * output back with the same reader.
 */
#include "platform/imaging/GifLayout.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/GifWriter.h"

using giftest::FrameSpec;
using giftest::GifSpec;
using giftest::SolidFrame;

namespace {

// The frames differ on purpose: the third has a colour table of its own, which the reader must
// skip to find the image data, and the fourth has a delay of -1, which makes the writer leave out
// its control extension.
GifSpec FourFrames() {
  GifSpec s;
  s.width = 40;
  s.height = 30;
  s.palette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
  s.comment = true;
  s.frames.push_back(SolidFrame(0, 0, 40, 30, 1, 0, 0));
  s.frames.push_back(SolidFrame(5, 4, 10, 8, 2, 4, 2));
  s.frames.push_back(SolidFrame(20, 10, 12, 12, 3, 50, 3));
  s.frames.push_back(SolidFrame(2, 2, 6, 6, 1, -1, 0));
  s.frames[2].localTable = true;
  return s;
}

gif::Result Read(const std::vector<uint8_t>& data, gif::Layout& layout) {
  return gif::ReadLayout(data.data(), data.size(), layout);
}

TEST(GifLayout, FramesCarryTheirControlExtensionAndDescriptor) {
  std::vector<uint8_t> file = giftest::WriteGif(FourFrames());
  gif::Layout layout;
  ASSERT_EQ(Read(file, layout), gif::Result::kOk);
  EXPECT_EQ(layout.width, 40);
  EXPECT_EQ(layout.height, 30);
  // The table has 256 entries of 3 bytes although the palette names four colours; it follows the
  // 13 bytes of header and screen descriptor.
  EXPECT_EQ(layout.globalTableBytes, 768u);
  EXPECT_EQ(layout.blocksBegin, 13u + 768u);
  struct Want {
    int delay, disposal, left, top, width, height;
  };
  // Delay, disposal, left, top, width, height. The last row has the defaults of a frame without a
  // control extension, -1 and 0.
  const Want want[] = {{0, 0, 0, 0, 40, 30}, {4, 2, 5, 4, 10, 8}, {50, 3, 20, 10, 12, 12}, {-1, 0, 2, 2, 6, 6}};
  ASSERT_EQ(layout.frames.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const gif::Frame& f = layout.frames[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(f.delay, want[i].delay);
    EXPECT_EQ(f.disposal, want[i].disposal);
    EXPECT_EQ(f.left, want[i].left);
    EXPECT_EQ(f.top, want[i].top);
    EXPECT_EQ(f.width, want[i].width);
    EXPECT_EQ(f.height, want[i].height);
    // A frame starts at its control extension, or at its image without one.
    EXPECT_EQ(file[f.begin], want[i].delay >= 0 ? 0x21 : 0x2C);
    if (i + 1 < 4) {
      // The frames touch: nothing lies between the end of one and the start of the next in this
      // file.
      EXPECT_EQ(f.end, layout.frames[i + 1].begin);
    }
  }
  EXPECT_EQ(layout.frames.back().end, file.size() - 1);  // the trailer follows
}

TEST(GifLayout, FrameFileIsHeaderFrameAndTrailer) {
  std::vector<uint8_t> file = giftest::WriteGif(FourFrames());
  gif::Layout layout;
  ASSERT_EQ(Read(file, layout), gif::Result::kOk);
  for (const gif::Frame& f : layout.frames) {
    std::vector<uint8_t> one = gif::FrameFile(file.data(), file.size(), layout, f);
    ASSERT_EQ(one.size(), layout.blocksBegin + (f.end - f.begin) + 1);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + (long)layout.blocksBegin, one.begin()));
    EXPECT_TRUE(std::equal(file.begin() + (long)f.begin, file.begin() + (long)f.end, one.begin() + (long)layout.blocksBegin));
    EXPECT_EQ(one.back(), 0x3B);
    gif::Layout again;
    // The cut-out file must itself be a complete GIF with just this frame, and its control
    // extension must have come along.
    ASSERT_EQ(Read(one, again), gif::Result::kOk);
    ASSERT_EQ(again.frames.size(), 1u);
    EXPECT_EQ(again.frames[0].delay, f.delay);
    EXPECT_EQ(again.frames[0].disposal, f.disposal);
    EXPECT_EQ(again.frames[0].width, f.width);
  }
}

TEST(GifLayout, RefusesWhatCannotBeAPicture) {
  std::vector<uint8_t> good = giftest::WriteGif(FourFrames());
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    gif::Result want;
  };
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0};
  // One byte short of the 768-byte colour table.
  std::vector<uint8_t> tableCut(good.begin(), good.begin() + 13 + 767);
  std::vector<uint8_t> huge = good;
  // Bytes 6 and 7 hold the screen width and 8 and 9 the height, low byte first.
  huge[6] = 0xFF, huge[7] = 0xFF, huge[8] = 0xFF, huge[9] = 0xFF;
  std::vector<uint8_t> tallOnly = good;
  // The area is only 8449 pixels, so it is the limit of 8192 on a side that refuses this one.
  tallOnly[6] = 1, tallOnly[7] = 0, tallOnly[8] = 0x01, tallOnly[9] = 0x21;  // 1 x 8449
  std::vector<uint8_t> manyPixels = good;
  // Each side is just within its limit, but the product of 67108864 exceeds the 16777216 pixels
  // allowed.
  manyPixels[6] = 0x00, manyPixels[7] = 0x20, manyPixels[8] = 0x00, manyPixels[9] = 0x20;  // 8192 x 8192
  std::vector<uint8_t> empty = good;
  empty[6] = 0, empty[7] = 0;
  const Case cases[] = {
      {"jpeg", jpeg, gif::Result::kNotGif},
      {"two bytes", {'G', 'I'}, gif::Result::kNotGif},
      {"header only", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1}, gif::Result::kTruncated},
      {"colour table cut", tableCut, gif::Result::kTruncated},
      {"65535 square", huge, gif::Result::kScreenTooLarge},
      {"too tall", tallOnly, gif::Result::kScreenTooLarge},
      {"too many pixels", manyPixels, gif::Result::kScreenTooLarge},
      {"no width", empty, gif::Result::kScreenTooLarge},
  };
  for (const Case& c : cases) {
    gif::Layout layout;
    EXPECT_EQ(Read(c.data, layout), c.want) << c.name;
    // The reader resets the layout on entry and returns these errors before it looks at a block,
    // so no frames can be left in it.
    EXPECT_TRUE(layout.frames.empty()) << c.name;
  }
}

TEST(GifLayout, UnknownBlockOrTrailerEndsTheFrames) {
  std::vector<uint8_t> file = giftest::WriteGif(FourFrames());
  gif::Layout full;
  ASSERT_EQ(Read(file, full), gif::Result::kOk);
  // The trailer byte and two bytes that start no known block. Each is put ahead of the third
  // frame, whose intact data follows, so the reader must stop there and not search on.
  for (uint8_t stop : {(uint8_t)0x3B, (uint8_t)0x00, (uint8_t)0x99}) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + (long)full.frames[2].begin);
    cut.push_back(stop);
    cut.insert(cut.end(), file.begin() + (long)full.frames[2].begin, file.end());
    gif::Layout layout;
    ASSERT_EQ(Read(cut, layout), gif::Result::kOk);
    // Stopping is not an error: the two frames already read are kept and the result is kOk.
    EXPECT_EQ(layout.frames.size(), 2u) << (int)stop;
  }
  // An extension label of no known kind ends them too.
  std::vector<uint8_t> odd(file.begin(), file.begin() + (long)full.frames[1].begin);
  odd.push_back(0x21);
  odd.push_back(0x77);
  odd.insert(odd.end(), file.begin() + (long)full.frames[1].begin, file.end());
  gif::Layout layout;
  ASSERT_EQ(Read(odd, layout), gif::Result::kOk);
  // The stray extension sits ahead of the second frame, so only the first is left.
  EXPECT_EQ(layout.frames.size(), 1u);
}

TEST(GifLayout, PlainTextAloneIsAFrameAndFramesAreClippedToTheScreen) {
  GifSpec s;
  s.width = 16;
  s.height = 16;
  s.loopExtension = false;
  // On the 16 x 16 screen, columns 10 to 30 are cut to 10 to 16, leaving a width of 6, and rows 12
  // to 32 leave a height of 4.
  s.frames.push_back(SolidFrame(10, 12, 20, 20, 1, 10, 1));  // runs past the right and bottom
  // Both edges are clamped to 16, so the frame is still listed, at 16 with no width or height.
  s.frames.push_back(SolidFrame(40, 40, 4, 4, 1, 10, 1));    // wholly outside
  std::vector<uint8_t> file = giftest::WriteGif(s);
  // A plain-text extension ahead of the first frame.
  const uint8_t text[] = {0x21, 0x01, 0x0C, 0, 0, 0, 0, 16, 0, 16, 0, 8, 8, 1, 0, 2, 'h', 'i', 0};
  // Placed right after the global colour table, where the blocks begin. No control extension is
  // waiting at that point, so the text counts as a frame of its own.
  file.insert(file.begin() + 13 + 768, text, text + sizeof text);
  gif::Layout layout;
  ASSERT_EQ(Read(file, layout), gif::Result::kOk);
  ASSERT_EQ(layout.frames.size(), 3u);
  EXPECT_EQ(layout.frames[0].begin, 13u + 768u);
  EXPECT_EQ(layout.frames[0].end, 13u + 768u + sizeof text);
  // A text frame has no image descriptor, so its rectangle keeps the default of zero.
  EXPECT_EQ(layout.frames[0].width, 0);
  EXPECT_EQ(layout.frames[1].left, 10);
  EXPECT_EQ(layout.frames[1].top, 12);
  EXPECT_EQ(layout.frames[1].width, 6);
  EXPECT_EQ(layout.frames[1].height, 4);
  EXPECT_EQ(layout.frames[2].width, 0);
  EXPECT_EQ(layout.frames[2].height, 0);
  EXPECT_LE(layout.frames[2].left, 16);
}

// Cut at every offset: the header errors up to the end of the colour table, then
// exactly the frames whose last byte is inside the data, each as in the whole file.
TEST(GifLayout, EveryTruncationKeepsTheCompleteFrames) {
  std::vector<uint8_t> file = giftest::WriteGif(FourFrames());
  gif::Layout full;
  ASSERT_EQ(Read(file, full), gif::Result::kOk);
  // The upper bound is included so that the uncut file is tested too.
  for (size_t n = 0; n <= file.size(); ++n) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + (long)n);  // its own buffer: ASan sees a read past it
    gif::Layout layout;
    gif::Result r = gif::ReadLayout(cut.data(), cut.size(), layout);
    if (n < 3) {
      ASSERT_EQ(r, gif::Result::kNotGif) << n;
      continue;
    }
    // With 13 + 768 bytes before the first block, lengths 3 to 780 are truncated, and 781 is the
    // first that reads as kOk, with no frames yet.
    if (n < full.blocksBegin) {
      ASSERT_EQ(r, gif::Result::kTruncated) << n;
      continue;
    }
    ASSERT_EQ(r, gif::Result::kOk) << n;
    // A frame counts once its last byte is present, so the final one is complete even when the
    // trailer is cut off.
    size_t complete = 0;
    while (complete < full.frames.size() && full.frames[complete].end <= n) ++complete;
    ASSERT_EQ(layout.frames.size(), complete) << n;
    for (size_t i = 0; i < complete; ++i) {
      EXPECT_EQ(layout.frames[i].begin, full.frames[i].begin);
      EXPECT_EQ(layout.frames[i].end, full.frames[i].end);
      EXPECT_EQ(gif::FrameFile(cut.data(), cut.size(), layout, layout.frames[i]).size(),
                full.blocksBegin + full.frames[i].end - full.frames[i].begin + 1);
    }
  }
}

// Random damage: whatever comes back stays inside the data and the screen.
TEST(GifLayout, MutatedFilesStayInsideTheirData) {
  std::vector<uint8_t> file = giftest::WriteGif(FourFrames());
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 rng(20261219);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bad = file;
    int edits = 1 + (int)(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % bad.size();
      switch (rng() % 3) {
        case 0: bad[at] = (uint8_t)rng(); break;
        case 1: bad[at] ^= (uint8_t)(1u << (rng() % 8)); break;
        // Shortening keeps at least one byte, so the next edit never takes a remainder by zero.
        default: bad.resize(at + 1); break;
      }
    }
    gif::Layout layout;
    // A refused file has no frames to check; only damage that leaves the header readable goes
    // further.
    if (gif::ReadLayout(bad.data(), bad.size(), layout) != gif::Result::kOk) continue;
    for (const gif::Frame& f : layout.frames) {
      ASSERT_LT(f.begin, f.end);
      ASSERT_LE(f.end, bad.size());
      ASSERT_GE(f.left, 0);
      ASSERT_GE(f.width, 0);
      // Clipping must hold for damaged descriptors too: a left edge past the screen gives zero
      // width at the border.
      ASSERT_LE(f.left + f.width, layout.width);
      ASSERT_LE(f.top + f.height, layout.height);
      ASSERT_GE(f.disposal, 0);
      ASSERT_LE(f.disposal, 7);
      std::vector<uint8_t> one = gif::FrameFile(bad.data(), bad.size(), layout, f);
      ASSERT_EQ(one.size(), layout.blocksBegin + f.end - f.begin + 1);
    }
  }
}

TEST(GifLayout, DisplayTimes) {
  struct Case {
    int delay, ms;
  };
  // The step lies between 4, which is replaced by 100 ms, and 5, which is used as 50 ms. -1 stands
  // for no control extension, and 65535 is the largest delay its 16-bit field can hold.
  const Case cases[] = {{-1, 100}, {0, 100}, {1, 100}, {4, 100}, {5, 50}, {50, 500}, {65535, 655350}};
  for (const Case& c : cases) EXPECT_EQ(gif::DisplayMs(c.delay), c.ms) << c.delay;
}

}  // namespace
