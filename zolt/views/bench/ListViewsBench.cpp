// The list views' two heavy jobs, each against a baseline timed in the same
// run: the daily-history list's refill with 2500 day bars against a straight
// loop that sets the same texts, formats and colours into a bare grid, drawing
// off in both; and 2000 rows printed into a metafile by the grid against plain
// text output of the same texts at the same places. Windows drawing calls, so
// a Windows program (under Wine here); prints one table.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "grid/GridCtrl.h"
#include "market/MarketTime.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "tests/support/BenchClock.h"
#include "zolt/views/HistoryListTable.h"

namespace {

using benchclock::Now;

const int kBars = 2500;
const int kPrintRows = 2000;
const int kRuns = 9;
const HistoryColours kColours = {RGB(0, 0, 0), RGB(255, 255, 0), RGB(192, 192, 192)};

// The medians of kRuns timings of each side, the two sides taken in turn so
// that a busy moment of the machine falls on both.
struct Pair {
  double measured, baseline;
};
template <typename Measured, typename Baseline>
Pair TimePair(Measured measured, Baseline baseline) {
  std::vector<double> a, b;
  measured();  // warm-up: fonts, caches, the heap's first growth
  baseline();
  for (int i = 0; i < kRuns; ++i) {
    double start = Now();
    measured();
    a.push_back(Now() - start);
    start = Now();
    baseline();
    b.push_back(Now() - start);
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return {a[kRuns / 2], b[kRuns / 2]};
}

CKLineSeries DayBars() {
  CKLineSeries series;
  int32_t time = 1262304000;  // 2010-01-01
  double price = 7.1234;
  for (int i = 0; i < kBars; ++i) {
    KLineBar bar = {};
    bar.time = time;
    bar.dateKey = (uint32_t)CMarketTime(time).GetDate();
    bar.open = (float)price;
    price += ((i * 7919) % 13 - 6) * 0.0011;
    bar.close = (float)price;
    bar.high = (float)(std::max(bar.open, bar.close) + 0.0042);
    bar.low = (float)(std::min(bar.open, bar.close) - 0.0037);
    series.Add(bar);
    time += 86400;
  }
  return series;
}

// What the baseline sets: the texts formatted once, before the timing, so the
// straight loop only stores them.
struct Cells {
  std::vector<CString> texts;  // row-major, kHistoryColumnCount a row
};
Cells FormatAll(const CKLineSeries& series) {
  Cells cells;
  for (int i = 0; i < series.GetSize(); ++i)
    for (int col = 0; col < kHistoryColumnCount; ++col) cells.texts.push_back(FormatBarCell(*series.GetAt(i), col, true));
  return cells;
}

// The bare grid the baseline fills: the same columns, drawing off.
void BaselineFill(CGridCtrl& grid, const Cells& cells) {
  grid.SetRedraw(FALSE);
  grid.SetRowCount(1);
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    grid.SetItemBkColour(0, col, kColours.background);
    grid.SetItemFgColour(0, col, kColours.headerText);
  }
  grid.SetRowHeight(0, kHistoryHeaderHeight);
  const int rows = (int)cells.texts.size() / kHistoryColumnCount;
  grid.SetRowCount(rows + 1);
  const CString* text = cells.texts.data();
  for (int row = 1; row <= rows; ++row) {
    grid.SetItemData(row, 0, row - 1);
    for (int col = 0; col < kHistoryColumnCount; ++col) {
      grid.SetItemFormat(row, col, col < 2 ? kGridFormatCentered : kGridFormatRight);
      grid.SetItemText(row, col, *text++);
      grid.SetItemBkColour(row, col, kColours.background);
      grid.SetItemFgColour(row, col, kColours.text);
    }
    grid.SetRowHeight(row, kHistoryRowHeight);
  }
  grid.SetRedraw(TRUE);
}

void ListFill(CGridCtrl& grid, const CKLineSeries& series) {
  grid.SetRedraw(FALSE);
  FillHistoryRows(grid, series, true, kColours);
  grid.SetRedraw(TRUE);
}

// A page's metafile as the print dialog's test mode gives it: the screen's
// measures, in memory here.
HDC CreatePageMetafile() {
  HDC screen = ::GetDC(nullptr);
  RECT frame = {0, 0, ::GetDeviceCaps(screen, HORZSIZE) * 100, ::GetDeviceCaps(screen, VERTSIZE) * 100};
  ::ReleaseDC(nullptr, screen);
  return ::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
}

// The grid's whole job into a fresh metafile: its page count.
int GridPrint(CGridCtrl& grid) {
  CDC dc;
  dc.Attach(CreatePageMetafile());
  dc.m_bPrinting = TRUE;
  CPrintInfo info;
  grid.OnBeginPrinting(&dc, &info);
  for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage)
    grid.OnPrint(&dc, &info);
  grid.OnEndPrinting(&dc, &info);
  const int pages = (int)info.GetMaxPage();
  ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc.Detach()));
  return pages;
}

// The same texts at the same places with nothing else: the page's mapping,
// the headings and the rows of each page by the grid's own page starts, each
// cell's text drawn once in its rectangle.
void PlainPrint(CGridCtrl& grid, const std::vector<int>& pageStarts, CSize charSize) {
  HDC dc = CreatePageMetafile();
  HFONT font = ::CreateFontA(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                             CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
  const int paperX = ::GetDeviceCaps(dc, HORZRES), paperY = ::GetDeviceCaps(dc, VERTRES);
  const int logicalX = grid.GetVirtualWidth() + 8 * charSize.cx;
  const int logicalY = (int)((long long)logicalX * paperY / paperX);
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowExtEx(dc, logicalX, logicalY, nullptr);
  ::SetViewportExtEx(dc, paperX, paperY, nullptr);
  ::SetBkMode(dc, TRANSPARENT);
  const int headingsTop = 3 * charSize.cy;
  for (size_t page = 0; page < pageStarts.size(); ++page) {
    const int first = pageStarts[page];
    const int end = page + 1 < pageStarts.size() ? pageStarts[page + 1] : grid.GetRowCount();
    ::SetWindowOrgEx(dc, -4 * charSize.cx, -headingsTop, nullptr);
    int top = 0;
    auto drawRow = [&](int row) {
      int x = 0;
      for (int col = 0; col < grid.GetColumnCount(); ++col) {
        const int width = grid.GetColumnWidth(col);
        RECT cell = {x, top, x + width - 1, top + grid.GetRowHeight(row) - 1};
        const CString& text = grid.GetItemText(row, col);
        ::DrawTextA(dc, text, text.GetLength(), &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        x += width;
      }
      top += grid.GetRowHeight(row);
    };
    drawRow(0);
    for (int row = first; row < end; ++row) drawRow(row);
  }
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
}

void PrintRow(const char* name, const Pair& p, double limit) {
  const double ratio = p.measured / p.baseline;
  printf("%-26s  %-34s  %8.2f ms  %8.2f ms  %6.2fx  %s %.1fx\n", "list_views_bench (Wine)", name,
         p.measured * 1000, p.baseline * 1000, ratio, ratio <= limit ? "within" : "OVER", limit);
}

}  // namespace

int main() {
  printf("%-26s  %-34s  %11s  %11s  %7s  %s\n", "binary", "benchmark", "measured", "baseline", "ratio", "goal");

  // The refill: the list's own code against storing the same cells.
  const CKLineSeries series = DayBars();
  const Cells cells = FormatAll(series);
  CGridCtrl list, bare;
  SetupHistoryColumns(list);
  SetupHistoryColumns(bare);
  const Pair refill = TimePair([&] { ListFill(list, series); }, [&] { BaselineFill(bare, cells); });
  for (int row = 0; row < list.GetRowCount(); ++row)
    for (int col = 0; col < kHistoryColumnCount; ++col)
      if (list.GetItemText(row, col) != bare.GetItemText(row, col)) {
        printf("the two grids differ at %d,%d\n", row, col);
        return 1;
      }
  PrintRow("HistoryRefill/2500 bars", refill, 1.5);

  // Printing: the grid's job against the bare texts of the same pages.
  CGridCtrl printed;
  SetupHistoryColumns(printed);
  FillHistoryRows(printed, series, true, kColours);
  printed.SetRowCount(kPrintRows + 1);
  int pages = 0;
  std::vector<int> starts;
  CSize charSize;
  const Pair print = TimePair(
      [&] {
        pages = GridPrint(printed);
        starts = printed.LayOutPrintPages(printed.GetPrintPageHeight());
        charSize = printed.GetPrintCharSize();
      },
      [&] { PlainPrint(printed, starts, charSize); });
  char name[64];
  snprintf(name, sizeof(name), "GridPrint/%d rows, %d pages", kPrintRows, pages);
  PrintRow(name, print, 2.0);
  return 0;
}
