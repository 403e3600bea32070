// The drawing helpers in a 32-bit bitmap: dashes, grid rows and labels of the
// axis boxes, the transparent blit, the chart font, titled boxes, and the
// batched lines the painters draw with against a line per segment.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "charts/ChartResources.h"
#include "charts/DrawingHelpers.h"
#include "charts/LineBatch.h"
#include "charts/tests/TestChartSettings.h"
#include "tests/support/Rendering.h"

namespace {

using charttest::CTestSettings;
using charttest::SettingsScope;
using charttest::SlotColour;
using zolttest::Rendering;

const COLORREF kPaper = RGB(1, 2, 3);

void Paper(CDC* dc, int w, int h) { dc->FillSolidRect(0, 0, w, h, kPaper); }

// The rows of y where a column holds a colour.
std::vector<int> RowsOf(const Rendering& r, int x, int top, int bottom, COLORREF colour) {
  std::vector<int> rows;
  for (int y = top; y < bottom; ++y)
    if (r.Pixel(x, y) == colour) rows.push_back(y);
  return rows;
}

// Groups of rows with ink (anything but the background) somewhere in
// [left, right): one per line of text. Glyphs are smoothed, so few of their
// pixels have the text colour itself.
int Bands(const Rendering& r, int left, int right, int top, int bottom, COLORREF background) {
  int bands = 0;
  bool inside = false;
  for (int y = top; y < bottom; ++y) {
    bool any = false;
    for (int x = left; x < right && !any; ++x) any = r.Pixel(x, y) != background;
    if (any && !inside) ++bands;
    inside = any;
  }
  return bands;
}

class DrawingHelpers : public ::testing::Test {
 protected:
  DrawingHelpers() : scope(&settings) {}
  CTestSettings settings;
  SettingsScope scope;
};

TEST_F(DrawingHelpers, DashesOfThreePixels) {
  Rendering r(40, 40, [](CDC* dc) {
    Paper(dc, 40, 40);
    DrawDottedLine(dc, 1, RGB(255, 0, 0), 10, 5, 30, 5);
    DrawDottedLine(dc, 1, RGB(0, 255, 0), 5, 10, 5, 21);
    // Start right of or below the end: nothing.
    DrawDottedLine(dc, 1, RGB(0, 0, 255), 30, 20, 10, 20);
    DrawDottedLine(dc, 1, RGB(0, 0, 255), 20, 35, 20, 25);
  });
  std::vector<int> on;
  for (int x = 0; x < 40; ++x)
    if (r.Pixel(x, 5) == RGB(255, 0, 0)) on.push_back(x);
  EXPECT_EQ(on, (std::vector<int>{10, 11, 12, 16, 17, 18, 22, 23, 24, 28, 29}));
  EXPECT_EQ(RowsOf(r, 5, 0, 40, RGB(0, 255, 0)), (std::vector<int>{10, 11, 12, 16, 17, 18}));
  EXPECT_EQ(r.CountPixels(CRect(0, 0, 40, 40), RGB(0, 0, 255)), 0);
}

TEST_F(DrawingHelpers, AxisBoxDrawsTwoRowsForFive) {
  struct Case {
    int asked, rows, labels;
  } cases[] = {{5, 2, 3}, {4, 4, 5}, {3, 3, 4}};
  const CRect pane(70, 10, 300, 130);
  for (const Case& c : cases) {
    int result = -1;
    Rendering r(320, 150, [&](CDC* dc) {
      dc->FillSolidRect(0, 0, 320, 150, SlotColour(15));
      result = DrawAxisBox(dc, pane, 15, c.asked, 10, 20, TRUE, TRUE, 1);
    });
    EXPECT_EQ(result, 1);
    // The rows start at the left edge inside the frame: (pane.left + 1, y).
    EXPECT_EQ(static_cast<int>(RowsOf(r, pane.left + 1, pane.top + 1, pane.bottom - 1, SlotColour(16)).size()), c.rows)
        << c.asked;
    EXPECT_EQ(Bands(r, 0, pane.left, 0, 150, SlotColour(15)), c.labels) << c.asked;
    // The frame.
    EXPECT_EQ(r.Pixel(pane.left, pane.top + 60), SlotColour(16));
    EXPECT_EQ(r.Pixel(pane.right - 1, pane.top + 60), SlotColour(16));
    EXPECT_EQ(r.Pixel(pane.left + 60, pane.bottom - 1), SlotColour(16));
  }
  // A pane no taller than its strip: nothing, and 0.
  int result = -1;
  Rendering flat(320, 150, [&](CDC* dc) {
    Paper(dc, 320, 150);
    result = DrawAxisBox(dc, CRect(70, 10, 300, 25), 15, 4, 10, 20, TRUE, TRUE, 1);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(flat.CountPixels(CRect(0, 0, 320, 150), kPaper), 320 * 150);
}

TEST_F(DrawingHelpers, PriceAxisRowsFromBelowTheStrip) {
  const CRect pane(68, 19, 400, 219);
  Rendering r(420, 240, [&](CDC* dc) {
    dc->FillSolidRect(0, 0, 420, 240, SlotColour(15));
    EXPECT_EQ(DrawPriceAxis(dc, pane, 15, 4, 100, 200, TRUE, TRUE, 0, kAxisPlain, 0), 1);
  });
  // Rows at 34 + i * 185 / 4 for i = 0..3.
  EXPECT_EQ(RowsOf(r, pane.left + 1, pane.top + 1, pane.bottom - 1, SlotColour(16)),
            (std::vector<int>{34, 80, 126, 172}));
  EXPECT_EQ(Bands(r, 0, pane.left, 0, 240, SlotColour(15)), 5);
}

TEST_F(DrawingHelpers, TransparentBlitLeavesTheTransparentColour) {
  Rendering r(20, 20, [](CDC* dc) {
    dc->FillSolidRect(0, 0, 20, 20, RGB(0, 200, 0));
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(dc, 4, 4);
    CBitmap* old = source.SelectObject(&picture);
    source.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
    source.FillSolidRect(1, 1, 2, 2, RGB(250, 10, 10));
    source.SelectObject(old);
    DrawTransparentBitmap(dc, &picture, 5, 6, 0, 0, 4, 4, RGB(0, 0, 0));
    DrawTransparentBitmap(dc, nullptr, 0, 0, 0, 0, 4, 4, RGB(0, 0, 0));
  });
  EXPECT_EQ(r.Pixel(5, 6), RGB(0, 200, 0));
  EXPECT_EQ(r.Pixel(8, 9), RGB(0, 200, 0));
  EXPECT_EQ(r.Pixel(6, 7), RGB(250, 10, 10));
  EXPECT_EQ(r.Pixel(7, 8), RGB(250, 10, 10));
  EXPECT_EQ(r.CountPixels(CRect(0, 0, 20, 20), RGB(250, 10, 10)), 4);
  EXPECT_EQ(r.CountPixels(CRect(0, 0, 20, 20), RGB(0, 200, 0)), 396);
}

TEST_F(DrawingHelpers, ChartFontIsKeptPerHeightAndNeverDeletedWhileSelected) {
  HFONT first18 = nullptr, font14 = nullptr, second18 = nullptr;
  LOGFONTA lf = {};
  Rendering r(10, 10, [&](CDC* dc) {
    CFont* original = SelectChartFont(dc, 18);
    first18 = (HFONT)::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    CFont* previous = SelectChartFont(dc, 14);
    EXPECT_EQ(previous->m_hObject, first18);
    font14 = (HFONT)::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    // The font of 18 was selected in this DC a moment ago: it still exists.
    EXPECT_EQ(::GetObjectType(first18), static_cast<DWORD>(OBJ_FONT));
    SelectChartFont(dc, 18);
    second18 = (HFONT)::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    ::GetObjectA(second18, sizeof(lf), &lf);
    dc->SelectObject(original);
  });
  EXPECT_EQ(first18, second18);
  EXPECT_NE(first18, font14);
  EXPECT_EQ(lf.lfHeight, 18);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
  EXPECT_STREQ(lf.lfFaceName, LoadChartString(IDS_CHART_FONT_FACE));
  EXPECT_STREQ(lf.lfFaceName, "楷体");
}

TEST_F(DrawingHelpers, TextAtRestoresAlignmentAndFont) {
  UINT alignAfter = 0;
  HGDIOBJ fontBefore = nullptr, fontAfter = nullptr;
  Rendering r(100, 30, [&](CDC* dc) {
    Paper(dc, 100, 30);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    fontBefore = ::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    DrawTextAt(dc, 90, 2, "88", TA_RIGHT | TA_TOP, 14, SlotColour(15), SlotColour(17));
    alignAfter = ::GetTextAlign(dc->m_hDC);
    fontAfter = ::GetCurrentObject(dc->m_hDC, OBJ_FONT);
  });
  EXPECT_EQ(alignAfter, static_cast<UINT>(TA_LEFT | TA_TOP));
  EXPECT_EQ(fontBefore, fontAfter);
  // Right-aligned at 90: ink left of 90, nothing right of it.
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 60; x < 90; ++x) ink += r.Pixel(x, y) != kPaper && r.Pixel(x, y) != SlotColour(15);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(r.CountPixels(CRect(90, 0, 100, 30), kPaper), 10 * 30);
}

TEST_F(DrawingHelpers, TitledBoxIsClippedToItsBound) {
  const CRect clip(0, 0, 50, 40);
  Rendering r(80, 60, [&](CDC* dc) {
    Paper(dc, 80, 60);
    DrawTitledBox(dc, 30, 10, 70, 30, "8", RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 200, 0), &clip);
  });
  // The frame is that of the clipped box: its right edge at x = 49.
  EXPECT_EQ(r.Pixel(49, 20), RGB(200, 0, 0));
  EXPECT_EQ(r.Pixel(30, 20), RGB(200, 0, 0));
  EXPECT_EQ(r.CountPixels(CRect(50, 0, 80, 60), RGB(200, 0, 0)), 0);
  int ink = 0;
  for (int y = 11; y < 29; ++y)
    for (int x = 31; x < 49; ++x) ink += r.Pixel(x, y) != RGB(0, 200, 0) && r.Pixel(x, y) != kPaper;
  EXPECT_GT(ink, 0) << "the text inside";
  RECT box = {0, 0, 10, 10};
  EXPECT_EQ(ClampRect(&box, nullptr), 0);
}

// What the painters batch is what a line per segment and a rectangle per bar
// would draw.
TEST_F(DrawingHelpers, BatchedLinesMatchALinePerSegment) {
  struct Segment {
    int ax, ay, bx, by;
  };
  std::vector<Segment> segments;
  unsigned seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  // A polyline walk with breaks, vertical sticks, and flat runs.
  int x = 2, y = 50;
  for (int i = 0; i < 150; ++i) {
    const int ny = next(5) == 0 ? y : 5 + next(90);
    segments.push_back({x, y, x + 1 + next(3), ny});
    x = segments.back().bx;
    y = ny;
    if (next(7) == 0) y = 5 + next(90);  // a break: the next segment starts elsewhere
    if (x > 390) x = 2;
  }
  for (int i = 0; i < 40; ++i) segments.push_back({5 + 9 * i, 98, 5 + 9 * i, 60 - next(50)});
  struct Box {
    int l, t, r, b;
    bool filled;
  } boxes[] = {{10, 10, 15, 30, false}, {20, 10, 21, 30, false}, {30, 10, 35, 11, false},
               {40, 10, 45, 30, true},  {50, 10, 51, 12, true},  {60, 10, 70, 25, false}};
  const COLORREF ink = RGB(240, 30, 30);
  auto background = [](CDC* dc) { dc->FillSolidRect(0, 0, 400, 100, RGB(5, 5, 5)); };
  Rendering one(400, 100, [&](CDC* dc) {
    background(dc);
    CPen pen(PS_SOLID, 1, ink);
    CPen* old = dc->SelectObject(&pen);
    HGDIOBJ oldBrush = ::SelectObject(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
    for (const Segment& s : segments) {
      dc->MoveTo(s.ax, s.ay);
      dc->LineTo(s.bx, s.by);
    }
    for (const Box& b : boxes) {
      if (b.filled) dc->FillSolidRect(CRect(b.l, b.t, b.r, b.b), ink);
      else dc->Rectangle(b.l, b.t, b.r, b.b);
    }
    ::SelectObject(dc->m_hDC, oldBrush);
    dc->SelectObject(old);
  });
  Rendering batched(400, 100, [&](CDC* dc) {
    background(dc);
    CLineBatch batch;
    for (const Segment& s : segments) batch.Segment(s.ax, s.ay, s.bx, s.by);
    for (const Box& b : boxes) {
      if (b.filled) batch.FillRect(b.l, b.t, b.r, b.b);
      else batch.FrameRect(b.l, b.t, b.r, b.b);
    }
    batch.Draw(dc, ink);
  });
  int differ = 0;
  for (int py = 0; py < 100; ++py)
    for (int px = 0; px < 400; ++px) differ += one.Pixel(px, py) != batched.Pixel(px, py);
  EXPECT_EQ(differ, 0);
  EXPECT_GT(one.CountPixels(CRect(0, 0, 400, 100), ink), 1000);
}

// Lines along the axes set straight into a 32-bit DIB section: the pixels of a
// move and a line per segment, forwards and backwards, of no length, across
// the bitmap's edges and under a moved origin; elsewhere nothing is drawn and
// the caller draws through the DC.
TEST_F(DrawingHelpers, AxisLinesSetIntoTheBitmapMatchALinePerSegment) {
  std::vector<POINT> points;
  std::vector<DWORD> counts;
  unsigned seed = 777;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  // Polylines that turn at right angles, some reaching past every edge.
  for (int k = 0; k < 60; ++k) {
    POINT p = {next(140) - 20, next(100) - 20};
    points.push_back(p);
    const int turns = 1 + next(5);
    for (int i = 0; i < turns; ++i) {
      if (i % 2 == 0) p.x += next(61) - 30;
      else p.y += next(61) - 30;
      points.push_back(p);
    }
    counts.push_back(static_cast<DWORD>(turns + 1));
  }
  // Of no length, one pixel long each way, and along the last row and column
  // (the origin moves the picture 7 left and 3 down).
  const POINT fixed[][2] = {{{50, 50}, {50, 50}}, {{60, 40}, {61, 40}}, {{62, 40}, {61, 40}},
                            {{70, 40}, {70, 41}}, {{71, 41}, {71, 40}}, {{0, 76}, {120, 76}},
                            {{106, 0}, {106, 90}}};
  for (const auto& f : fixed) {
    points.push_back(f[0]);
    points.push_back(f[1]);
    counts.push_back(2);
  }
  const COLORREF ink = RGB(30, 200, 90);
  const int kW = 100, kH = 80;
  auto paper = [&](CDC* dc) {
    dc->FillSolidRect(0, 0, kW, kH, kPaper);
    dc->SetViewportOrg(-7, 3);
  };
  BOOL filled = FALSE;
  Rendering set(kW, kH, [&](CDC* dc) {
    paper(dc);
    filled = FillAxisLines(dc->m_hDC, points.data(), counts.data(), static_cast<DWORD>(counts.size()), ink);
  });
  Rendering drawn(kW, kH, [&](CDC* dc) {
    paper(dc);
    CPen pen(PS_SOLID, 1, ink);
    CPen* old = dc->SelectObject(&pen);
    size_t at = 0;
    for (DWORD n : counts) {
      for (DWORD i = 0; i + 1 < n; ++i) {
        dc->MoveTo(points[at + i]);
        dc->LineTo(points[at + i + 1]);
      }
      at += n;
    }
    dc->SelectObject(old);
  });
  ASSERT_TRUE(filled);
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += set.Pixel(x, y) != drawn.Pixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_GT(drawn.CountPixels(CRect(0, 0, kW, kH), ink), 1000);

  // The same into a bitmap whose bottom row comes first in memory.
  auto bottomUp = [&](bool direct) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kW;
    bi.bmiHeader.biHeight = kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP dib = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, dib);
    CDC wrapped;
    wrapped.Attach(dc);
    paper(&wrapped);
    if (direct) {
      EXPECT_TRUE(FillAxisLines(dc, points.data(), counts.data(), static_cast<DWORD>(counts.size()), ink));
    } else {
      CLineBatch batch;
      size_t at = 0;
      for (DWORD n : counts) {
        for (DWORD i = 0; i + 1 < n; ++i) batch.Segment(points[at + i].x, points[at + i].y, points[at + i + 1].x,
                                                        points[at + i + 1].y);
        at += n;
      }
      // A slanted line sends the whole batch through the DC.
      batch.Segment(-50, -50, -40, -45);
      batch.Draw(&wrapped, ink);
    }
    wrapped.Detach();
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    std::vector<DWORD> copy(p, p + kW * kH);
    ::SelectObject(dc, old);
    ::DeleteObject(dib);
    ::DeleteDC(dc);
    return copy;
  };
  const std::vector<DWORD> direct = bottomUp(true), throughDC = bottomUp(false);
  EXPECT_TRUE(direct == throughDC);
  // Bottom row first: the last row of the picture is the first in memory.
  EXPECT_EQ(direct[10] & 0xFFFFFF, (DWORD)((GetRValue(ink) << 16) | (GetGValue(ink) << 8) | GetBValue(ink)));

  // Where the pixels could differ from the DC's, nothing is set.
  const POINT line[] = {{10, 10}, {10, 40}}, slant[] = {{10, 10}, {40, 40}};
  const DWORD two = 2;
  struct Refusal {
    const char* name;
    std::function<void(CDC*)> setup;
    const POINT* points;
    COLORREF colour;
  };
  const Refusal refusals[] = {
      {"a slanted line", [](CDC*) {}, slant, ink},
      {"XOR mode", [](CDC* dc) { dc->SetROP2(R2_XORPEN); }, line, ink},
      {"a clip region",
       [](CDC* dc) {
         HRGN rgn = ::CreateRectRgn(0, 0, 20, 20);
         ::SelectClipRgn(dc->m_hDC, rgn);
         ::DeleteObject(rgn);
       },
       line, ink},
      {"another mapping",
       [](CDC* dc) {
         dc->SetMapMode(MM_ANISOTROPIC);
         dc->SetWindowExt(1, 1);
         dc->SetViewportExt(2, 2);
       },
       line, ink},
      {"a palette colour", [](CDC*) {}, line, PALETTEINDEX(3)},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.name);
    BOOL result = TRUE;
    Rendering r(kW, kH, [&](CDC* dc) {
      dc->FillSolidRect(0, 0, kW, kH, kPaper);
      c.setup(dc);
      result = FillAxisLines(dc->m_hDC, c.points, &two, 1, c.colour);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(r.CountPixels(CRect(0, 0, kW, kH), kPaper), kW * kH);
  }
  // A compatible bitmap and a DC of the screen hold no pixels to set.
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP ddb = ::CreateCompatibleBitmap(screen, 20, 20);
  HGDIOBJ old = ::SelectObject(memory, ddb);
  EXPECT_FALSE(FillAxisLines(memory, line, &two, 1, ink));
  EXPECT_FALSE(FillAxisLines(screen, line, &two, 1, ink));
  ::SelectObject(memory, old);
  ::DeleteObject(ddb);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace
