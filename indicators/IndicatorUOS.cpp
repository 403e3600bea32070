#include "indicators/IndicatorUOS.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorUOS::CIndicatorUOS() : CIndicatorUOS(nullptr) {}

CIndicatorUOS::CIndicatorUOS(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorUOS::SetDefaultParameters() {
  m_nPeriod1 = 7;
  m_nPeriod2 = 14;
  m_nPeriod3 = 28;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorUOS::IsValidParameters() {
  return IsValidFourPeriods(m_nPeriod1, m_nPeriod2, m_nPeriod3, m_nAverageDays, m_nBullish,
                            m_nBearish);
}

void CIndicatorUOS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod1 << m_nPeriod2 << m_nPeriod3 << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod1 >> m_nPeriod2 >> m_nPeriod3 >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorUOS::CopyParams(const CIndicatorUOS& other) {
  m_nPeriod1 = other.m_nPeriod1;
  m_nPeriod2 = other.m_nPeriod2;
  m_nPeriod3 = other.m_nPeriod3;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorUOS::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  return ReadRun<1>(index, value);
}

// The mean of three OSC ratios (the price over its average of N bars), each
// failing below 0.0001 as OSC does.
void CIndicatorUOS::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  auto price = [bars, open](int j) { return PriceOf(bars[j], open); };
  const int periods[3] = {m_nPeriod1, m_nPeriod2, m_nPeriod3};
  auto s1 = MakeWindowSum(price, periods[0], true), s2 = MakeWindowSum(price, periods[1], true);
  auto s3 = MakeWindowSum(price, periods[2], true);
  decltype(s1)* sums[3] = {&s1, &s2, &s3};
  int start = 0;
  for (int n : periods)
    if (n - 1 > start) start = n - 1;
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    double sum = 0;
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int n = periods[k];
      sums[k]->MoveTo(i, previous);
      const double average = GuardedAverage(*sums[k], i, n);
      if (average < 0.0001) ok = false;
      sum += price(i) / average;
    }
    if (ok) out.Put(i, sum / 3);
  }
}

BOOL CIndicatorUOS::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorUOS::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorUOS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  int longest = m_nPeriod1;
  if (m_nPeriod2 > longest) longest = m_nPeriod2;
  if (m_nPeriod3 > longest) longest = m_nPeriod3;
  double low, high, uos, average;
  if (!GetRangeLevels(index, reason, longest + m_nAverageDays, 120, &low, &high, 0.4, 0.6))
    return 0;
  if (!Calculate2(&uos, &average, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (uos < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (uos > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorUOS::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
