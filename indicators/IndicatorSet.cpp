/*
 * Applies each operation to the whole set by passing a small function to ForEachMember, so that a
 * new entry in the member list is covered without a change here.
 */
#include "indicators/IndicatorSet.h"

namespace {
CIndicatorSettingsWriter* g_pSettingsWriter = nullptr;
}

void SetIndicatorSettingsWriter(CIndicatorSettingsWriter* writer) { g_pSettingsWriter = writer; }

CIndicatorSettingsWriter* GetIndicatorSettingsWriter() { return g_pSettingsWriter; }

void CIndicatorSet::ClearAll() {
  ForEachMember([](CIndicator& indicator) { indicator.Clear(); });
}

void CIndicatorSet::AttachSeries(CKLineSeries* series) {
  ForEachMember([series](CIndicator& indicator) { indicator.AttachSeries(series); });
}

void CIndicatorSet::SetDefaultsAll() {
  ForEachMember([](CIndicator& indicator) { indicator.SetDefaultParameters(); });
  // Saving waits until the loop is done, so that the file does not catch a half reset set.
  if (g_pSettingsWriter) g_pSettingsWriter->SaveSettings();
}

void CIndicatorSet::Serialize(CArchive& ar) {
  ForEachMember([&ar](CIndicator& indicator) { indicator.Serialize(ar); });
  // Room kept for parameters of later versions: written as -1, read and dropped.
  for (int i = 0; i < kReservedInts; ++i) {
    if (ar.IsStoring()) {
      ar << -1;
    } else {
      int discarded;
      ar >> discarded;
    }
  }
}

CIndicator* CIndicatorSet::GetIndicator(int id) {
  CIndicator* found = nullptr;
  ForEachMember([&](CIndicator& indicator) {
    // ForEachMember has no early exit, so the test of found keeps the first match.
    if (!found && indicator.GetTypeId() == id) found = &indicator;
  });
  return found;
}
