// The periods of the waits a user sees in real time (the highlight of a fresh
// last price, the connect dialog's give-up), in one place a test can scale.
//
// ZOLT_TEST_TIME_SCALE, for tests only: a factor above 0 and at most 1 (such as
// 0.1) that shortens every such period by it, so a test waits on the event
// rather than on the clock. Unset, or anything else, leaves the periods as they
// are. It is read each time a period is asked for.
#pragma once

// The factor in effect: 1 unless the variable holds a factor in (0, 1].
double GetTestTimeScale();

// ms scaled by the factor, at least 1.
unsigned TimerPeriod(unsigned ms);
