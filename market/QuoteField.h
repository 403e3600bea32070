// The quote-list fields of a security: titles, values, ordering, cell texts
// and colour indexes, and the quote column table that names fields in formulas.
#pragma once

#include "market/Security.h"
#include "platform/classlib/base/ClassLib.h"

enum QuoteField {
  kFieldCode = 1,  // shows the short name
  kFieldName = 2,
  kFieldOpen = 3,
  kFieldLast = 4,
  kFieldChange = 5,
  kFieldChangePercent = 6,
  kFieldBid = 7,
  kFieldAsk = 8,
  kFieldRangePercent = 9,
  kFieldHigh = 10,
  kFieldLow = 11,
  kFieldPrevClose = 12,
  kFieldLastTradeVolume = 13,
  kFieldBidVolume = 14,
  kFieldAskVolume = 15,
  kFieldVolume = 16,
  kFieldOpenInterest = 17,
  kFieldSettlement = 18,
  kFieldUpperLimit = 19,
  kFieldLowerLimit = 20,
  kFieldAmount = 21,
  kFieldPrevSettlement = 22,
  kFieldMultiplier = 23,
  kFieldHistoricalHigh = 24,
  kFieldHistoricalLow = 25,
  kFirstFormulaField = 10000,  // ids above 9999 are user formulas
};

// Colour slots of the current scheme used by the quote cells.
enum QuoteColorIndex {
  kColorRising = 17,
  kColorFalling = 18,
  kColorLevel = 20,
  kColorCodeAndName = 24,
};

// "SLHTitles" for an id outside 1..25.
const char* GetQuoteFieldTitle(int id);
// 1 when the field has a value; the value goes to out (see the rules of each
// field); 0 for a null out, ids 1 and 2 and ids outside 1..25.
int GetQuoteFieldValue(int id, const CSecurity& security, double* out);
// -1, 0 or 1; a missing value orders before every present one.
int CompareQuoteField(int id, const CSecurity& a, const CSecurity& b);
// The cell text; "-" when there is nothing to show.
CString FormatQuoteField(int id, const CSecurity& security);
// The scheme colour slot of the cell (CAppSettings::GetColor gives the colour).
int GetQuoteFieldColorIndex(int id, const CSecurity& security);

struct QuoteColumn {
  int id;             // the QuoteField shown at that position
  char title[260];    // filled on first use
  char varName[64];   // name of the field in formulas; empty when it has none
};
constexpr int kQuoteColumnCount = 26;
// The rows by column position 0..25.
QuoteColumn* GetQuoteColumns();

// The column titles come from the indicator name tables (quote column titles)
// and the formula list, which sit above this module; the program registers
// both at start-up. A null source gives empty titles.
typedef CString (*ColumnTitleSource)(int id);
void SetColumnTitleSources(ColumnTitleSource quoteColumnTitle, ColumnTitleSource formulaTitle);
// Positions 1..25: the cached quote column title of the row's field; any other
// value: the title of the formula with that id.
CString GetColumnTitle(int position);
