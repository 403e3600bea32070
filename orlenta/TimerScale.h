// The scheduler's periods, scaled for tests only: ORLENTA_TEST_TIMER_SCALE (a
// factor between 0 and 1, e.g. 0.001) shortens every timer of the upgrade
// dialog, so that tests wait for a 600000 ms timer in 600 ms. Users never set it;
// nothing in a profile reaches it.
#pragma once

// The period to set for a timer of `ms` milliseconds (at least 1).
unsigned ScaledTimerMs(unsigned long long ms);
