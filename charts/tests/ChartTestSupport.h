// What the chart tests share besides the settings (TestChartSettings.h): an
// owner and a feed that record what the chart asks of them, and securities
// with a known series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/Chart.h"
#include "charts/tests/TestChartSettings.h"
#include "market/FeedRequests.h"
#include "market/SecurityList.h"
#include "market/tests/ChinaTime.h"

namespace charttest {

class CRecordingFeed : public IFeedRequests {
 public:
  struct KLineCall {
    std::string code;
    int cycle;
    int bars;
    int force;
  };
  struct InfoCall {
    std::string code;
    int kind;
    uint32_t date;
  };
  int RequestKLines(const char* code, MarketTag, int cycle, const CKLineSeries& series, int force) override {
    klines.push_back({code, cycle, series.GetSize(), force});
    return 1;
  }
  int RequestTicks(const CSecurity& security) override {
    ticks.push_back(security.GetCode());
    return 1;
  }
  int RequestMinutes(const CSecurity&) override { return 0; }
  int RequestInfoList(const char* code, int kind, uint32_t date) override {
    infos.push_back({code, kind, date});
    return 1;
  }
  std::vector<KLineCall> klines;
  std::vector<std::string> ticks;
  std::vector<InfoCall> infos;
};

class FeedScope {
 public:
  explicit FeedScope(IFeedRequests* feed) { SetFeedRequests(feed); }
  ~FeedScope() { SetFeedRequests(nullptr); }
};

// The calls a chart makes on its owner.
class CRecordingOwner : public IChartOwner {
 public:
  CWnd* GetChartWindow() override { return window; }
  void OnChartRepainted(CDC*) override { ++repaints; }
  void ShowInfoList(const char* code, const CInfoArray& records, int kind) override {
    infoCode = code;
    infoCount = records.GetSize();
    infoKind = kind;
  }
  void OpenIndicatorParameters(int id) override { dialogs.push_back(id); }
  void SelectChartIndicator(int id) override { selected.push_back(id); }

  CWnd* window = nullptr;
  int repaints = 0;
  std::string infoCode;
  int infoCount = -1;
  int infoKind = 0;
  std::vector<int> dialogs;
  std::vector<int> selected;
};

// YYYYMMDD of a day counted from 2020-01-01 (weekends included).
inline uint32_t DateOfDay(int day) {
  int64_t days = DaysFromCivil(2020, 1, 1) + day;
  // civil from days
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return static_cast<uint32_t>((y + (m <= 2)) * 10000 + m * 100 + d);
}

inline KLineBar DayBar(uint32_t date, float open, float high, float low, float close, float volume = 1000,
                       float openInterest = 500) {
  KLineBar bar = {};
  bar.dateKey = date;
  bar.time = ChinaTime(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = volume;
  bar.openInterest = openInterest;
  return bar;
}

// count day bars from 2020-01-01, one per calendar day, around 100 with a
// deterministic zig-zag: bar i rises when i % 3 != 0.
inline void FillDays(CKLineSeries& series, int count, float base = 100) {
  series.RemoveAll();
  for (int i = 0; i < count; ++i) {
    const float open = base + static_cast<float>((i * 7) % 23);
    const float close = i % 3 != 0 ? open + 2 + (i % 5) : open - 2 - (i % 4);
    const float high = (open > close ? open : close) + 1 + (i % 3);
    const float low = (open < close ? open : close) - 1 - (i % 2);
    series.Add(DayBar(DateOfDay(i), open, high, low, close, 1000 + 37.0f * (i % 17), 5000 + 11.0f * i));
  }
}

// A security of a market with count day bars.
inline CSecurity MakeSecurity(MarketTag market, const char* code, int count) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName("Name");
  s.SetShortName("Short");
  FillDays(s.GetKLine(kCycleDay), count);
  return s;
}

}  // namespace charttest
