// The chart's data: taking a security from the master list, what it asks of the
// feed, the user's parameters in its indicators and its price scale, the
// markers, the date labels, and the rules of its cursor, moves and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ParameterBytes.h"
#include "charts/tests/ChartTestSupport.h"
#include "indicators/IndicatorTable.h"

namespace {

using charttest::CRecordingFeed;
using charttest::CRecordingOwner;
using charttest::CTestSettings;
using charttest::DateOfDay;
using charttest::FeedScope;
using charttest::MakeSecurity;
using charttest::SettingsScope;

class ChartData : public ::testing::Test {
 protected:
  ChartData() : settingsScope(&settings), feedScope(&feed) {
    GetSecurityList().Clear();
    chart.SetOwner(&owner);
  }
  ~ChartData() override { GetSecurityList().Clear(); }

  // Puts a security into the master list.
  void AddToMaster(const CSecurity& security) {
    GetSecurityList().Add(security);
    GetSecurityList().RebuildIndex();
  }
  void LoadLaidOut(const CSecurity& security) {
    chart.SetSecurity(security);
    chart.Reload(FALSE, 0);
    chart.Layout(CRect(0, 0, 1000, 650));
    chart.ComputeVisibleRange();
  }

  CTestSettings settings;
  SettingsScope settingsScope;
  CRecordingFeed feed;
  FeedScope feedScope;
  CRecordingOwner owner;
  CChart chart;
};

TEST_F(ChartData, ConstructionTakesTheOptionsFromTheSettings) {
  CChart fresh;
  EXPECT_EQ(fresh.GetCycle(), kCycleDay);
  EXPECT_EQ(fresh.GetAdjustMode(), 2);
  EXPECT_EQ(fresh.GetDataOption(), 3);
  EXPECT_EQ(fresh.GetBarStep(), 6);
  EXPECT_EQ(fresh.GetStyle(), CChart::kStyleCandle);
  EXPECT_EQ(fresh.GetAxisMode(), kAxisPlain);
  EXPECT_TRUE(fresh.GetInfoWindow());
  fresh.SetAdjustMode(3);
  EXPECT_EQ(settings.m_adjust, 3);
  fresh.SetDataOption(4);
  EXPECT_EQ(settings.m_view, 4);
}

TEST_F(ChartData, LoadByCodeTakesTheMasterRecordOrNothing) {
  AddToMaster(MakeSecurity(kMarketSHQH, "cu0501", 40));
  chart.SetWindow(3, 9, 5);
  ASSERT_EQ(chart.LoadByCode("cu0501"), 1);
  EXPECT_STREQ(chart.GetSecurity().GetCode(), "cu0501");
  EXPECT_EQ(chart.GetSecurity().GetKLine(kCycleDay).GetSize(), 40);
  EXPECT_EQ(chart.GetFirstVisible(), -1);
  EXPECT_EQ(chart.GetCursor(), -1);
  EXPECT_STREQ(chart.GetPriceFormat(), "%.0f");
  // A code missing from the list leaves the copy as it was.
  EXPECT_EQ(chart.LoadByCode("zz9999"), 0);
  EXPECT_EQ(chart.LoadByCode(""), 0);
  EXPECT_STREQ(chart.GetSecurity().GetCode(), "cu0501");
}

TEST_F(ChartData, ReloadRefreshesTheCopyAndAsksForWhatIsMissing) {
  CSecurity master = MakeSecurity(kMarketJZWH, "1414", 30);
  AddToMaster(master);
  CSecurity stale = MakeSecurity(kMarketJZWH, "1414", 10);
  chart.SetSecurity(stale);
  ASSERT_EQ(chart.Reload(FALSE, 0), 1);
  EXPECT_EQ(chart.GetSeries().GetSize(), 30) << "the master's record is copied over the chart's";
  EXPECT_STREQ(chart.GetPriceFormat(), "%.4f");
  ASSERT_EQ(feed.ticks.size(), 1u);
  ASSERT_EQ(feed.infos.size(), 1u);
  EXPECT_EQ(feed.infos[0].kind, 1);
  EXPECT_EQ(feed.infos[0].date, 0xFFFFu) << "no titles yet: all of them";
  EXPECT_TRUE(feed.klines.empty()) << "the day series holds bars";

  // With titles held, only the newer ones; an empty cycle is asked for.
  InfoRecord record = {};
  record.dateValue = 20200105;
  GetSecurityList().GetRecordAt(0)->GetInfoArray(1).Add(record);
  chart.SetCycle(kCycleWeek);
  ASSERT_EQ(feed.infos.size(), 2u);
  EXPECT_EQ(feed.infos[1].date, 20200105u);
  ASSERT_EQ(feed.klines.size(), 1u);
  EXPECT_EQ(feed.klines[0].cycle, kCycleWeek);

  // Forced, for the history before the first bar.
  chart.SetCycle(kCycleDay);
  chart.Reload(TRUE, -1);
  ASSERT_EQ(feed.klines.size(), 2u);
  EXPECT_EQ(feed.klines[1].cycle, kCycleDay);
  EXPECT_EQ(feed.klines[1].bars, 30);
  EXPECT_NE(feed.klines[1].force, 0);

  // A chart without a security asks for nothing.
  CChart empty;
  EXPECT_EQ(empty.Reload(TRUE, 0), 0);
  EXPECT_EQ(feed.klines.size(), 2u);
}

TEST_F(ChartData, LiveQuoteMergesIntoTheDaySeries) {
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 5);
  QuoteFields& q = security.GetQuote();
  q.open = 200;
  q.high = 210;
  q.low = 195;
  q.last = 205;
  q.volume = 777;
  q.openInterest = 9;
  AddToMaster(security);
  // The feed's time: the day after the last bar.
  GetSecurityList().SetTradeDate(0);
  chart.SetSecurity(security);
  chart.Reload(FALSE, 0);
  chart.MergeLiveQuote();
  EXPECT_EQ(chart.GetSeries().GetSize(), 5) << "before the first code list there is no feed time";
  // The feed's time: the day after the last bar. Today's bar is added once.
  const uint32_t today = DateOfDay(5);
  GetSecurityList().SetTradeDate(ChinaTime(2020, 1, 6, 10, 30));
  ASSERT_EQ(today, 20200106u);
  for (int paint = 0; paint < 3; ++paint) chart.MergeLiveQuote();
  ASSERT_EQ(chart.GetSeries().GetSize(), 6);
  const KLineBar& bar = *chart.GetSeries().GetAt(5);
  EXPECT_EQ(bar.dateKey, today);
  EXPECT_FLOAT_EQ(bar.close, 205);
  EXPECT_FLOAT_EQ(bar.high, 210);
  EXPECT_FLOAT_EQ(bar.volume, 777);
  // Intraday series grow from the ticks instead.
  chart.SetCycle(kCycle5Min);
  chart.MergeLiveQuote();
  EXPECT_EQ(chart.GetSeries().GetSize(), 0);
  GetSecurityList().SetTradeDate(0);
}

TEST_F(ChartData, UsersParametersReachTheChartsIndicatorsAndDropOldResults) {
  LoadLaidOut(MakeSecurity(kMarketSHQH, "cu0501", 60));
  CIndicator* ma = chart.PrepareIndicator(kIndicatorMA);
  ASSERT_NE(ma, nullptr);
  double before = 0;
  ASSERT_TRUE(ma->CalculateByDays(&before, 59, 5, FALSE));
  // The user edits MA: the line the chart draws follows at once.
  settings.m_set.m_ma.m_days.SetAt(0, 2);
  ma = chart.PrepareIndicator(kIndicatorMA);
  EXPECT_EQ(static_cast<int>(ma->GetDayList()->GetAt(0)), 2);
  EXPECT_EQ(SaveParameterBytes(*ma), SaveParameterBytes(settings.m_set.m_ma));
  double after = 0;
  ASSERT_TRUE(ma->CalculateByDays(&after, 59, 2, FALSE));
  const CKLineSeries& s = chart.GetSeries();
  EXPECT_DOUBLE_EQ(after, (s.GetAt(58)->close + s.GetAt(59)->close) / 2.0);
  // Parameters as they were: the cached results stay.
  EXPECT_EQ(ma->GetCacheCount(), chart.PrepareIndicator(kIndicatorMA)->GetCacheCount());
  EXPECT_EQ(chart.PrepareIndicator(999), nullptr);
}

TEST_F(ChartData, PriceRangeHoldsTheOverlaysAsTheUserSetThem) {
  // A series that falls and then rises steeply: a long average lies far above
  // the last bars.
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& series = security.GetKLine(kCycleDay);
  for (int i = 0; i < 80; ++i) {
    const float p = i < 60 ? 300.0f - 4 * i : 60.0f + (i - 60);
    series.Add(charttest::DayBar(DateOfDay(i), p, p + 1, p - 1, p));
  }
  settings.SetLists({}, {});
  LoadLaidOut(security);
  double lo = 0, hi = 0;
  ASSERT_EQ(chart.GetPriceRange(70, 79, &lo, &hi), 1);
  EXPECT_DOUBLE_EQ(lo, 69);
  EXPECT_DOUBLE_EQ(hi, 80);
  // MA of 30 days over bars 70..79 reaches back into the high prices.
  settings.SetLists({kIndicatorMA}, {});
  settings.m_set.m_ma.m_days.RemoveAll();
  settings.m_set.m_ma.m_days.Add(30);
  ASSERT_EQ(chart.GetPriceRange(70, 79, &lo, &hi), 1);
  double ma70 = 0;
  ASSERT_TRUE(chart.PrepareIndicator(kIndicatorMA)->CalculateByDays(&ma70, 70, 30, FALSE));
  EXPECT_DOUBLE_EQ(hi, ma70);
  EXPECT_GT(hi, 80);
  EXPECT_EQ(chart.GetPriceRange(-1, 5, &lo, &hi), 0);
  // Bars that never moved have a span all the same.
  CSecurity flat = MakeSecurity(kMarketSHQH, "cu0501", 0);
  for (int i = 0; i < 10; ++i) flat.GetKLine(kCycleDay).Add(charttest::DayBar(DateOfDay(i), 100, 100, 100, 100));
  settings.SetLists({}, {});
  LoadLaidOut(flat);
  ASSERT_EQ(chart.GetPriceRange(0, 9, &lo, &hi), 1);
  EXPECT_DOUBLE_EQ(lo, 100);
  EXPECT_DOUBLE_EQ(hi, 103);
  EXPECT_EQ(chart.GetPriceRange(0, 80, &lo, &hi), 0);
}

TEST_F(ChartData, MarkersStandAtTheBarsOfTheirDates) {
  CSecurity security = MakeSecurity(kMarketJZWH, "1414", 300);
  auto title = [&](uint32_t date, uint16_t id) {
    InfoRecord r = {};
    r.dateValue = static_cast<int32_t>(date);
    r.id = id;
    security.GetInfoArray(1).Add(r);
  };
  title(DateOfDay(100), 1);  // before the window: no marker
  title(DateOfDay(200), 2);
  title(DateOfDay(200), 3);  // the same bar, next in the list: joins the marker
  title(DateOfDay(250), 4);
  title(DateOfDay(200), 5);  // the same bar again, not next: a marker of its own
  title(20991231, 6);        // no bar of that date
  LoadLaidOut(security);
  chart.BuildInfoMarkers();
  const std::vector<InfoMarker>& markers = chart.GetMarkers();
  ASSERT_EQ(markers.size(), 3u);
  // Bar 200 is the 22nd visible bar (window 179..299, step 6): centre 68 + 126 + 3.
  EXPECT_EQ(markers[0].rect, CRect(191, 19, 201, 29));
  EXPECT_EQ(markers[0].records.GetSize(), 2);
  EXPECT_EQ(markers[1].rect, CRect(68 + 6 * 71 + 3 - 6, 19, 68 + 6 * 71 + 3 + 4, 29));
  EXPECT_EQ(markers[2].rect, markers[0].rect);
  EXPECT_EQ(markers[2].records.GetSize(), 1);
  EXPECT_EQ(chart.HitMarker(CPoint(195, 20)), 0);
  EXPECT_EQ(chart.HitMarker(CPoint(195, 40)), -1);
}

TEST_F(ChartData, DateLabelsByCycle) {
  // Day bars over the turn of two months and a year.
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& days = security.GetKLine(kCycleDay);
  const uint32_t dates[] = {20191230, 20191231, 20200102, 20200103, 20200203, 20200204, 20200205};
  for (uint32_t d : dates) days.Add(charttest::DayBar(d, 10, 11, 9, 10));
  LoadLaidOut(security);
  auto narrow = [](const CString&) { return 1; };
  std::vector<DateLabel> labels = chart.BuildDateLabels(narrow);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].bar, 2);
  EXPECT_STREQ(labels[0].text, "01");
  EXPECT_EQ(labels[0].x, 68 + 2 * 6);
  EXPECT_EQ(labels[1].bar, 4);
  EXPECT_STREQ(labels[1].text, "02");
  // A label wider than the gap to the next one hides the next one.
  labels = chart.BuildDateLabels([](const CString&) { return 20; });
  ASSERT_EQ(labels.size(), 1u);

  // Week and month: the year.
  security.GetKLine(kCycleWeek) = days;
  chart.SetSecurity(security);
  chart.SetCycle(kCycleWeek);
  chart.ComputeVisibleRange();
  labels = chart.BuildDateLabels(narrow);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_STREQ(labels[0].text, "20");

  // Intraday: the day of the month, from the packed minute keys.
  CKLineSeries& minutes = security.GetKLine(kCycle60Min);
  const uint32_t packed[] = {3001021400u, 3001021500u, 3001030900u, 3001031000u, 3001060900u};
  for (uint32_t p : packed) {
    KLineBar bar = charttest::DayBar(20200102, 10, 11, 9, 10);
    bar.dateKey = p;
    minutes.Add(bar);
  }
  chart.SetSecurity(security);
  chart.SetCycle(kCycle60Min);
  chart.ComputeVisibleRange();
  labels = chart.BuildDateLabels(narrow);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_STREQ(labels[0].text, "03");
  EXPECT_STREQ(labels[1].text, "06");

  // Quarter, half-year and year have none.
  security.GetKLine(kCycleYear) = days;
  chart.SetSecurity(security);
  chart.SetCycle(kCycleYear);
  chart.ComputeVisibleRange();
  EXPECT_TRUE(chart.BuildDateLabels(narrow).empty());
}

TEST_F(ChartData, DateLabelOfTheFirstVisibleBarNeedsAnEarlierBar) {
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& days = security.GetKLine(kCycleDay);
  // 121 bars fit: 130 bars, the first visible (bar 9) starts February.
  for (int i = 0; i < 130; ++i) days.Add(charttest::DayBar(i < 9 ? 20200101 + i : 20200201 + (i - 9) % 28, 1, 2, 1, 1));
  LoadLaidOut(security);
  ASSERT_EQ(chart.GetFirstVisible(), 9);
  std::vector<DateLabel> labels = chart.BuildDateLabels([](const CString&) { return 1; });
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels[0].bar, 9);
  EXPECT_EQ(labels[0].x, 68);
}

TEST_F(ChartData, MovesAndTheirTargets) {
  LoadLaidOut(MakeSecurity(kMarketSHQH, "cu0501", 300));
  AddToMaster(chart.GetSecurity());
  // Without a cursor: left takes the last visible bar, right the first.
  EXPECT_EQ(chart.PrepareMove(-1), 299);
  EXPECT_EQ(chart.PrepareMove(1), 179);
  EXPECT_EQ(chart.PrepareMove(-115), 299) << "without a cursor the delta is not applied";
  chart.SetCursorIndex(250);
  EXPECT_EQ(chart.PrepareMove(-1), 249);
  EXPECT_EQ(chart.PrepareMove(115), 299) << "past the newest bar: the newest";
  EXPECT_EQ(chart.GetPageSize(), 115);
  EXPECT_TRUE(feed.klines.empty());
  // Before bar 0: more history is asked for, and the cursor stays on bar 0.
  chart.SetWindow(0, 120, 0);
  EXPECT_EQ(chart.PrepareMove(-1), 0);
  ASSERT_EQ(feed.klines.size(), 1u);
  EXPECT_NE(feed.klines[0].force, 0);
  EXPECT_EQ(feed.klines[0].bars, 300);

  // Pages of a narrow window move one bar.
  chart.SetWindow(10, 16, 12);
  EXPECT_EQ(chart.GetPageSize(), 1);
}

TEST_F(ChartData, ScrollingShowsTheBarWithTheSameLength) {
  LoadLaidOut(MakeSecurity(kMarketSHQH, "cu0501", 300));
  EXPECT_FALSE(chart.ScrollWindowTo(200));
  EXPECT_TRUE(chart.ScrollWindowTo(100));
  EXPECT_EQ(chart.GetFirstVisible(), 100);
  EXPECT_EQ(chart.GetLastVisible(), 220);
  EXPECT_TRUE(chart.ScrollWindowTo(250));
  EXPECT_EQ(chart.GetFirstVisible(), 130);
  EXPECT_EQ(chart.GetLastVisible(), 250);
}

TEST_F(ChartData, HomeAndEndWithoutACursorStepTheLowerPane) {
  struct Case {
    int id, end, home;
  } cases[] = {
      {1, 2, 16},   {2, 3, 16},   {3, 4, 2},    {9, 10, 8},   {10, 13, 9},  {11, 13, 10}, {12, 13, 10},
      {13, 14, 10}, {14, 15, 13}, {15, 16, 14}, {16, 2, 15},  {17, 2, 16},  {-1, 16, 1},  {103, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CChart::NextRingIndicator(c.id), c.end) << c.id;
    EXPECT_EQ(CChart::PreviousRingIndicator(c.id), c.home) << c.id;
  }
  settings.SetLists({1}, {3, 10});
  chart.StepLowerPane(TRUE);
  settings.SetLists({1}, {2});
  chart.StepLowerPane(FALSE);
  settings.SetLists({1}, {});
  chart.StepLowerPane(TRUE);
  EXPECT_EQ(owner.selected, (std::vector<int>{13, 16, 16}));
}

TEST_F(ChartData, ClicksFindTheirBarAndPane) {
  LoadLaidOut(MakeSecurity(kMarketSHQH, "cu0501", 300));
  settings.SetLists({12}, {3, 6});
  struct Case {
    CPoint point;
    int bar;
    int indicator;
  } cases[] = {
      {CPoint(68, 200), 179, 12},  {CPoint(73, 200), 179, 12}, {CPoint(74, 200), 180, 12},
      {CPoint(793, 200), 299, 12}, {CPoint(797, 200), -1, 12}, {CPoint(67, 200), -1, 0},   {CPoint(200, 450), 201, 3},
      {CPoint(200, 600), 201, 6},  {CPoint(200, 640), 201, 12}, {CPoint(200, 10), -1, 0},
      {CPoint(900, 200), -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chart.HitBar(c.point), c.bar) << c.point.x << "," << c.point.y;
    EXPECT_EQ(chart.IndicatorAt(c.point), c.indicator) << c.point.x << "," << c.point.y;
  }
  // No entry for a pane, no overlay: no indicator.
  settings.SetLists({}, {3});
  EXPECT_EQ(chart.IndicatorAt(CPoint(200, 600)), 0);
  EXPECT_EQ(chart.IndicatorAt(CPoint(200, 200)), 0);
}

TEST_F(ChartData, CursorIndexTellsWhetherThereWasOne) {
  EXPECT_EQ(chart.SetCursorIndex(5), 1);
  EXPECT_EQ(chart.SetCursorIndex(6), 0);
  EXPECT_EQ(chart.SetCursorIndex(-1), 0);
  EXPECT_EQ(chart.SetCursorIndex(-1), 1);
}

}  // namespace
