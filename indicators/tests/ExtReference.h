// A second, deliberately plain implementation of the extended indicators'
// formulas, written from their definitions and sharing no code with the
// indicator classes: each computes every bar of a plain bar list at once.
#pragma once

#include <vector>

namespace ref {

struct Bar {
  float open, high, low, close, volume, openInterest;
};

// One bar of an indicator: whether it computes, and its lines.
struct Row {
  bool ok = false;
  double v[6] = {0, 0, 0, 0, 0, 0};
};
using Rows = std::vector<Row>;
using Bars = std::vector<Bar>;

// Signals: intensity and reason at one bar.
struct Sig {
  int intensity = 0;
  int reason = 1;
};
using Sigs = std::vector<Sig>;

// Value lines.
Rows Volume(const Bars& b, int days, bool openInterest);
Rows Cr(const Bars& b, int n);
Rows Cr5(const Bars& b, int n, const int days[4]);
Rows Arbr(const Bars& b, int n);
Rows Sar(const Bars& b, int n, int initialDirection, double step, double maxStep,
         std::vector<int>* pendingOut = nullptr, std::vector<int>* risingOut = nullptr);
Rows Mike(const Bars& b, int n);
Rows Cdp(const Bars& b);
Rows Psy(const Bars& b, int n);
Rows Mtm(const Bars& b, int n);
Rows Cv(const Bars& b, int n, int m);
Rows Uos(const Bars& b, int n1, int n2, int n3);
Rows Maosc(const Bars& b, int n1, int n2);
Rows Bias36(const Bars& b);
Rows Dpo(const Bars& b, int n);
Rows Kst(const Bars& b, const std::vector<int>& days);
Rows Rei(const Bars& b, int n);
Rows Dmki(const Bars& b, int n);
Rows Pcnt(const Bars& b);
Rows Hlc(const Bars& b, int n);
Rows Asi(const Bars& b, int n);
Rows Atr(const Bars& b, int n);

// Line 2 := simple average of the last `days` computable line-1 values; a
// bar whose own value does not compute has no average either.
Rows WithAverage(const Rows& value, int days);

// Price range of bars first..last (lowest low, highest high, widened).
bool PriceRange(const Bars& b, int first, int last, double* lo, double* hi);
// Volume (or open interest) scale of bars first..last.
bool VolumeRange(const Bars& b, int first, int last, bool openInterest, double* lo, double* hi);

// Range of the first `lines` lines over bars first..last, as the chart scale
// and the signal levels see it; false when no bar computes.
bool LinesRange(const Rows& r, int lines, int first, int last, double* lo, double* hi);
// Levels at fractions of that range over the window ending at bar i.
bool Levels(const Rows& r, int lines, int i, int minBars, int window, double loFrac, double hiFrac,
            double* lo, double* hi);
// Golden (+1) or dead (-1) cross of lines 1 and 2 from bar i - 1 to bar i, else 0.
int Cross(const Rows& r, int i);

enum CrossRule {
  kBelowLevelGolden,       // value < lo and golden; value > hi and dead
  kBothBelowLevelCrossUp,  // value and average < lo and crossing up; both > hi and crossing down
  kLevelsOnly,             // levels must exist; any golden or dead cross
};
Sigs CrossSignals(const Rows& r, int minBars, int window, double loFrac, double hiFrac, int bullish,
                  int bearish, CrossRule rule, int firstIndex = 1);

}  // namespace ref
