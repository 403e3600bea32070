// CRealTimeChart: one pane of the minute-chart view. It keeps its own copy of
// one security and shows it in one of two modes: the day's minute chart (a
// price line over a scale symmetric around the previous close, volume sticks
// for futures, a time axis fixed per market, a cursor with its readout,
// information markers and a quote panel at the right), or a full-pane list of
// the day's trades, page by page.
//
// Layout, scales, axis places, the range, hits, paging and the texts of the
// trade list and the readout are portable (RealTimeChart.cpp); drawing is the
// Windows half (RealTimeChartPaint.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "charts/Chart.h"
#include "charts/QuotePanels.h"
#include "market/InfoArray.h"
#include "market/Security.h"
#include "platform/classlib/base/ClassLib.h"

class CDC;
class CWnd;

// The view that shows minute charts: the window the panes draw on directly,
// and the information list a marker opens.
class IRealTimeChartOwner {
 public:
  virtual ~IRealTimeChartOwner() {}
  virtual CWnd* GetChartWindow() = 0;
  virtual void ShowInfoList(const char* code, const CInfoArray& records, int kind) = 0;
};

// A label of the time axis, centred at x.
struct MinuteAxisLabel {
  int x;
  const char* text;
};

// A vertical line of the grid.
struct MinuteGridLine {
  enum Style { kSolid, kWide, kDashed, kDotted };
  int x;
  int style;
};

// A piece of the price line, from a to b (b itself left out, as a line's end).
struct MinuteSegment {
  int ax, ay, bx, by;
};

// A volume stick from bottom up to top (top left out), in a colour slot.
struct MinuteStick {
  int x, top, bottom;
  int colour;
};

// What the price line and the volume sticks are scaled to.
struct MinuteRange {
  double reference;  // the previous close, or the middle of the day's range
  double low, high;
  double maxVolume;  // the largest minute volume, at least 10
};

class CRealTimeChart {
 public:
  enum Mode { kModeMinutes = 1, kModeTrades = 2 };
  static constexpr int kPanelWidth = 200;
  static constexpr int kInfoKind = 2;
  static constexpr int kTradeHeaderTop = 24;
  static constexpr int kTradeRowPitch = 16;

  CRealTimeChart();
  virtual ~CRealTimeChart();
  CRealTimeChart(const CRealTimeChart&) = delete;
  CRealTimeChart& operator=(const CRealTimeChart&) = delete;

  void SetOwner(IRealTimeChartOwner* owner) { m_pOwner = owner; }
  // The axis widths stay 58 and 42: the two values between are not used.
  void SetMargins(int titleHeight, int unusedLeft, int unusedRight, int timeAxisHeight, int rowPitch,
                  int panelWidth);
  void Reset();
  int LoadByCode(const char* code);
  int SetSecurity(const CSecurity& security);
  // Asks the feed for what the copy lacks: ticks, minutes, information titles.
  // A pane without a code asks for nothing (0).
  int RequestData();

  void SetMode(int mode, BOOL panelShown);
  int GetMode() const { return m_nMode; }
  void SetPanelShown(BOOL shown) { m_bPanelShown = shown ? TRUE : FALSE; }
  BOOL GetPanelShown() const { return m_bPanelShown; }
  void SetHidePanel(BOOL hide) { m_bHidePanel = hide ? TRUE : FALSE; }
  // Stores the cursor; 1 when there was none before.
  int SetCursorIndex(int index);
  int GetCursorIndex() const { return m_nCursor; }
  int GetFirstTradeShown() const { return m_nFirstTrade; }
  void SetFirstTradeShown(int first) { m_nFirstTrade = first; }

  const CSecurity& GetSecurity() const { return m_security; }
  const char* GetPriceFormat() const { return m_szPriceFormat; }
  int GetMinutesPerDay() const { return m_nMinutesPerDay; }
  BOOL IsForex() const;

  // ---- Layout and scales (portable).
  // Nothing happens for an empty rectangle: the previous layout stays.
  void Layout(const CRect& pane);
  const CRect& GetPaneRect() const { return m_rcPane; }
  const CRect& GetPricePlot() const { return m_rcPrice; }
  const CRect& GetVolumePlot() const { return m_rcVolume; }
  const CRect& GetPanelRect() const { return m_rcPanel; }
  const CRect& GetToggleRect() const { return m_rcToggle; }

  // x of a trading-minute index and of a time of the day.
  int IndexToX(int minuteIndex) const;
  int TimeToX(int32_t time) const;
  std::vector<MinuteAxisLabel> TimeAxisLabels() const;
  std::vector<MinuteGridLine> VerticalGridLines() const;
  // Rows of a plot: twice the row pairs of that pitch that fit its height.
  static int GridRows(int height, int rowPitch);
  // The half-span the grid widens the range to, for n price rows.
  static double GridHalfSpan(double reference, double low, double high, int rows, int decimals);
  MinuteRange ComputeRange() const;
  // A minute's own volume: its cumulative volume less that of the record
  // before (the first record's cumulative volume is its own).
  double MinuteVolume(int index) const;
  // y of a price inside low..high, clamped inside the plot; FALSE outside it.
  // A range of no span puts every price at the middle.
  BOOL PriceToY(double price, double low, double high, int* y) const;

  // The price line over low..high (the range as the grid widened it) and, for
  // futures, the volume sticks up to maxVolume.
  void BuildMinuteLines(double low, double high, double maxVolume, std::vector<MinuteSegment>* line,
                        std::vector<MinuteStick>* sticks) const;

  // The minute record under a point, -1 for none.
  int HitMinute(const CPoint& point) const;
  // The minute record a move by delta selects, -1 when there is none.
  int PrepareMove(int delta) const;
  int HitMarker(const CPoint& point) const;
  void BuildInfoMarkers();
  const std::vector<InfoMarker>& GetMarkers() const { return m_markers; }

  // ---- Trade list (portable).
  static int GetTradeColumns(const CRect& area, BOOL forex);
  static int GetTradeRows(const CRect& area);
  int GetTradeColumns(const CRect& area) const { return GetTradeColumns(area, IsForex()); }
  int GetTradePageSize() const;
  // The index of the first trade of the page shown (the last page for -1).
  int GetTradePageStart() const;
  void TradePageUp();
  void TradePageDown();
  // The page: the name line first, then one framed column of trades each.
  std::vector<PanelLayout> BuildTradePage() const;
  // The cursor readout's texts (its strip is filled by the caller).
  PanelLayout BuildCursorReadout() const;

  // ---- Drawing (Windows).
  void Draw(CDC* pDC, const CRect& rect, BOOL resetCursor);
  void CursorLeft();
  void CursorRight();
  void CursorHome();
  void CursorEnd();
  void MoveCursor(int delta);
  void SetCursorMinute(int index);
  void OnClick(const CPoint& point);

 private:
  void ApplyMarket();
  BOOL HasOwnerWindow() const;
  void DrawMinuteChart(CDC* pDC);
  int DrawGridAndScale(CDC* pDC, double reference, double* low, double* high, double maxVolume, int decimals);
  void DrawCursor(CDC* pDC);
  void DrawCursorReadout(CDC* pDC);
  void DrawInfoMarkers(CDC* pDC);
  void DrawPanelToggle(CDC* pDC);
  void DrawForexPanel(CDC* pDC);
  void DrawFuturesPanel(CDC* pDC);
  void DrawTradePage(CDC* pDC);
  // The trading minute of a time in the shown security's market.
  int TradingMinuteOf(int32_t time) const;

  int m_nTitleHeight;
  int m_nLeftAxisWidth;
  int m_nRightAxisWidth;
  int m_nTimeAxisHeight;
  int m_nRowPitch;
  int m_nPanelWidth;
  IRealTimeChartOwner* m_pOwner;
  CSecurity m_security;
  CRect m_rcPane;
  CRect m_rcToggle;
  int m_nMode;
  CRect m_rcPrice;
  CRect m_rcVolume;
  CRect m_rcPanel;
  BOOL m_bPanelShown;
  int m_nCursor;
  int m_nFirstTrade;
  std::vector<InfoMarker> m_markers;
  char m_szPriceFormat[12];
  int m_nMinutesPerDay;
  BOOL m_bHidePanel;
  // The trading minutes of the minutes around the day shown, by minute from
  // base, for one market; -1 where not yet asked. The market code breaks each
  // time down in local time, which a paint would otherwise pay for each of a
  // day's 1,440 minutes. A minute's local time and so its trading minute
  // depend only on the minute, and another market starts the table again.
  struct MinuteIndexCache {
    MarketTag market = 0;
    int32_t base = -1;
    std::vector<int16_t> index;
  };
  mutable MinuteIndexCache m_minuteIndex;
};
