/*
 * Turns a period into one that a window timer accepts, after applying the test factor.
 */
#include "orlenta/TimerScale.h"

#include <cstdlib>

namespace {

double Scale() {
  // The environment is read once, at the first call; values such as "0", "2" or "abc" fall back to
  // 1.
  static const double scale = [] {
    const char* text = std::getenv("ORLENTA_TEST_TIMER_SCALE");
    if (text == nullptr || *text == '\0') return 1.0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    return end != text && v > 0.0 && v <= 1.0 ? v : 1.0;
  }();
  return scale;
}

}  // namespace

unsigned ScaledTimerMs(unsigned long long ms) {
  double scaled = (double)ms * Scale();
  if (scaled < 1.0) return 1;
  // Window timers take at most 0x7FFFFFFF ms.
  if (scaled > 2147483647.0) return 2147483647u;
  return (unsigned)scaled;
}
