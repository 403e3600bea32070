/*
 * Checks that quote field colours are looked up in the current scheme, with field 4 using slot 17
 * for a price above the previous close and slot 18 below it.
 */
#include "zolt/settings/QuoteFieldColor.h"

#include <gtest/gtest.h>

namespace {

CSecurity Quote(MarketTag market, float last, float prevClose) {
  CSecurity s;
  s.SetCode(market, "x");
  s.GetQuote().last = last;
  s.GetQuote().prevClose = prevClose;
  return s;
}

}  // namespace

TEST(QuoteField, ColourComesFromTheCurrentScheme) {
  CSecurity rising = Quote(kMarketSHQH, 11, 10);
  CSecurity falling = Quote(kMarketSHQH, 9, 10);
  EXPECT_EQ(GetQuoteFieldColor(4, rising), GetAppSettings().GetColor(17));
  EXPECT_EQ(GetQuoteFieldColor(4, falling), GetAppSettings().GetColor(18));
  EXPECT_EQ(GetQuoteFieldColor(1, falling), GetAppSettings().GetColor(24));
  // Without this difference the first two checks could pass with rising and falling mixed up.
  EXPECT_NE(GetAppSettings().GetColor(17), GetAppSettings().GetColor(18));
}
