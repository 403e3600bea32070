// libFuzzer entry point over the feed's input: a stream from a quote server through
// the frame check and the decoders (FeedFuzzInput.h). Stops at the first input that
// a decoder takes although the check refuses it; the sanitizers stop it at any read
// outside a block.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "market/fuzz/FeedFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault;
  if (!RunFeedFuzzInput(data, size, &fault)) {
    std::fprintf(stderr, "feed fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
