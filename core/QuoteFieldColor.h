// The colour of a quote cell in the current colour scheme. Kept apart from
// QuoteField.h because the settings sit above the market data model.
#pragma once

#include "core/AppSettings.h"
#include "core/QuoteField.h"

inline COLORREF GetQuoteFieldColor(int id, const CSecurity& security) {
  return GetAppSettings().GetColor(GetQuoteFieldColorIndex(id, security));
}
