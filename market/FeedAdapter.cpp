/*
 * Turns connects and data requests into fixed-layout blocks and passes them to the forex or the
 * futures side of m_libraries. A connect first checks that its texts fit, then marks the link
 * open, fills that link's record with the current proxy settings and starts it. Tick, minute and
 * K-line requests first look at what is already held and may end without a call. Without
 * libraries, connects, polls and requests return 0.
 */
#include "market/FeedAdapter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "market/KLineSeries.h"
#include "market/Security.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

namespace {

// A null text becomes an empty one, and the field always ends in a terminator, even when the text
// is cut.
void CopyField(char* field, size_t size, const char* text) {
  std::snprintf(field, size, "%s", text ? text : "");
}

}  // namespace

// The whole text must match, so null, "01" or anything unknown gives 0, which CheckConnectFields
// treats as no proxy.
uint8_t ProxyKindFromUse(const char* use) {
  if (!use) return 0;
  if (std::strcmp(use, "1") == 0) return 4;
  if (std::strcmp(use, "2") == 0) return 1;
  if (std::strcmp(use, "3") == 0) return 2;
  if (std::strcmp(use, "4") == 0) return 3;
  return 0;
}

// Parsing stops at the first character that is not a digit, and only the low 16 bits are kept:
// "65537" gives 1, while null or a text without leading digits gives 0.
uint16_t ForexCodeNumber(const char* code) { return (uint16_t)std::atoi(code ? code : ""); }

namespace {

// Strictly less, because the terminator needs the last byte of the field.
bool Fits(const char* text, size_t field) { return !text || std::strlen(text) < field; }

}  // namespace

ConnectFieldFit CheckConnectFields(const char* host, const ProxySettings* proxy) {
  // The proxy's address is later measured with the server host's size, so the two host fields must
  // stay equally long.
  const size_t kHost = sizeof(ConnectFields().serverHost), kText = sizeof(ConnectFields().proxyUser);
  if (!Fits(host, kHost)) return kServerHostTooLong;
  if (!proxy || ProxyKindFromUse(proxy->use) == 0) return kConnectFieldsFit;
  if (!Fits(proxy->address, kHost)) return kProxyHostTooLong;
  if (std::atoi(proxy->confirm ? proxy->confirm : "") != 1) return kConnectFieldsFit;
  if (!Fits(proxy->user, kText)) return kProxyUserTooLong;
  if (!Fits(proxy->pass, kText)) return kProxyPassTooLong;
  return kConnectFieldsFit;
}

void BuildConnectBlock(uint8_t* record, uint32_t window, const char* host, int port,
                       const ProxySettings* proxy) {
  // Zeroing leaves every proxy field at 0 or empty when proxy is null.
  ConnectFields c = {};
  CopyField(c.serverHost, sizeof c.serverHost, host);
  c.serverPort = port;
  if (proxy) {
    CopyField(c.proxyHost, sizeof c.proxyHost, proxy->address);
    c.proxyPort = std::atoi(proxy->port ? proxy->port : "");
    c.proxyKind = ProxyKindFromUse(proxy->use);
    // Only the low byte is kept: "1" gives 1, "256" gives 0.
    c.proxyAuth = (uint32_t)std::atoi(proxy->confirm ? proxy->confirm : "") & 0xFF;
    CopyField(c.proxyUser, sizeof c.proxyUser, proxy->user);
    CopyField(c.proxyPass, sizeof c.proxyPass, proxy->pass);
  }
  c.window = window;
  WriteConnectBlock(record, c);
}

CFeedAdapter::CFeedAdapter() {
  // Both records are readable through the getters before the first connect, so they start as
  // zeros.
  std::memset(m_forexRecord, 0, sizeof m_forexRecord);
  std::memset(m_futuresRecord, 0, sizeof m_futuresRecord);
}

void CFeedAdapter::FillRecord(uint8_t* record, uint32_t window, const char* host, int port) {
  if (m_proxy) {
    // Settings are fetched anew for each connect and copied into the record at once, so their
    // pointers need not outlive this call.
    ProxySettings p = m_proxy->GetProxySettings();
    BuildConnectBlock(record, window, host, port, &p);
  } else {
    BuildConnectBlock(record, window, host, port, nullptr);
  }
}

ConnectFieldFit CFeedAdapter::CheckFields(const char* host) {
  if (!m_proxy) return CheckConnectFields(host, nullptr);
  ProxySettings p = m_proxy->GetProxySettings();
  return CheckConnectFields(host, &p);
}

int CFeedAdapter::ConnectForex(uint32_t window, const char* host, int port) {
  if (!m_libraries) return 0;
  if (CheckFields(host) != kConnectFieldsFit) return -1;
  // A connect still in flight goes on for this link.
  m_bForexOpen = true;
  // This must come before FillRecord: the running worker still uses m_forexRecord, which may not
  // change under it. The link already counts as open when 0 is returned here.
  if (m_libraries->IsForexConnectInFlight()) return 0;
  FillRecord(m_forexRecord, window, host, port);
  return m_libraries->StartForexConnect(m_forexRecord) ? 1 : 0;
}

int CFeedAdapter::ConnectFutures(uint32_t window, const char* host, int port) {
  if (!m_libraries) return 0;
  if (CheckFields(host) != kConnectFieldsFit) return -1;
  m_bFuturesOpen = true;
  FillRecord(m_futuresRecord, window, host, port);
  int r = m_libraries->Futures(kFuturesConnect, m_futuresRecord);
  // These three requests follow whatever the connect returned; the caller sees only the connect's
  // result.
  m_libraries->Futures(kFuturesNameTables, nullptr);
  m_libraries->Futures(kFuturesCodeList, nullptr);
  m_libraries->Futures(kFuturesStream, nullptr);
  return r;
}

feedpayload::Part CFeedAdapter::Block(bool forex, uintptr_t param) const {
  const uint8_t* address = reinterpret_cast<const uint8_t*>(param);
  // The size comes from the library, not from the message, so an address it does not hold gives a
  // Part of size 0.
  if (!address || !m_libraries) return feedpayload::Part();
  return feedpayload::Part(address, m_libraries->BlockSize(forex, address));
}

int CFeedAdapter::Poll() { return m_libraries ? m_libraries->Forex(kForexPoll, nullptr) : 0; }

void CFeedAdapter::Disconnect() {
  // Both flags drop before the library calls, and even without libraries, so neither link counts
  // as open from here on.
  m_bForexOpen = false;
  m_bFuturesOpen = false;
  if (!m_libraries) return;
  m_libraries->Forex(kForexDisconnect, nullptr);
  m_libraries->Futures(kFuturesDisconnect, nullptr);
}

int CFeedAdapter::RequestTicks(const CSecurity& security) {
  if (!m_libraries || security.GetTickArray().GetSize() > 0) return 0;
  if (IsForexMarket(security.GetMarket())) {
    uint8_t block[kForexCodeRequestSize];
    // Forex names a security by number, futures by text, hence the two block layouts.
    feedwire::PutU16(block, 0, ForexCodeNumber(security.GetCode()));
    return m_libraries->Forex(kForexTicks, block);
  }
  uint8_t block[kFuturesCodeRequestSize];
  feedwire::PutText(block, 0, kFuturesCodeSize, security.GetCode(), false);
  return m_libraries->Futures(kFuturesTicks, block);
}

int CFeedAdapter::RequestMinutes(const CSecurity& security) {
  int held = security.GetMinuteArray().GetSize();
  // Held minutes return their count, unlike RequestTicks, which returns 0 when ticks are held.
  if (held > 0) return held;
  if (!m_libraries) return 0;
  if (IsForexMarket(security.GetMarket())) {
    uint8_t block[kForexCodeRequestSize];
    feedwire::PutU16(block, 0, ForexCodeNumber(security.GetCode()));
    return m_libraries->Forex(kForexMinutes, block);
  }
  uint8_t block[kFuturesCodeRequestSize];
  feedwire::PutText(block, 0, kFuturesCodeSize, security.GetCode(), false);
  return m_libraries->Futures(kFuturesMinutes, block);
}

int CFeedAdapter::RequestKLines(const char* code, MarketTag market, int cycle, const CKLineSeries& series,
                                int force) {
  if (!m_libraries || !code) return 0;
  CKLineSeries copy(series);
  if (!copy.GetMoreHistory()) return 0;
  // An empty series asks with start -1. A filled one is asked for again only with force, and then
  // from its first bar's time, so that earlier history can be added.
  int32_t start = -1;
  if (copy.GetSize() > 0) {
    if (!force) return 0;
    start = copy.GetAt(0)->time;
  }
  if (cycle < kCycle1Min || cycle > kCycleMonth) return 0;
  // The library's period is one less than the cycle: cycle 3 is sent as 2.
  uint32_t period = (uint32_t)(cycle - 1);
  if (IsForexMarket(market)) {
    uint8_t block[kForexKLineRequestSize];
    WriteForexKLineRequest(block, ForexKLineRequest{ForexCodeNumber(code), period, 255, start});
    return m_libraries->Forex(kForexKLines, block);
  }
  // Zeroed first, since CopyField need not write the bytes behind a short code.
  FuturesKLineRequest r = {};
  CopyField(r.code, sizeof r.code, code);
  r.period = period;
  r.count = 255;
  r.startTime = start;
  uint8_t block[kFuturesKLineRequestSize];
  WriteFuturesKLineRequest(block, r);
  return m_libraries->Futures(kFuturesKLines, block);
}

int CFeedAdapter::RequestInfoList(const char* code, int kind, uint32_t date) {
  if (!m_libraries) return 0;
  uint8_t block[kForexInfoRequestSize];
  // The remainder keeps the last eight decimal digits: 20240115 stays as it is, 120240115 becomes
  // 20240115.
  WriteForexInfoRequest(block, ForexInfoRequest{ForexCodeNumber(code), (uint32_t)kind & 0xFFFF, date % 100000000u});
  return m_libraries->Forex(kForexInfoList, block);
}

int CFeedAdapter::RequestInfoFile(const char* code, int kind, uint32_t id) {
  if (!m_libraries) return 0;
  uint8_t block[kForexInfoRequestSize];
  // Same layout as the list request, but the third value carries the id, cut to 16 bits: 65537 is
  // sent as 1.
  WriteForexInfoRequest(block, ForexInfoRequest{ForexCodeNumber(code), (uint32_t)kind & 0xFFFF, id & 0xFFFF});
  return m_libraries->Forex(kForexInfoFile, block);
}
