// The indicator painters of CChart: one entry per indicator in the table
// below says how its lines are drawn and titled; six generic painters (a line
// per day count, one to five lines) and the painters of their own (MACD,
// volume, open interest, CV, MIKE) do the drawing. Every painter is called for
// the body (lines) and then for the title (texts in the pane's top strip).
#include <cmath>

#include "charts/Chart.h"
#include "charts/ChartResources.h"
#include "charts/ChartSettings.h"
#include "charts/DrawingHelpers.h"
#include "charts/LineBatch.h"
#include "indicators/IndicatorMACD.h"
#include "indicators/IndicatorMIKE.h"
#include "indicators/IndicatorNames.h"
#include "indicators/IndicatorTable.h"

namespace {

// The kind picks the branch in PaintSubPane. PaintOverlay tests for kPaintDayLines alone and hands
// all else to PaintLines, so an entry marked overlay must have one of the first two kinds. Volume
// and interest share PaintQuantity, which tells them apart by the indicator's id and not by the
// kind.
enum PainterKind { kPaintDayLines, kPaintLines, kPaintMACD, kPaintVolume, kPaintInterest, kPaintCV, kPaintMIKE };

}  // namespace

struct CChart::LineSpec {
  // Null where an entry has a single line: PaintLines then writes the indicator's short name. With
  // two or more lines it goes into a %s, so it must be set.
  const char* name;
  // An index for ChartColor, not a COLORREF.
  int colour;
};

// One row of the table. The overlay flag splits the entries between the two entry points:
// PaintOverlay turns away those without it, PaintSubPane those with it, so an id set for the wrong
// kind of pane draws no lines.
struct CChart::PainterSpec {
  int id;
  int kind;      // PainterKind
  // One to five. It bounds the loops over the five-element arrays in PaintLines and picks the
  // Calculate call in CalculateLines.
  int lines;     // of kPaintLines
  // Only the axis box of a sub-pane takes it; the values in the titles have formats of their own
  // in the painters.
  int decimals;  // of the axis labels
  bool overlay;  // drawn over the price pane
  LineSpec line[5];
};

namespace {

using Spec = CChart::PainterSpec;

// Every indicator a pane can show. DJ, P/V and SAR are drawn by no pane.
const Spec kPainters[] = {
    {kIndicatorMA, kPaintDayLines, 0, 0, true, {}},
    {kIndicatorBOLL, kPaintLines, 3, 0, true, {{"MB", 20}, {"UP", 17}, {"DOWN", 18}}},
    {kIndicatorBBI, kPaintLines, 1, 0, true, {{nullptr, 26}}},
    {kIndicatorDMI, kPaintLines, 4, 0, false, {{"+DI", 26}, {"-DI", 27}, {"ADX", 28}, {"ADXR", 29}}},
    {kIndicatorMACD, kPaintMACD, 0, 2, false, {}},
    {kIndicatorCCI, kPaintLines, 2, 0, false, {{"CCI", 26}, {"MA", 27}}},
    {kIndicatorBIAS, kPaintLines, 1, 2, false, {{nullptr, 26}}},
    {kIndicatorKDJ, kPaintLines, 3, 0, false, {{"K", 26}, {"D", 27}, {"J", 28}}},
    {kIndicatorROC, kPaintLines, 2, 0, false, {{"ROC", 26}, {"MA", 27}}},
    {kIndicatorRSI, kPaintDayLines, 0, 0, false, {}},
    {kIndicatorWR, kPaintLines, 1, 0, false, {{nullptr, 26}}},
    {kIndicatorOSC, kPaintLines, 2, 2, false, {{"OSC", 26}, {"MA", 27}}},
    {kIndicatorVOLUME, kPaintVolume, 0, 0, false, {}},
    {kIndicatorINTEREST, kPaintInterest, 0, 0, false, {}},
    {kIndicatorCR, kPaintLines, 5, 0, false, {{"CR", 26}, {"A", 27}, {"B", 28}, {"C", 29}, {"D", 30}}},
    {kIndicatorARBR, kPaintLines, 2, 0, false, {{"AR", 26}, {"BR", 27}}},
    {kIndicatorMIKE, kPaintMIKE, 0, 0, false, {}},
    {kIndicatorPSY, kPaintLines, 1, 0, false, {{nullptr, 26}}},
    {kIndicatorMTM, kPaintLines, 2, 0, false, {{"MTM", 26}, {"MA", 27}}},
    {kIndicatorCV, kPaintCV, 0, 0, false, {}},
    {kIndicatorUOS, kPaintLines, 2, 2, false, {{"UOS", 26}, {"MA", 27}}},
    {kIndicatorMAOSC, kPaintLines, 2, 2, false, {{"MAOSC", 26}, {"MA", 27}}},
    {kIndicator36BIAS, kPaintLines, 1, 2, false, {{nullptr, 26}}},
    {kIndicatorDPO, kPaintLines, 2, 2, false, {{"DPO", 26}, {"MA", 27}}},
    {kIndicatorKST, kPaintLines, 2, 2, false, {{"KST", 26}, {"MA", 27}}},
    {kIndicatorREI, kPaintLines, 1, 2, false, {{nullptr, 26}}},
    {kIndicatorDMKI, kPaintLines, 1, 2, false, {{nullptr, 26}}},
    {kIndicatorPCNT, kPaintLines, 2, 2, false, {{"PCNT", 26}, {"MA", 27}}},
    {kIndicatorHLC, kPaintLines, 2, 0, false, {{"HLC", 26}, {"MA", 27}}},
    {kIndicatorASI, kPaintLines, 1, 0, false, {{nullptr, 26}}},
    {kIndicatorATR, kPaintLines, 1, 0, false, {{nullptr, 26}}},
    {kIndicatorCDP, kPaintLines, 4, 0, false, {{"AH", 26}, {"NH", 27}, {"AL", 28}, {"NL", 29}}},
};

// Gives null for an id outside the table. PaintOverlay then does nothing, while PaintSubPane has
// by then cleared the box in its body pass, which is how a pane without an indicator comes out
// empty.
const Spec* FindPainter(int id) {
  for (const Spec& spec : kPainters)
    if (spec.id == id) return &spec;
  return nullptr;
}

// Value to y over a pane whose drawable height is h.
struct PaneScale {
  // The strip is the height kept for the title at the top, and h is what the value range is spread
  // over. ScaleOf fills in both.
  int top, bottom, strip, h;
  double minimum, maximum;
  // The minimum lands on bottom and the maximum h rows above it. With bottom 200, h 158 and a
  // range of 0 to 100, the value 50 gives 200 - 79 = 121 and 100 gives 42.
  int Y(double v) const {
    const double y = bottom - h * (v - minimum) / (maximum - minimum);
    // The first test catches NaN, which differs from itself; the others catch results too large to
    // cast to int. The value returned for them lies far above any pane, so Inside refuses it and
    // no segment is drawn to it.
    if (!(y == y) || y > 1e9 || y < -1e9) return -1000000000;
    return static_cast<int>(y);
  }
  // Bottom itself counts as inside, because a value equal to the minimum maps exactly there. Clip
  // is one row stricter.
  bool Inside(int y) const { return top + strip <= y && y <= bottom; }
  // Into the pane's rows, whose last is bottom - 1.
  int Clip(int y) const { return y < top + strip ? top + strip : y > bottom - 1 ? bottom - 1 : y; }
};

// Without fullHeight two rows stay free under the title strip: a pane from 20 to 200 with a strip
// of 20 has h 158, and its maximum lies at 42 instead of 40. Whatever shares a pane must pass the
// same flag, or its lines and bars stand on different scales.
PaneScale ScaleOf(const CRect& pane, int strip, double minimum, double maximum, bool fullHeight) {
  const int h = pane.bottom - pane.top - strip - (fullHeight ? 0 : 2);
  return PaneScale{pane.top, pane.bottom, strip, h, minimum, maximum};
}

// Values of one bar for a title; the body takes its values in bulk through ComputeVisible. The
// array v needs room for the given number of lines, and a count outside one to five gives FALSE
// with v untouched.
BOOL CalculateLines(CIndicator& indicator, int lines, double* v, int index, BOOL usePrevious) {
  switch (lines) {
    case 1:
      return indicator.Calculate1(&v[0], index, usePrevious);
    case 2:
      return indicator.Calculate2(&v[0], &v[1], index, usePrevious);
    case 3:
      return indicator.Calculate3(&v[0], &v[1], &v[2], index, usePrevious);
    case 4:
      return indicator.Calculate4(&v[0], &v[1], &v[2], &v[3], index, usePrevious);
    case 5:
      return indicator.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], index, usePrevious);
    default:
      return FALSE;
  }
}

// One polyline being drawn: the previous point and where the segments go.
struct LinePen {
  // Segments are gathered here and drawn in one colour after the walk over the bars.
  CLineBatch batch;
  // The y the next segment starts from. The 0 it begins with is no real point: the painters
  // replace it at the first usable bar before they draw anything.
  int previousY = 0;
};

}  // namespace

// Repeats the six colours from 26 to 31. The second modulo keeps a negative line in range too: 7
// gives 27, and -1 gives 26 + 5 = 31.
COLORREF CChart::GetLineColour(int line) { return ChartColor(26 + ((line % 6) + 6) % 6); }

// The bar whose values the titles show: the cursor's, or else the last of the whole series, which
// need not be a visible one. It is -1 without bars. The cursor's index is not checked against the
// series here, so a caller that reads the bar itself has to do that.
int CChart::TitleBar() const {
  if (m_nCursor >= 0) return m_nCursor;
  const int count = m_security.GetKLine(m_nCycle).GetSize();
  return count > 0 ? count - 1 : -1;
}

// Fills m_visible for the bars from m_nFirst to the returned index, the entry of bar i being at i
// - m_nFirst. The buffers are shared, so the results must be used before the next call. With a
// window of 100 to 159 and 150 bars it returns 149 and fills 50 entries. When nothing can be drawn
// it returns m_nFirst - 1, and the callers' loops do not run.
int CChart::ComputeVisible(CIndicator* indicator, int lines, int days) {
  const int count = GetSeries().GetSize();
  const int last = m_nLast < count - 1 ? m_nLast : count - 1;
  // The visible bars all have the first one's width and height, or none has.
  if (last < m_nFirst || !GetBarRect(m_nFirst, nullptr, nullptr, nullptr, nullptr)) return m_nFirst - 1;
  const size_t n = static_cast<size_t>(last - m_nFirst + 1);
  // The buffers grow and are never shrunk here, which saves allocations from paint to paint.
  // Entries past n may hold results of an earlier call, so a reader must stop at the returned
  // index.
  if (m_visible.ok.size() < n) m_visible.ok.resize(n);
  // Lines that were not asked for keep a null pointer.
  double* out[CIndicator::kLineCount] = {};
  // A calculation by day count yields one line, though kRangeByDays is passed in place of a line
  // count.
  for (int k = 0; k < (lines == CIndicator::kRangeByDays ? 1 : lines); ++k) {
    if (m_visible.line[k].size() < n) m_visible.line[k].resize(n);
    out[k] = m_visible.line[k].data();
  }
  indicator->CalculateRange(lines, m_nFirst, last, out, m_visible.ok.data(), days);
  return last;
}

void CChart::WriteShortTitle(CDC* pDC, const CRect& pane, const CString& name, BOOL clearStrip) {
  const COLORREF back = ChartColor(15);
  // One pixel is left out at the pane's edges so that the frame survives. Clearing matters when a
  // title is written again for another bar, since a shorter text would leave the end of the old
  // one standing.
  if (clearStrip) pDC->FillSolidRect(CRect(pane.left + 1, pane.top + 1, pane.right - 1, pane.top + m_nPlotStrip - 1), back);
  DrawTextAt(pDC, pane.left + 5, pane.top + 1, name, TA_LEFT | TA_TOP, 14, back, ChartColor(24));
}

// The range comes from the caller, because an overlay is drawn against the prices of the pane; a
// sub-pane asks its indicator for the range instead. The pass goes on unchanged to the painter.
void CChart::PaintOverlay(CDC* pDC, const CRect& pane, int pass, int id, double minimum, double maximum) {
  const PainterSpec* spec = FindPainter(id);
  if (pDC == nullptr || spec == nullptr || !spec->overlay) return;
  if (m_nFirst < 0 || m_nLast < 0 || m_nFirst > m_nLast) return;
  CIndicator* indicator = PrepareIndicator(id);
  if (indicator == nullptr) return;
  if (spec->kind == kPaintDayLines) PaintDayLines(pDC, pane, pass, minimum, maximum, id, indicator);
  else PaintLines(pDC, pane, pass, minimum, maximum, id, indicator, *spec);
}

// The body pass has to come before the title pass, since it clears the pane. A title pass may also
// come alone, as it does when the cursor moves.
void CChart::PaintSubPane(CDC* pDC, const CRect& pane, int pass, int id) {
  if (pDC == nullptr) return;
  if (pass == kPassBody) {
    const COLORREF back = ChartColor(15), frame = ChartColor(16);
    pDC->FillSolidRect(&pane, back);
    // The axis labels stand left of the pane, outside its rectangle, so this area needs a fill of
    // its own.
    pDC->FillSolidRect(CRect(m_rcClient.left, pane.top, pane.left - 1, pane.bottom), back);
    pDC->Draw3dRect(&pane, frame, frame);
  }
  const PainterSpec* spec = FindPainter(id);
  if (spec == nullptr || spec->overlay) return;
  if (m_nFirst < 0 || m_nLast < 0 || m_nFirst > m_nLast) return;
  CIndicator* indicator = PrepareIndicator(id);
  if (indicator == nullptr) return;
  // MIKE is a table of numbers without an axis, so it leaves before the range is asked for and
  // cannot be stopped by a missing or flat one.
  if (spec->kind == kPaintMIKE) {
    PaintMIKE(pDC, pane, pass, indicator);
    return;
  }
  double minimum = 0, maximum = 0;
  if (!indicator->GetMinMaxInfo(m_nFirst, m_nLast, &minimum, &maximum)) return;
  // A flat range has no scale to draw on.
  if (!(maximum > minimum)) return;
  // Right after the body the labels stand already; the frame and rows are
  // drawn again over the lines.
  const int box = pass == kPassTitle && m_bTitleAfterBody
                      ? DrawAxisBoxRows(pDC, pane, m_nPlotStrip, 5)
                      : DrawAxisBox(pDC, pane, m_nPlotStrip, 5, minimum, maximum, FALSE, TRUE, spec->decimals);
  if (!box) return;
  switch (spec->kind) {
    case kPaintDayLines:
      PaintDayLines(pDC, pane, pass, minimum, maximum, id, indicator);
      break;
    case kPaintLines:
      PaintLines(pDC, pane, pass, minimum, maximum, id, indicator, *spec);
      break;
    case kPaintMACD:
      PaintMACD(pDC, pane, pass, minimum, maximum, indicator);
      break;
    case kPaintVolume:
    case kPaintInterest:
      PaintQuantity(pDC, pane, pass, minimum, maximum, id, indicator);
      break;
    case kPaintCV:
      PaintCV(pDC, pane, pass, minimum, maximum, indicator);
      break;
  }
}

// Writes one text per day count, such as "5MV 1200", each in a slot of fixed width. With the pane
// from 50 to 420, an origin of 100 and a pitch of 90, the slots start at 150, 240 and 330; the
// third ends exactly at 420 and is still written, the fourth is not. The valueFormat must take one
// double.
void CChart::WriteDayCountValues(CDC* pDC, const CRect& pane, CIndicator* indicator, const char* name,
                                 const char* valueFormat) {
  const CDWordArray* days = indicator->GetDayList();
  const int bar = TitleBar();
  if (days == nullptr || bar < 0) return;
  CFont* oldFont = SelectChartFont(pDC, 12);
  pDC->SetBkColor(ChartColor(15));
  for (int k = 0; k < days->GetSize(); ++k) {
    const int x = pane.left + m_nValueTextOrigin + m_nValueTextPitch * k;
    if (x + m_nValueTextPitch > pane.right) break;
    double v = 0;
    // A day count without a value leaves its slot empty; the later texts keep their places.
    if (!indicator->CalculateByDays(&v, bar, static_cast<int>((*days)[k]), FALSE)) continue;
    CString value, text;
    value.Format(valueFormat, v);
    text.Format("%d%s %s", static_cast<int>((*days)[k]), name, value.GetString());
    // The colour follows the position in the day list, as in DrawDayCountLines, so a text matches
    // its line.
    pDC->SetTextColor(GetLineColour(k));
    pDC->TextOut(x, pane.top + 1, text);
  }
  pDC->SelectObject(oldFont);
}

// Each day count is computed and drawn before the next, because ComputeVisible writes all of them
// to the same line buffer.
void CChart::DrawDayCountLines(CDC* pDC, const CRect& pane, double minimum, double maximum, BOOL fullHeight,
                               CIndicator* indicator) {
  const CDWordArray* days = indicator->GetDayList();
  if (days == nullptr) return;
  const PaneScale scale = ScaleOf(pane, m_nPlotStrip, minimum, maximum, fullHeight != FALSE);
  for (int k = 0; k < days->GetSize(); ++k) {
    const int end = ComputeVisible(indicator, CIndicator::kRangeByDays, static_cast<int>((*days)[k]));
    LinePen pen;
    bool started = false;
    for (int i = m_nFirst; i <= end; ++i) {
      if (!m_visible.ok[i - m_nFirst]) continue;
      int x = 0;
      // The result needs no check: ComputeVisible has already found that the first visible bar has
      // a rectangle, and then the others have one too.
      GetBarRect(i, nullptr, nullptr, nullptr, &x);
      const int y = scale.Y(m_visible.line[0][i - m_nFirst]);
      if (!started) {
        pen.previousY = y;
        started = true;
      } else if (scale.Inside(pen.previousY) && scale.Inside(y)) {
        pen.batch.Segment(x - m_nStep, pen.previousY, x, y);
        pen.previousY = y;
      }
    }
    pen.batch.Draw(pDC, GetLineColour(k));
  }
}

// Serves the price pane and the sub-panes alike. An indicator without a day list gets neither
// lines nor title.
void CChart::PaintDayLines(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, int id,
                           CIndicator* indicator) {
  if (indicator->GetDayList() == nullptr) return;
  if (pass == kPassTitle) {
    const CString name = GetIndicatorShortName(id);
    WriteShortTitle(pDC, pane, name, TRUE);
    WriteDayCountValues(pDC, pane, indicator, name, "%.4f");
    return;
  }
  DrawDayCountLines(pDC, pane, minimum, maximum, FALSE, indicator);
}

// The title pass writes the values of the title bar; the body pass draws the lines over the
// visible bars. Both take their colours from the table's entry, so texts and lines agree.
void CChart::PaintLines(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, int id,
                        CIndicator* indicator, const PainterSpec& spec) {
  const int lines = spec.lines;
  double v[5];
  if (pass == kPassTitle) {
    const CString name = GetIndicatorShortName(id);
    WriteShortTitle(pDC, pane, name, TRUE);
    CFont* oldFont = SelectChartFont(pDC, 12);
    pDC->SetBkColor(ChartColor(15));
    const int bar = TitleBar();
    // Gives each value a defined start before the calculation fills it in.
    for (int k = 0; k < lines; ++k) v[k] = minimum;
    if (bar >= 0 && CalculateLines(*indicator, lines, v, bar, FALSE)) {
      for (int k = 0; k < lines; ++k) {
        const int x = pane.left + m_nValueTextOrigin + m_nValueTextPitch * k;
        // A text that would touch the right edge is left out. Unlike in WriteDayCountValues, an
        // exact fit is refused here as well.
        if (x + m_nValueTextPitch >= pane.right) continue;
        CString text;
        // An indicator with one line has no line name in the table, and a null must not reach %s.
        if (lines == 1) text.Format("%s  %.4f", name.GetString(), v[k]);
        else text.Format("%s %.4f", spec.line[k].name, v[k]);
        pDC->SetTextColor(ChartColor(spec.line[k].colour));
        pDC->TextOut(x, pane.top + 1, text);
      }
    }
    pDC->SelectObject(oldFont);
    return;
  }
  const PaneScale scale = ScaleOf(pane, m_nPlotStrip, minimum, maximum, false);
  LinePen pens[5];
  bool started = false;
  const int end = ComputeVisible(indicator, lines, 0);
  for (int i = m_nFirst; i <= end; ++i) {
    const int j = i - m_nFirst;
    if (!m_visible.ok[j]) continue;
    int x = 0;
    GetBarRect(i, nullptr, nullptr, nullptr, &x);
    int y[5];
    bool inside = true;
    // Before the first usable bar previousY is still 0, so the result means nothing then; the test
    // of started below comes first and leaves it unread.
    for (int k = 0; k < lines; ++k) {
      y[k] = scale.Y(m_visible.line[k][j]);
      inside = inside && scale.Inside(y[k]) && scale.Inside(pens[k].previousY);
    }
    if (!started) {
      // The first usable bar gives only the starting points, as a segment needs two.
      for (int k = 0; k < lines; ++k) pens[k].previousY = y[k];
      started = true;
      continue;
    }
    // A point outside the pane takes every line's segment of this bar.
    if (!inside) continue;
    for (int k = 0; k < lines; ++k) {
      pens[k].batch.Segment(x - m_nStep, pens[k].previousY, x, y[k]);
      pens[k].previousY = y[k];
    }
  }
  // Drawn in the table's order: where lines cross, the later one lies on top.
  for (int k = 0; k < lines; ++k) pens[k].batch.Draw(pDC, ChartColor(spec.line[k].colour));
}

// Of the four computed lines, the third is DIF and the fourth DEA. The stick shows twice their
// difference: DIF 1.5 and DEA 1.2 give a stick from zero to 0.6. The title texts are written
// during the same walk, so they appear only when the title bar is among the visible bars and has a
// result.
void CChart::PaintMACD(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum,
                       CIndicator* indicator) {
  if (pass == kPassTitle) WriteShortTitle(pDC, pane, GetIndicatorShortName(kIndicatorMACD), FALSE);
  const PaneScale scale = ScaleOf(pane, m_nPlotStrip, minimum, maximum, true);
  const int titleBar = TitleBar();
  // Both texts are dropped in a pane narrower than 300 pixels, as the second one starts 270 pixels
  // from the left.
  const bool texts = pass == kPassTitle && pane.left + 300 <= pane.right;
  const int zero = scale.Y(0.0);
  // Right after the body pass its sticks and lines stand: drawing them again
  // over the rows drawn again gives the same pixels.
  const bool redraw = !(pass == kPassTitle && m_bTitleAfterBody);
  CLineBatch up, down;
  LinePen dif, dea;
  bool started = false;
  const int end = ComputeVisible(indicator, 4, 0);
  for (int i = m_nFirst; i <= end; ++i) {
    if (!m_visible.ok[i - m_nFirst]) continue;
    int x = 0;
    GetBarRect(i, nullptr, nullptr, nullptr, &x);
    const double d = m_visible.line[2][i - m_nFirst], e = m_visible.line[3][i - m_nFirst];
    const int yDif = scale.Y(d), yDea = scale.Y(e), yBar = scale.Y(2 * (d - e));
    // This stands before the tests of redraw and started, so the texts are written also when no
    // lines are drawn again and when the title bar is the first usable one.
    if (texts && i == titleBar) {
      // With an indicator of another class the cast gives null, and the periods are shown as 0.
      const CIndicatorMACD* macd = dynamic_cast<const CIndicatorMACD*>(indicator);
      CFont* oldFont = SelectChartFont(pDC, 12);
      pDC->SetBkColor(ChartColor(15));
      CString text;
      text.Format("EMA(%d) EMA(%d) DIF %.4f ", macd ? macd->m_nShortPeriod : 0, macd ? macd->m_nLongPeriod : 0, d);
      pDC->SetTextColor(ChartColor(26));
      pDC->TextOut(pane.left + 70, pane.top + 1, text);
      text.Format("DEA(%d) %.4f", macd ? macd->m_nSignalPeriod : 0, e);
      pDC->SetTextColor(ChartColor(27));
      pDC->TextOut(pane.left + 270, pane.top + 1, text);
      pDC->SelectObject(oldFont);
    }
    if (!redraw) continue;
    if (!started) {
      dif.previousY = yDif;
      dea.previousY = yDea;
      started = true;
      continue;
    }
    // The zero line may lie outside the pane: the stick stays inside it.
    const int from = scale.Clip(zero), to = scale.Clip(yBar);
    // The sign of the difference picks the colour, not the clipped ends. Ends that meet after
    // clipping, as when zero and the value both lie above the pane, leave no stick.
    if (from != to) (d - e > 0 ? up : down).Segment(x, from, x, to);
    if (scale.Inside(dif.previousY) && scale.Inside(yDif) && scale.Inside(dea.previousY) && scale.Inside(yDea)) {
      dif.batch.Segment(x - m_nStep, dif.previousY, x, yDif);
      dea.batch.Segment(x - m_nStep, dea.previousY, x, yDea);
      dif.previousY = yDif;
      dea.previousY = yDea;
    }
  }
  if (!redraw) return;
  // The sticks go first so that the two lines stay visible over them.
  up.Draw(pDC, ChartColor(17));
  down.Draw(pDC, ChartColor(18));
  dif.batch.Draw(pDC, ChartColor(26));
  dea.batch.Draw(pDC, ChartColor(27));
}

// Draws the volume or the open interest as columns standing on the pane's last row, with the
// averages by day count over them. The columns and the averages both use the full height, which
// keeps them on one scale.
void CChart::PaintQuantity(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, int id,
                           CIndicator* indicator) {
  if (pass == kPassTitle) {
    WriteShortTitle(pDC, pane, GetIndicatorLongName(id), FALSE);
    WriteDayCountValues(pDC, pane, indicator, "MV", "%.0f");
    return;
  }
  const PaneScale scale = ScaleOf(pane, m_nPlotStrip, minimum, maximum, true);
  CKLineSeries& series = GetSeries();
  const bool interest = id == kIndicatorINTEREST;
  CLineBatch rising, falling;
  // The window may reach past the end of the series, so both limits are tested before GetAt.
  for (int i = m_nFirst; i <= m_nLast && i < series.GetSize(); ++i) {
    int left = 0, right = 0;
    if (!GetBarRect(i, nullptr, &left, &right, nullptr)) continue;
    const KLineBar& bar = *series.GetAt(i);
    const int y = scale.Y(interest ? bar.openInterest : bar.volume);
    // Falling bars are filled and the others are outlined. A bar that closes at its open counts as
    // rising here; the previous close plays no part, unlike in DrawCandle.
    if (bar.close < bar.open) falling.FillRect(left, y, right, pane.bottom - 1);
    else rising.FrameRect(left, y, right, pane.bottom - 1);
  }
  pDC->SetBkColor(ChartColor(15));
  falling.Draw(pDC, ChartColor(19));
  rising.Draw(pDC, ChartColor(17));
  DrawDayCountLines(pDC, pane, minimum, maximum, TRUE, indicator);
}

// Draws one stick per bar from the zero line to the value. The title pass writes the value of the
// title bar with two decimals and needs nothing from the body pass.
void CChart::PaintCV(CDC* pDC, const CRect& pane, int pass, double minimum, double maximum, CIndicator* indicator) {
  if (pass == kPassTitle) {
    const CString name = GetIndicatorShortName(kIndicatorCV);
    WriteShortTitle(pDC, pane, name, FALSE);
    CFont* oldFont = SelectChartFont(pDC, 12);
    pDC->SetBkColor(ChartColor(15));
    const int bar = TitleBar();
    double v = minimum;
    const int x = pane.left + m_nValueTextOrigin;
    if (bar >= 0 && x + m_nValueTextPitch < pane.right && indicator->Calculate1(&v, bar, FALSE)) {
      CString text;
      text.Format("%s  %.2f", name.GetString(), v);
      pDC->SetTextColor(ChartColor(26));
      pDC->TextOut(x, pane.top + 1, text);
    }
    pDC->SelectObject(oldFont);
    return;
  }
  const PaneScale scale = ScaleOf(pane, m_nPlotStrip, minimum, maximum, true);
  const int zero = scale.Y(0.0);
  CLineBatch up, down;
  bool first = true;
  const int end = ComputeVisible(indicator, 1, 0);
  for (int i = m_nFirst; i <= end; ++i) {
    if (!m_visible.ok[i - m_nFirst]) continue;
    int x = 0;
    GetBarRect(i, nullptr, nullptr, nullptr, &x);
    // The first usable bar gets no stick, the same as in PaintMACD.
    if (first) {
      first = false;
      continue;
    }
    const int y = scale.Y(m_visible.line[0][i - m_nFirst]);
    // A value outside the pane loses its whole stick, where PaintMACD would shorten it to the
    // edge.
    if (!scale.Inside(y)) continue;
    // The zero line may lie outside the pane: the stick stays inside it.
    const int from = scale.Clip(zero);
    // The colour is chosen against the unclipped zero, which keeps it right when zero is outside
    // the pane. With rows down to 199, zero at 300 and the value at 150, the stick runs from 199
    // to 150 in the upward colour.
    if (from != y) (y < zero ? up : down).Segment(x, from, x, y);
  }
  up.Draw(pDC, ChartColor(17));
  down.Draw(pDC, ChartColor(18));
}

// Shows six price levels of the title bar as a table of four columns and three rows. When the
// cursor moves, RefreshCursorTexts runs the body pass first, which clears the pane so that the old
// bar's numbers do not stay under the new ones.
void CChart::PaintMIKE(CDC* pDC, const CRect& pane, int pass, CIndicator* indicator) {
  if (pass == kPassTitle) WriteShortTitle(pDC, pane, GetIndicatorShortName(kIndicatorMIKE), FALSE);
  // Right after the body pass its table stands as it would be drawn again.
  if (pass == kPassTitle && m_bTitleAfterBody) return;
  CIndicatorMIKE* mike = dynamic_cast<CIndicatorMIKE*>(indicator);
  const int bar = TitleBar();
  CKLineSeries& series = GetSeries();
  // TitleBar does not check the cursor's index against the series, so it is done here, before the
  // close is read.
  if (mike == nullptr || bar < 0 || bar >= series.GetSize()) return;
  double levels[6];
  if (!mike->Calculate6(&levels[0], &levels[1], &levels[2], &levels[3], &levels[4], &levels[5], bar)) return;
  // Fifths and sixths leave a margin of one cell around the table: a pane of 600 by 100 gives
  // cells of 100 by 20, filling 100 to 500 across and 20 to 80 down. The minimums of 18 and 35
  // keep the cells from shrinking further, at the cost of the table outgrowing a small pane.
  const int rowHeight = (pane.bottom - pane.top) / 5 > 18 ? (pane.bottom - pane.top) / 5 : 18;
  const int columnWidth = (pane.right - pane.left) / 6 > 35 ? (pane.right - pane.left) / 6 : 35;
  const int x1 = pane.left + columnWidth, y1 = pane.top + rowHeight;
  const COLORREF frame = ChartColor(16), back = ChartColor(15);
  CFont* oldFont = SelectChartFont(pDC, 14);
  auto box = [&](int c, int r, const char* text, int colour) {
    // The extra pixel at the right and bottom makes neighbouring cells share a border instead of
    // showing a double line.
    DrawTitledBox(pDC, x1 + c * columnWidth, y1 + r * rowHeight, x1 + (c + 1) * columnWidth + 1,
                  y1 + (r + 1) * rowHeight + 1, text, frame, ChartColor(colour), back, &pane);
  };
  const UINT heads[] = {IDS_MIKE_ITEM, IDS_MIKE_WEAK, IDS_MIKE_MEDIUM, IDS_MIKE_STRONG};
  for (int c = 0; c < 4; ++c) box(c, 0, LoadChartString(heads[c]), 24);
  box(0, 1, LoadChartString(IDS_MIKE_RESISTANCE), 24);
  box(0, 2, LoadChartString(IDS_MIKE_SUPPORT), 24);
  const double close = series.GetAt(bar)->close;
  for (int k = 0; k < 6; ++k) {
    CString text;
    text.Format("%.2f", levels[k]);
    // The first three levels fill the resistance row and the last three the support row, each from
    // weak to strong: k = 4 goes to column 2 of row 2, the medium support. The colour depends on
    // the close and not on the row, and a level equal to the close takes the lower colour.
    box(1 + k % 3, 1 + k / 3, text, levels[k] > close ? 17 : 18);
  }
  pDC->SelectObject(oldFont);
}
