// Market tags: four letters held in one 32-bit value and compared as one integer.
#pragma once

#include <cstdint>

typedef uint32_t MarketTag;

// The feed's own tags: the first letter is the most significant byte.
constexpr MarketTag MakeMarketTag(char a, char b, char c, char d) {
  return (static_cast<MarketTag>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<MarketTag>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<MarketTag>(static_cast<unsigned char>(c)) << 8) |
         static_cast<MarketTag>(static_cast<unsigned char>(d));
}

// Stock-exchange tags are the four characters as they lie in memory (little-endian),
// so the first letter is the least significant byte.
constexpr MarketTag MakeMemoryMarketTag(char a, char b, char c, char d) {
  return MakeMarketTag(d, c, b, a);
}

constexpr MarketTag kMarketJZWH = MakeMarketTag('J', 'Z', 'W', 'H');  // forex base rates
constexpr MarketTag kMarketGCWH = MakeMarketTag('G', 'C', 'W', 'H');  // forex cross rates
constexpr MarketTag kMarketSHQH = MakeMarketTag('S', 'H', 'Q', 'H');  // Shanghai futures
constexpr MarketTag kMarketDLQH = MakeMarketTag('D', 'L', 'Q', 'H');  // Dalian futures
constexpr MarketTag kMarketZZQH = MakeMarketTag('Z', 'Z', 'Q', 'H');  // Zhengzhou futures
constexpr MarketTag kMarketSELF = MakeMarketTag('S', 'E', 'L', 'F');  // custom group
constexpr MarketTag kMarketUKNW = MakeMarketTag('U', 'K', 'N', 'W');  // not recognised

constexpr MarketTag kMarketSHSE = MakeMemoryMarketTag('S', 'H', 'S', 'E');
constexpr MarketTag kMarketSZSE = MakeMemoryMarketTag('S', 'Z', 'S', 'E');
constexpr MarketTag kMarketCYSE = MakeMemoryMarketTag('C', 'Y', 'S', 'E');
constexpr MarketTag kMarketCHNA = MakeMemoryMarketTag('C', 'H', 'N', 'A');  // any stock exchange

static_assert(kMarketSHQH == 0x53485148u, "first letter is the most significant byte");
static_assert(kMarketJZWH == 0x4A5A5748u && kMarketGCWH == 0x47435748u, "forex tags");
static_assert(kMarketUKNW == 0x554B4E57u && kMarketSELF == 0x53454C46u, "special tags");

inline bool IsForexMarket(MarketTag tag) { return tag == kMarketJZWH || tag == kMarketGCWH; }
