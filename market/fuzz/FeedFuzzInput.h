// One input of the feed's fuzzing: a byte stream as a quote server would send it,
// read frame by frame as the libraries read it, each message checked against its
// layout and then given to the terminal's decoder of that message whatever the
// check said. The decoders must read nothing outside the blocks (the sanitizers
// catch that) and must refuse every block the check refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quotefeed/FeedProtocol.h"

// The first byte chooses the library (even: forex, odd: futures), the rest is the
// stream. Returns false when a decoder took a block that the check refused; the
// message is in `fault`.
bool RunFeedFuzzInput(const uint8_t* data, size_t size, std::string* fault);

// An input that carries the frames in this order.
std::vector<uint8_t> FeedFuzzInput(bool forex, const std::vector<feedproto::Frame>& frames);
