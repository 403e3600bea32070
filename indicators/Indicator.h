// CIndicator: the abstract technical indicator over one CKLineSeries.
//
// An instance reads a bar series it does not own, computes up to five result
// lines per bar through the Calculate family, keeps every computed bar in a
// per-instance cache, replaces invalid parameters by its class defaults at the
// next computation (self-heal), reports the value range of its lines and can
// derive a trading signal (an intensity with a reason) at a bar.
//
// Computations report success as 1 and a bar that cannot be computed as 0; they
// never raise. "use previous" tells a Calculate operation that its output
// doubles hold the values of the same lines at the previous bar, computed by
// the same instance, so smoothed lines advance one step instead of starting
// over. Instances are not shared between interleaved computations.
#pragma once

#include "platform/classlib/base/ClassLib.h"

class CKLineSeries;
struct KLineBar;

// Why a signal was given.
enum SignalReason {
  kReasonNone = 1,
  kReasonBottomDivergence = 2,
  kReasonTopDivergence = 3,
  kReasonGoldenCross = 4,
  kReasonDeadCross = 5,
  kReasonBullishArrangement = 6,
  kReasonBearishArrangement = 7,
  kReasonOverbought = 8,
  kReasonOversold = 9,
  kReasonStronglyOverbought = 10,
  kReasonStronglyOversold = 11,
  kReasonSupport = 12,
  kReasonPressure = 13,
};

class CIndicator {
 public:
  enum { kLineCount = 5 };
  // Valid ranges shared by every class.
  enum { kMinPeriod = 1, kMaxPeriod = 1024, kMinIntensity = -15, kMaxIntensity = 15 };

  CIndicator();
  explicit CIndicator(CKLineSeries* series);
  virtual ~CIndicator();

  CIndicator(const CIndicator&) = delete;
  CIndicator& operator=(const CIndicator&) = delete;

  // Binds the series and empties the cache.
  void AttachSeries(CKLineSeries* series);
  CKLineSeries* GetSeries() const { return m_pSeries; }

  // IndicatorTypeId of the class; 0 for objects without one (the price range).
  virtual int GetTypeId() const { return 0; }

  virtual void Clear();
  virtual void ClearLastIntensity();
  // Computes bars first..last (last -1: the last bar) into the cache.
  virtual BOOL PrepareCache(int first, int last, BOOL reset);
  virtual void SetDefaultParameters() {}
  virtual BOOL IsValidParameters() { return FALSE; }
  virtual int GetSignal(int index, int* reason);
  virtual int GetIntensity(int index, int* reason, BOOL traceback);
  virtual int GetIntensityTraceback(int index, int* reason);
  virtual BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum);
  virtual BOOL Calculate5(double* v1, double* v2, double* v3, double* v4, double* v5, int index,
                          BOOL usePrevious);
  virtual BOOL Calculate4(double* v1, double* v2, double* v3, double* v4, int index,
                          BOOL usePrevious);
  virtual BOOL Calculate3(double* v1, double* v2, double* v3, int index, BOOL usePrevious);
  virtual BOOL Calculate2(double* v1, double* v2, int index, BOOL usePrevious);
  virtual BOOL Calculate1(double* value, int index, BOOL usePrevious);
  virtual BOOL CalculateByDays(double* value, int index, int days, BOOL usePrevious);
  // Calculate1 at the bar and the simple average of its last `days` values.
  virtual BOOL CalculateMA(double* value, double* average, int index, BOOL usePrevious, int days);

  // Writes or reads the saved parameters in the settings file's layout.
  virtual void Serialize(CArchive& ar);
  // The day-count list of a class with one line per day count; null otherwise.
  virtual const CDWordArray* GetDayList() const { return nullptr; }

  // The cache. Each pointer may be null (that line is not asked for / not given).
  BOOL GetCached(int index, double* v1, double* v2 = nullptr, double* v3 = nullptr,
                 double* v4 = nullptr, double* v5 = nullptr) const;
  BOOL SetCached(int index, const double* v1, const double* v2 = nullptr,
                 const double* v3 = nullptr, const double* v4 = nullptr,
                 const double* v5 = nullptr);
  // Cached value of line (1..5) at a bar; FALSE when not computed.
  BOOL GetCachedLine(int line, int index, double* value) const;
  int GetCacheCount() const { return m_nCount; }

  int GetLastIntensity() const { return m_nLastIntensity; }
  int GetLastReason() const { return m_nLastReason; }

  // Range operations over bars first..last; the number names the Calculate
  // operation and its number of lines. Outputs may be null.
  BOOL GetMinMax1(int first, int last, double* minimum, double* maximum);
  BOOL GetMinMax2(int first, int last, double* minimum, double* maximum);
  BOOL GetMinMax3(int first, int last, double* minimum, double* maximum);
  BOOL GetMinMax4(int first, int last, double* minimum, double* maximum);
  BOOL GetMinMax5(int first, int last, double* minimum, double* maximum);
  BOOL GetMinMaxByDays(int first, int last, double* minimum, double* maximum,
                       const CDWordArray& days);
  static int MaxOfDwordArray(const CDWordArray& days);

  // Levels at fractions of the indicator's own range (GetRangeLevels) or of the
  // reference prices (GetPriceRangeLevels) over the `window` bars ending at index.
  BOOL GetRangeLevels(int index, int* reason, int minimumBars, int window, double* lowLevel,
                      double* highLevel, double lowFraction, double highFraction);
  BOOL GetPriceRangeLevels(int index, int* reason, int minimumBars, int window,
                           double* lowLevel, double* highLevel, double lowFraction,
                           double highFraction);

  // Signal tests. Lines are numbered 1..5; 0 means "no line".
  BOOL IsNewExtreme(int index, BOOL high, int window, int lineA, int lineB) const;
  BOOL IsBottomDivergence(int index, int lineA, int lineB);
  BOOL IsTopDivergence(int index, int lineA, int lineB);
  BOOL IsCrossUp(int index, int lineA, int lineB) const;
  BOOL IsCrossDown(int index, int lineA, int lineB) const;
  int GetTwoLineCrossSignal(int index, int bullish, int bearish, int* reason);
  int GetMultiLineCrossSignal(int index, const CDWordArray& days, int bullish, int bearish,
                              int* reason);
  int GetArrangementSignal(int index, const CDWordArray& days, int bullish, int bearish,
                           int* reason);

 protected:
  // Bodies that several classes put into their slots.
  BOOL GetMinMaxInfo1Line(int first, int last, double* minimum, double* maximum) {
    return GetMinMax1(first, last, minimum, maximum);
  }
  BOOL GetMinMaxInfo2Lines(int first, int last, double* minimum, double* maximum) {
    return GetMinMax2(first, last, minimum, maximum);
  }
  static BOOL GetMinMaxInfo0To100(double* minimum, double* maximum);
  // Calculate2 of the classes with a value and an average line. The days are
  // the class's own parameter, read only after the parameters have healed, so
  // that the first request after an invalid value already uses the default.
  BOOL CalculateWithMA(double* value, double* average, int index, BOOL usePrevious,
                       const int& days) {
    if (IsIndexInSeries(index)) SelfHeal();
    return CalculateMA(value, average, index, usePrevious, days);
  }
  static BOOL IsValidPeriod(int n) { return n >= kMinPeriod && n <= kMaxPeriod; }
  static BOOL IsValidIntensity(int n) { return n >= kMinIntensity && n <= kMaxIntensity; }
  // A factor or width: greater than 0 (NaN is not).
  static BOOL IsValidFactor(double f) { return f > 0; }
  static BOOL IsValidPeriodIntensities(int period, int intensity1, int intensity2);
  static BOOL IsValidTwoPeriods(int period1, int period2, int intensity1, int intensity2);
  static BOOL IsValidFourPeriods(int p1, int p2, int p3, int p4, int intensity1, int intensity2);
  static BOOL IsValidDayList(const CDWordArray& days);

  // Steps 1 and 2 of every computation: bound, index inside the series, then
  // self-heal. FALSE when the bar cannot be computed at all.
  BOOL BeginCalculate(int index);
  // Invalid parameters (from an older settings file, say) become the defaults.
  void SelfHeal() {
    if (!IsValidParameters()) SetDefaultParameters();
  }
  BOOL IsIndexInSeries(int index) const;
  int GetBarCount() const;
  // Reference price (close, or open with price type 2) of bar i.
  double Price(int i) const;
  const KLineBar& Bar(int i) const;
  // Number of steps t = 1, 2, ... for which ratio^t is still >= 0.001: how far
  // back a from-scratch exponential computation has to start.
  static int GetWeightSteps(double ratio);

  // Steps 4 to 6 of the frame for a class whose `lines` lines are computed
  // together: the cache when it holds every line, else `compute` (filling an
  // array of five doubles), which is then cached. Outputs may be null.
  template <class Compute>
  BOOL CalculateThroughCache(int index, int lines, double* o1, double* o2, double* o3,
                             double* o4, double* o5, Compute compute) {
    double v[kLineCount] = {};
    double* p[kLineCount] = {};
    for (int k = 0; k < lines; ++k) p[k] = &v[k];
    if (!GetCached(index, p[0], p[1], p[2], p[3], p[4])) {
      if (!compute(v)) return FALSE;
      SetCached(index, p[0], p[1], p[2], p[3], p[4]);
    }
    double* outs[kLineCount] = {o1, o2, o3, o4, o5};
    for (int k = 0; k < lines; ++k)
      if (outs[k]) *outs[k] = v[k];
    return TRUE;
  }

  CKLineSeries* m_pSeries;  // not owned

 private:
  void FreeCache();
  template <class Calc>
  BOOL ScanMinMax(int first, int last, double* minimum, double* maximum, int lines, Calc calc);

  double* m_pLine[kLineCount];
  int* m_pValid[kLineCount];
  int m_nCount;
  int m_nFirstIndex;
  int m_nLastIntensity;
  int m_nLastReason;
};
