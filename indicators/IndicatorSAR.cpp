/*
 * Follows the price with a stop level that moves bar by bar and turns round when a bar crosses it.
 * Each point depends on the one before and on the running state, so Calculate1 either continues
 * from the preceding bar or replays the bars from m_nPeriod - 1 on. A crossing only sets
 * m_bReversalPending; the next bar computed then opens the opposite run in StartStep instead of
 * Step. ServeSteps does this over a range, and GetSignal reads the state left by a replay.
 */
#include "indicators/IndicatorSAR.h"

#include "market/KLineSeries.h"

CIndicatorSAR::CIndicatorSAR() {
  SetDefaultParameters();
  ResetState();
}

CIndicatorSAR::CIndicatorSAR(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
  ResetState();
}

void CIndicatorSAR::SetDefaultParameters() {
  m_nPeriod = 4;
  m_nInitialDirection = 1;
  m_dStep = 0.02;
  m_dMaximumStep = 0.2;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorSAR::IsValidParameters() {
  return IsValidPeriod(m_nPeriod) && m_nInitialDirection >= 0 && m_dStep > 0 &&
         m_dMaximumStep > 0 && IsValidIntensity(m_nBullish) && IsValidIntensity(m_nBearish);
}

void CIndicatorSAR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nInitialDirection << m_dStep << m_dMaximumStep << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nInitialDirection >> m_dStep >> m_dMaximumStep >> m_nBullish >> m_nBearish;
}

void CIndicatorSAR::CopyParams(const CIndicatorSAR& other) {
  m_nPeriod = other.m_nPeriod;
  m_nInitialDirection = other.m_nInitialDirection;
  m_dStep = other.m_dStep;
  m_dMaximumStep = other.m_dMaximumStep;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

void CIndicatorSAR::ResetState() {
  m_bRising = m_nInitialDirection;
  m_bReversalPending = 0;
  m_dAcceleration = m_dStep;
  // The extremes need no real prices yet: the first bar of a replay goes through StartStep, which
  // sets them.
  m_dExtremeHigh = -1.0;
  m_dExtremeLow = -1.0;
}

// Opens a new run at the extreme of the last period bars, turning the
// direction when the previous step was crossed.
double CIndicatorSAR::StartStep(int index) {
  double highest = m_pSeries->GetAt(index)->high;
  double lowest = m_pSeries->GetAt(index)->low;
  // Bar index itself gave the starting values, so the loop stops before it. index must be at least
  // m_nPeriod - 1; index 10 with a period of 4 covers bars 7 to 10.
  for (int j = index - m_nPeriod + 1; j < index; ++j) {
    const KLineBar& bar = Bar(j);
    if (bar.high > highest) highest = bar.high;
    if (bar.low < lowest) lowest = bar.low;
  }
  m_dExtremeHigh = highest;
  m_dExtremeLow = lowest;
  if (m_bReversalPending)
    m_bRising = m_bRising ? 0 : 1;
  else
    m_bRising = m_nInitialDirection;
  m_dAcceleration = m_dStep;
  m_bReversalPending = 0;
  return m_bRising ? lowest : highest;
}

// Moves toward the previous bar's high (rising) or low (falling); a raised
// acceleration takes effect from the next step.
double CIndicatorSAR::Step(int index, double previousSar) {
  const KLineBar& bar = Bar(index);
  const KLineBar& prev = Bar(index - 1);
  const double acceleration = m_dAcceleration;
  double sar = 0;
  if (m_bRising) {
    if (prev.high > m_dExtremeHigh) {
      m_dExtremeHigh = prev.high;
      m_dAcceleration =
          acceleration + m_dStep < m_dMaximumStep ? acceleration + m_dStep : m_dMaximumStep;
    }
    // With a previous point of 100, a previous high of 110 and an acceleration of 0.02 the point
    // moves to 100.2.
    sar = previousSar + acceleration * (prev.high - previousSar);
    // The crossed point is still returned as this bar's value; the direction turns with the next
    // bar.
    if (bar.low < sar) m_bReversalPending = 1;
  } else {
    if (prev.low < m_dExtremeLow) {
      m_dExtremeLow = prev.low;
      m_dAcceleration =
          acceleration + m_dStep < m_dMaximumStep ? acceleration + m_dStep : m_dMaximumStep;
    }
    sar = previousSar - (previousSar - prev.low) * acceleration;
    if (bar.high > sar) m_bReversalPending = 1;
  }
  return sar;
}

BOOL CIndicatorSAR::Calculate1(double* value, int index, BOOL usePrevious) {
  double sar = 0;
  // A cached point comes back without moving the running state, which may then describe another
  // bar.
  if (ReadLines(index, 1, &sar)) {
    if (value) *value = sar;
    return TRUE;
  }
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  // Here *value is input as well as output: it must hold the point of the preceding bar, and the
  // state must be the one that bar left.
  if (usePrevious && value && index > 0) {
    sar = m_bReversalPending ? StartStep(index) : Step(index, *value);
    StoreLines(index, 1, &sar);
  } else {
    ResetState();
    // Each replayed point is stored, so that earlier bars asked for later can come from the cache.
    for (int i = m_nPeriod - 1; i <= index; ++i) {
      sar = (i == m_nPeriod - 1 || m_bReversalPending) ? StartStep(i) : Step(i, sar);
      StoreLines(i, 1, &sar);
    }
  }
  if (value) *value = sar;
  return TRUE;
}

BOOL CIndicatorSAR::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorSAR::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  // From bar 0 again, so that the state describes this bar.
  Clear();
  double sar = 0;
  if (!Calculate1(&sar, index, 0)) return 0;
  if (!m_bReversalPending) return 0;
  // m_bRising still names the run that is ending, since StartStep turns it only on the next bar: a
  // falling run crossed from below is bullish.
  if (!m_bRising) {
    if (reason) *reason = kReasonBullishArrangement;
    return m_nBullish;
  }
  if (reason) *reason = kReasonBearishArrangement;
  return m_nBearish;
}

// Calculate1 continuing a pass, bar after bar: a cached bar as it is, any
// other one step on from the value before.
int CIndicatorSAR::ServeSteps(int lines, int from, int first, int last, double* const* out,
                              unsigned char* ok, double* v, int* count) {
  // Returning from - 1 tells that no bar was served.
  if (lines != 1) return from - 1;
  const int end = last < GetBarCount() - 1 ? last : GetBarCount() - 1;
  double* const line = out ? out[0] : nullptr;
  double sar = v[0];
  int computed = -1;
  int i = from;
  for (; i <= end; ++i) {
    if (!ReadLines(i, 1, &sar)) {
      sar = m_bReversalPending ? StartStep(i) : Step(i, sar);
      StoreLines(i, 1, &sar);
      computed = i;
    }
    // The output arrays begin at bar first, which can lie before from.
    if (ok) ok[i - first] = 1;
    if (line) line[i - first] = sar;
  }
  *count += i - from;
  v[0] = sar;
  // A cached bar is served without touching the pass.
  if (computed >= 0) ContinuedTo(computed);
  // The loop leaves i one past the last bar served: from 5 to 9 it stops at 10, count grows by 5
  // and 9 is returned.
  return i - 1;
}

int CIndicatorSAR::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
