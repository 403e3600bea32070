// CChart: the engine behind a K-line chart. It holds its own copy of one
// security with its bar series, the period, bar style, price-axis mode, zoom
// step and visible window, and its own indicator set; laid out in a rectangle it
// paints a price pane, two indicator sub-panes, a date axis, the cursor readout
// and a quote panel at the right, double-buffered.
//
// The state, layout, windowing, scales, data and cursor rules are portable
// (Chart.cpp); drawing is the Windows half (ChartPaint.cpp, ChartCursor.cpp,
// ChartPainters.cpp). The chart's calls out go through its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/AxisScale.h"
#include "charts/LiveMerge.h"
#include "indicators/IndicatorPriceRange.h"
#include "indicators/IndicatorSet.h"
#include "market/InfoArray.h"
#include "market/Security.h"
#include "platform/classlib/base/ClassLib.h"

class CDC;
class CWnd;

// The view that shows a chart. It owns the window the chart draws on directly
// and answers what the chart cannot do itself.
class IChartOwner {
 public:
  virtual ~IChartOwner() {}
  // The window of direct drawing and invalidation; null while there is none.
  virtual CWnd* GetChartWindow() = 0;
  // The chart repainted itself on the window (a zoom, a scrolling cursor): the
  // owner draws again what it lays over the chart, on the same DC.
  virtual void OnChartRepainted(CDC* pDC) { (void)pDC; }
  // A marker was clicked: the information titles it stands for.
  virtual void ShowInfoList(const char* code, const CInfoArray& records, int kind) = 0;
  // A double click on a pane: the parameters of its indicator.
  virtual void OpenIndicatorParameters(int indicatorId) = 0;
  // Home or End without a cursor chose another indicator for the lower pane;
  // the application applies it to the settings and updates its views.
  virtual void SelectChartIndicator(int indicatorId) = 0;
};

// One 10 x 10 information marker over the price pane and the titles it stands for.
struct InfoMarker {
  CRect rect;
  CInfoArray records;
};

// A record joins the last marker when it stands at the same place; else it is
// a marker of its own.
void AddInfoMarker(std::vector<InfoMarker>* markers, const CRect& rect, const InfoRecord& record);

// A label of the date axis: the bar it stands at and its text.
struct DateLabel {
  int bar;
  int x;
  CString text;
};

class CChart {
 public:
  enum Style { kStyleCandle = 1, kStyleUSLine = 2, kStyleTower = 3, kStylePriceLine = 4 };
  enum Pass { kPassBody = 0, kPassTitle = 1 };
  // Price-to-y mappings over the plot.
  enum Mapping { kMapFull, kMapLogarithmic, kMapReduced };
  static constexpr int kPanelWidth = 200;
  static constexpr int kReadoutTop = 2 * 19;
  static constexpr int kToggleWidth = 20, kToggleHeight = 15;
  static constexpr int kMarkerSize = 10;

  CChart();
  virtual ~CChart();
  CChart(const CChart&) = delete;
  CChart& operator=(const CChart&) = delete;

  void SetOwner(IChartOwner* owner) { m_pOwner = owner; }
  IChartOwner* GetOwner() const { return m_pOwner; }
  // Title height, date-axis height, plot title strip, value-text origin and
  // pitch, default bar step.
  void SetMargins(int titleHeight, int dateAxisHeight, int plotStrip, int valueTextOrigin, int valueTextPitch,
                  int defaultStep);

  int GetCycle() const { return m_nCycle; }
  void SetCycle(int cycle);
  int GetAdjustMode() const { return m_nAdjustMode; }
  void SetAdjustMode(int mode);
  int GetDataOption() const { return m_nDataOption; }
  void SetDataOption(int option);
  int GetStyle() const { return m_nStyle; }
  void SetStyle(int style) { m_nStyle = style; }
  int GetAxisMode() const { return m_nAxisMode; }
  void SetAxisMode(int mode) { m_nAxisMode = mode; }
  BOOL GetInfoWindow() const { return m_bPanelShown; }
  void SetInfoWindow(BOOL shown) { m_bPanelShown = shown ? TRUE : FALSE; }
  BOOL GetHideToggle() const { return m_bHideToggle; }
  void SetHideToggle(BOOL hide) { m_bHideToggle = hide ? TRUE : FALSE; }

  // (-1, -1, -1): the next paint shows the newest bars without a cursor.
  void SetWindow(int first, int last, int cursor);
  int GetFirstVisible() const { return m_nFirst; }
  int GetLastVisible() const { return m_nLast; }
  int GetCursor() const { return m_nCursor; }
  int GetBarStep() const { return m_nStep; }
  // A step of the zoom ladder; any other value is refused (FALSE).
  BOOL SetBarStep(int step);
  // The rungs next to a step: wider bars, narrower bars (1 stays 1, 15 stays 15).
  static int WiderStep(int step);
  static int NarrowerStep(int step);

  // ---- Layout and scales (portable).
  // Nothing happens for an empty rectangle: the previous layout stays.
  void Layout(const CRect& client);
  const CRect& GetClientRect() const { return m_rcClient; }
  const CRect& GetPlotRect() const { return m_rcPlot; }
  const CRect& GetPricePaneRect() const { return m_rcPricePane; }
  const CRect& GetSubPaneRect(int pane) const { return pane == 0 ? m_rcSub1 : m_rcSub2; }
  const CRect& GetPanelRect() const { return m_rcPanel; }
  const CRect& GetColumnRect() const { return m_rcColumn; }
  const CRect& GetToggleRect() const { return m_rcToggle; }
  const CRect& GetReadoutRect() const { return m_rcReadout; }
  int GetPlotStrip() const { return m_nPlotStrip; }
  // The bars that fit the plot at the step, around the cursor; run at every paint.
  void ComputeVisibleRange();
  // 1 when the bar is visible and has a column; the outputs may be null.
  int GetBarRect(int index, CRect* column, int* bodyLeft, int* bodyRight, int* centre) const;
  // Lowest and highest price of the bars and of the price pane's overlays.
  int GetPriceRange(int first, int last, double* minimum, double* maximum);
  // y of a price over the plot in one of the mappings, for the range given.
  int PriceToY(double price, Mapping mapping, double minimum, double maximum) const;
  // The mapping the candles use in the current axis mode over that range.
  Mapping CandleMapping(double minimum) const;
  // The date labels of the visible bars; width gives a text's width in pixels.
  std::vector<DateLabel> BuildDateLabels(const std::function<int(const CString&)>& width);

  // ---- Data (portable).
  const CSecurity& GetSecurity() const { return m_security; }
  CKLineSeries& GetSeries() { return m_security.GetKLine(m_nCycle); }
  const char* GetPriceFormat() const { return m_szPriceFormat; }
  BOOL IsForex() const;
  int SetSecurity(const CSecurity& security);
  int LoadByCode(const char* code);
  void Reset();
  int Reload(BOOL force, int historyTime);
  // Folds the live quote into the last bar of a day or longer cycle.
  void MergeLiveQuote();
  void ClearIndicatorCaches();
  CIndicatorSet& GetIndicatorSet() { return m_indicators; }
  // The chart's instance of an indicator with the user's current parameters;
  // its results are dropped when the parameters changed. Null for no such id.
  CIndicator* PrepareIndicator(int id);

  // ---- Cursor and moves (portable rules).
  // Stores the cursor without drawing; 1 when none was set before.
  int SetCursorIndex(int index);
  // Bars a page left or right moves the cursor: the window less 5, at least 1.
  int GetPageSize() const { return m_nLast - m_nFirst - 5 > 1 ? m_nLast - m_nFirst - 5 : 1; }
  // The bar a move by delta selects; before bar 0 it asks for more history.
  int PrepareMove(int delta);
  // Shifts the window so that the bar is inside it; TRUE when it moved.
  BOOL ScrollWindowTo(int index);
  // Home and End without a cursor: the next indicator of the lower pane's ring.
  static int NextRingIndicator(int id);
  static int PreviousRingIndicator(int id);
  void StepLowerPane(BOOL forward);
  // The bar under a point of the chart column, -1 beside every bar.
  int HitBar(const CPoint& point) const;
  // The marker under a point, -1 for none.
  int HitMarker(const CPoint& point) const;
  // The indicator of the pane under a point (double click); 0 for none.
  int IndicatorAt(const CPoint& point);
  // The markers of the visible bars, rebuilt from the information titles.
  void BuildInfoMarkers();
  const std::vector<InfoMarker>& GetMarkers() const { return m_markers; }

  // ---- Drawing (Windows).
  void Draw(CDC* pDC, int left, int top, int right, int bottom, BOOL reset);
  void Paint(CDC* pDC = nullptr);
  void ZoomIn();
  void ZoomOut();
  void SetCursorBar(int index);
  void CursorLeft();
  void CursorRight();
  void PageLeft();
  void PageRight();
  void CursorHome();
  void CursorEnd();
  void OnClick(const CPoint& point);
  void OnDoubleClick(const CPoint& point);
  void DrawCursor(CDC* pDC);
  void RefreshCursorTexts();
  void DrawReadout(CDC* pDC, const CRect& rect);
  void DrawForexPanel(CDC* pDC);
  void DrawFuturesPanel(CDC* pDC);
  void DrawInfoMarkers(CDC* pDC);
  // Overlays of the price pane (MA, BOLL, BBI) and the painters of the sub-panes.
  void PaintOverlay(CDC* pDC, const CRect& pane, int pass, int id, double minimum, double maximum);
  void PaintSubPane(CDC* pDC, const CRect& pane, int pass, int id);
  static COLORREF GetLineColour(int line);
  // How each indicator is drawn (ChartPainters.cpp).
  struct LineSpec;
  struct PainterSpec;

 private:
  struct BarInk;
  // The memory DC of the last paint while its bitmap still holds what the
  // owner's window shows outside the price pane (which the view draws its
  // figures over), laid out as the paint was; null otherwise. EndWindowCopy
  // copies rectangles of it to the window and sets the DC back.
  CDC* BeginWindowCopy();
  void EndWindowCopy(CDC* window, const CRect* rects, int count);

  void DrawDateAxis(CDC* pDC);
  void DrawSubPanes(CDC* pDC);
  void DrawPricePane(CDC* pDC);
  void DrawBars(CDC* pDC, double minimum, double maximum);
  void DrawCandle(BarInk& ink, int index, const KLineBar& bar, double previousClose, double minimum, double maximum,
                  BOOL overlay);
  void DrawUSBar(BarInk& ink, int index, const KLineBar& bar, double minimum, double maximum);
  void DrawTowerColumn(BarInk& ink, int index, const KLineBar& previous, const KLineBar& bar, double minimum,
                       double maximum);
  void DrawPriceLineSegment(BarInk& ink, int index, const KLineBar& previous, const KLineBar& bar, double minimum,
                            double maximum);
  void DrawPanelToggle(CDC* pDC);
  void MoveCursor(int delta);
  BOOL HasOwnerWindow();
  void RepaintOnOwner(CDC* pDC);

  // Painters.
  int TitleBar() const;
  void PaintWithSpec(CDC* pDC, const CRect& pane, int pass, const PainterSpec& spec, double minimum, double maximum,
                     BOOL ownRange);
  void PaintDayLines(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, int id,
                     CIndicator* indicator);
  void PaintLines(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, int id,
                  CIndicator* indicator, const PainterSpec& spec);
  void PaintMACD(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, CIndicator* indicator);
  void PaintQuantity(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, int id,
                     CIndicator* indicator);
  void PaintCV(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, CIndicator* indicator);
  void PaintMIKE(CDC* pDC, const CRect& pane, int pass, CIndicator* indicator);
  void WriteShortTitle(CDC* pDC, const CRect& pane, const CString& name, BOOL clearStrip);
  // Each day count's value at the title bar, "<days><name> <value>", side by
  // side in the line colours.
  void WriteDayCountValues(CDC* pDC, const CRect& pane, CIndicator* indicator, const char* name,
                           const char* valueFormat);
  // One line per day count over the visible bars, in the line colours.
  void DrawDayCountLines(CDC* pDC, const CRect& pane, double minimum, double maximum, BOOL fullHeight,
                         CIndicator* indicator);
  // The values of one operation (`lines` 1..5: Calculate1..5, 0:
  // CalculateByDays of `days`) at the visible bars, as the painter's loop of
  // per-bar calls gives them, in one range call: bar i's line k at
  // line[k][i - m_nFirst] where ok[i - m_nFirst]. Returns the last bar
  // computed (below m_nFirst when the bars have no geometry, so none is asked).
  struct VisibleValues {
    std::vector<double> line[CIndicator::kLineCount];
    std::vector<unsigned char> ok;
  };
  int ComputeVisible(CIndicator* indicator, int lines, int days);

  int m_nTitleHeight;
  int m_nDateAxisHeight;
  int m_nPlotStrip;
  int m_nValueTextOrigin;
  int m_nValueTextPitch;
  int m_nDefaultStep;
  IChartOwner* m_pOwner;
  CRect m_rcClient;
  CSecurity m_security;
  int m_nCycle;
  int m_nAdjustMode;
  int m_nDataOption;
  int m_nCursor;
  int m_nFirst;
  int m_nLast;
  int m_nStep;
  CRect m_rcReadout;
  CRect m_rcPricePane;
  CRect m_rcPlot;
  CRect m_rcPanel;
  CRect m_rcColumn;
  CRect m_rcSub1;
  CRect m_rcSub2;
  int m_nStyle;
  CIndicatorSet m_indicators;
  std::vector<InfoMarker> m_markers;
  BOOL m_bPanelShown;
  int m_nAxisMode;
  char m_szPriceFormat[12];
  CRect m_rcToggle;
  BOOL m_bHideToggle;

  CIndicatorPriceRange m_priceRange;
  // The memory bitmap of the last paint, kept while the size and the kind of
  // DC stay (ChartPaint.cpp).
  std::shared_ptr<void> m_paintBuffer;
  // The title pass of a sub-pane follows its body pass in the same paint: what
  // the body drew stands and need not be drawn again.
  BOOL m_bTitleAfterBody;
  // The user's parameters last copied into each indicator, as saved bytes.
  std::map<int, std::string> m_copiedParameters;
  LiveFoldBase m_fold;
  VisibleValues m_visible;  // its memory kept from one paint to the next
};
