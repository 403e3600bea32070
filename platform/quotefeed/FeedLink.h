// One quote link of a client library (Windows): the socket thread that talks to the
// quote server, the queue of requests issued before the log-in, and the blocks
// handed to the terminal with the posted messages. Each library holds one.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class CFeedLink {
 public:
  explicit CFeedLink(bool forex);

  int Connect(const void* connectBlock);
  int Request(unsigned command, const void* block, size_t size);
  void Disconnect();
  int BlocksHeld() const;
  // The size of the part of a held block that starts at the address; 0 otherwise.
  size_t BlockSize(const void* address) const;

 private:
  struct Thread;
  static DWORD WINAPI ThreadMain(void* param);
  void Run(Thread* t);
  // Why the stream to the quote server could not be opened.
  enum OpenFailure { kServerFailed, kProxyFailed, kProxyAuthFailed };
  bool OpenStream(Thread* t, UINT_PTR socket, std::vector<uint8_t>* early, OpenFailure* why);  // a SOCKET
  void PostFailure(Thread* t, bool loggedIn, bool refused, OpenFailure why);
  void SendPendingLocked(Thread* t);
  void StopThread();

  bool m_forex;
  mutable CRITICAL_SECTION m_lock;
  Thread* m_thread = nullptr;
  std::vector<std::vector<uint8_t>> m_pending;  // encoded request frames
};

// Called by each library's DllMain with its module handle (needed by the hook).
void FeedLinkSetModule(HINSTANCE instance);
