// Where the drawing tools' figures fall: the mapping between a chart's bars
// and prices and its client points, and the points of each figure. Portable,
// so that every rule is tested without drawing.
#pragma once

#include "platform/classlib/base/ClassLib.h"

// What a figure is placed over: the chart's plot, its visible bars and step,
// and the price range of those bars.
struct ToolMapping {
  CRect plot;
  int first = -1;
  int last = -1;
  int step = 1;
  double minimum = 0;
  double maximum = 0;
};

// The pixels at the plot's top that hold no price.
constexpr int kToolPlotStrip = 16;

// The client point of a bar and price: x just left of the middle of the bar's
// column, y over the plot below its strip. FALSE when the bar is not visible
// or the range is empty.
BOOL ToolDataToScreen(const ToolMapping& map, int bar, double price, CPoint* point);
// The bar and price under a client point; -1 when the point lies beside the
// visible bars (also left of the plot) or the plot has no height below its strip.
int ToolScreenToData(const ToolMapping& map, int x, int y, double* price);

// The point where the line from a through b leaves the pane beyond b.
CPoint ToolEdgePoint(const CPoint& a, const CPoint& b, const CRect& pane);
// Level i (0 to 8) of the eighths from y1 to y2.
int ToolEighthLevel(int y1, int y2, int i);
// The end of ray i (0 to 8) of the fan from p1 through p2, at the clip's edge.
constexpr int kToolFanRays = 9;
CPoint ToolFanRayEnd(const CPoint& p1, const CPoint& p2, const CRect& clip, int ray);
// The bar offsets of the Fibonacci time lines.
constexpr int kToolFibonacciLines = 16;
extern const int kToolFibonacciOffsets[kToolFibonacciLines];
