/*
 * Keeps everything known about one instrument and decides when two codes mean the same one.
 * SetCode is the entry point: it either keeps the record, if IsSameSecurity accepts the code, or
 * resets it, stores market and code and classifies them by prefix through ClassifyByCode and
 * SetTypeFlags. The bar series lie in a slot order that differs from the cycle numbers, so access
 * by cycle goes through SeriesPosition. BuildIntradayBars feeds the day's ticks into a series and
 * leaves a merge mark there, so that the next call can go on where this one stopped.
 */
#include "market/Security.h"

#include <cstring>
#include <utility>

#include "market/FeedRequests.h"

namespace {

// The field must have maxChars + 1 bytes. Clearing it all first supplies the terminator and leaves
// no remains of a longer earlier text; a null text gives an empty field.
void CopyText(char* field, int maxChars, const char* text) {
  std::memset(field, 0, static_cast<size_t>(maxChars) + 1);
  if (text == nullptr) return;
  for (int i = 0; i < maxChars && text[i] != '\0'; ++i) field[i] = text[i];
}

// The prefix list must end with a null pointer, which is what stops the loop.
bool BeginsWithAny(const char* code, const char* const* prefixes) {
  for (; *prefixes != nullptr; ++prefixes) {
    size_t n = std::strlen(*prefixes);
    if (std::strncmp(code, *prefixes, n) == 0) return true;
  }
  return false;
}

bool IsStockExchange(MarketTag m) {
  return m == kMarketCHNA || m == kMarketSHSE || m == kMarketSZSE || m == kMarketCYSE;
}

// First matching row wins.
struct ClassRow {
  MarketTag market;  // 0: futures rows match any code of their market
  const char* const* prefixes;
  int classification;
};

const char* const kAnyCode[] = {"", nullptr};
const char* const kShanghaiIndex[] = {"0000", "99", nullptr};
const char* const kShenzhenIndex[] = {"3990", "3991", "3992", "3993", "3994", "3995", "3996", "888", nullptr};
const char* const kShanghaiA[] = {"6", "5", nullptr};
const char* const kShenzhenA[] = {"000", "001", "003", "004", "005", "006", "007", "008", "17", "18", nullptr};
const char* const kShanghaiB[] = {"9", nullptr};
const char* const kShenzhenB[] = {"20", nullptr};
const char* const kShenzhenSmall[] = {"002", nullptr};
const char* const kShanghaiOther[] = {"0", "1", "2", "3", "4", "7", "8", nullptr};
const char* const kShenzhenOther[] = {"5", "6", "7", "8", "9", "10", "11", "12", nullptr};

// Narrow prefixes must stay above the broad ones of the same market. Shanghai "000001" matches
// "0000" and becomes an index; below kShanghaiOther it would be caught by "0". Likewise "99" has
// to be tried before the "9" of kShanghaiB.
const ClassRow kClassRows[] = {
    {kMarketSHQH, kAnyCode, kClassFuturesSHQH},
    {kMarketDLQH, kAnyCode, kClassFuturesDLQH},
    {kMarketZZQH, kAnyCode, kClassFuturesZZQH},
    {kMarketSHSE, kShanghaiIndex, kClassShanghaiIndex},
    {kMarketSZSE, kShenzhenIndex, kClassShenzhenIndex},
    {kMarketSHSE, kShanghaiA, kClassShanghaiA},
    {kMarketSZSE, kShenzhenA, kClassShenzhenA},
    {kMarketSHSE, kShanghaiB, kClassShanghaiB},
    {kMarketSZSE, kShenzhenB, kClassShenzhenB},
    {kMarketSZSE, kShenzhenSmall, kClassShenzhenSmall},
    {kMarketSHSE, kShanghaiOther, kClassShanghaiOther},
    {kMarketSZSE, kShenzhenOther, kClassShenzhenOther},
};

}  // namespace

// Reset gives the plain members their first values and numbers the series.
CSecurity::CSecurity() { Reset(); }

CSecurity::CSecurity(const CSecurity& other) {
  Reset();
  CopyFrom(other);
}

// A new member has to be added here, in CopyFrom and in Reset, or it is lost on a move or copy, or
// survives a reset.
CSecurity::CSecurity(CSecurity&& other) noexcept
    : m_nReserved1(other.m_nReserved1),
      m_nFeedTime(other.m_nFeedTime),
      m_quote(other.m_quote),
      m_nReserved2(other.m_nReserved2),
      m_market(other.m_market),
      m_nClass(other.m_nClass),
      m_spare(std::move(other.m_spare)),
      m_ticks(std::move(other.m_ticks)),
      m_minutes(std::move(other.m_minutes)),
      m_infoTitles(std::move(other.m_infoTitles)),
      m_otherTitles(std::move(other.m_otherTitles)) {
  std::memcpy(m_reserved, other.m_reserved, sizeof m_reserved);
  std::memcpy(m_szCode, other.m_szCode, sizeof m_szCode);
  std::memcpy(m_szName, other.m_szName, sizeof m_szName);
  std::memcpy(m_szShortName, other.m_szShortName, sizeof m_szShortName);
  for (int i = 0; i < kCycleCount; ++i) m_series[i] = std::move(other.m_series[i]);
  // Clears what the moves did not, such as code and quote, and numbers the source's series again
  // so that it can be reused.
  other.Reset();
}

// The class has no move assignment, so assigning from a temporary copies all series and arrays as
// well.
CSecurity& CSecurity::operator=(const CSecurity& other) {
  CopyFrom(other);
  return *this;
}

CSecurity::~CSecurity() { Reset(); }

// Maps a cycle to its slot in m_series: 6 goes to 5, 10 to 6, 12 to 8, 7 to 9 and 9 to 11. Values
// outside 1..12 fall back to the day series, so the result is a valid index for any input.
int CSecurity::SeriesPosition(int cycle) {
  if (cycle < 1 || cycle > kCycleCount) cycle = kCycleDay;
  if (cycle <= kCycle240Min) return cycle - 1;
  if (cycle >= kCycleQuarter) return cycle - 4;  // 10..12 at 6..8
  return cycle + 2;                               // 7..9 at 9..11
}

void CSecurity::Reset() {
  std::memset(m_szCode, 0, sizeof m_szCode);
  std::memset(m_szName, 0, sizeof m_szName);
  std::memset(m_szShortName, 0, sizeof m_szShortName);
  m_nReserved1 = 1;
  std::memset(m_reserved, 0, sizeof m_reserved);
  std::memset(&m_quote, 0, sizeof m_quote);
  m_nFeedTime = 0;
  m_nReserved2 = 0;
  m_nClass = kClassNone;
  m_market = kMarketUKNW;
  for (int cycle = 1; cycle <= kCycleCount; ++cycle) {
    CKLineSeries& s = m_series[SeriesPosition(cycle)];
    s.Reset();
    // Follows the series' own Reset, and the loop runs over cycles instead of slots, so that each
    // slot receives the number SeriesPosition will look it up by.
    s.SetCycle(cycle);
  }
  m_spare.RemoveAll();
  m_ticks.RemoveAll();
  m_minutes.RemoveAll();
  m_infoTitles.RemoveAll();
  m_otherTitles.RemoveAll();
}

void CSecurity::CopyFrom(const CSecurity& other) {
  if (&other == this) return;
  m_nReserved1 = other.m_nReserved1;
  std::memcpy(m_reserved, other.m_reserved, sizeof m_reserved);
  m_nFeedTime = other.m_nFeedTime;
  m_quote = other.m_quote;
  m_nReserved2 = other.m_nReserved2;
  m_market = other.m_market;
  m_nClass = other.m_nClass;
  std::memcpy(m_szCode, other.m_szCode, sizeof m_szCode);
  std::memcpy(m_szName, other.m_szName, sizeof m_szName);
  std::memcpy(m_szShortName, other.m_szShortName, sizeof m_szShortName);
  for (int i = 0; i < kCycleCount; ++i) m_series[i] = other.m_series[i];
  m_spare.Copy(other.m_spare);
  m_ticks.Copy(other.m_ticks);
  m_minutes.Copy(other.m_minutes);
  m_infoTitles.Copy(other.m_infoTitles);
  m_otherTitles.Copy(other.m_otherTitles);
}

// Names, quote and bars are lost when the instrument changes, so SetName and SetShortName belong
// after this call. A null code empties the record and counts as a change.
int CSecurity::SetCode(MarketTag market, const char* code) {
  if (code == nullptr) {
    Reset();
    return 1;
  }
  if (IsSameSecurity(market, code)) {
    // A known market refines one that was unknown or general, but an unknown one does not erase
    // what the record already has.
    if (market != kMarketUKNW) m_market = market;
    return 0;
  }
  Reset();
  // Must precede ClassifyByCode, which selects its rows by m_market.
  m_market = market;
  CopyText(m_szCode, kSecurityCodeLength, code);
  SetTypeFlags(ClassifyByCode(code));
  return 1;
}

void CSecurity::SetName(const char* name) { CopyText(m_szName, kSecurityNameLength, name); }

void CSecurity::SetShortName(const char* shortName) {
  CopyText(m_szShortName, kSecurityShortNameLength, shortName);
}

CKLineSeries& CSecurity::GetKLine(int cycle) { return m_series[SeriesPosition(cycle)]; }
const CKLineSeries& CSecurity::GetKLine(int cycle) const { return m_series[SeriesPosition(cycle)]; }

// Returns 1 even when no feed is registered, so the result does not prove that a request went out.
int CSecurity::RequestKLine(int cycle, int history) {
  IFeedRequests* feed = GetFeedRequests();
  if (feed != nullptr) feed->RequestKLines(m_szCode, m_market, cycle, GetKLine(cycle), history);
  return 1;
}

// Returns 1 if it passed the request on, 0 if the series already has bars and force is 0.
int CSecurity::RequestKLineIfEmpty(int cycle, int history, int force) {
  if (force != 0 || GetKLine(cycle).GetSize() == 0) return RequestKLine(cycle, history);
  return 0;
}

bool CSecurity::IsSameSecurity(MarketTag market, const char* code) const {
  // Codes are held to their first eight characters, so a longer code is
  // compared as it would be stored.
  if (code == nullptr || std::strncmp(m_szCode, code, kSecurityCodeLength) != 0) return false;
  // An unknown or zero market on either side matches any market, so equal codes are enough then.
  if (market == m_market || market == kMarketUKNW || market == 0 || m_market == kMarketUKNW || m_market == 0) {
    return true;
  }
  // kMarketCHNA stands for any of the stock exchanges, in both directions. Two different exchanges
  // do not match: "000001" in Shanghai and in Shenzhen are separate instruments.
  if (m_market == kMarketCHNA && IsStockExchange(market)) return true;
  if (market == kMarketCHNA && IsStockExchange(m_market)) return true;
  return false;
}

// Futures classes carry both bits, for example 49 is 0x31, so this and IsShenzhen are both true
// for them.
bool CSecurity::IsShanghai() const { return m_market == kMarketSHSE || (m_nClass & kClassShanghaiBit) != 0; }
bool CSecurity::IsShenzhen() const { return m_market == kMarketSZSE || (m_nClass & kClassShenzhenBit) != 0; }

void CSecurity::SetTypeFlags(int classification) {
  m_nClass = classification;
  // Derives the market from the class bits only when it is unknown. Via SetCode an unknown market
  // yields no class, as no row lists it, so this serves callers that pass a classification
  // themselves.
  if (m_market == kMarketUKNW) {
    if (IsShenzhen()) m_market = kMarketSZSE;
    if (IsShanghai()) m_market = kMarketSHSE;
  }
}

// Depends on the record's current market as well as the code. Markets without a row, such as
// kMarketCHNA, give kClassNone.
int CSecurity::ClassifyByCode(const char* code) const {
  if (code == nullptr) return kClassNone;
  for (const ClassRow& row : kClassRows) {
    if (row.market == m_market && BeginsWithAny(code, row.prefixes)) return row.classification;
  }
  return kClassNone;
}

void CSecurity::BuildIntradayBars(int cycle) {
  // Without this check GetKLine would turn an invalid cycle into the day series and ticks would be
  // merged there.
  if (cycle < kCycle1Min || cycle > kCycle240Min) return;
  CKLineSeries& series = GetKLine(cycle);
  const int n = m_ticks.GetSize();
  const TickRecord* ticks = m_ticks.GetData();
  TickMergeMark mark = series.GetTickMergeMark();

  // The chart calls this before every paint: continue after the ticks merged
  // last time when the tick array still holds them.
  bool resume = mark.count > 0 && mark.count <= n && ticks[mark.count - 1].time == mark.lastTime;
  int start = resume ? mark.count : 0;
  // A resumed run restores the highest volume seen, so the counter goes on as if it had read the
  // earlier ticks itself.
  CTradeVolumeCounter volumes(resume ? mark.highestVolume : 0.0);
  // Otherwise only ticks after the series' last bar, and after any tick merged
  // from an earlier tick array, are new.
  int32_t after = series.GetSize() > 0 ? series.GetAt(series.GetSize() - 1)->time : 0;
  if (mark.lastTime > after) after = mark.lastTime;

  for (int i = start; i < n; ++i) {
    // Works on a copy, since volume and spare1 are changed below and the tick array must keep its
    // original values.
    TickRecord tick = ticks[i];
    // Called before the skip below, so that the counter also sees ticks that are not merged and
    // the first new one is measured against them.
    double volume = volumes.Next(tick.volume);
    // A rescan drops ticks at or before the limit, including those of the same second; a resumed
    // run needs no time test.
    if (!resume && !(tick.time > after)) continue;
    tick.spare1 = static_cast<int32_t>(m_market);
    tick.volume = static_cast<float>(volume);
    series.MergeTick(tick);
  }
  // With no ticks the old mark stays, so its time still guards against merging the same trades
  // again later.
  if (n > 0) {
    mark.count = n;
    mark.lastTime = ticks[n - 1].time;
    mark.highestVolume = volumes.GetHighest();
    series.SetTickMergeMark(mark);
  }
}
