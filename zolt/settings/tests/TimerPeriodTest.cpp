/*
 * Runs TimerPeriod over a table of scale texts, each put into an environment variable first. The
 * variable belongs to the whole process, so the test unsets it at the end to keep the last case
 * from reaching other tests.
 */
#include "zolt/settings/TimerPeriod.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void SetScale(const char* value) {
#ifdef _WIN32
  // _putenv with nothing after the equals sign removes the variable, so here null and "" both
  // unset it.
  _putenv((std::string("ZOLT_TEST_TIME_SCALE=") + (value ? value : "")).c_str());
#else
  if (value) setenv("ZOLT_TEST_TIME_SCALE", value, 1);
  else unsetenv("ZOLT_TEST_TIME_SCALE");
#endif
}

TEST(TimerPeriod, TestScaleShortensOnlyWhenItIsAFactorUpToOne) {
  struct Case {
    const char* scale;  // null: unset
    unsigned ms, period;
  } cases[] = {
      {nullptr, 1200, 1200},
      {"", 500, 500},
      {"0.1", 1200, 120},
      {"0.1", 500, 50},
      {"1", 500, 500},
      {"0.0001", 500, 1},  // never 0: a timer of 0 would not wait at all
      {"2", 500, 500},     // waits are never made longer
      {"0", 500, 500},
      {"-0.5", 500, 500},
      {"0.1x", 500, 500},
      {"fast", 500, 500},
  };
  for (const Case& c : cases) {
    SetScale(c.scale);
    EXPECT_EQ(TimerPeriod(c.ms), c.period) << (c.scale ? c.scale : "(unset)") << " " << c.ms;
  }
  SetScale(nullptr);
}

}  // namespace
