#include "indicators/IndicatorARBR.h"

#include <vector>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorARBR::CIndicatorARBR() { SetDefaultParameters(); }

CIndicatorARBR::CIndicatorARBR(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorARBR::SetDefaultParameters() {
  m_nPeriod = 26;
  m_nCrossBullish = 15;
  m_nCrossBearish = -15;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorARBR::IsValidParameters() {
  return IsValidPeriod(m_nPeriod) && IsValidIntensity(m_nCrossBullish) &&
         IsValidIntensity(m_nCrossBearish) && IsValidIntensity(m_nOversold) &&
         IsValidIntensity(m_nOverbought);
}

void CIndicatorARBR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nCrossBullish << m_nCrossBearish << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nCrossBullish >> m_nCrossBearish >> m_nOversold >> m_nOverbought;
}

void CIndicatorARBR::CopyParams(const CIndicatorARBR& other) {
  m_nPeriod = other.m_nPeriod;
  m_nCrossBullish = other.m_nCrossBullish;
  m_nCrossBearish = other.m_nCrossBearish;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorARBR::Calculate2(double* ar, double* br, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < m_nPeriod || index <= 0) return FALSE;
  return ReadRun<2>(index, ar, br);
}

// AR from the sums of high - open and open - low, BR from those of the
// positive parts of high - previous close and previous close - low.
void CIndicatorARBR::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* b = Bars();
  const int n = m_nPeriod;
  const int start = n > 1 ? n : 1;
  if (first < start) first = start;
  if (first > last) return;
#if defined(__SSE2__)
  // Each bar's terms are taken once, as two pairs: the up terms of AR and BR
  // in one register, their down terms in another, so that the four sums move
  // and the two ratios divide in packed operations, each lane rounded as the
  // single sum or ratio would be. A ring keeps the terms of the window for
  // the bar that leaves it and for the window's own sum.
  enum { kLocalRing = 64 };
  int size = 2;
  while (size < n + 1) size *= 2;
  const int mask = size - 1;
  // Plain doubles, read and written unaligned: a 32-bit Windows stack is
  // not kept 16-byte aligned, so packed members on it would fault.
  struct Terms {
    double up[2], down[2];
  };
  Terms local[kLocalRing];
  std::vector<Terms> heap;
  Terms* ring = local;
  if (size > kLocalRing) {
    heap.resize(static_cast<size_t>(size));
    ring = heap.data();
  }
  const __m128d zero = _mm_setzero_pd();
  // Low and close of the bar before the one whose terms are taken next.
  __m128d lowClose;
  auto prices = [b](int j, __m128d* openHigh, __m128d* lc) {
    const __m128 v = _mm_loadu_ps(&b[j].open);
    *openHigh = _mm_cvtps_pd(v);
    *lc = _mm_cvtps_pd(_mm_movehl_ps(v, v));
  };
  // Bar j's terms into the ring: (high - open, high - previous close) and
  // (open - low, previous close - low), the BR lane kept at 0 or above.
  auto terms = [&](int j) {
    __m128d openHigh, lc;
    prices(j, &openHigh, &lc);
    const __m128d subtrahend = _mm_move_sd(lowClose, openHigh);  // open, previous close
    const __m128d up = _mm_sub_pd(_mm_unpackhi_pd(openHigh, openHigh), subtrahend);
    const __m128d down = _mm_sub_pd(subtrahend, _mm_unpacklo_pd(lc, lc));
    _mm_storeu_pd(ring[j & mask].up, _mm_move_sd(_mm_max_pd(up, zero), up));
    _mm_storeu_pd(ring[j & mask].down, _mm_move_sd(_mm_max_pd(down, zero), down));
    lowClose = lc;
  };
  __m128d up = zero, down = zero, peak = zero;
  int steps = 0;
  const __m128d signs = _mm_set1_pd(-0.0);
  // The window ending at bar i summed term by term, newest first.
  auto anchor = [&](int i) {
    up = down = zero;
    for (int j = i; j > i - n; --j) {
      up = _mm_add_pd(up, _mm_loadu_pd(ring[j & mask].up));
      down = _mm_add_pd(down, _mm_loadu_pd(ring[j & mask].down));
    }
    peak = _mm_andnot_pd(signs, down);
    steps = 0;
  };
  const __m128d threshold = _mm_set1_pd(0.0001);
  const __m128d margin = _mm_set1_pd(1e-9);
  const __m128d hundred = _mm_set1_pd(100);
  double* const ars = out.line[0] - out.base;
  double* const brs = out.line[1] - out.base;
  unsigned char* const flags = out.flags - out.base;
  // Bar i from the sums as they stand after moving to it. Where a down sum
  // lies so near the 0.0001 test that the drift since the last anchor could
  // decide it, the window's own sums do.
  auto finish = [&](int i) {
    const __m128d distance = _mm_andnot_pd(signs, _mm_sub_pd(down, threshold));
    const __m128d allowed = _mm_mul_pd(margin, _mm_add_pd(peak, threshold));
    if (_mm_movemask_pd(_mm_cmple_pd(distance, allowed)) != 0) anchor(i);
    if (_mm_movemask_pd(_mm_cmplt_pd(down, threshold)) != 0) return;
    const __m128d ratios = _mm_div_pd(_mm_mul_pd(up, hundred), down);
    _mm_storel_pd(ars + i, ratios);
    _mm_storeh_pd(brs + i, ratios);
    flags[i] |= 3;
  };
  // Taken from the window again as often as a CWindowSum would be.
  const int limit = 64 + 2 * n;
  {
    __m128d openHigh;
    prices(first - n, &openHigh, &lowClose);
  }
  for (int j = first - n + 1; j <= first; ++j) terms(j);
  anchor(first);
  finish(first);
  for (int i = first + 1; i <= last; ++i) {
    const __m128d leavingUp = _mm_loadu_pd(ring[(i - n) & mask].up);
    const __m128d leavingDown = _mm_loadu_pd(ring[(i - n) & mask].down);
    terms(i);
    if (++steps >= limit) {
      anchor(i);
    } else {
      up = _mm_add_pd(up, _mm_sub_pd(_mm_loadu_pd(ring[i & mask].up), leavingUp));
      down = _mm_add_pd(down, _mm_sub_pd(_mm_loadu_pd(ring[i & mask].down), leavingDown));
      peak = _mm_max_pd(_mm_andnot_pd(signs, down), peak);
    }
    finish(i);
  }
#else
  auto arUpTerm = [b](int j) { return (double)b[j].high - b[j].open; };
  auto arDownTerm = [b](int j) { return (double)b[j].open - b[j].low; };
  auto brUpTerm = [b](int j) { return PositivePart(b[j].high - (double)b[j - 1].close); };
  auto brDownTerm = [b](int j) { return PositivePart((double)b[j - 1].close - b[j].low); };
  auto arUp = MakeWindowSum(arUpTerm, n, true);
  auto arDown = MakeWindowSum(arDownTerm, n, true);
  auto brUp = MakeWindowSum(brUpTerm, n, true);
  auto brDown = MakeWindowSum(brDownTerm, n, true);
  for (int i = first, previous = -2; i <= last; previous = i++) {
    arUp.MoveTo(i, previous);
    arDown.MoveTo(i, previous);
    brUp.MoveTo(i, previous);
    brDown.MoveTo(i, previous);
    if (arDown.Near(0.0001) || brDown.Near(0.0001)) {
      arUp.Anchor(i);
      arDown.Anchor(i);
      brUp.Anchor(i);
      brDown.Anchor(i);
    }
    if (arDown.Sum() < 0.0001 || brDown.Sum() < 0.0001) continue;
    out.Put(i, arUp.Sum() * 100 / arDown.Sum(), brUp.Sum() * 100 / brDown.Sum());
  }
#endif
}

BOOL CIndicatorARBR::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorARBR::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double ar, br;
  if (!Calculate2(&ar, &br, index, 0)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nCrossBullish, m_nCrossBearish, &crossReason);
  if ((ar < 50 || br < 50) && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if ((ar > 180 || br > 300) && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  if (ar < 50) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (ar > 200) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorARBR::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
