/*
 * Moves parameter values between an indicator object and the controls of its page. New picks the
 * page for an id; once the window exists, OnInitDialog calls Exchange(FALSE), which runs Load and
 * then ShowFields. Saving runs the other way: ReadFields fills the page's members, Store puts them
 * into a copy, and the copy replaces the indicator's parameters only if it is valid. Both
 * directions pass through the same DoDataExchange chain. Plain pages just bind control ids to
 * members in their constructors; those for MA, RSI and KDJ also keep fields of their own, with
 * their own Load, Store and exchange.
 */
#include "zolt/IndicatorParamPage.h"

#include <cstdlib>

#include "indicators/IndicatorNames.h"
#include "zolt/res/resource.h"

BEGIN_MESSAGE_MAP(CIndicatorParamPage, CDialog)
  ON_BN_CLICKED(IDC_PARAM_DEFAULT, OnDefault)
  ON_BN_CLICKED(IDC_PARAM_HELP, OnHelp)
END_MESSAGE_MAP()

CIndicatorParamPage::CIndicatorParamPage(UINT nIDTemplate, CIndicator* pIndicator)
    : CDialog(nIDTemplate), m_pIndicator(pIndicator), m_bDecimalFailed(FALSE), m_bRefusalShown(FALSE) {}

CIndicatorParamPage::~CIndicatorParamPage() = default;

void CIndicatorParamPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PARAM_TITLE, m_strTitle);
}

BOOL CIndicatorParamPage::OnInitDialog() {
  CDialog::OnInitDialog();
  Exchange(FALSE);
  return TRUE;
}

// When the owner has already checked the page, this second save stores the same values again; the
// defaults matter for an IDOK that comes without that check. The page object is left for its owner
// to delete.
void CIndicatorParamPage::OnOK() {
  if (!Exchange(TRUE)) m_pIndicator->SetDefaultParameters();
  EndDialog(IDOK);
}

// The defaults go into the indicator at once, not when the page is left, and replace edits not yet
// stored.
void CIndicatorParamPage::OnDefault() {
  m_pIndicator->SetDefaultParameters();
  Exchange(FALSE);
}

// A bad whole number ends UpdateData with FALSE, while a bad decimal only raises m_bDecimalFailed,
// so the flag has to be cleared before each run. In the decimal case m_bRefusalShown stays FALSE
// and the owner gives the message.
BOOL CIndicatorParamPage::ReadFields() {
  m_bDecimalFailed = FALSE;
  if (!UpdateData(TRUE)) {
    // The class library has shown its message about the field.
    m_bRefusalShown = TRUE;
    return FALSE;
  }
  return !m_bDecimalFailed;
}

void CIndicatorParamPage::ShowFields() {
  m_strTitle = GetIndicatorFullName(m_pIndicator->GetTypeId());
  UpdateData(FALSE);
}

void CIndicatorParamPage::ExchangeDecimal(CDataExchange* pDX, Decimal& field) {
  if (!pDX->m_bSaveAndValidate) {
    field.shown.Format(field.format, field.value);
    DDX_Text(pDX, field.idc, field.shown);
    return;
  }
  CString text;
  DDX_Text(pDX, field.idc, text);
  if (text == field.shown) return;  // not edited: the stored value stays exact
  // std::atof would turn unreadable text into 0 without complaint, so the text is tested first.
  if (!IsNumericString(text, FALSE)) {
    m_bDecimalFailed = TRUE;
    return;
  }
  field.value = std::atof(text);
}

// ---- the pages ----

namespace {
const int kLineChecks[4] = {IDC_PARAM_LINE1, IDC_PARAM_LINE2, IDC_PARAM_LINE3, IDC_PARAM_LINE4};
const int kLineDays[4] = {IDC_PARAM_DAYS1, IDC_PARAM_DAYS2, IDC_PARAM_DAYS3, IDC_PARAM_DAYS4};
const char kFactorFormat[] = "%.3f";
const char kWidthFormat[] = "%.2f";
}  // namespace

CIndicatorParamPageMA::CIndicatorParamPageMA(CIndicatorMA* p)
    : CIndicatorParamPageOf(IDD_PARAM_MA, p), m_nAverageType(0), m_bLine(), m_nDays() {}

void CIndicatorParamPageMA::DoDataExchange(CDataExchange* pDX) {
  CIndicatorParamPageOf::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_PARAM_MA_SIMPLE, m_nAverageType);
  for (int k = 0; k < 4; ++k) {
    // The check box is exchanged before its day count because the test below relies on its fresh
    // state.
    DDX_Check(pDX, kLineChecks[k], m_bLine[k]);
    // What stands beside an unchecked line is not asked for.
    if (!pDX->m_bSaveAndValidate || m_bLine[k]) DDX_Text(pDX, kLineDays[k], m_nDays[k]);
  }
}

// Days 5, 10 and 20 check the first three lines and leave the fourth unchecked with 0.
void CIndicatorParamPageMA::Load(CIndicatorMA& from) {
  m_nAverageType = from.m_nAverageType - 1;
  for (int k = 0; k < 4; ++k) {
    m_bLine[k] = from.m_days.GetSize() > k;
    m_nDays[k] = m_bLine[k] ? (int)from.m_days[k] : 0;
  }
}

void CIndicatorParamPageMA::Store(CIndicatorMA& to) {
  to.m_nAverageType = m_nAverageType + 1;
  to.m_days.RemoveAll();
  for (int k = 0; k < 4; ++k)
    if (m_bLine[k]) to.m_days.Add((DWORD)m_nDays[k]);
}

CIndicatorParamPageRSI::CIndicatorParamPageRSI(CIndicatorRSI* p)
    : CIndicatorParamPageOf(IDD_PARAM_RSI, p), m_nDays() {}

void CIndicatorParamPageRSI::DoDataExchange(CDataExchange* pDX) {
  CIndicatorParamPageOf::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PARAM_DAYS1, m_nDays[0]);
  DDX_Text(pDX, IDC_PARAM_DAYS2, m_nDays[1]);
}

void CIndicatorParamPageRSI::Load(CIndicatorRSI& from) {
  for (int k = 0; k < 2; ++k) m_nDays[k] = from.m_days.GetSize() > k ? (int)from.m_days[k] : 0;
}

void CIndicatorParamPageRSI::Store(CIndicatorRSI& to) {
  // Without this the two counts would be added behind the ones copied from the indicator.
  to.m_days.RemoveAll();
  // A negative count would wrap to a large one and be refused like it.
  for (int k = 0; k < 2; ++k) to.m_days.Add((DWORD)m_nDays[k]);
}

// The J mode is not bound with AddInt because its radio index is one less than the stored number,
// so Load and Store shift it: a stored 1 selects index 0, the first button.
CIndicatorParamPageKDJ::CIndicatorParamPageKDJ(CIndicatorKDJ* p)
    : CIndicatorParamPageOf(IDD_PARAM_KDJ, p), m_nJMode(0) {
  AddInt(IDC_PARAM_KDJ_RSV, [](CIndicatorKDJ& x) -> int& { return x.m_nPeriod; });
  AddInt(IDC_PARAM_KDJ_K, [](CIndicatorKDJ& x) -> int& { return x.m_nKSmoothing; });
  AddInt(IDC_PARAM_KDJ_D, [](CIndicatorKDJ& x) -> int& { return x.m_nDSmoothing; });
}

void CIndicatorParamPageKDJ::DoDataExchange(CDataExchange* pDX) {
  CIndicatorParamPageOf::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_PARAM_KDJ_J3K, m_nJMode);
}

void CIndicatorParamPageKDJ::Load(CIndicatorKDJ& from) {
  CIndicatorParamPageOf::Load(from);
  m_nJMode = from.m_nJMode - 1;
}

void CIndicatorParamPageKDJ::Store(CIndicatorKDJ& to) {
  CIndicatorParamPageOf::Store(to);
  to.m_nJMode = m_nJMode + 1;
}

// The lambda captures nothing, so it converts to the function pointer Param; returning a reference
// lets one binding serve both reading in Load and writing in Store.
#define ZOLT_PARAM(Class, member) [](Class& x) -> int& { return x.member; }

CIndicatorParamPageDMI::CIndicatorParamPageDMI(CIndicatorDMI* p) : CIndicatorParamPageOf(IDD_PARAM_DMI, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorDMI, m_nPeriod));
}

CIndicatorParamPageMACD::CIndicatorParamPageMACD(CIndicatorMACD* p) : CIndicatorParamPageOf(IDD_PARAM_MACD, p) {
  AddInt(IDC_PARAM_MACD_SHORT, ZOLT_PARAM(CIndicatorMACD, m_nShortPeriod));
  AddInt(IDC_PARAM_MACD_LONG, ZOLT_PARAM(CIndicatorMACD, m_nLongPeriod));
  AddInt(IDC_PARAM_MACD_SIGNAL, ZOLT_PARAM(CIndicatorMACD, m_nSignalPeriod));
}

CIndicatorParamPageCCI::CIndicatorParamPageCCI(CIndicatorCCI* p) : CIndicatorParamPageOf(IDD_PARAM_CCI, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorCCI, m_nPeriod));
  AddInt(IDC_PARAM_AVERAGE_DAYS, ZOLT_PARAM(CIndicatorCCI, m_nAverageDays));
  AddDecimal(IDC_PARAM_FACTOR, kFactorFormat, [](CIndicatorCCI& x) -> double& { return x.m_dFactor; });
}

CIndicatorParamPageBIAS::CIndicatorParamPageBIAS(CIndicatorBIAS* p) : CIndicatorParamPageOf(IDD_PARAM_BIAS, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorBIAS, m_nPeriod));
}

CIndicatorParamPageROC::CIndicatorParamPageROC(CIndicatorROC* p) : CIndicatorParamPageOf(IDD_PARAM_ROC, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorROC, m_nPeriod));
  AddInt(IDC_PARAM_AVERAGE_DAYS, ZOLT_PARAM(CIndicatorROC, m_nAverageDays));
}

CIndicatorParamPageWR::CIndicatorParamPageWR(CIndicatorWR* p) : CIndicatorParamPageOf(IDD_PARAM_WR, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorWR, m_nPeriod));
}

CIndicatorParamPageOSC::CIndicatorParamPageOSC(CIndicatorOSC* p) : CIndicatorParamPageOf(IDD_PARAM_OSC, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorOSC, m_nPeriod));
  AddInt(IDC_PARAM_AVERAGE_DAYS, ZOLT_PARAM(CIndicatorOSC, m_nAverageDays));
}

// The width format shows two decimals, so 2.126 appears as 2.13 but is kept exactly unless edited.
CIndicatorParamPageBOLL::CIndicatorParamPageBOLL(CIndicatorBOLL* p) : CIndicatorParamPageOf(IDD_PARAM_BOLL, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorBOLL, m_nPeriod));
  AddDecimal(IDC_PARAM_VALUE_A, kWidthFormat, [](CIndicatorBOLL& x) -> double& { return x.m_dUpperWidth; });
  AddDecimal(IDC_PARAM_VALUE_B, kWidthFormat, [](CIndicatorBOLL& x) -> double& { return x.m_dLowerWidth; });
}

// All four periods are asked for, with no check boxes as on the MA page.
CIndicatorParamPageBBI::CIndicatorParamPageBBI(CIndicatorBBI* p) : CIndicatorParamPageOf(IDD_PARAM_BBI, p) {
  AddInt(IDC_PARAM_DAYS1, ZOLT_PARAM(CIndicatorBBI, m_nPeriod1));
  AddInt(IDC_PARAM_DAYS2, ZOLT_PARAM(CIndicatorBBI, m_nPeriod2));
  AddInt(IDC_PARAM_DAYS3, ZOLT_PARAM(CIndicatorBBI, m_nPeriod3));
  AddInt(IDC_PARAM_DAYS4, ZOLT_PARAM(CIndicatorBBI, m_nPeriod4));
}

CIndicatorParamPageCR::CIndicatorParamPageCR(CIndicatorCR* p) : CIndicatorParamPageOf(IDD_PARAM_CR, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorCR, m_nPeriod));
  AddInt(IDC_PARAM_VALUE_A, ZOLT_PARAM(CIndicatorCR, m_nAverageDays[0]));
  AddInt(IDC_PARAM_VALUE_B, ZOLT_PARAM(CIndicatorCR, m_nAverageDays[1]));
  AddInt(IDC_PARAM_VALUE_C, ZOLT_PARAM(CIndicatorCR, m_nAverageDays[2]));
  AddInt(IDC_PARAM_VALUE_D, ZOLT_PARAM(CIndicatorCR, m_nAverageDays[3]));
}

CIndicatorParamPageARBR::CIndicatorParamPageARBR(CIndicatorARBR* p) : CIndicatorParamPageOf(IDD_PARAM_ARBR, p) {
  AddInt(IDC_PARAM_PERIOD, ZOLT_PARAM(CIndicatorARBR, m_nPeriod));
}

#undef ZOLT_PARAM

// The page keeps a pointer into the set, so the set must outlive it; the caller owns the page and
// still has to create its window.
CIndicatorParamPage* CIndicatorParamPage::New(int indicatorId, CIndicatorSet& set) {
  switch (indicatorId) {
    case kIndicatorMA: return new CIndicatorParamPageMA(&set.m_ma);
    case kIndicatorDMI: return new CIndicatorParamPageDMI(&set.m_dmi);
    case kIndicatorMACD: return new CIndicatorParamPageMACD(&set.m_macd);
    case kIndicatorCCI: return new CIndicatorParamPageCCI(&set.m_cci);
    case kIndicatorBIAS: return new CIndicatorParamPageBIAS(&set.m_bias);
    case kIndicatorKDJ: return new CIndicatorParamPageKDJ(&set.m_kdj);
    case kIndicatorROC: return new CIndicatorParamPageROC(&set.m_roc);
    case kIndicatorRSI: return new CIndicatorParamPageRSI(&set.m_rsi);
    case kIndicatorWR: return new CIndicatorParamPageWR(&set.m_wr);
    case kIndicatorOSC: return new CIndicatorParamPageOSC(&set.m_osc);
    case kIndicatorBOLL: return new CIndicatorParamPageBOLL(&set.m_boll);
    case kIndicatorBBI: return new CIndicatorParamPageBBI(&set.m_bbi);
    case kIndicatorCR: return new CIndicatorParamPageCR(&set.m_cr);
    case kIndicatorARBR: return new CIndicatorParamPageARBR(&set.m_arbr);
    default: return nullptr;
  }
}

// Keep this in step with New: the ids excluded here are ones without a case there.
BOOL CIndicatorParamPage::HasPage(int indicatorId) {
  return indicatorId >= kIndicatorMA && indicatorId <= kIndicatorARBR && indicatorId != kIndicatorVOLUME &&
         indicatorId != kIndicatorINTEREST;
}
