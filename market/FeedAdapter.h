// The single gate between the terminal and its two quote client libraries: builds
// the connect records, connects and disconnects both links, and turns every data
// request into a command of the library that serves the security's market.
#pragma once

#include <cstdint>

#include "market/FeedRequests.h"
#include "market/MarketTag.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteClient.h"

class CKLineSeries;
class CSecurity;

// The two libraries' entry points; the Windows side binds GetFreInfo and
// QhInterface, tests record the calls.
class IQuoteLibraries {
 public:
  virtual ~IQuoteLibraries() {}
  virtual int Forex(int command, void* block) = 0;    // GetFreInfo
  virtual int Futures(int command, void* block) = 0;  // QhInterface
  // Starts the worker thread that calls Forex(0, record) and returns at once; false
  // when a previous connect is still in flight (its record must not change).
  virtual bool StartForexConnect(void* record) = 0;
  virtual bool IsForexConnectInFlight() = 0;
};

// The proxy settings as the configuration holds them (texts of the ini file).
struct ProxySettings {
  const char* address;
  const char* port;
  const char* use;  // "0" none, "1" HTTP1.1, "2" SOCKS4, "3" SOCKS4A, "4" SOCKS5
  const char* confirm;
  const char* user;
  const char* pass;
};

class IProxySource {
 public:
  virtual ~IProxySource() {}
  // The texts stay valid until the configuration next changes.
  virtual ProxySettings GetProxySettings() = 0;
};

// Fills a 344-byte connect record (zeroed first). Texts are cut to their fields.
void BuildConnectBlock(uint8_t* record, uint32_t window, const char* host, int port,
                       const ProxySettings* proxy);
// "0" -> 0, "1" -> 4 (HTTP1.1), "2" -> 1 (SOCKS4), "3" -> 2 (SOCKS4A), "4" -> 3 (SOCKS5).
uint8_t ProxyKindFromUse(const char* use);
// The forex library's 16-bit code: the decimal value of the code text.
uint16_t ForexCodeNumber(const char* code);

class CFeedAdapter : public IFeedRequests {
 public:
  CFeedAdapter();

  void SetLibraries(IQuoteLibraries* libraries) { m_libraries = libraries; }
  void SetProxySource(IProxySource* source) { m_proxy = source; }

  // Returns 1 when the connect was started; 0 while the previous one still runs.
  int ConnectForex(uint32_t window, const char* host, int port);
  int ConnectFutures(uint32_t window, const char* host, int port);
  int Poll();
  void Disconnect();
  // A link is open from its connect until the next Disconnect. Messages a link
  // posted before it was disconnected may still be queued; the frame drops the
  // code lists of a link that is no longer open, so a failed log-in stays empty.
  bool IsForexOpen() const { return m_bForexOpen; }
  bool IsFuturesOpen() const { return m_bFuturesOpen; }

  int RequestTicks(const CSecurity& security) override;
  int RequestMinutes(const CSecurity& security) override;
  int RequestKLines(const char* code, MarketTag market, int cycle, const CKLineSeries& series,
                    int force) override;
  int RequestInfoList(const char* code, int kind, uint32_t date) override;
  int RequestInfoFile(const char* code, int kind, uint32_t id);

  const uint8_t* GetForexRecord() const { return m_forexRecord; }
  const uint8_t* GetFuturesRecord() const { return m_futuresRecord; }

 private:
  void FillRecord(uint8_t* record, uint32_t window, const char* host, int port);

  // The forex record's address goes to the connect worker, so it stays in place.
  uint8_t m_forexRecord[feedpayload::kConnectBlockSize];
  uint8_t m_futuresRecord[feedpayload::kConnectBlockSize];
  IQuoteLibraries* m_libraries = nullptr;
  IProxySource* m_proxy = nullptr;
  bool m_bForexOpen = false;
  bool m_bFuturesOpen = false;
};
