/*
 * Computes directional movement lines: two movement shares of the true range, their smoothed
 * difference ADX, and ADXR as the mean of the present ADX and the one a period earlier. Calculate4
 * either continues a pass from the caller's last ADX, using sums run ahead by FillSums, or
 * rebuilds the smoothing from earlier bars. Both ways record ADX values in a ring of one period,
 * where a later step finds the older value.
 */
#include "indicators/IndicatorDMI.h"

#include <cmath>
#include <new>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorDMI::CIndicatorDMI() : CIndicatorDMI(nullptr) {}

CIndicatorDMI::CIndicatorDMI(CKLineSeries* series)
    : CIndicator(series),
      m_pAdxValues(nullptr),
      m_pAdxBars(nullptr),
      m_nHistorySize(0),
      m_nHistoryPos(-1) {
  SetDefaultParameters();
}

CIndicatorDMI::~CIndicatorDMI() { FreeHistory(); }

void CIndicatorDMI::Clear() {
  CIndicator::Clear();
  FreeHistory();
  m_sums.Clear();
}

void CIndicatorDMI::SetDefaultParameters() { m_nPeriod = 7; }

BOOL CIndicatorDMI::IsValidParameters() { return IsValidPeriod(m_nPeriod); }

void CIndicatorDMI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod;
  else
    ar >> m_nPeriod;
}

BOOL CIndicatorDMI::CalculateDMTR(int i, double* plusDM, double* minusDM, double* tr) const {
  // The outputs stay untouched on failure, which is why DirectSums sets its variables to zero
  // before each call.
  if (i < 1 || !IsIndexInSeries(i)) return FALSE;
  const KLineBar& bar = Bar(i);
  const KLineBar& prev = Bar(i - 1);
  const double h = bar.high, l = bar.low, c = bar.close;
  const double hp = prev.high, lp = prev.low, cp = prev.close;
  // The two movements do not cancel each other: a high 2 above and a low 1 below the previous
  // bar's give 2 and 1.
  const double up = h - hp, down = lp - l;
  *plusDM = up >= 0 ? up : 0;
  *minusDM = down >= 0 ? down : 0;
  // The first term is the close's distance from the low, not the bar's range.
  double range = std::fabs(c - l);
  const double toHigh = std::fabs(h - cp), toLow = std::fabs(l - cp);
  if (toHigh > range) range = toHigh;
  if (toLow > range) range = toLow;
  *tr = range;
  return TRUE;
}

BOOL CIndicatorDMI::CalculateSums(int index, int n, double* pdi, double* mdi, double* dx) const {
  // The first bar of the window also needs a predecessor, so the window may not start before bar
  // 1.
  if (index < m_nPeriod || n <= 0 || index - n + 1 < 1 || !IsIndexInSeries(index)) return FALSE;
  return DirectSums(index, n, pdi, mdi, dx);
}

// A step of a pass takes its sums from a run computed ahead of it.
BOOL CIndicatorDMI::PassSums(int index, double* pdi, double* mdi, double* dx) {
  const int n = m_nPeriod;
  if (!IsContinuingPass() || index < n || n <= 0 || index - n + 1 < 1 || !IsIndexInSeries(index))
    return CalculateSums(index, n, pdi, mdi, dx);
  // A miss fills a run from this bar on, so that following steps of the pass can be read from it.
  if (!m_sums.Holds(index)) FillSums(index, m_sums.RunEnd(index, GetBarCount() - 1));
  // A held bar may still have no result, because FillSums stores nothing where FromSums refuses.
  if (!m_sums.Ok(index)) return FALSE;
  const double* v = m_sums.At(index);
  *pdi = v[0];
  *mdi = v[1];
  *dx = v[2];
  return TRUE;
}

BOOL CIndicatorDMI::DirectSums(int index, int n, double* pdi, double* mdi, double* dx) const {
  double sumPlus = 0, sumMinus = 0, sumTR = 0;
  for (int i = index - n + 1; i <= index; ++i) {
    double p = 0, m = 0, t = 0;
    CalculateDMTR(i, &p, &m, &t);
    sumPlus += p;
    sumMinus += m;
    sumTR += t;
  }
  return FromSums(sumPlus, sumMinus, sumTR, pdi, mdi, dx);
}

BOOL CIndicatorDMI::FromSums(double sumPlus, double sumMinus, double sumTR, double* pdi,
                             double* mdi, double* dx) {
  // Both sums end up as divisors, the second through p + m, so a window without range or without
  // movement has no result.
  if (std::fabs(sumTR) < 0.0001 || std::fabs(sumPlus + sumMinus) < 0.0001) return FALSE;
  const double p = sumPlus * 100 / sumTR;
  const double m = sumMinus * 100 / sumTR;
  *pdi = p;
  *mdi = m;
  *dx = std::fabs(p - m) * 100 / (p + m);
  return TRUE;
}

// Running sums of the movements over the run; on the guards' edges the
// window's own sums decide.
void CIndicatorDMI::FillSums(int first, int last) {
  const int n = m_nPeriod;
  m_sums.Start(first, last, 3);
  const int from = first - n + 1;
  const KLineBar* bars = Bars();
  // b when it is greater than a, else a: the test of CalculateDMTR.
  auto Larger = [](double a, double b) {
#if defined(__SSE2__)
    // The operand order matters: _mm_max_sd returns its second operand on a tie or a NaN, exactly
    // as b > a ? b : a returns a.
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(b), _mm_set_sd(a)));
#else
    return b > a ? b : a;
#endif
  };
  // Each bar takes three neighbouring slots: plus movement, minus movement and range.
  m_moves.resize(static_cast<size_t>(last - from + 1) * 3);
  for (int j = from; j <= last; ++j) {
    // As CalculateDMTR, without branches on the data.
    double* move = &m_moves[static_cast<size_t>(j - from) * 3];
    const KLineBar& bar = bars[j];
    // Reads the bar before, so from must be at least 1. PassSums checks this before it fills.
    const KLineBar& prev = bars[j - 1];
    const double h = bar.high, l = bar.low, c = bar.close;
    const double up = h - prev.high, down = prev.low - l;
    move[0] = PositivePart(up);
    move[1] = PositivePart(down);
    move[2] = Larger(Larger(std::fabs(c - l), std::fabs(h - prev.close)), std::fabs(l - prev.close));
  }
  const double* moves = m_moves.data();
  auto plus = [moves, from](int j) { return moves[(j - from) * 3]; };
  auto minus = [moves, from](int j) { return moves[(j - from) * 3 + 1]; };
  auto range = [moves, from](int j) { return moves[(j - from) * 3 + 2]; };
  auto sp = MakeWindowSum(plus, n, false);
  auto sm = MakeWindowSum(minus, n, false);
  auto st = MakeWindowSum(range, n, false);
  for (int i = first, previous = -2; i <= last; previous = i++) {
    sp.MoveTo(i, previous);
    sm.MoveTo(i, previous);
    st.MoveTo(i, previous);
    if (st.Near(0.0001) || st.Near(-0.0001) ||
        std::fabs(std::fabs(sp.Sum() + sm.Sum()) - 0.0001) <= 1e-9 * (sp.Peak() + sm.Peak() + 0.0001)) {
      // All three sums are anchored together, so the shares come from sums formed the same way.
      sp.Anchor(i);
      sm.Anchor(i);
      st.Anchor(i);
    }
    double v[3];
    if (FromSums(sp.Sum(), sm.Sum(), st.Sum(), &v[0], &v[1], &v[2])) {
      double* stored = m_sums.Store(i);
      for (int k = 0; k < 3; ++k) stored[k] = v[k];
    }
  }
}

void CIndicatorDMI::FreeHistory() {
  delete[] m_pAdxValues;
  delete[] m_pAdxBars;
  m_pAdxValues = nullptr;
  m_pAdxBars = nullptr;
  m_nHistorySize = 0;
  m_nHistoryPos = -1;
}

// The history always has N slots: a period changed without a Clear starts it
// again empty.
BOOL CIndicatorDMI::EnsureHistory() {
  if (m_pAdxValues && m_nHistorySize == m_nPeriod) return TRUE;
  FreeHistory();
  m_pAdxValues = new (std::nothrow) double[m_nPeriod]();
  m_pAdxBars = new (std::nothrow) int[m_nPeriod];
  // If either array cannot be had, both are released, so the history is complete or absent.
  if (!m_pAdxValues || !m_pAdxBars) {
    FreeHistory();
    return FALSE;
  }
  // -1 marks an empty slot. FindHistory rejects negative bars, so an empty slot never matches.
  for (int i = 0; i < m_nPeriod; ++i) m_pAdxBars[i] = -1;
  m_nHistorySize = m_nPeriod;
  m_nHistoryPos = -1;
  return TRUE;
}

void CIndicatorDMI::StoreHistory(int bar, double adx) {
  if (!m_pAdxValues) return;
  // Steps round the ring: with 7 slots, position 6 is followed by 0, as is the initial -1.
  m_nHistoryPos = (m_nHistoryPos < 0 || m_nHistoryPos >= m_nHistorySize - 1) ? 0 : m_nHistoryPos + 1;
  m_pAdxValues[m_nHistoryPos] = adx;
  m_pAdxBars[m_nHistoryPos] = bar;
}

BOOL CIndicatorDMI::FindHistory(int bar, double* adx) const {
  if (!m_pAdxValues || bar < 0) return FALSE;
  // Slots are in ring order, not bar order, so the search goes through them all. If a bar was
  // stored twice, the lower slot wins.
  for (int i = 0; i < m_nHistorySize; ++i) {
    if (m_pAdxBars[i] == bar) {
      *adx = m_pAdxValues[i];
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CIndicatorDMI::Calculate4(double* pdi, double* mdi, double* adx, double* adxr, int index,
                               BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // What was run ahead of another pass may be of other parameters or bars.
  if (!IsContinuingPass()) m_sums.Clear();
  const int n = m_nPeriod;
  if (index < n) return FALSE;
  double v[4];
  if (ReadLines(index, 4, v)) {
    if (pdi) *pdi = v[0];
    if (mdi) *mdi = v[1];
    if (adx) *adx = v[2];
    if (adxr) *adxr = v[3];
    return TRUE;
  }
  double p, m, dx;
  if (!(usePrevious && adx ? PassSums(index, &p, &m, &dx) : CalculateSums(index, n, &p, &m, &dx)))
    return FALSE;
  // The result can be ignored: without the arrays, storing does nothing and lookups fail, which
  // leaves ADXR at 0 in a continuing step.
  EnsureHistory();
  double a, ar = 0;
  if (usePrevious && adx) {
    // *adx is input as well as output and must hold the previous bar's ADX. With n = 7, a previous
    // 20 and dx 34 give (120 + 34) / 7 = 22.
    a = ((n - 1) * *adx + dx) / n;
    double old;
    // The lookup must come before the store: in a steady pass the ring holds bars index - n to
    // index - 1, and storing the new bar overwrites the one needed.
    if (FindHistory(index - n, &old)) ar = (a + old) / 2;
    StoreHistory(index, a);
  } else {
    // Starts as many bars back as GetWeightSteps gives for the decay (n - 1) / n, but not before
    // bar 0. Smoothing then begins at zero.
    int start = index - GetWeightSteps(static_cast<double>(n - 1) / n);
    if (start < 0) start = 0;
    a = 0;
    BOOL haveOld = FALSE;
    double old = 0;
    for (int d = start; d <= index; ++d) {
      double dp, dm, ddx;
      // A bar without sums is skipped and the ADX carries over unchanged.
      if (!CalculateSums(d, n, &dp, &dm, &ddx)) continue;
      a = ((n - 1) * a + ddx) / n;
      StoreHistory(d, a);
      // If this bar was skipped or lies before start, no older ADX is known and ADXR stays 0.
      if (d == index - n) {
        haveOld = TRUE;
        old = a;
      }
    }
    if (haveOld) ar = (old + a) / 2;
  }
  const double out[4] = {p, m, a, ar};
  StoreLines(index, 4, out);
  // Each output may be null. A null adx also rules out the continuing branch, which needs its old
  // value.
  if (pdi) *pdi = p;
  if (mdi) *mdi = m;
  if (adx) *adx = a;
  if (adxr) *adxr = ar;
  return TRUE;
}

int CIndicatorDMI::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
