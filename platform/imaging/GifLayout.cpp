#include "platform/imaging/GifLayout.h"

#include <algorithm>

namespace gif {
namespace {

uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// 3 * 2^(n+1) bytes for the table size bits of a packed byte whose bit 7 is set.
size_t TableBytes(uint8_t packed) { return (packed & 0x80) ? (size_t)3 << ((packed & 7) + 1) : 0; }

// Walks sub-blocks from pos; the offset one past the zero-length terminator, or 0
// when they run past the data.
size_t SkipSubBlocks(const uint8_t* data, size_t size, size_t pos) {
  while (pos < size) {
    size_t n = data[pos];
    if (n == 0) return pos + 1;
    if (n + 1 > size - pos) return 0;
    pos += n + 1;
  }
  return 0;
}

enum class Kind { kControl, kApplication, kComment, kPlainText, kImage, kTrailer, kOther };

Kind KindAt(const uint8_t* data, size_t size, size_t pos) {
  if (pos >= size) return Kind::kOther;
  if (data[pos] == 0x2C) return Kind::kImage;
  if (data[pos] == 0x3B) return Kind::kTrailer;
  if (data[pos] != 0x21 || pos + 1 >= size) return Kind::kOther;
  switch (data[pos + 1]) {
    case 0xF9: return Kind::kControl;
    case 0xFF: return Kind::kApplication;
    case 0xFE: return Kind::kComment;
    case 0x01: return Kind::kPlainText;
    default: return Kind::kOther;
  }
}

// The end of the block at pos, 0 when it runs past the data.
size_t BlockEnd(const uint8_t* data, size_t size, size_t pos, Kind kind) {
  auto fixed = [&](size_t n) -> size_t { return n <= size - pos ? pos + n : 0; };
  auto withSubBlocks = [&](size_t n) -> size_t {
    size_t p = fixed(n);
    return p ? SkipSubBlocks(data, size, p) : 0;
  };
  switch (kind) {
    case Kind::kControl: return fixed(8);
    case Kind::kApplication: return withSubBlocks(14);
    case Kind::kComment: return withSubBlocks(2);
    case Kind::kPlainText: return withSubBlocks(15);
    case Kind::kTrailer: return fixed(1);
    case Kind::kImage: {
      size_t p = fixed(10);
      if (!p) return 0;
      size_t table = TableBytes(data[pos + 9]);
      if (table + 1 > size - p) return 0;  // the table and the code-size byte
      return SkipSubBlocks(data, size, p + table + 1);
    }
    default: return 0;
  }
}

// Clips [origin, origin + extent) to [0, limit).
void Clip(int& origin, int& extent, int limit) {
  int lo = std::min(origin, limit), hi = std::min(origin + extent, limit);
  origin = lo;
  extent = hi - lo;
}

}  // namespace

Result ReadLayout(const uint8_t* data, size_t size, Layout& out) {
  out = Layout();
  if (data == nullptr || size < 3 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') return Result::kNotGif;
  if (size < 13) return Result::kTruncated;
  out.width = U16(data + 6);
  out.height = U16(data + 8);
  if (out.width <= 0 || out.height <= 0 || out.width > kMaxScreenSide || out.height > kMaxScreenSide ||
      (long long)out.width * out.height > kMaxScreenPixels)
    return Result::kScreenTooLarge;
  out.globalTableBytes = TableBytes(data[10]);
  if (out.globalTableBytes > size - 13) return Result::kTruncated;
  out.blocksBegin = 13 + out.globalTableBytes;

  size_t pos = out.blocksBegin;
  Frame pending;
  bool inFrame = false;  // a graphic control extension waits for its image
  while (pos < size) {
    Kind kind = KindAt(data, size, pos);
    if (kind == Kind::kOther || kind == Kind::kTrailer) break;
    size_t end = BlockEnd(data, size, pos, kind);
    if (end == 0) break;
    switch (kind) {
      case Kind::kControl:
        if (!inFrame) {
          pending = Frame();
          pending.begin = pos;
          inFrame = true;
        }
        pending.delay = U16(data + pos + 4);
        pending.disposal = (data[pos + 3] >> 2) & 7;
        break;
      case Kind::kImage: {
        if (!inFrame) {
          pending = Frame();
          pending.begin = pos;
        }
        pending.left = U16(data + pos + 1);
        pending.top = U16(data + pos + 3);
        pending.width = U16(data + pos + 5);
        pending.height = U16(data + pos + 7);
        Clip(pending.left, pending.width, out.width);
        Clip(pending.top, pending.height, out.height);
        pending.end = end;
        out.frames.push_back(pending);
        inFrame = false;
        break;
      }
      case Kind::kPlainText:
        // Text alone is a frame of its own; after a control extension it belongs to
        // that frame, which the next image completes.
        if (!inFrame) {
          Frame text;
          text.begin = pos;
          text.end = end;
          out.frames.push_back(text);
        }
        break;
      default:  // application and comment extensions are passed over
        break;
    }
    pos = end;
  }
  return Result::kOk;
}

std::vector<uint8_t> FrameFile(const uint8_t* data, size_t size, const Layout& layout, const Frame& frame) {
  std::vector<uint8_t> file;
  if (layout.blocksBegin > size || frame.begin < layout.blocksBegin || frame.end > size || frame.begin >= frame.end)
    return file;
  file.reserve(layout.blocksBegin + (frame.end - frame.begin) + 1);
  file.insert(file.end(), data, data + layout.blocksBegin);
  file.insert(file.end(), data + frame.begin, data + frame.end);
  file.push_back(0x3B);
  return file;
}

int DisplayMs(int delay) { return delay > 4 ? delay * 10 : 100; }

}  // namespace gif
