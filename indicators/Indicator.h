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

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "indicators/BarMemo.h"
#include "market/KLineSeries.h"
#include "platform/classlib/base/ClassLib.h"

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

  // ---- One pass over a range of bars, for a painter that draws bars
  // first..last: what calling the operation bar after bar from first to last
  // gives (use previous after the first success, the outputs carrying the
  // last successful bar's values), the cache filled the same way, in one
  // call, to the last bit. The runs of bars behind the values are those of
  // the per-bar calls (up to CRunGrowth::kLongestRun bars), and the bars that
  // continue the pass are served without a call each.
  // `lines` 1..5 names Calculate1..Calculate5, kRangeByDays CalculateByDays
  // of `days`. out[k] (out or out[k] null: not wanted) receives line k + 1 of
  // bar i at out[k][i - first], left untouched where the bar fails; ok (null:
  // not wanted) holds 1 at [i - first] where the bar succeeded, else 0.
  // Returns the number of bars that succeeded (0 for last < first or an
  // operation the class does not have). A call with use previous at bar
  // last + 1 continues the pass.
  enum { kRangeByDays = 0 };
  int CalculateRange(int lines, int first, int last, double* const* out, unsigned char* ok,
                     int days = 0);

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
  // The range pass of a class: RangeLoop over its own operations, so that
  // they are called directly; this one calls them through the class table.
  virtual int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                        int days);
  // The painter's loop of CalculateRange over the operations of class T, T's
  // own (not overridden further) unless T is CIndicator itself.
  template <class T>
  static int RangeLoop(T& x, int lines, int first, int last, double* const* out, unsigned char* ok,
                       int days) {
    // An object of a class derived further may have operations of its own.
    if (!std::is_same<T, CIndicator>::value && typeid(x) != typeid(T))
      return RangeLoop<CIndicator>(x, lines, first, last, out, ok, days);
    constexpr bool kTable = std::is_same<T, CIndicator>::value;
    double v[kLineCount] = {};
    const int width = lines == kRangeByDays ? 1 : lines;
    int count = 0;
    BOOL any = FALSE;
    CIndicator& base = x;
    auto pass = [&](auto calc) {
      // Where the bars that continue the pass come from, known once the
      // first bar has healed the parameters.
      int kind = 0, tag = 0;
      bool served = false;
      for (int i = first; i <= last; ++i) {
        base.m_nRangeBar = i;
        const BOOL good = calc(i, any);
        if (ok) ok[i - first] = good ? 1 : 0;
        if (!good) continue;
        if (!any && !kTable) {
          if (lines == kRangeByDays) {
            served = base.GetDaysSource(&tag);
            kind = kAheadDays;
          } else {
            served = base.GetRangeSource(lines, &kind, &tag);
          }
        }
        any = TRUE;
        ++count;
        if (out)
          for (int k = 0; k < width; ++k)
            if (out[k]) out[k][i - first] = v[k];
        if (served && kind == kAheadDays)
          i = base.ServeDays(days, tag, i + 1, first, last, out ? out[0] : nullptr, ok, v, &count);
        else if (served && kind == kAheadSteps)
          i = base.ServeSteps(width, i + 1, first, last, out, ok, v, &count);
        else if (served)
          i = base.ServeAhead(kind, tag, width, i + 1, first, last, out, ok, v, &count);
      }
    };
    switch (lines) {
      case kRangeByDays:
        pass([&](int i, BOOL p) {
          return kTable ? x.CalculateByDays(&v[0], i, days, p)
                        : x.T::CalculateByDays(&v[0], i, days, p);
        });
        break;
      case 1:
        pass([&](int i, BOOL p) {
          return kTable ? x.Calculate1(&v[0], i, p) : x.T::Calculate1(&v[0], i, p);
        });
        break;
      case 2:
        pass([&](int i, BOOL p) {
          return kTable ? x.Calculate2(&v[0], &v[1], i, p) : x.T::Calculate2(&v[0], &v[1], i, p);
        });
        break;
      case 3:
        pass([&](int i, BOOL p) {
          return kTable ? x.Calculate3(&v[0], &v[1], &v[2], i, p)
                        : x.T::Calculate3(&v[0], &v[1], &v[2], i, p);
        });
        break;
      case 4:
        pass([&](int i, BOOL p) {
          return kTable ? x.Calculate4(&v[0], &v[1], &v[2], &v[3], i, p)
                        : x.T::Calculate4(&v[0], &v[1], &v[2], &v[3], i, p);
        });
        break;
      case 5:
        pass([&](int i, BOOL p) {
          return kTable ? x.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], i, p)
                        : x.T::Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], i, p);
        });
        break;
      default:
        break;
    }
    return count;
  }

  // What the run computed ahead of a pass holds.
  enum { kAheadNone = 0, kAheadRun = 1, kAheadAverages = 2, kAheadDays = 3, kAheadSteps = 4 };
  // Where the class's operation of `lines` lines (1..5) takes the bars that
  // continue a pass from: the cache, else the run computed ahead that
  // FromRun or FromAverages names, nothing else, the operation's other tests
  // passing at every later bar once they pass at one. FALSE: elsewhere.
  virtual BOOL GetRangeSource(int lines, int* kind, int* tag) const {
    (void)lines, (void)kind, (void)tag;
    return FALSE;
  }
  // The run of the run lines (ReadRun), or line 1 with `averages` averages
  // of days[0].. (ReadAverages, CalculateWithMA with averages 1).
  static BOOL FromRun(int* kind, int* tag) {
    *kind = kAheadRun;
    *tag = 0;
    return TRUE;
  }
  static BOOL FromAverages(const int* days, int averages, int* kind, int* tag) {
    *kind = kAheadAverages;
    *tag = days[0] * 8 + averages;
    return TRUE;
  }
  // An operation whose bars continuing a pass each take one step on from the
  // values of the bar before (or come from the cache): the class's
  // ServeSteps serves them.
  static BOOL FromSteps(int* kind, int* tag) {
    *kind = kAheadSteps;
    *tag = 0;
    return TRUE;
  }
  // ServeAhead for FromSteps: bars from.. of a range call, each as the
  // per-bar call continuing the pass would give it from v, the last values
  // of the pass, into out/ok at [i - first] and v, caching what it computes
  // as that call would; ends with ContinuedTo. Returns the last bar served.
  virtual int ServeSteps(int lines, int from, int first, int last, double* const* out,
                         unsigned char* ok, double* v, int* count) {
    (void)lines, (void)first, (void)last, (void)out, (void)ok, (void)v, (void)count;
    return from - 1;
  }
  // The state the per-bar calls that continued a pass up to `bar` leave.
  void ContinuedTo(int bar) {
    m_nPassBar = bar;
    m_bContinuing = TRUE;
  }
  // The key of the day-list results (ReadDays) that the class's
  // CalculateByDays takes the bars continuing a pass from, nothing else, its
  // other tests passing at every later bar once they pass at one. FALSE:
  // elsewhere.
  virtual BOOL GetDaysSource(int* key) const {
    (void)key;
    return FALSE;
  }
  // ServeAhead for CalculateByDays of `days` whose results are kept under
  // `key`: bars from.. served from the results kept and the run computed
  // ahead, into out[i - first] (out null: not wanted).
  int ServeDays(int days, int key, int from, int first, int last, double* out, unsigned char* ok,
                double* v, int* count);
  // Serves bars from.. of a range call that continue its pass from the
  // cache and the run computed ahead (kind, tag), as the per-bar calls
  // would, into out/ok at [i - first] and v (the pass's last values),
  // counting successes; stops at last or at a bar that needs a new run.
  // Returns the last bar served (from - 1 for none).
  int ServeAhead(int kind, int tag, int lines, int from, int first, int last, double* const* out,
                 unsigned char* ok, double* v, int* count);
  template <int L>
  int ServeLines(int from, int end, bool ahead, int first, double* const* out, unsigned char* ok,
                 double* v, int* count);

  // Bars first..last of a range call (kRangeByDays with `days`), bars past
  // the series left out: line k of bar first + j at line[k][j] where ok[j].
  // bars is 0 when none succeeded. Valid until the next call.
  struct RangeScratch {
    const double* line[kLineCount] = {};
    const unsigned char* ok = nullptr;
    int bars = 0;
    std::vector<double> values;
    std::vector<unsigned char> flags;
  };
  const RangeScratch& RangeOfBars(int lines, int first, int last, int days = 0);
  static void ScanLines(const RangeScratch& r, int lines, BOOL* any, double* lo, double* hi);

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
    if (!BeginPass(index, usePrevious)) return FALSE;
    if (IsCachedMask(index, 3)) {
      if (value) *value = m_pLine[0][index];
      if (average) *average = m_pLine[1][index];
      return TRUE;
    }
    if (InAhead(kAheadAverages, days * 8 + 1, index)) {
      double* outs[2] = {value, average};
      return TakeAhead(index, 2, outs);
    }
    return AverageAfterPass(value, average, index, days);
  }
  // CalculateMA after its bar and parameters are checked.
  BOOL AverageAfterPass(double* value, double* average, int index, int days);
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
  // The same for an operation called bar after bar: a call with use previous
  // at the bar after the previous call continues a pass whose parameters were
  // checked at its start, so only the first call of a pass checks them. Bars
  // are never computed from unchecked parameters: every run heals first.
  BOOL BeginPass(int index, BOOL usePrevious) {
    if (!m_pSeries || index < 0 || index >= m_pSeries->GetSize()) return FALSE;
    m_bContinuing = usePrevious && index == m_nPassBar + 1;
    if (!m_bContinuing) SelfHeal();
    m_nPassBar = index;
    return TRUE;
  }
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

  // ---- Passes computed by whole runs of bars.
  // A class whose first lines depend on the bars and its parameters alone
  // computes them for a run of bars in one go (running sums, windowed
  // extremes). A call that starts a pass computes its own bar only; calls that
  // continue the pass are served from a run computed ahead of them, which
  // doubles in length while they follow it. Only the bars asked for enter the
  // cache, exactly as when each is computed alone.
  struct RunOutput {
    double* line[kLineCount];
    unsigned char* flags;
    int base;  // bar of element 0
    void Put(int i, double a) {
      line[0][i - base] = a;
      flags[i - base] |= 1;
    }
    void Put(int i, double a, double b) {
      line[0][i - base] = a;
      line[1][i - base] = b;
      flags[i - base] |= 3;
    }
    void Put(int i, double a, double b, double c) {
      line[0][i - base] = a;
      line[1][i - base] = b;
      line[2][i - base] = c;
      flags[i - base] |= 7;
    }
    void Put(int i, double a, double b, double c, double d) {
      line[0][i - base] = a;
      line[1][i - base] = b;
      line[2][i - base] = c;
      line[3][i - base] = d;
      flags[i - base] |= 15;
    }
  };
  // The number of lines ComputeRun fills; 0 for a class without runs.
  virtual int GetRunLines() const { return 0; }
  // Computes the run lines of bars first..last (parameters valid, both bars
  // inside the series) into `out`, leaving failing bars unmarked.
  virtual void ComputeRun(int first, int last, RunOutput& out);

  // Steps 4 to 6 for the run lines: the cache, else the bar from a run.
  template <int kLines>
  BOOL ReadRun(int index, double* o1, double* o2 = nullptr, double* o3 = nullptr,
               double* o4 = nullptr) {
    constexpr unsigned kMask = (1u << kLines) - 1;
    if (IsCachedMask(index, kMask)) {
      if (o1) *o1 = m_pLine[0][index];
      if (kLines > 1 && o2) *o2 = m_pLine[1][index];
      if (kLines > 2 && o3) *o3 = m_pLine[2][index];
      if (kLines > 3 && o4) *o4 = m_pLine[3][index];
      return TRUE;
    }
    double* outs[4] = {o1, o2, o3, o4};
    if (InAhead(kAheadRun, 0, index)) return TakeAhead(index, kLines, outs);
    return ReadRunMiss(index, kLines, outs);
  }
  // Continuing a pass: the bar from the run computed ahead, into the cache.
  BOOL TakeAhead(int index, int lines, double* const* outs) {
    const int slot = index - m_nAheadFirst;
    if ((m_aheadFlags[slot] & m_nAheadMask) != m_nAheadMask) return FALSE;
    const unsigned mask = (1u << m_nAheadStore) - 1;
    const double* a = m_ahead.data() + slot;
    const int w = m_nAheadWidth;
    if (index < m_nCount) {
      for (int k = 0; k < m_nAheadStore; ++k) m_pLine[k][index] = a[k * w];
      m_pFlags[index] |= static_cast<unsigned char>(mask);
    }
    for (int k = 0; k < lines; ++k)
      if (outs[k]) *outs[k] = a[k * w];
    return TRUE;
  }
  BOOL IsCachedMask(int index, unsigned mask) const {
    return static_cast<unsigned>(index) < static_cast<unsigned>(m_nCount) &&
           (m_pFlags[index] & mask) == mask;
  }
  // Lines 2.. of a bar: the averages of the last days[k] successful values of
  // line 1 ending at it (its own value must succeed and `need` values must be
  // there), with line 1, into the cache and the outputs. `summed`: each
  // average added up from its window as CalculateMA does; otherwise moved
  // along a run by running sums.
  BOOL ReadAverages(int index, const int* days, int averages, int need, bool summed,
                    double* const* outs);

  // Stores the first `lines` lines of a bar computed by this instance, as
  // SetCached does once the bar and the parameters have been checked.
  void StoreLines(int index, int lines, const double* v) {
    if (!CanCache(index, lines)) return;
    for (int k = 0; k < lines; ++k) m_pLine[k][index] = v[k];
    m_pFlags[index] |= static_cast<unsigned char>((1u << lines) - 1);
  }
  // The first `lines` lines of a bar when all of them are cached.
  BOOL ReadLines(int index, int lines, double* v) const {
    if (!IsCachedMask(index, (1u << lines) - 1)) return FALSE;
    for (int k = 0; k < lines; ++k) v[k] = m_pLine[k][index];
    return TRUE;
  }
  // Whether the current call continues a pass (see BeginPass).
  BOOL IsContinuingPass() const { return m_bContinuing; }
  // Whether the cache holds (or can be sized to hold) bar index with `lines` lines.
  BOOL CanCache(int index, int lines) { return EnsureCache(lines) && index < m_nCount; }

  // ---- Day-list results (one value per day count), kept like the lines:
  // every result asked for, until Clear. `key` tells apart results of the
  // same day count under other parameters. No more than a few day counts are
  // kept; others are computed each time.
  BOOL ReadDays(int index, int days, int key, double* value) {
    DaysEntry* e = m_pLastDays;
    if (e && e->days == days && e->key == key) {
      const bool inside = static_cast<unsigned>(index) < static_cast<unsigned>(m_nDaysCount);
      if (inside && e->known[index]) {
        if (value) *value = e->values[index];
        return TRUE;
      }
      if (InAhead(kAheadDays, static_cast<int>(e - m_days), index)) {
        // Continuing a pass: the bar from the run, kept as asked for.
        const int slot = index - m_nAheadFirst;
        if (!m_aheadFlags[slot]) return FALSE;
        const double v = m_ahead[slot];
        if (inside) {
          e->values[index] = v;
          e->known[index] = 1;
        }
        if (value) *value = v;
        return TRUE;
      }
    }
    return ReadDaysMiss(index, days, key, value);
  }
  // Computes the day-list values of bars first..last into values[i - first]
  // and sets known[i - first]. `kept`/`keptKnown` are the results asked for
  // before (null when there are none), `keptCount` their bars. The bars' own
  // minimum is checked by the caller.
  virtual void ComputeDaysRun(int days, int key, int first, int last, double* values,
                              unsigned char* known, const double* kept,
                              const unsigned char* keptKnown, int keptCount);

  // The average of a running sum of reference prices over n bars ending at
  // bar i; the series' own average where the sum lies close enough to the
  // 0.0001 guard of the formulas for the last bits to decide.
  template <class Sum>
  double GuardedAverage(const Sum& sum, int i, int n) const {
    double average = sum.Sum() / n;
    if (sum.Near(0.0001 * n)) m_pSeries->Average(&average, i, n, 0);
    return average;
  }

  // Bars and the reference price, for the runs.
  const KLineBar* Bars() const { return m_pSeries->GetAt(0); }
  bool PriceIsOpen() const { return m_pSeries->GetPriceType() == CKLineSeries::kPriceOpen; }
  static double PriceOf(const KLineBar& bar, bool open) { return open ? bar.open : bar.close; }

  CKLineSeries* m_pSeries;  // not owned

 private:
  enum { kDaysEntries = 8 };
  struct DaysEntry {
    int days;
    int key;
    double* values;
    unsigned char* known;
    int capacity;  // bars the arrays have room for, kept across Clear
  };

  void FreeCache();
  void FreeArrays();
  void EmptyCache();
  BOOL ScanMinMax(int lines, int first, int last, double* minimum, double* maximum);
  // Sizes the cache at the bar count and allocates the first `lines` lines.
  BOOL EnsureCache(int lines);
  BOOL ReadRunMiss(int index, int lines, double* const* outs);
  bool IntoCache(int first, int last, int lines) const;
  // Caches the lines `mask` of the run ahead's bars first..last that have them all.
  void MarkFromAhead(int first, int last, unsigned mask);
  // The last bar of the run that starts at a bar computed afresh.
  int RunLast(int index);
  BOOL CalculateMAOneBar(double* value, double* average, int index, int days);
  BOOL ReadDaysMiss(int index, int days, int key, double* value);
  DaysEntry* FindDays(int days, int key);
  // The run ahead: `width` lines over bars first..last, all unmarked.
  void PrepareAhead(int kind, int tag, int first, int last, int width);
  // Where ComputeRun writes the run ahead.
  RunOutput AheadOutput(int width);
  BOOL InAhead(int kind, int tag, int index) const {
    return m_bContinuing && m_nAheadKind == kind && m_nAheadTag == tag &&
           index >= m_nAheadFirst && index <= m_nAheadLast;
  }
  // Line 1 of a bar as this instance has it (cached, else computed, and cached
  // on success as a Calculate1 would).
  BOOL Line1At(int index, double* value);

  double* m_pLine[kLineCount];
  unsigned char* m_pFlags;  // per bar: bit k set when line k + 1 holds a computed value
  int m_nCount;
  int m_nCapacity;  // bars the arrays have room for
  int m_nFirstIndex;
  int m_nLastIntensity;
  int m_nLastReason;
  int m_nPassBar;      // bar of the last call of the current pass
  BOOL m_bContinuing;  // the current call continues a pass
  CRunGrowth m_runs;
  // While a range call runs: its last bar, else -1, and the bar it is at.
  // Its bars are all asked for, so a run that starts at the bar it is at and
  // ends by its last bar may go straight into the cache.
  int m_nRangeLast;
  int m_nRangeBar;
  int m_nAheadKind;
  int m_nAheadTag;  // which averages or which day count
  int m_nAheadFirst, m_nAheadLast, m_nAheadWidth;
  int m_nAheadStore;      // lines of the run that the cache can take
  unsigned m_nAheadMask;  // the lines a bar of the run must have
  std::vector<double> m_ahead;  // line after line, bar after bar
  std::vector<unsigned char> m_aheadFlags;
  std::vector<double> m_history;  // successful values of line 1, oldest first
  std::vector<int> m_averagedSlot;   // bars of a run that average, by slot in the run
  std::vector<int> m_averagedCount;  // and the number of values up to each
  RangeScratch m_scratch;  // what the range operations scan, its memory kept
  DaysEntry m_days[kDaysEntries];
  int m_nDaysEntries;
  int m_nDaysCount;  // bars the day-list results cover
  DaysEntry* m_pLastDays;
};
