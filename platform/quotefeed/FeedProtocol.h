// Frames between the quote client libraries and the quote server (see QuoteClient.h
// for the whole protocol). Portable: the server builds natively and for Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace feedproto {

const uint32_t kMagic = 0x31444651;  // "QFD1" in memory order
const size_t kHeaderSize = 24;
const uint32_t kMaxPart = 8u << 20;  // a part larger than this ends the link
const uint32_t kVersion = 1;

enum FrameType {
  kHello = 1,     // client: code = version, w part = product tag "MOBR" or "TUVA"
  kWelcome = 2,   // server: log-in accepted
  kRefused = 3,   // server: log-in refused
  kRequest = 4,   // client: code = library command, w part = the command's block
  kMessage = 5,   // server: code = window message (WM_USER + code), parts = wParam, lParam
  kBye = 6,       // client: the terminal disconnects
};

struct Frame {
  uint32_t type = 0;
  uint32_t code = 0;
  int32_t wValue = 0;  // used when the w part is empty
  int32_t lValue = 0;  // used when the l part is empty
  std::vector<uint8_t> w;
  std::vector<uint8_t> l;
};

std::vector<uint8_t> EncodeFrame(const Frame& f);

// Reassembles frames from a byte stream.
class FrameDecoder {
 public:
  // Appends received bytes; false when the stream is malformed (bad magic or a part
  // beyond kMaxPart), after which the link must be closed.
  bool Feed(const uint8_t* data, size_t size);
  // Takes the next complete frame; false when none is complete yet.
  bool Next(Frame& out);

 private:
  std::vector<uint8_t> m_buffer;
  size_t m_start = 0;
  bool m_broken = false;
};

}  // namespace feedproto
