/*
 * Paints the net-value chart in layers and, on top of it, the readout for one point. Paint works
 * out the scales, draws through its helpers and hands the scales back, so that PaintCursor can
 * place its line on the same pixels. The pens, brush and font are made once in the constructor and
 * shared by all the drawing. The helpers select pens without putting the old ones back; Paint and
 * PaintCursor restore the device context at their end.
 */
#include "pecunor/NetValuePainter.h"

#include <algorithm>

CNetValuePainter::CNetValuePainter() {
  m_framePen.CreatePen(PS_SOLID, 1, kChartFrame);
  m_axisPen.CreatePen(PS_SOLID, 1, kChartAxis);
  m_gridPen.CreatePen(PS_DOT, 1, kChartAxis);
  m_positionPen.CreatePen(PS_SOLID, 1, kChartPosition);
  m_returnPen.CreatePen(PS_SOLID, 1, kChartReturn);
  m_indexPen.CreatePen(PS_SOLID, 1, kChartIndex);
  m_cursorPen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  m_boxPen.CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  m_dateBrush.CreateSolidBrush(RGB(0, 0, 255));
  m_font.CreateFont(-12, 0, 0, 0, 400, FALSE, FALSE, 0, 134, 3, 2, 1, 2, "宋体");
}

// A null or empty series gets the black background, frame and legend only. The pen and font found
// in the context are selected again at the end, so that none of the painter's own objects stays
// selected in it.
CNetValueScales CNetValuePainter::Paint(CDC& dc, int w, int h, const CNetValueSeries* series) {
  CNetValueScales scales(w, h);
  CFont* oldFont = dc.SelectObject(&m_font);
  CPen* oldPen = dc.SelectObject(&m_axisPen);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetBkMode(OPAQUE);
  PaintLegend(dc, w, h);
  if (series != nullptr && !series->index.empty()) {
    // Both scales are set before either result is tested. The index range also covers the returns
    // once BuildNetValueSeries has widened it, so one vertical scale serves both lines.
    bool x = scales.SetPoints(series->index.size());
    bool y = scales.SetRange(series->indexMin, series->indexMax);
    // Too small to hold a scale: the frame and legend, and the verdict.
    if (x && y) {
      // The axis comes first: in opaque mode the gaps of its dotted lines are filled with black,
      // which would cut through curves already drawn.
      PaintAxis(dc, scales);
      PaintIndex(dc, scales, *series);
      PaintBars(dc, scales, *series);
      PaintReturn(dc, scales, *series);
    }
    if (const char* verdict = series->Verdict()) {
      dc.SetTextColor(kChartAxis);
      dc.TextOut(5, h - 20, verdict);
    }
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
  return scales;
}

// Must agree with the bands of CNetValueScales: for h = 700 the line under the plot is at 490, one
// pixel below plotBottom, and the line under the bars at 600. LineTo leaves out its end pixel,
// hence the ends one pixel further at the corners.
void CNetValuePainter::PaintLegend(CDC& dc, int w, int h) {
  dc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  int band = 5 * h / 7;
  dc.SelectObject(&m_axisPen);
  dc.MoveTo(0, band - 10);
  dc.LineTo(w - 50, band - 10);
  dc.MoveTo(w - 50, 0);
  dc.LineTo(w - 50, band - 9);
  dc.MoveTo(0, 16);
  dc.LineTo(w - 50, 16);
  dc.SelectObject(&m_framePen);
  dc.MoveTo(0, 6 * h / 7);
  dc.LineTo(w - 50, 6 * h / 7);
  dc.MoveTo(w - 50, band - 10);
  dc.LineTo(w - 50, 6 * h / 7 + 1);
  struct Legend {
    int x;
    COLORREF color;
    const char* text;
  } legends[] = {{5, kChartIndex, "—上证指数"}, {175, kChartReturn, "—投资净值"}, {345, kChartPosition, "股票市值/净值"}};
  for (const Legend& l : legends) {
    dc.SetTextColor(l.color);
    dc.TextOut(l.x, 2, l.text);
  }
}

void CNetValuePainter::PaintAxis(CDC& dc, const CNetValueScales& s) {
  std::vector<int64_t> levels = s.AxisLevels();
  dc.SetTextColor(kChartAxis);
  for (size_t i = 0; i < levels.size(); i++) {
    int y = s.Y((double)levels[i]);
    CString label;
    label.Format("%3lld%%", (long long)levels[i]);
    dc.SelectObject(&m_axisPen);
    dc.MoveTo(s.width - 50, y);
    dc.LineTo(s.width - 46, y);
    dc.TextOut(s.width - 45, y - 7, label);
    // The lowest level lies at plotBottom, right above the frame line, and needs no grid line.
    if (i > 0) {
      dc.SelectObject(&m_gridPen);
      dc.MoveTo(s.width - 51, y);
      dc.LineTo(0, y);
    }
  }
}

void CNetValuePainter::PaintIndex(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series) {
  std::vector<POINT> points;
  points.reserve(series.index.size() + 1);
  // A lead-in from the left edge. It also gives Polyline the two points it needs when the series
  // has a single day. The series must not be empty, which Paint has checked.
  points.push_back({1, s.Y(series.index[0].change)});
  for (size_t i = 0; i < series.index.size(); i++) points.push_back({s.X(i), s.Y(series.index[i].change) - 1});
  dc.SelectObject(&m_indexPen);
  dc.Polyline(points.data(), (int)points.size());
}

void CNetValuePainter::PaintBars(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series) {
  // One call for every bar: a pair of points a bar.
  std::vector<POINT> ends;
  std::vector<DWORD> counts;
  ends.reserve(series.values.size() * 2);
  int bottom = s.bandTop;
  for (size_t i = 0; i < series.values.size(); i++) {
    const NetValuePoint& p = series.values[i];
    // Without a net value there is no ratio. BarHeight would give 0 and put the bar's end below
    // its start.
    if (p.net == 0) continue;
    int x = s.X(i);
    ends.push_back({x, bottom - 1});
    // With no market value the height is 1 and both ends fall on the same pixel, so the bar has no
    // length.
    ends.push_back({x, bottom - s.BarHeight(p.market, p.net)});
    counts.push_back(2);
  }
  if (!counts.empty()) {
    dc.SelectObject(&m_positionPen);
    ::PolyPolyline(dc.m_hDC, ends.data(), counts.data(), (DWORD)counts.size());
  }
  // The month under the bars wherever it changes.
  dc.SetTextColor(kChartAxis);
  int last = -1;
  for (size_t i = 0; i < series.values.size(); i++) {
    // 20240315 gives 315, then 3. Starting from -1, the first point is labelled too.
    int month = series.values[i].date % 10000 / 100;
    if (month == last) continue;
    last = month;
    CString text;
    text.Format("%d", month);
    dc.TextOut(s.X(i) - 1, bottom + 1, text);
  }
}

void CNetValuePainter::PaintReturn(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series) {
  // The first net value is the divisor of every return ratio.
  if (series.values.empty() || series.values[0].net < 0.0001) return;
  std::vector<POINT> points;
  points.reserve(series.values.size() + 1);
  int y0 = s.Y(series.ReturnRatio(0));
  // Point 0 is drawn at the left edge instead of X(0); the two points also make a valid line of a
  // single value.
  points.push_back({-1, y0});
  points.push_back({0, y0});
  for (size_t i = 1; i < series.values.size(); i++) points.push_back({s.X(i), s.Y(series.ReturnRatio(i))});
  dc.SelectObject(&m_returnPen);
  dc.Polyline(points.data(), (int)points.size());
}

void CNetValuePainter::PaintCursor(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series, size_t i) {
  // The two series can differ in length, as before the values are built. An index of -1 turned
  // into size_t is stopped here too.
  if (i >= series.index.size() || i >= series.values.size()) return;
  int h = s.height, band = 6 * h / 7;
  CFont* oldFont = dc.SelectObject(&m_font);
  CPen* oldPen = dc.SelectObject(&m_cursorPen);
  int x = s.X(i);
  dc.MoveTo(x, 19);
  dc.LineTo(x, band);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetBkMode(OPAQUE);
  CString text;
  text.Format(":  %.2f%%", series.index[i].change);
  dc.SetTextColor(kChartIndex);
  // The three readouts stand on the legend's row, each to the right of its caption.
  dc.TextOut(90, 2, text);
  text.Format(":  %.2f%%", series.ReturnRatio(i));
  dc.SetTextColor(kChartReturn);
  dc.TextOut(260, 2, text);
  const NetValuePoint& p = series.values[i];
  if (p.net != 0) {
    text.Format(":  %.2f%%", p.market * 100 / p.net);
    dc.SetTextColor(kChartPosition);
    dc.TextOut(447, 2, text);
  }
  // The date in a blue box with a yellow frame under the band, centred on the cursor.
  text.Format("%d", series.index[i].date);
  TEXTMETRICA tm = {};
  dc.GetTextMetrics(&tm);
  // Eight digits of 6 pixels make 54, three spare on each side. At x = 20 the centred box would
  // start at -7 and is moved to 0.
  int width = text.GetLength() * tm.tmAveCharWidth + 6;
  int left = (std::max)(0, x - width / 2);
  CBrush* oldBrush = dc.SelectObject(&m_dateBrush);
  dc.SelectObject(&m_boxPen);
  dc.Rectangle(left, band + 1, left + width, band + tm.tmHeight + 3);
  dc.SetTextColor(RGB(255, 255, 255));
  // The text is drawn opaque, so its background must match the box or black patches would show.
  dc.SetBkColor(RGB(0, 0, 255));
  dc.TextOut(left + 3, band + 2, text);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
}
