// The single gate between the terminal and its two quote client libraries: builds
// the connect records, connects and disconnects both links, and turns every data
// request into a command of the library that serves the security's market.
#pragma once

#include <cstdint>

#include "market/FeedRequests.h"
#include "market/MarketTag.h"
#include "platform/quotefeed/FeedMessageCheck.h"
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
  // The size of the block at `address` that the library posted with a message and
  // still holds; 0 for any other address.
  virtual size_t BlockSize(bool forex, const void* address) {
    (void)forex;
    (void)address;
    return 0;
  }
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

// Which text of a connect record would not fit its field (63 characters for a
// host, 99 for the proxy's user and password). The proxy's texts count only when
// a proxy is used, its user and password only when it asks for them.
enum ConnectFieldFit {
  kConnectFieldsFit,
  kServerHostTooLong,
  kProxyHostTooLong,
  kProxyUserTooLong,
  kProxyPassTooLong,
};
ConnectFieldFit CheckConnectFields(const char* host, const ProxySettings* proxy);

// Fills a 344-byte connect record (zeroed first). Texts are cut to their fields:
// callers check them first.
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

  // Returns 1 when the connect was started; 0 while the previous one still runs;
  // -1, with nothing connected, when a text would not fit its field (the host, or
  // the proxy settings: CheckFields says which). No text is ever cut.
  int ConnectForex(uint32_t window, const char* host, int port);
  int ConnectFutures(uint32_t window, const char* host, int port);
  ConnectFieldFit CheckFields(const char* host);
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

  // A message parameter that points to a block of the forex (or futures) library,
  // with the size that library gives it: what the decoders may read of it.
  feedpayload::Part ForexBlock(uintptr_t param) const { return Block(true, param); }
  feedpayload::Part FuturesBlock(uintptr_t param) const { return Block(false, param); }

  const uint8_t* GetForexRecord() const { return m_forexRecord; }
  const uint8_t* GetFuturesRecord() const { return m_futuresRecord; }

 private:
  void FillRecord(uint8_t* record, uint32_t window, const char* host, int port);
  feedpayload::Part Block(bool forex, uintptr_t param) const;

  // The forex record's address goes to the connect worker, so it stays in place.
  uint8_t m_forexRecord[feedpayload::kConnectBlockSize];
  uint8_t m_futuresRecord[feedpayload::kConnectBlockSize];
  IQuoteLibraries* m_libraries = nullptr;
  IProxySource* m_proxy = nullptr;
  bool m_bForexOpen = false;
  bool m_bFuturesOpen = false;
};
