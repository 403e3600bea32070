// The block structure of a GIF file, read without decoding any pixels: the logical
// screen, the frames an animation is made of, and each frame cut out as a GIF of
// its own that a still-picture decoder can read. Every offset and length is
// checked against the data; nothing here trusts the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

// A logical screen larger than this in either direction, or holding more pixels
// than kMaxScreenPixels, is refused: the player keeps a bitmap of that size.
constexpr int kMaxScreenSide = 8192;
constexpr long long kMaxScreenPixels = 16LL * 1024 * 1024;

struct Frame {
  size_t begin = 0;   // offset of its graphic control extension, else of the image
  size_t end = 0;     // one past the image's last sub-block
  int delay = -1;     // hundredths of a second; -1 without a graphic control extension
  int disposal = 0;   // 0..7; 0 without a graphic control extension
  // From the image descriptor, clipped to the logical screen.
  int left = 0, top = 0, width = 0, height = 0;
};

struct Layout {
  int width = 0, height = 0;     // the logical screen
  size_t globalTableBytes = 0;   // 0 without a global colour table
  size_t blocksBegin = 0;        // 13 + the global colour table
  std::vector<Frame> frames;     // the complete frames, in file order
};

enum class Result {
  kOk,
  kNotGif,        // does not start with "GIF"
  kTruncated,     // shorter than its header and logical screen, or its colour table
  kScreenTooLarge // an empty or oversized logical screen
};

// Reads the header and every complete frame. A block that runs past the data, a
// block of an unknown kind or the trailer ends the frames; the frames before it
// stay. kOk with no frames is possible (a file cut inside its first frame).
Result ReadLayout(const uint8_t* data, size_t size, Layout& out);

// One frame as a file of its own: the header, logical screen descriptor and global
// colour table, the frame's bytes, then the trailer.
std::vector<uint8_t> FrameFile(const uint8_t* data, size_t size, const Layout& layout, const Frame& frame);

// How long a frame stays up, in milliseconds: a delay above 4 hundredths as given,
// anything shorter (or none) 100 ms, so no frame stalls the animation or spins it.
int DisplayMs(int delay);

}  // namespace gif
