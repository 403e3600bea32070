// The drawing helpers the charts, the quote panels, the frame's caption and the
// quote list share: blits, solid and dashed lines, dashed grid rows, the value
// labels of an axis, the framed axis boxes of the price pane and the sub-panes,
// the chart font, and text and titled boxes. They draw into a DC the caller
// owns; the chart font and the pictures they draw are the only state they keep.
#pragma once

#include "charts/AxisScale.h"
#include "platform/classlib/win/ClassLibWin.h"

void DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, int srcX, int srcY, int width, int height,
                           COLORREF transparent);
void DrawBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, int srcX, int srcY, int width, int height);
// A bitmap of the program's resources, kept for the run after its first use:
// its top left part of width x height at (x, y), or all of it with the pixels
// of the transparent colour left out.
void DrawChartPicture(CDC* pDC, UINT id, int x, int y, int width, int height);
void DrawChartPictureTransparent(CDC* pDC, UINT id, int x, int y, COLORREF transparent);
void DrawLine(CDC* pDC, int penWidth, COLORREF colour, int x1, int y1, int x2, int y2);
void DrawDottedLine(CDC* pDC, int penWidth, COLORREF colour, int x1, int y1, int x2, int y2);
void DrawDottedRows(CDC* pDC, int penWidth, COLORREF colour, int n, int left, int top, int right, int bottom);
void DrawAxisScale(CDC* pDC, COLORREF labelColour, int n, int labelX, int top, int bottom, double minimum,
                   double maximum, BOOL showBottom, BOOL showTop, int decimals, int axisMode, double base);
void DrawPriceScale(CDC* pDC, COLORREF labelColour, int n, int labelX, int top, int bottom, double minimum,
                    double maximum, BOOL showBottom, BOOL showTop, int decimals);
// Selects the chart font of that height and returns the font selected before,
// which the caller selects back. There is one font per height for the whole
// run, so a font still selected somewhere is never deleted.
CFont* SelectChartFont(CDC* pDC, int height);
int DrawPriceAxis(CDC* pDC, const CRect& pane, int strip, int n, double minimum, double maximum, BOOL showBottom,
                  BOOL showTop, int decimals, int axisMode, double base);
int DrawAxisBox(CDC* pDC, const CRect& pane, int strip, int n, double minimum, double maximum, BOOL showBottom,
                BOOL showTop, int decimals);
// DrawAxisBox's frame and rows without its labels: for a box drawn a second
// time in one paint, whose labels already stand beside it.
int DrawAxisBoxRows(CDC* pDC, const CRect& pane, int strip, int n);
void DrawTextAt(CDC* pDC, int x, int y, const char* text, UINT align, int fontHeight, COLORREF background,
                COLORREF colour);
// Intersects the rectangle with the bound in place; 0 without a bound.
int ClampRect(RECT* rect, const RECT* bound);
void DrawTitledBox(CDC* pDC, int left, int top, int right, int bottom, const char* text, COLORREF frame,
                   COLORREF colour, COLORREF background, const RECT* clip = nullptr);
void DrawTitledBoxRes(CDC* pDC, int left, int top, int right, int bottom, UINT textId, COLORREF frame,
                      COLORREF colour, COLORREF background, const RECT* clip = nullptr);
// A string of the program's string table; "" when it has none of that id.
CString LoadChartString(UINT id);
