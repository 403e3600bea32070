/*
 * Scales wait periods by a factor taken from the environment, using 1 when the text is not wholly
 * a number in range.
 */
#include "zolt/settings/TimerPeriod.h"

#include <cmath>
#include <cstdlib>

double GetTestTimeScale() {
  const char* text = std::getenv("ZOLT_TEST_TIME_SCALE");
  if (text == nullptr || *text == '\0') return 1.0;
  char* end = nullptr;
  double scale = std::strtod(text, &end);
  // NaN fails both comparisons, so the negated test turns it into 1 as well.
  if (*end != '\0' || !(scale > 0.0 && scale <= 1.0)) return 1.0;
  return scale;
}

unsigned TimerPeriod(unsigned ms) {
  // Adding 0.5 before floor rounds to the nearest: 128 ms at 0.1 gives 13.
  double scaled = std::floor(ms * GetTestTimeScale() + 0.5);
  return scaled < 1.0 ? 1u : (unsigned)scaled;
}
