// Draws the 投资分析 chart of a net-value series into a device context of W x H
// pixels: frame and legend, percent axis, the index line, the position bars
// with their months, the return line and the verdict; and the cursor readout
// over it.
#pragma once

#include "pecunor/NetValueScales.h"
#include "pecunor/NetValueSeries.h"
#include "platform/classlib/win/ClassLibWin.h"

class CNetValuePainter {
 public:
  CNetValuePainter();

  // The frame and legend always; the rest when there is a series (null: none).
  // Gives the scales it drew by.
  CNetValueScales Paint(CDC& dc, int width, int height, const CNetValueSeries* series);
  // The cursor line at point i, the three readouts and the date box.
  void PaintCursor(CDC& dc, const CNetValueScales& scales, const CNetValueSeries& series, size_t i);

 private:
  void PaintLegend(CDC& dc, int w, int h);
  void PaintAxis(CDC& dc, const CNetValueScales& s);
  void PaintIndex(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series);
  void PaintBars(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series);
  void PaintReturn(CDC& dc, const CNetValueScales& s, const CNetValueSeries& series);

  CPen m_framePen, m_axisPen, m_gridPen, m_positionPen, m_returnPen, m_indexPen, m_cursorPen, m_boxPen;
  CBrush m_dateBrush;
  CFont m_font;
};

// The chart's colours.
const COLORREF kChartAxis = RGB(0, 195, 195), kChartFrame = RGB(0, 255, 255), kChartPosition = RGB(255, 255, 0),
               kChartReturn = RGB(255, 0, 0), kChartIndex = RGB(0, 255, 0);
