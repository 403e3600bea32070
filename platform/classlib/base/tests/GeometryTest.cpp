/*
 * Checks rectangle, point and size arithmetic on small integer values, with no window or drawing
 * involved. Rectangles are half-open, with the right and bottom edges outside, and other results
 * follow from that, such as touching rectangles not overlapping.
 */
#include <gtest/gtest.h>

#include "platform/classlib/base/Geometry.h"

TEST(CRect, EdgesAndEmptiness) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  EXPECT_EQ(r.Size(), CSize(20, 40));
  struct Case {
    int x, y;
    BOOL in;
  } points[] = {{10, 20, TRUE}, {29, 59, TRUE}, {30, 30, FALSE}, {15, 60, FALSE}, {9, 30, FALSE}};
  for (const Case& c : points) EXPECT_EQ(r.PtInRect(CPoint(c.x, c.y)), c.in) << c.x << "," << c.y;
  // Zero or negative width or height counts as empty, so an unnormalised rectangle is empty too.
  EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
  EXPECT_TRUE(CRect(5, 10, 9, 2).IsRectEmpty());
  EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectEmpty());
  EXPECT_TRUE(CRect().IsRectNull());
  CRect flipped(30, 60, 10, 20);
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, r);
}

TEST(CRect, IntersectAndUnion) {
  // Without an overlap the intersection is set to all zeros. The union is the bounding box, but
  // ignores an empty operand: b at 20,20 with zero width does not stretch it.
  struct Case {
    CRect a, b, inter, uni;
    BOOL overlaps;
  } cases[] = {
      {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(5, 5, 10, 10), CRect(0, 0, 15, 15), TRUE},
      {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(), CRect(0, 0, 20, 10), FALSE},  // touching
      {CRect(0, 0, 10, 10), CRect(20, 20, 20, 30), CRect(), CRect(0, 0, 10, 10), FALSE},  // empty b
      {CRect(2, 2, 4, 4), CRect(0, 0, 10, 10), CRect(2, 2, 4, 4), CRect(0, 0, 10, 10), TRUE},
  };
  for (const Case& c : cases) {
    CRect i, u;
    EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.overlaps);
    EXPECT_EQ(i, c.inter);
    EXPECT_TRUE(u.UnionRect(&c.a, &c.b));
    EXPECT_EQ(u, c.uni);
    EXPECT_EQ(c.a & c.b, c.inter);
    EXPECT_EQ(c.a | c.b, c.uni);
  }
  CRect e;
  // Two empty operands leave nothing to bound, so the result is zeroed and FALSE returned.
  EXPECT_FALSE(e.UnionRect(CRect(1, 1, 1, 1), CRect(3, 3, 2, 2)));
  EXPECT_TRUE(e.IsRectNull());
}

TEST(CRect, MovingAndResizing) {
  CRect r(10, 10, 20, 20);
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(8, 7, 22, 23));
  r.DeflateRect(2, 3);
  EXPECT_EQ(r, CRect(10, 10, 20, 20));
  // The four amounts belong to left, top, right and bottom: 10+1, 10+2, 20-3 and 20-4.
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(11, 12, 17, 16));
  r.InflateRect(CRect(1, 2, 3, 4));
  EXPECT_EQ(r, CRect(10, 10, 20, 20));
  r.OffsetRect(5, -5);
  EXPECT_EQ(r, CRect(15, 5, 25, 15));
  r.OffsetRect(CPoint(-5, 5));
  EXPECT_EQ(r, CRect(10, 10, 20, 20));
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 10, 10));
  r += CPoint(1, 1);
  EXPECT_EQ(r, CRect(1, 1, 11, 11));
  r -= CSize(1, 1);
  EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
  // BottomRight refers into the rectangle, so assigning to it moves the corner.
  r.BottomRight() = CPoint(4, 5);
  EXPECT_EQ(r, CRect(0, 0, 4, 5));
  EXPECT_EQ(r + CPoint(1, 2), CRect(1, 2, 5, 7));
  RECT raw = r;
  EXPECT_EQ(raw.right, 4);
  LPCRECT p = r;
  EXPECT_EQ(p->bottom, 5);
}

TEST(CPointSize, Arithmetic) {
  CPoint p(3, 4);
  p.Offset(1, 1);
  EXPECT_EQ(p, CPoint(4, 5));
  EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
  EXPECT_EQ(p + CSize(1, 1), CPoint(5, 6));
  EXPECT_EQ(-p, CPoint(-4, -5));
  p += CSize(-4, -5);
  EXPECT_EQ(p, CPoint(0, 0));
  // Mouse coordinates come as two signed 16-bit halves.
  CPoint m(static_cast<DWORD>(MAKELONG(-3, 7)));
  // Without sign extension the low half would come out as 65533.
  EXPECT_EQ(m, CPoint(-3, 7));
  CSize s(2, 3);
  s += CSize(1, 1);
  EXPECT_EQ(s, CSize(3, 4));
  EXPECT_EQ(s - CSize(3, 4), CSize(0, 0));
  EXPECT_NE(s, CSize(0, 0));
}
