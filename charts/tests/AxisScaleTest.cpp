// The value labels of an axis in each mode: which values, printed how, at
// which level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/AxisScale.h"

namespace {

// One label as a pixel level and its text. The text is a borrowed pointer: string literals back it
// in the case table, and the caller's vector of strings backs it in the results of Labels.
struct Expected {
  int level;
  const char* text;
};

// Flattens the built labels into Expected rows. The rows point into texts, so the caller must keep
// that vector alive and unchanged while it reads them.
std::vector<Expected> Labels(const AxisScaleRequest& r, std::vector<std::string>* texts) {
  std::vector<Expected> out;
  texts->clear();
  // All strings are stored before any pointer is taken, because a later push_back could reallocate
  // the vector and leave earlier c_str pointers dangling.
  for (const AxisLabel& label : BuildAxisLabels(r)) texts->push_back(label.text.GetString());
  int i = 0;
  for (const AxisLabel& label : BuildAxisLabels(r)) out.push_back({label.level, (*texts)[i++].c_str()});
  return out;
}

TEST(AxisScale, LabelsOfEachMode) {
  struct Case {
    const char* what;
    // The request runs: intervals, top and bottom pixel, minimum, maximum, label at the minimum,
    // label at the maximum, decimals, mode, percent base. With 4 intervals over pixels 0 to 100
    // and values 10 to 20, each step is 25 pixels and 2.5, so the first inner label is 12.5 at
    // level 75.
    AxisScaleRequest request;
    // Order counts as well as content. Percent labels start at the base, go up, then go below it:
    // base 10 in 9 to 12 over 300 pixels lies at level 200, followed by 100, 0 and last 300.
    std::vector<Expected> labels;
  } cases[] = {
      {"plain, inner labels only", {4, 0, 100, 10, 20, false, false, 1, kAxisPlain, 0},
       {{75, "12.5"}, {50, "15.0"}, {25, "17.5"}}},
      {"plain, both ends", {4, 0, 100, 10, 20, true, true, 1, kAxisPlain, 0},
       {{100, "10.0"}, {75, "12.5"}, {50, "15.0"}, {25, "17.5"}, {0, "20.0"}}},
      {"plain, top only", {2, 10, 30, 0, 1, false, true, 2, kAxisPlain, 0}, {{20, "0.50"}, {10, "1.00"}}},
      {"a level just below zero shows no minus sign", {1, 0, 10, -0.004, 1, true, false, 2, kAxisPlain, 0},
       {{10, "0.00"}}},
      {"a level further below zero keeps it", {1, 0, 10, -0.007, 1, true, false, 2, kAxisPlain, 0},
       {{10, "-0.01"}}},
      {"an unknown mode is plain", {2, 0, 10, 0, 4, true, true, 0, 9, 0}, {{10, "0"}, {5, "2"}, {0, "4"}}},
      {"no labels", {4, 0, 100, 10, 20, true, true, 1, kAxisNoLabels, 0}, {}},
      {"logarithmic, ends whatever the flags", {2, 0, 100, 1, 100, false, false, 0, kAxisLogarithmic, 0},
       {{100, "1"}, {50, "10"}, {0, "100"}}},
      {"logarithmic over a range reaching 0 is labelled plain", {2, 0, 100, 0, 100, false, false, 0,
                                                                 kAxisLogarithmic, 0},
       {{50, "50"}}},
      {"percent around a base", {3, 0, 300, 9, 12, false, false, 2, kAxisPercent, 10},
       {{200, "0.00%"}, {100, "10.00%"}, {0, "20.00%"}, {300, "-10.00%"}}},
      {"percent without a base", {3, 0, 300, 9, 12, true, true, 2, kAxisPercent, 0}, {}},
      {"percent over a flat range", {3, 0, 300, 9, 9, true, true, 2, kAxisPercent, 9}, {}},
      {"an axis less than a pixel high", {4, 10, 10, 10, 20, true, true, 1, kAxisPlain, 0}, {}},
      {"no intervals", {0, 0, 100, 10, 20, true, true, 1, kAxisPlain, 0}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    std::vector<Expected> got = Labels(c.request, &texts);
    // A wrong count ends the whole test here, which keeps the loop below from indexing past the
    // expected labels.
    ASSERT_EQ(got.size(), c.labels.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].level, c.labels[i].level) << c.what << " label " << i;
      EXPECT_STREQ(got[i].text, c.labels[i].text) << c.what << " label " << i;
    }
  }
}

// Digits beyond the decimals are rounded, not cut (1.23456 at 4 gives 1.2346), and a negative
// count prints like 0 decimals.
TEST(AxisScale, FormatAxisValueTakesTheDecimals) {
  EXPECT_EQ(std::string(FormatAxisValue(1.23456, 4).GetString()), "1.2346");
  EXPECT_EQ(std::string(FormatAxisValue(2.4, 0).GetString()), "2");
  EXPECT_EQ(std::string(FormatAxisValue(1.0, -3).GetString()), "1");
}

}  // namespace
