// Writes small GIF files for tests and benchmarks: a 256-colour global table, any
// number of frames with or without a graphic control extension, and the
// extensions a player must pass over. The image data is real LZW (a clear code
// before the code width would grow), so any decoder reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

struct FrameSpec {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = -1;     // -1: no graphic control extension
  int disposal = 0;
  std::vector<uint8_t> pixels;  // width * height palette indices, top row first
  bool localTable = false;      // a local table equal to the global one
};

struct GifSpec {
  int width = 0, height = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB, up to 256 entries (padded with black)
  std::vector<FrameSpec> frames;
  bool loopExtension = true;  // the application extension animations carry
  bool comment = false;       // a comment extension before the first frame
};

inline void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back((uint8_t)(v & 0xFF));
  out.push_back((uint8_t)((v >> 8) & 0xFF));
}

// 8-bit LZW with 9-bit codes throughout: a clear code every 250 pixels keeps the
// table below the size at which the width would grow.
inline void PutImageData(std::vector<uint8_t>& out, const std::vector<uint8_t>& pixels) {
  out.push_back(8);
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  auto code = [&](int c) {
    acc |= (uint32_t)c << bits;
    bits += 9;
    while (bits >= 8) {
      bytes.push_back((uint8_t)(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 250 == 0) code(256);
    code(pixels[i]);
  }
  code(257);
  if (bits > 0) bytes.push_back((uint8_t)(acc & 0xFF));
  for (size_t i = 0; i < bytes.size(); i += 255) {
    size_t n = bytes.size() - i < 255 ? bytes.size() - i : 255;
    out.push_back((uint8_t)n);
    out.insert(out.end(), bytes.begin() + (long)i, bytes.begin() + (long)(i + n));
  }
  out.push_back(0);
}

inline void PutTable(std::vector<uint8_t>& out, const std::vector<uint32_t>& palette) {
  for (int i = 0; i < 256; ++i) {
    uint32_t c = i < (int)palette.size() ? palette[(size_t)i] : 0;
    out.push_back((uint8_t)(c >> 16));
    out.push_back((uint8_t)(c >> 8));
    out.push_back((uint8_t)c);
  }
}

inline std::vector<uint8_t> WriteGif(const GifSpec& spec) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, spec.width);
  Put16(out, spec.height);
  out.push_back(0xF7);  // global table of 256 entries
  out.push_back(0);
  out.push_back(0);
  PutTable(out, spec.palette);
  if (spec.loopExtension) {
    const uint8_t app[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                           0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), app, app + sizeof app);
  }
  if (spec.comment) {
    const char* text = "made by a test";
    out.push_back(0x21);
    out.push_back(0xFE);
    out.push_back((uint8_t)std::string(text).size());
    out.insert(out.end(), text, text + std::string(text).size());
    out.push_back(0);
  }
  for (const FrameSpec& f : spec.frames) {
    if (f.delay >= 0) {
      out.push_back(0x21);
      out.push_back(0xF9);
      out.push_back(4);
      out.push_back((uint8_t)((f.disposal & 7) << 2));
      Put16(out, f.delay);
      out.push_back(0);
      out.push_back(0);
    }
    out.push_back(0x2C);
    Put16(out, f.left);
    Put16(out, f.top);
    Put16(out, f.width);
    Put16(out, f.height);
    out.push_back(f.localTable ? 0x87 : 0);
    if (f.localTable) PutTable(out, spec.palette);
    PutImageData(out, f.pixels);
  }
  out.push_back(0x3B);
  return out;
}

// A frame of one colour.
inline FrameSpec SolidFrame(int left, int top, int width, int height, uint8_t index, int delay, int disposal) {
  FrameSpec f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  f.delay = delay;
  f.disposal = disposal;
  f.pixels.assign((size_t)width * height, index);
  return f;
}

}  // namespace giftest
