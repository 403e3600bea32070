// The colour of a quote cell in the current colour scheme. Kept apart from
// QuoteField.h because the settings sit above the market data model.
#pragma once

#include "market/QuoteField.h"
#include "zolt/settings/AppSettings.h"

inline COLORREF GetQuoteFieldColor(int id, const CSecurity& security) {
  return GetAppSettings().GetColor(GetQuoteFieldColorIndex(id, security));
}
