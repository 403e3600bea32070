// Which messages each quote client library may hand to the terminal, and whether a
// message's blocks fit its layout for the counts they carry. The libraries check
// every frame from the server with it before anything is posted, and the
// terminal's decoders check every block they are given with it again, so a block
// is read only as far as it reaches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/quotefeed/FeedPayload.h"

namespace feedpayload {

enum FeedLibrary { kForexLibrary, kFuturesLibrary };

// The bytes of one message parameter's block. A parameter without a block, or an
// empty one, has no data: its pointer reaches the terminal as null.
struct Part {
  const uint8_t* data = nullptr;
  size_t size = 0;

  Part() = default;
  Part(const uint8_t* bytes, size_t length) : data(length ? bytes : nullptr), size(bytes ? length : 0) {}
  Part(const Bytes& b) : Part(b.data(), b.size()) {}  // NOLINT: tests hand built blocks over as they are
};

// How a message carries each of its two parameters: as a number (a count, a
// length, a code), or as a pointer to a block.
enum ParamForm { kValueParam, kBlockParam };
struct MessageForm {
  bool known = false;  // a message of the library's protocol
  ParamForm w = kValueParam;
  ParamForm l = kValueParam;
};

// The form of message WM_USER + `message` from `library`; not known for any number
// outside that library's protocol (the terminal's own messages among them).
MessageForm FormOfMessage(FeedLibrary library, uint32_t message);

// True when a message of the library's protocol has a block exactly where its form
// has one, holding exactly its header and the entries (or text) its counts name,
// and no block where its form has a number. `wValue` and `lValue` are the numbers
// of the parameters whose form is a number.
bool MessageFits(FeedLibrary library, uint32_t message, const Part& w, const Part& l, int32_t wValue,
                 int32_t lValue);

}  // namespace feedpayload
