// Lines of one colour gathered while a painter walks its bars and drawn in one
// call at the end: a segment that starts where the last one ended continues
// its polyline. With a solid pen of width 1 in copy mode the pixels are those
// of a move and a line per segment (each leaves out its end point); the walk
// then costs a few calls instead of a few per bar.
#pragma once

#include <vector>

#include "platform/classlib/win/ClassLibWin.h"

// Sets the pixels of width-1 solid lines that are all horizontal or vertical
// (the polylines of PolyPolyline, each line leaving out its end point)
// straight into a 32-bit DIB section selected into a memory DC. Under Wine
// each line drawn through the DC costs some microseconds, which a chart's
// thousands of wicks, candle bodies and sticks add up to milliseconds. Only
// where the pixels are plainly those GDI would set: a memory DC holding a
// 32-bit RGB DIB section, text mapping without a world transform, copy mode,
// no clip region and a plain RGB colour. FALSE, having drawn nothing, anywhere
// else.
BOOL FillAxisLines(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines, COLORREF colour);

class CLineBatch {
 public:
  void Segment(int ax, int ay, int bx, int by) {
    if (ax != bx && ay != by) m_axisOnly = false;
    if (!m_counts.empty() && m_points.back().x == ax && m_points.back().y == ay) {
      m_points.push_back({bx, by});
      ++m_counts.back();
      return;
    }
    m_points.push_back({ax, ay});
    m_points.push_back({bx, by});
    m_counts.push_back(2);
  }
  // The pixels of a filled rectangle: one vertical line per column.
  void FillRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    for (int x = left; x < right; ++x) Segment(x, top, x, bottom);
  }
  // The outline of a rectangle, inside its edges.
  void FrameRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    if (right - left == 1) {
      Segment(left, top, left, bottom);
    } else if (bottom - top == 1) {
      Segment(left, top, right, top);
    } else {
      Segment(left, top, right - 1, top);
      Segment(right - 1, top, right - 1, bottom - 1);
      Segment(right - 1, bottom - 1, left, bottom - 1);
      Segment(left, bottom - 1, left, top);
    }
  }
  bool IsEmpty() const { return m_counts.empty(); }
  void Draw(CDC* pDC, COLORREF colour) {
    if (m_counts.empty()) return;
    const DWORD polylines = static_cast<DWORD>(m_counts.size());
    // FillAxisLines looks at every line itself; the flag spares it batches
    // that hold a slanted one.
    if (!m_axisOnly || !FillAxisLines(pDC->m_hDC, m_points.data(), m_counts.data(), polylines, colour)) {
      CPen pen(PS_SOLID, 1, colour);
      CPen* old = pDC->SelectObject(&pen);
      ::PolyPolyline(pDC->m_hDC, m_points.data(), m_counts.data(), polylines);
      pDC->SelectObject(old);
    }
    m_points.clear();
    m_counts.clear();
    m_axisOnly = true;
  }

 private:
  std::vector<POINT> m_points;
  std::vector<DWORD> m_counts;
  bool m_axisOnly = true;
};
