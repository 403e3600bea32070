// The dashes of a dashed chart line: 3 pixels drawn, 3 left out, walking from
// the start towards the end. Both coordinates step together, so a horizontal
// or vertical line becomes even dashes; a start right of and below its end
// gives none.
#pragma once

// f(fromX, fromY, toX, toY) for each dash, drawn as a line that leaves out its
// end point.
template <class F>
void ForEachDash(int x1, int y1, int x2, int y2, F f) {
  while (x1 < x2 || y1 < y2) {
    if (x1 > x2) x1 = x2;
    if (y1 > y2) y1 = y2;
    const int fromX = x1, fromY = y1;
    x1 = x1 + 3 < x2 ? x1 + 3 : x2;
    y1 = y1 + 3 < y2 ? y1 + 3 : y2;
    f(fromX, fromY, x1, y1);
    x1 += 3;
    y1 += 3;
  }
}
