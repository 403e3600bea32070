// The 投资分析 chart in the host orlmain.exe under Wine and Xvfb: a scripted
// ledger over a generated index day file, its lines and bars where the series
// computed here put them, the cursor from keys and the mouse with its readouts,
// and the dialog resized, shrunk to nothing and back.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pecunor/NetValueScales.h"
#include "pecunor/NetValueSeries.h"
#include "pecunor/tests/SuiteFiles.h"
#include "tests/pecunor/HostSuite.h"
#include "tests/support/WindowDriver.h"

namespace {

using namespace pecunortest;

const int kChart = 6093;
const uint32_t kGreen = 0x00FF00, kRed = 0xFF0000, kYellow = 0xFFFF00, kWhite = 0xFFFFFF, kBlue = 0x0000FF;

const char* SUITE_CALL NoInitials(const char*) { return ""; }

// Sixty trading days from 2 January 2024: the index falls, 招商银行 rises.
std::vector<suitefiles::Day> TradingDays(uint32_t first, int step) {
  std::vector<suitefiles::Day> days;
  int y = 2024, m = 1, d = 2, weekday = 2;  // a Tuesday
  static const int lengths[] = {31, 29, 31, 30};
  while (days.size() < 60) {
    if (weekday != 6 && weekday != 0) days.push_back({y * 10000 + m * 100 + d, (uint32_t)((int)first + step * (int)days.size())});
    weekday = (weekday + 1) % 7;
    if (++d > lengths[m - 1]) {
      d = 1;
      m++;
    }
  }
  return days;
}

bool Near(uint32_t pixel, uint32_t colour, int tolerance = 60) {
  auto part = [](uint32_t c, int shift) { return (int)((c >> shift) & 0xFF); };
  for (int shift : {0, 8, 16})
    if (std::abs(part(pixel, shift) - part(colour, shift)) > tolerance) return false;
  return true;
}

// Whether a pixel near that colour lies in the rectangle.
bool AnyIn(const ScreenPixels& p, int left, int top, int right, int bottom, uint32_t colour) {
  for (int y = top; y < bottom; y++)
    for (int x = left; x < right; x++)
      if (Near(p.At(x, y), colour)) return true;
  return false;
}

class Chart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<suitefiles::Day> index = TradingDays(3000000, -6000), stock = TradingDays(30000, 300);
    sellDate = stock[30].date;
    ASSERT_TRUE(WriteBytes(suite.Root() + "\\DATA\\SHase\\Day\\000001.day", suitefiles::DayFile(index)));
    ASSERT_TRUE(WriteBytes(suite.Root() + "\\DATA\\SHase\\Day\\600036.day", suitefiles::DayFile(stock)));
    ASSERT_TRUE(WriteOneAccountLedger(suite.Root(), "戊帐户", "wu", {{"600036", "招商银行"}},
                                      {Rec(kDeposit, 20240102, 0, 0, 0, 50000), Rec(kBuy, 20240102, 0, 30, 1000, 5),
                                       Rec(kSell, sellDate, 0, 39, 500, 5)}));
    ASSERT_TRUE(suite.Start());
    ledger = suite.LogIn(0, "wu");
    ASSERT_NE(ledger, nullptr);
    chart = GetDlgItem(ledger, kChart);
    ASSERT_TRUE(IsWindowVisible(chart));
  }

  // The series and scales of the chart's size, computed here from the files.
  void Expect() {
    CStockTable table;
    CLedgerPaths paths(suite.Root().c_str());
    ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), NoInitials));
    book = std::make_unique<CLedgerBook>(paths, &table);
    book->stocks = ParseStockCurInfoFile(ReadFile(suite.Invest("StockCurInfo.vtl"))).entries;
    book->accounts = std::move(ParseTransactionFile(ReadFile(suite.Invest("Transaction.vtl"))).accounts);
    book->fees = DefaultFeeParameters();
    book->accounts[0]->selected = 1;
    book->BuildHoldings();
    SYSTEMTIME now;
    GetLocalTime(&now);
    ASSERT_EQ(series.LoadIndexSeries(book->accounts, ReadFile(std::string(paths.DayFile(false, "000001"))),
                                     now.wYear * 10000 + now.wMonth * 100 + now.wDay),
              CNetValueSeries::Load::kLoaded);
    ASSERT_TRUE(series.BuildNetValueSeries(*book));
    ASSERT_EQ(series.values.size(), 60u);
    RECT rc;
    GetClientRect(chart, &rc);
    scales = CNetValueScales(rc.right, rc.bottom);
    ASSERT_TRUE(scales.SetPoints(series.index.size()));
    ASSERT_TRUE(scales.SetRange(series.indexMin, series.indexMax));
  }

  // The lines and bars at points that lie clear of each other and of the cursor.
  void ExpectLinesAndBars(const ScreenPixels& p, int cursor) {
    for (size_t i : {5u, 12u, 25u, 33u, 47u, 58u}) {
      if ((int)i == cursor) continue;
      int x = scales.X(i);
      int green = scales.Y(series.index[i].change) - 1, red = scales.Y(series.ReturnRatio(i));
      ASSERT_GT(red + 3, 0);
      ASSERT_LT(red + 3, green) << i << ": the lines are not apart here";
      EXPECT_EQ(p.At(x, green), kGreen) << "index line at point " << i;
      EXPECT_EQ(p.At(x, red), kRed) << "return line at point " << i;
      int bar = scales.BarHeight(series.values[i].market, series.values[i].net);
      ASSERT_GE(bar, 3);
      EXPECT_EQ(p.At(x, scales.bandTop - 2), kYellow) << "position bar at point " << i;
      EXPECT_NE(p.At(x, scales.bandTop - bar - 2), kYellow) << "position bar at point " << i;
    }
  }

  ScreenPixels Shot() {
    ScreenPixels p;
    // Once the chart has painted: its black, and the axis at the right.
    WaitFor(
        [&] {
          p = CaptureClient(chart);
          return p.width == scales.width && p.At(scales.width - 10, 8) == 0 && p.At(scales.width - 50, 30) == 0x00C3C3;
        },
        10000);
    return p;
  }

  // The white cursor line stands at point i, and nowhere else of those asked.
  bool CursorAt(size_t i, std::initializer_list<size_t> elsewhere) {
    return WaitFor(
        [&] {
          ScreenPixels p = CaptureClient(chart);
          if (p.At(scales.X(i), 60) != kWhite || p.At(scales.X(i), scales.bandTop - 30) != kWhite) return false;
          for (size_t j : elsewhere)
            if (p.At(scales.X(j), 60) == kWhite && p.At(scales.X(j), scales.bandTop - 30) == kWhite) return false;
          return true;
        },
        5000);
  }

  Suite suite{"chart"};
  HWND ledger = nullptr, chart = nullptr;
  int32_t sellDate = 0;
  std::unique_ptr<CLedgerBook> book;
  CNetValueSeries series;
  CNetValueScales scales{0, 0};
};

TEST_F(Chart, LinesBarsCursorAndReadoutsWhereTheSeriesPutsThem) {
  Expect();
  ScreenPixels p = Shot();
  ASSERT_EQ(p.width, scales.width);
  EXPECT_TRUE(SavePixelsPng(p, std::string(PECUNOR_SUITES_DIR) + "/pecunor_chart.png"));
  EXPECT_TRUE(SaveWindowPng(ledger, std::string(PECUNOR_SUITES_DIR) + "/pecunor_chart_ledger.png"));
  ExpectLinesAndBars(p, 1);
  // The bars drop by half once half the stock is sold.
  size_t sold = 0;
  while (series.values[sold].date < sellDate) sold++;
  EXPECT_LT(scales.BarHeight(series.values[sold].market, series.values[sold].net),
            scales.BarHeight(series.values[sold - 1].market, series.values[sold - 1].net) * 3 / 4);
  int band = scales.bandTop;
  // The index fell while the return rose: a verdict from the negative rows.
  ASSERT_NE(series.Verdict(), nullptr);
  EXPECT_TRUE(AnyIn(p, 5, scales.height - 20, 300, scales.height - 6, 0x00C3C3));

  // The cursor starts on point 1; Left goes to 0, again to the last; Right on
  // the last goes to the first.
  EXPECT_TRUE(CursorAt(1, {0}));
  PostMessageA(chart, WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_TRUE(CursorAt(0, {1}));
  PostMessageA(chart, WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_TRUE(CursorAt(59, {0}));
  PostMessageA(chart, WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_TRUE(CursorAt(0, {59}));

  // Dragging selects the point under the mouse.
  int y = scales.bandTop - 30;
  PostMessageA(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(scales.X(20), y));
  EXPECT_TRUE(CursorAt(20, {0}));
  PostMessageA(chart, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(scales.X(30), y));
  EXPECT_TRUE(CursorAt(30, {20}));
  PostMessageA(chart, WM_LBUTTONUP, 0, MAKELPARAM(scales.X(30), y));
  PostMessageA(chart, WM_MOUSEMOVE, 0, MAKELPARAM(scales.X(40), y));  // the button is up: no selection
  p = CaptureClient(chart);
  EXPECT_EQ(p.At(scales.X(30), 60), kWhite);
  EXPECT_TRUE(SavePixelsPng(p, std::string(PECUNOR_SUITES_DIR) + "/pecunor_chart_cursor.png"));
  // The three readouts and the date box under the band.
  EXPECT_TRUE(AnyIn(p, 95, 2, 170, 14, kGreen));
  EXPECT_TRUE(AnyIn(p, 265, 2, 340, 14, kRed));
  EXPECT_TRUE(AnyIn(p, 452, 2, 530, 14, kYellow));
  EXPECT_TRUE(AnyIn(p, scales.X(30) - 40, band + 1, scales.X(30) + 40, band + 16, kBlue));
  EXPECT_FALSE(AnyIn(p, scales.X(10) - 20, band + 1, scales.X(10) + 20, band + 16, kBlue));
  // Months under the bars where they change (the date box stands clear of
  // them now), and nowhere between.
  size_t february = 0;
  while (series.values[february].date < 20240201) february++;
  EXPECT_TRUE(AnyIn(p, scales.X(0) - 1, band + 1, scales.X(0) + 8, band + 14, 0x00C3C3));
  EXPECT_TRUE(AnyIn(p, scales.X(february) - 1, band + 1, scales.X(february) + 8, band + 14, 0x00C3C3));
  EXPECT_FALSE(AnyIn(p, scales.X(10) - 1, band + 1, scales.X(10) + 8, band + 14, 0x00C3C3));
}

TEST_F(Chart, ResizedShrunkToNothingAndBackItRedrawsAtItsSize) {
  RECT dlg;
  GetWindowRect(ledger, &dlg);
  int w = dlg.right - dlg.left, h = dlg.bottom - dlg.top;
  auto chartSize = [&] {
    RECT rc;
    GetClientRect(chart, &rc);
    return std::make_pair((int)rc.right, (int)rc.bottom);
  };
  auto responds = [&] {
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(ledger, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &r) != 0;
  };
  // Larger: rebuilt at the new size.
  std::pair<int, int> before = chartSize();
  SetWindowPos(ledger, nullptr, 0, 0, w + 200, h + 120, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitFor([&] { return chartSize().first > 700; }, 10000)) << chartSize().first;
  Expect();
  ExpectLinesAndBars(Shot(), 1);
  // Smaller and smaller, to nothing: no scale to be had at the end, nothing hangs.
  for (int shrink : {500, 560, 590, 620, 1000, 5000}) {
    SetWindowPos(ledger, nullptr, 0, 0, std::max(1, w - shrink), std::max(1, h - shrink), SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(responds()) << shrink;
    ASSERT_TRUE(suite.Running());
  }
  // The chart itself at sizes the dialog's smallest frame does not reach: no
  // width beyond the 50 pixels of the axis, no plot height, nothing at all.
  for (SIZE size : {SIZE{50, 300}, SIZE{300, 41}, SIZE{30, 30}, SIZE{300, 7}, SIZE{0, 0}, SIZE{1, 1}}) {
    SetWindowPos(chart, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(responds()) << size.cx << "x" << size.cy;
  }
  // And back: the chart as at first.
  SetWindowPos(ledger, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitFor([&] { return chartSize() == before; }, 10000)) << chartSize().first << "x" << chartSize().second;
  ASSERT_TRUE(responds());
  Expect();
  ExpectLinesAndBars(Shot(), 1);
}

}  // namespace
