/*
 * Binds the feed adapter to the two quote libraries through one interface. Most calls pass
 * straight through on the caller's thread; the forex connect gets a thread of its own, whose
 * handle tells whether it is still running.
 */
#include "zolt/QuoteLibraries.h"

#include <windows.h>

#include "platform/quotefeed/QuoteClient.h"
#include "zolt/AppConfig.h"

namespace {

// The forex connect runs on a short worker thread that makes the one call and ends.
DWORD WINAPI MobrConnectThread(void* record) {
  GetFreInfo(kForexConnect, record);
  return 0;
}

class CSystemQuoteLibraries : public IQuoteLibraries {
 public:
  int Forex(int command, void* block) override { return GetFreInfo(command, block); }
  int Futures(int command, void* block) override { return QhInterface(command, block); }
  bool StartForexConnect(void* record) override {
    // One connect at a time. Past this check the old thread has ended, so its handle can be
    // closed; the record must stay valid until the new thread ends.
    if (IsForexConnectInFlight()) return false;
    if (m_thread) CloseHandle(m_thread);
    m_thread = CreateThread(nullptr, 0, MobrConnectThread, record, 0, nullptr);
    return m_thread != nullptr;
  }
  bool IsForexConnectInFlight() override {
    // A zero timeout only polls and never blocks.
    return m_thread && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
  }
  size_t BlockSize(bool forex, const void* address) override {
    QuoteBlockQuery q = {address, 0};
    if (!(forex ? GetFreInfo : QhInterface)(QUOTEFEED_CMD_BLOCK_SIZE, &q)) return 0;
    return q.size;
  }

 private:
  HANDLE m_thread = nullptr;
};

}  // namespace

IQuoteLibraries* GetSystemQuoteLibraries() {
  static CSystemQuoteLibraries libraries;
  return &libraries;
}

CFeedAdapter& GetFeedAdapter() {
  static CFeedAdapter adapter;
  static bool bound = false;
  if (!bound) {
    // Set before the binding calls, so a nested call would not bind again.
    bound = true;
    SetFeedRequests(&adapter);
    adapter.SetLibraries(GetSystemQuoteLibraries());
    adapter.SetProxySource(&GetAppConfig());
  }
  return adapter;
}
