// Prints the colours the quote list draws with when the user has no settings
// file (a first run), one "<name> RRGGBB" line each, for the check of a run's
// screenshot (tests/zolt/check-run-screenshot).
#include <cstdio>

#include "market/QuoteField.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/QuoteListTable.h"

int main() {
  CAppSettings settings;
  const struct {
    const char* name;
    int slot;
  } slots[] = {
      {"background", kColorListBackground}, {"header", kColorHeaderText}, {"number", kColorRowNumber},
      {"code", kColorCodeAndName},          {"rising", kColorRising},     {"falling", kColorFalling},
      {"level", kColorLevel},
  };
  for (const auto& s : slots) {
    COLORREF c = settings.GetColor(s.slot);
    std::printf("%s %02X%02X%02X\n", s.name, (unsigned)GetRValue(c), (unsigned)GetGValue(c), (unsigned)GetBValue(c));
  }
  return 0;
}
