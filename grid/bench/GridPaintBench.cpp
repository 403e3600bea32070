// A full paint of a 500-row, 20-column grid into a memory bitmap, timed on
// Windows (under Wine here): the painting needs the platform's drawing calls,
// which the native benchmark build does not have. Prints one table.
#include <cstdio>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "tests/support/BenchClock.h"
#include "tests/support/Dib32.h"

namespace {

using benchclock::Now;

const int kRows = 500;
const int kCols = 20;
const int kColWidth = 75;
const int kRowHeight = 22;

// A grid laid out in a bitmap of all its cells instead of a window.
class CBenchGrid : public CGridCtrl {
 public:
  CBenchGrid(int width, int height) : m_width(width), m_height(height) {
    LOGFONTA lf = GetGridLogFont();
    lf.lfHeight = 14;
    ApplyFont(lf);
  }
  CRect GetGridClientRect() const override { return CRect(0, 0, m_width, m_height); }

 private:
  int m_width, m_height;
};

}  // namespace

int main() {
  const int width = kCols * kColWidth, height = 25 + kRows * kRowHeight;
  CBenchGrid grid(width, height);
  grid.SetRowCount(kRows + 1);
  grid.SetColumnCount(kCols);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(3);
  grid.SetGridLines(GVL_NONE);
  grid.SetRowHeight(0, 25);
  for (int col = 0; col < kCols; ++col) grid.SetColumnWidth(col, kColWidth);
  CString text;
  for (int row = 0; row <= kRows; ++row) {
    if (row > 0) grid.SetRowHeight(row, kRowHeight);
    for (int col = 0; col < kCols; ++col) {
      text.Format(col == 2 ? "名称%d" : "%d.%04d", row, col * 37);
      grid.SetItemText(row, col, text);
      grid.SetItemFormat(row, col, col < 3 ? kGridFormatCentered : kGridFormatRight);
      grid.SetItemBkColour(row, col, RGB(0, 0, 0));
      grid.SetItemFgColour(row, col, (row + col) % 3 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    }
  }
  grid.SetSelectedRange(7, 0, 7, kCols - 1);

  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  void* bits = nullptr;
  HBITMAP bmp = zolttest::CreateDib32(mem, width, height, &bits);
  if (bmp == nullptr) {
    printf("no bitmap of %dx%d\n", width, height);
    return 1;
  }
  HGDIOBJ old = ::SelectObject(mem, bmp);
  CDC dc;
  dc.Attach(mem);

  const int kRuns = 10;
  std::vector<double> times;
  grid.OnDraw(&dc);  // warm-up: fonts and caches
  for (int i = 0; i < kRuns; ++i) {
    double start = Now();
    grid.OnDraw(&dc);
    ::GdiFlush();
    times.push_back(Now() - start);
  }
  dc.Detach();
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);

  double sum = 0, best = times[0];
  for (double t : times) {
    sum += t;
    if (t < best) best = t;
  }
  printf("%-28s  %-22s  %10s  %10s  %5s\n", "binary", "benchmark", "mean", "best", "runs");
  printf("%-28s  %-22s  %7.1f ms  %7.1f ms  %5d\n", "grid_paint_bench (Wine)", "GridFullPaint/500x20",
         sum / kRuns * 1000, best * 1000, kRuns);
  return 0;
}
