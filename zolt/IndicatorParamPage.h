// The pages of the indicator-parameter dialog: one child dialog a basic
// indicator, editing that indicator's object inside the user's indicator set.
#pragma once

#include <vector>

#include "indicators/IndicatorSet.h"
#include "platform/classlib/win/ClassLibWin.h"

class CIndicatorParamPage : public CDialog {
 public:
  ~CIndicatorParamPage() override;

  // Save (TRUE): reads the fields and, when every one is valid, stores them
  // into the indicator and returns TRUE; otherwise the indicator is left as it
  // was and FALSE comes back. Load (FALSE): shows the indicator's values and
  // returns TRUE. An indicator holding invalid values takes its defaults first.
  virtual BOOL Exchange(BOOL bSave) = 0;

  CIndicator* GetIndicator() const { return m_pIndicator; }
  // TRUE when the last refused save has already told the user why: the class
  // library's message about a field it could not read as a whole number.
  BOOL RefusalShown() const { return m_bRefusalShown; }

  // The page of an indicator id over the user's set (null for an id without
  // one), not yet created.
  static CIndicatorParamPage* New(int indicatorId, CIndicatorSet& set);
  // TRUE when the id has a page.
  static BOOL HasPage(int indicatorId);

 protected:
  CIndicatorParamPage(UINT nIDTemplate, CIndicator* pIndicator);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Stores the fields; a page that cannot store them gives its indicator the
  // defaults. Then the page ends.
  void OnOK() override;
  // Leaving a page without storing is the owner's business: nothing here.
  void OnCancel() override {}
  void OnDefault();
  void OnHelp() {}

  // Runs the data exchange of the fields; FALSE when one could not be read
  // (as a whole number, or a decimal field as a number).
  BOOL ReadFields();
  void ShowFields();

  // Decimal fields: free text shown in a format. A text the user left as it
  // was shown keeps the exact stored value, which the shown text rounds.
  struct Decimal {
    int idc;
    const char* format;
    double value;
    CString shown;
  };
  void ExchangeDecimal(CDataExchange* pDX, Decimal& field);

  CIndicator* m_pIndicator;  // inside the user's set; not owned
  CString m_strTitle;
  BOOL m_bDecimalFailed;
  BOOL m_bRefusalShown;
  DECLARE_MESSAGE_MAP()
};

// The pages of one indicator class: whole-number and decimal fields bound to
// its parameters, checked on a working copy before anything is stored.
template <class T>
class CIndicatorParamPageOf : public CIndicatorParamPage {
 public:
  BOOL Exchange(BOOL bSave) override {
    T& target = Target();
    if (!target.IsValidParameters()) target.SetDefaultParameters();
    if (bSave) {
      m_bRefusalShown = FALSE;
      if (!ReadFields()) return FALSE;
      T candidate;
      candidate.CopyParams(target);
      Store(candidate);
      if (!candidate.IsValidParameters()) return FALSE;
      target.CopyParams(candidate);
      return TRUE;
    }
    Load(target);
    ShowFields();
    return TRUE;
  }

 protected:
  using Param = int& (*)(T&);
  using DecimalParam = double& (*)(T&);

  CIndicatorParamPageOf(UINT nIDTemplate, T* pIndicator) : CIndicatorParamPage(nIDTemplate, pIndicator) {}
  T& Target() { return *static_cast<T*>(m_pIndicator); }

  void AddInt(int idc, Param param) { m_ints.push_back({idc, param, 0}); }
  void AddDecimal(int idc, const char* format, DecimalParam param) {
    m_decimals.push_back({param, {idc, format, 0.0, CString()}});
  }

  void DoDataExchange(CDataExchange* pDX) override {
    CIndicatorParamPage::DoDataExchange(pDX);
    for (IntField& f : m_ints) DDX_Text(pDX, f.idc, f.value);
    for (DecimalField& f : m_decimals) ExchangeDecimal(pDX, f.field);
  }
  // The page's values from the indicator and into a copy of it; pages with
  // fields of their own add them.
  virtual void Load(T& from) {
    for (IntField& f : m_ints) f.value = f.param(from);
    for (DecimalField& f : m_decimals) f.field.value = f.param(from);
  }
  virtual void Store(T& to) {
    for (IntField& f : m_ints) f.param(to) = f.value;
    for (DecimalField& f : m_decimals) f.param(to) = f.field.value;
  }

 private:
  struct IntField {
    int idc;
    Param param;
    int value;
  };
  struct DecimalField {
    DecimalParam param;
    Decimal field;
  };
  std::vector<IntField> m_ints;
  std::vector<DecimalField> m_decimals;
};

class CIndicatorParamPageMA : public CIndicatorParamPageOf<CIndicatorMA> {
 public:
  explicit CIndicatorParamPageMA(CIndicatorMA* pIndicator);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void Load(CIndicatorMA& from) override;
  void Store(CIndicatorMA& to) override;

  int m_nAverageType;  // radio index: the stored type less one
  int m_bLine[4];
  int m_nDays[4];
};

class CIndicatorParamPageRSI : public CIndicatorParamPageOf<CIndicatorRSI> {
 public:
  explicit CIndicatorParamPageRSI(CIndicatorRSI* pIndicator);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void Load(CIndicatorRSI& from) override;
  void Store(CIndicatorRSI& to) override;

  int m_nDays[2];
};

class CIndicatorParamPageKDJ : public CIndicatorParamPageOf<CIndicatorKDJ> {
 public:
  explicit CIndicatorParamPageKDJ(CIndicatorKDJ* pIndicator);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void Load(CIndicatorKDJ& from) override;
  void Store(CIndicatorKDJ& to) override;

  int m_nJMode;  // radio index: the stored mode less one
};

#define ZOLT_PARAM_PAGE(Name)                                                 \
  class CIndicatorParamPage##Name : public CIndicatorParamPageOf<CIndicator##Name> { \
   public:                                                                    \
    explicit CIndicatorParamPage##Name(CIndicator##Name* pIndicator);         \
  };
ZOLT_PARAM_PAGE(DMI)
ZOLT_PARAM_PAGE(MACD)
ZOLT_PARAM_PAGE(CCI)
ZOLT_PARAM_PAGE(BIAS)
ZOLT_PARAM_PAGE(ROC)
ZOLT_PARAM_PAGE(WR)
ZOLT_PARAM_PAGE(OSC)
ZOLT_PARAM_PAGE(BOLL)
ZOLT_PARAM_PAGE(BBI)
ZOLT_PARAM_PAGE(CR)
ZOLT_PARAM_PAGE(ARBR)
#undef ZOLT_PARAM_PAGE
