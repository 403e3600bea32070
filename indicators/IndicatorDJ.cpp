/*
 * Keeps a security code and passes it to one overlay record shared by all instances. SetOverlay
 * sets the code first and then asks for day bars, so the request concerns this instance's
 * security.
 */
#include "indicators/IndicatorDJ.h"

#include "indicators/OverlayRecord.h"
#include "market/KLineSeries.h"

namespace {

// The last record set replaces the one before. Nothing here deletes it, so it must stay alive
// while it is registered.
IOverlayRecord* g_overlayRecord = 0;

// 'JZWH', the base-rate market, first letter most significant.
const DWORD kBaseRateMarket = 0x4A5A5748;
const int kDayCycle = 7;

}  // namespace

void SetOverlayRecord(IOverlayRecord* record) { g_overlayRecord = record; }

IOverlayRecord* GetOverlayRecord() { return g_overlayRecord; }

CIndicatorDJ::CIndicatorDJ() { SetDefaultParameters(); }

CIndicatorDJ::CIndicatorDJ(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorDJ::SetDefaultParameters() {
  // The code under which the forex feed delivers the dollar index.
  m_strCode = "1414";
}

BOOL CIndicatorDJ::IsValidParameters() { return m_strCode.IsEmpty() ? 0 : 1; }

void CIndicatorDJ::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_strCode;
  else
    ar >> m_strCode;
}

void CIndicatorDJ::SetCode(const CIndicatorDJ& other) { m_strCode = other.m_strCode; }

int CIndicatorDJ::SetOverlay(CKLineSeries*, int) {
  SelfHeal();
  // Without a registered record nothing is requested, yet the result is still 1.
  if (g_overlayRecord) {
    g_overlayRecord->SetCode(kBaseRateMarket, m_strCode);
    g_overlayRecord->RequestKLineIfEmpty(kDayCycle, -1, 0);
  }
  return 1;
}

int CIndicatorDJ::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
