// CIndicatorSet: one instance of each indicator class. The user's set (in the
// settings) holds the parameters the user edits and is saved with the settings
// file; every chart holds a set of its own that computes over its series.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/Indicator36BIAS.h"
#include "indicators/IndicatorARBR.h"
#include "indicators/IndicatorASI.h"
#include "indicators/IndicatorATR.h"
#include "indicators/IndicatorBBI.h"
#include "indicators/IndicatorBIAS.h"
#include "indicators/IndicatorBOLL.h"
#include "indicators/IndicatorCCI.h"
#include "indicators/IndicatorCDP.h"
#include "indicators/IndicatorCR.h"
#include "indicators/IndicatorCV.h"
#include "indicators/IndicatorDJ.h"
#include "indicators/IndicatorDMI.h"
#include "indicators/IndicatorDMKI.h"
#include "indicators/IndicatorDPO.h"
#include "indicators/IndicatorHLC.h"
#include "indicators/IndicatorINTEREST.h"
#include "indicators/IndicatorKDJ.h"
#include "indicators/IndicatorKST.h"
#include "indicators/IndicatorMA.h"
#include "indicators/IndicatorMACD.h"
#include "indicators/IndicatorMAOSC.h"
#include "indicators/IndicatorMIKE.h"
#include "indicators/IndicatorMTM.h"
#include "indicators/IndicatorOSC.h"
#include "indicators/IndicatorPCNT.h"
#include "indicators/IndicatorPSY.h"
#include "indicators/IndicatorPV.h"
#include "indicators/IndicatorREI.h"
#include "indicators/IndicatorROC.h"
#include "indicators/IndicatorRSI.h"
#include "indicators/IndicatorSAR.h"
#include "indicators/IndicatorUOS.h"
#include "indicators/IndicatorVOLUME.h"
#include "indicators/IndicatorWR.h"

// The members in their order, which is also the order of the saved block.
// Each line: X(class, member).
#define ZOLT_INDICATOR_SET_MEMBERS(X) \
  X(CIndicatorMA, m_ma)               \
  X(CIndicatorBBI, m_bbi)             \
  X(CIndicatorBOLL, m_boll)           \
  X(CIndicatorPV, m_pv)               \
  X(CIndicatorSAR, m_sar)             \
  X(CIndicatorDJ, m_dj)               \
  X(CIndicatorMACD, m_macd)           \
  X(CIndicatorMIKE, m_mike)           \
  X(CIndicatorPSY, m_psy)             \
  X(CIndicatorVOLUME, m_volume)       \
  X(CIndicatorINTEREST, m_interest)   \
  X(CIndicatorKDJ, m_kdj)             \
  X(CIndicatorWR, m_wr)               \
  X(CIndicatorRSI, m_rsi)             \
  X(CIndicatorBIAS, m_bias)           \
  X(CIndicatorMTM, m_mtm)             \
  X(CIndicatorDMI, m_dmi)             \
  X(CIndicatorROC, m_roc)             \
  X(CIndicatorCCI, m_cci)             \
  X(CIndicatorCV, m_cv)               \
  X(CIndicatorARBR, m_arbr)           \
  X(CIndicatorCR, m_cr)               \
  X(CIndicatorOSC, m_osc)             \
  X(CIndicatorUOS, m_uos)             \
  X(CIndicatorMAOSC, m_maosc)         \
  X(CIndicator36BIAS, m_bias36)       \
  X(CIndicatorDPO, m_dpo)             \
  X(CIndicatorKST, m_kst)             \
  X(CIndicatorREI, m_rei)             \
  X(CIndicatorDMKI, m_dmki)           \
  X(CIndicatorPCNT, m_pcnt)           \
  X(CIndicatorHLC, m_hlc)             \
  X(CIndicatorCDP, m_cdp)             \
  X(CIndicatorASI, m_asi)             \
  X(CIndicatorATR, m_atr)

// Writes the user's settings file. SetDefaultsAll saves at once through it; the
// owner of the user's settings installs it (none installed: nothing is saved).
class CIndicatorSettingsWriter {
 public:
  virtual ~CIndicatorSettingsWriter() = default;
  virtual void SaveSettings() = 0;
};
void SetIndicatorSettingsWriter(CIndicatorSettingsWriter* writer);
CIndicatorSettingsWriter* GetIndicatorSettingsWriter();

class CIndicatorSet {
 public:
  enum { kReservedInts = 200 };

  CIndicatorSet() = default;
  CIndicatorSet(const CIndicatorSet&) = delete;
  CIndicatorSet& operator=(const CIndicatorSet&) = delete;

  // Empties every cache and remembered intensity.
  void ClearAll();
  // Binds every member to the series (which clears it).
  void AttachSeries(CKLineSeries* series);
  // Every member takes its defaults; then the settings file is written.
  void SetDefaultsAll();
  // Every parameter of every member in member order, then the reserved ints.
  // Loading stores the values as they come; self-heal replaces invalid ones.
  void Serialize(CArchive& ar);

  // The member of an IndicatorTypeId; null for an id that names none.
  CIndicator* GetIndicator(int id);

  // Calls f(CIndicator&) on every member in member order.
  template <class F>
  void ForEachMember(F f) {
#define ZOLT_INDICATOR_SET_VISIT(Class, member) f(static_cast<CIndicator&>(member));
    ZOLT_INDICATOR_SET_MEMBERS(ZOLT_INDICATOR_SET_VISIT)
#undef ZOLT_INDICATOR_SET_VISIT
  }

#define ZOLT_INDICATOR_SET_DECLARE(Class, member) Class member;
  ZOLT_INDICATOR_SET_MEMBERS(ZOLT_INDICATOR_SET_DECLARE)
#undef ZOLT_INDICATOR_SET_DECLARE
};
