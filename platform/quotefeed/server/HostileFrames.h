// What the quote server sends in its hostile mode, after a real log-in, to show
// that a broken or malicious server can neither crash nor freeze the terminal:
// frames of every message that do not fit its layout, numbers outside the
// protocol, frames that fit but are as large as a count can make them, a burst of
// link errors, and live quotes as fast as the socket takes them. Portable, so the
// frames are checked natively against the libraries' own frame check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/quotefeed/FeedProtocol.h"

namespace quotesim {

// The securities the frames name: a forex code and a futures contract that the
// server lists, and the time the frames carry.
struct HostileTarget {
  uint32_t forexCode = 0;
  std::string futuresCode;
  uint32_t now = 0;
};

struct HostileCase {
  std::string name;  // e.g. "204 w short"
  std::vector<feedproto::Frame> frames;
};

// A value that stands where a block is missing: the address the terminal's program
// image is loaded at, which a library that passed numbers on as pointers would make
// it read.
const int32_t kHostileAddress = 0x00400000;

// One frame of each message of the library that fits its layout (two entries).
std::vector<feedproto::Frame> SampleFrames(bool forex, const HostileTarget& target);

// Frames that do not fit, one a case: for every message each block missing, one
// byte short and one byte over, a block where a number belongs, a count one larger
// than the entries sent, a text length larger than its text, and message numbers
// outside the protocol (the terminal's own among them). A library must post none.
std::vector<HostileCase> MisfitCases(bool forex, const HostileTarget& target);

// Frames that fit and are as large as their counts allow: 65,535 minutes of one
// security, then a live message of 65,535 entries for it; for forex also 65,535
// news titles, a news text and a commentary.
std::vector<HostileCase> LargeCases(bool forex, const HostileTarget& target);

// `count` link errors that fit: WM_USER+210 with 0, or WM_USER+90 with 4.
HostileCase LinkErrors(bool forex, int count);

// One live message for the given securities (forex: decimal codes), prices moved by
// `step`.
feedproto::Frame LiveQuotes(bool forex, const std::vector<std::string>& codes, uint32_t now, uint32_t step);

// The news text of the large forex cases, which the terminal stores under
// DATA\Econ\<id>.
const uint32_t kHostileNewsId = 4242;
std::string HostileNewsText();

}  // namespace quotesim
