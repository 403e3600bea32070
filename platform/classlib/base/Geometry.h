// CPoint, CSize and CRect over the Win32 POINT, SIZE and RECT, with the Win32
// rules: a rectangle holds its left and top edges but not its right and bottom
// ones, and one with no width or no height is empty.
#pragma once

#include "platform/classlib/base/WinTypes.h"

// Adds constructors, operators and edge arithmetic to the three Win32 structs without adding a
// field or a virtual function, so the objects keep the struct layout and can be passed where the
// plain struct is expected. Points and sizes convert into each other, and the arithmetic operators
// of CRect are thin wrappers over its methods for moving, growing, intersecting and joining.
// Coordinates are plain integers with no overflow check. The forward declarations let CSize and
// CPoint name return types defined further down, where the inline bodies follow once those types
// are complete.
class CPoint;
class CRect;

class CSize : public SIZE {
 public:
  CSize() { cx = cy = 0; }
  CSize(int initCX, int initCY) {
    cx = initCX;
    cy = initCY;
  }
  CSize(SIZE initSize) { *static_cast<SIZE*>(this) = initSize; }
  CSize(POINT initPt) {
    cx = initPt.x;
    cy = initPt.y;
  }
  // Each half is sign-extended: 0xFFFF0005 gives cx 5 and cy -1.
  explicit CSize(DWORD dwSize) {
    cx = static_cast<short>(LOWORD(dwSize));
    cy = static_cast<short>(HIWORD(dwSize));
  }

  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
  }
  void SetSize(int CX, int CY) {
    cx = CX;
    cy = CY;
  }
  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  inline CPoint operator+(POINT point) const;
  inline CPoint operator-(POINT point) const;
};

class CPoint : public POINT {
 public:
  CPoint() { x = y = 0; }
  CPoint(int initX, int initY) {
    x = initX;
    y = initY;
  }
  CPoint(POINT initPt) { *static_cast<POINT*>(this) = initPt; }
  CPoint(SIZE initSize) {
    x = initSize.cx;
    y = initSize.cy;
  }
  // From an LPARAM/DWORD of two signed 16-bit coordinates (mouse messages).
  explicit CPoint(DWORD dwPoint) {
    // Without the cast to short a negative coordinate would turn into a large positive one:
    // 0xFFF60014 has to give x 20 and y -10, not 65526.
    x = static_cast<short>(LOWORD(dwPoint));
    y = static_cast<short>(HIWORD(dwPoint));
  }

  void Offset(int xOffset, int yOffset) {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) {
    x = X;
    y = Y;
  }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a distance and so a CSize, while a point less a size is still
  // a CPoint.
  CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

inline CPoint CSize::operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }

class CRect : public RECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
  CRect(const RECT& srcRect) { CopyRect(&srcRect); }
  CRect(LPCRECT lpSrcRect) { CopyRect(lpSrcRect); }
  CRect(POINT point, SIZE size) { SetRect(point.x, point.y, point.x + size.cx, point.y + size.cy); }
  CRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // Relies on left and top lying side by side in the order of POINT's x and y, as right and bottom
  // do for BottomRight. The result is a reference into the rectangle, so writing to it moves that
  // corner alone.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
  // -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Reversed edges count as empty too. Null is narrower: (5, 5, 5, 9) is empty but not null.
  BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // In (0, 0, 10, 10) the point (9, 9) is inside and (10, 10) is not. A rectangle with reversed
  // edges holds no point, so normalize it first.
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  void SetRect(int x1, int y1, int x2, int y2) {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
  }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  // A NULL source leaves the current edges as they are.
  void CopyRect(LPCRECT lpSrcRect) {
    if (lpSrcRect != NULL) *static_cast<RECT*>(this) = *lpSrcRect;
  }
  // Compares edges, not areas, so two empty rectangles at different places are unequal. lpRect
  // must not be NULL.
  BOOL EqualRect(LPCRECT lpRect) const {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right &&
           bottom == lpRect->bottom;
  }

  // Both sides move, so the width grows by twice x: (10, 10, 20, 20) inflated by 2 and 3 becomes
  // (8, 7, 22, 23), 14 wide and 16 high.
  void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The four fields are read as amounts for each side, not as coordinates.
  void InflateRect(LPCRECT lpRect) { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  // Nothing stops the edges from crossing: left 10 and right 20 deflated by 6 become 16 and 14,
  // which IsRectEmpty reports as empty.
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) { InflateRect(-lpRect->left, -lpRect->top, -lpRect->right, -lpRect->bottom); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

  void OffsetRect(int x, int y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  // The bottom has to be set first, because Height() still needs the old top. With top 10, bottom
  // 30 and y 5 the result is 5 to 25; setting the top first would leave the bottom at 30.
  void MoveToY(int y) {
    bottom = Height() + y;
    top = y;
  }
  void MoveToX(int x) {
    right = Width() + x;
    left = x;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

  // Each axis is swapped on its own: (30, 10, 5, 40) becomes (5, 10, 30, 40).
  void NormalizeRect() {
    if (left > right) {
      LONG t = left;
      left = right;
      right = t;
    }
    if (top > bottom) {
      LONG t = top;
      top = bottom;
      bottom = t;
    }
  }

  // Empty (all zero) and FALSE when the two do not overlap.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    // Takes the inner edge on each side, so (0, 0, 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10),
    // while rectangles that merely touch give no width or height and count as not overlapping. The
    // result is built in a local because a source may be this same object, as in operator&=.
    CRect r(lpRect1->left > lpRect2->left ? lpRect1->left : lpRect2->left,
            lpRect1->top > lpRect2->top ? lpRect1->top : lpRect2->top,
            lpRect1->right < lpRect2->right ? lpRect1->right : lpRect2->right,
            lpRect1->bottom < lpRect2->bottom ? lpRect1->bottom : lpRect2->bottom);
    if (r.IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    *this = r;
    return TRUE;
  }
  // Empty rectangles take no part; FALSE when both are empty.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    // Copies are taken because operator|= passes this object as a source, which would otherwise
    // change while still being read.
    CRect a(lpRect1), b(lpRect2);
    if (a.IsRectEmpty()) {
      if (b.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
      }
      *this = b;
      return TRUE;
    }
    if (b.IsRectEmpty()) {
      *this = a;
      return TRUE;
    }
    // The outer edge on each side may enclose area that neither has: (0, 0, 10, 10) and (20, 20,
    // 30, 30) give (0, 0, 30, 30).
    SetRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
    return TRUE;
  }

  void operator=(const RECT& srcRect) { CopyRect(&srcRect); }
  bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  // A point or a size moves the rectangle, whereas a RECT pointer grows it side by side through
  // InflateRect. The minus forms and the operators that return a copy follow the same split.
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
  void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) { UnionRect(this, &rect); }

  CRect operator+(POINT point) const {
    CRect r(*this);
    r.OffsetRect(point);
    return r;
  }
  CRect operator-(POINT point) const {
    CRect r(*this);
    r.OffsetRect(-point.x, -point.y);
    return r;
  }
  CRect operator+(SIZE size) const {
    CRect r(*this);
    r.OffsetRect(size);
    return r;
  }
  CRect operator-(SIZE size) const {
    CRect r(*this);
    r.OffsetRect(-size.cx, -size.cy);
    return r;
  }
  CRect operator+(LPCRECT lpRect) const {
    CRect r(*this);
    r.InflateRect(lpRect);
    return r;
  }
  CRect operator-(LPCRECT lpRect) const {
    CRect r(*this);
    r.DeflateRect(lpRect);
    return r;
  }
  // The BOOL of IntersectRect is dropped here, so test the result with IsRectEmpty to learn
  // whether the two overlapped.
  CRect operator&(const RECT& rect2) const {
    CRect r;
    r.IntersectRect(this, &rect2);
    return r;
  }
  CRect operator|(const RECT& rect2) const {
    CRect r;
    r.UnionRect(this, &rect2);
    return r;
  }
};

inline CRect CPoint::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(x, y);
  return r;
}
// Despite the operand order this is the rectangle moved back by the point: CPoint(10, 20) - (15,
// 25, 40, 60) gives (5, 5, 30, 40).
inline CRect CPoint::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(-x, -y);
  return r;
}
