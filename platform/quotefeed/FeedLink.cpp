#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/quotefeed/FeedLink.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <unordered_map>

#include "platform/quotefeed/FeedMessageCheck.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedProtocol.h"
#include "platform/quotefeed/ProxyHandshake.h"

namespace {

HINSTANCE g_module = nullptr;

int TimeoutMs() {
  const char* v = std::getenv("QUOTEFEED_TIMEOUT_MS");
  int ms = v ? std::atoi(v) : 0;
  return ms > 0 ? ms : 5000;
}

// ---- messages and blocks handed to the terminal -----------------------------------
//
// A block is freed only when its message and every message the terminal's handler
// re-posted with the same pointers have been handled. The hook sees each message the
// window thread retrieves; when it retrieves the next message after one of ours, the
// handler of ours has returned, so everything it posted is already queued. A marker
// posted at that moment queues behind those re-posts; its retrieval proves them
// handled.
//
// The same hook paces the link: every few messages the link posts a flow marker
// numbered by the messages posted so far; its retrieval says that all of them have
// been taken by the window's thread. The link reads no more from the server while
// too many are outstanding or too many block bytes are held.
const int kMaxInFlight = 64;
const int kFlowStep = 16;
const size_t kMaxHeldBytes = 32u << 20;

class CBlockPool {
 public:
  CBlockPool() {
    InitializeCriticalSection(&m_lock);
    m_room = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }

  void Configure(bool forex) {
    m_library = forex ? feedpayload::kForexLibrary : feedpayload::kFuturesLibrary;
    m_marker = RegisterWindowMessageA(forex ? "QuoteFeedBlockRelease.MOBR" : "QuoteFeedBlockRelease.TUVA");
    m_flowMarker = RegisterWindowMessageA(forex ? "QuoteFeedFlow.MOBR" : "QuoteFeedFlow.TUVA");
    const char* p = std::getenv("QUOTEFEED_POISON");
    m_poison = p && p[0] == '1';
  }

  // Posts message WM_USER + f.code of the given form: a block parameter points to a
  // copy of its part (null when the part is empty), a number parameter is the
  // frame's value. False when memory for the block could not be had: nothing was
  // posted and the link must close.
  bool Deliver(HWND hwnd, const feedproto::Frame& f, const feedpayload::MessageForm& form) {
    using feedpayload::kBlockParam;
    WPARAM wp = form.w == kBlockParam ? 0 : (WPARAM)(uintptr_t)(uint32_t)f.wValue;
    LPARAM lp = form.l == kBlockParam ? 0 : (LPARAM)f.lValue;
    const UINT message = WM_USER + f.code;
    Block* b = nullptr;
    const size_t size = f.w.size() + f.l.size();
    if (size > 0) {
      b = new (std::nothrow) Block;
      if (!b) return false;
      b->data = (uint8_t*)std::calloc(size + 8, 1);  // the slack is never relied on
      if (!b->data) {
        delete b;
        return false;
      }
      if (!f.w.empty()) std::memcpy(b->data, f.w.data(), f.w.size());
      if (!f.l.empty()) std::memcpy(b->data + f.w.size(), f.l.data(), f.l.size());
      b->size = size;
      b->hwnd = hwnd;
      b->message = message;
      if (!f.w.empty()) wp = (WPARAM)b->data;
      if (!f.l.empty()) lp = (LPARAM)(b->data + f.w.size());
      b->keyW = f.w.empty() ? 0 : (uintptr_t)wp;
      b->keyL = f.l.empty() ? 0 : (uintptr_t)lp;
      b->sizeW = f.w.size();
      b->sizeL = f.l.size();
    }
    EnsureHook(hwnd);
    EnterCriticalSection(&m_lock);
    if (b) {
      try {
        if (b->keyW) m_byW[b->keyW] = b;
        if (b->keyL) m_byL[b->keyL] = b;
      } catch (const std::bad_alloc&) {
        m_byW.erase(b->keyW);
        LeaveCriticalSection(&m_lock);
        std::free(b->data);
        delete b;
        return false;
      }
      ++m_held;
      m_heldBytes += size;
    }
    // Posted under the lock, so the flow count and the queue agree.
    if (PostMessageA(hwnd, message, wp, lp)) {
      ++m_posted;
      if (m_posted - m_flowPosted >= kFlowStep) PostFlowMarkerLocked(hwnd);
    } else if (b) {
      Release(b);
    }
    LeaveCriticalSection(&m_lock);
    return true;
  }

  // Waits while too much is outstanding; false when the link is stopped first.
  bool WaitForRoom(HWND hwnd, volatile LONG* stop) {
    for (;;) {
      EnterCriticalSection(&m_lock);
      bool full = m_posted - m_flowAcked > kMaxInFlight || m_heldBytes > kMaxHeldBytes;
      if (full && m_flowPosted != m_posted) PostFlowMarkerLocked(hwnd);
      LeaveCriticalSection(&m_lock);
      if (!full) return true;
      if (*stop) return false;
      WaitForSingleObject(m_room, 100);
    }
  }

  int Held() {
    EnterCriticalSection(&m_lock);
    int n = m_held;
    LeaveCriticalSection(&m_lock);
    return n;
  }

  // The size of the part that starts at `address`, 0 when it is not one of ours.
  size_t SizeOf(const void* address) {
    EnterCriticalSection(&m_lock);
    size_t n = 0;
    uintptr_t key = (uintptr_t)address;
    if (Block* b = Find(m_byW, key)) n = b->sizeW;
    else if (Block* c = Find(m_byL, key)) n = c->sizeL;
    LeaveCriticalSection(&m_lock);
    return n;
  }

  void OnRetrieved(MSG* m) {
    EnterCriticalSection(&m_lock);
    for (Block* b : m_retrieved) m_dispatched.push_back(b);
    m_retrieved.clear();
    if (m->message == m_marker && m_marker != 0) {
      auto it = m_batches.find((uint32_t)m->lParam);
      if (it != m_batches.end()) {
        for (Block* b : it->second) Release(b);
        m_batches.erase(it);
        SetEvent(m_room);
      }
      m_markerOutstanding = false;
    } else if (m->message == m_flowMarker && m_flowMarker != 0) {
      uint32_t seq = (uint32_t)m->lParam;
      if ((int32_t)(seq - m_flowAcked) > 0) m_flowAcked = seq;
      SetEvent(m_room);
    } else if (m->message >= WM_USER && (!m_byW.empty() || !m_byL.empty())) {
      // Only the parameters that are blocks of this message can be ours; a number
      // that happens to equal a block's address is not taken for it.
      feedpayload::MessageForm form = feedpayload::FormOfMessage(m_library, m->message - WM_USER);
      Block* b = nullptr;
      if (form.known && form.w == feedpayload::kBlockParam) b = Find(m_byW, (uintptr_t)m->wParam);
      if (!b && form.known && form.l == feedpayload::kBlockParam) b = Find(m_byL, (uintptr_t)m->lParam);
      if (b && b->state == kPosted && m->hwnd == b->hwnd && m->message == b->message) {
        b->state = kRetrieved;
        m_retrieved.push_back(b);
      }
    }
    if (!m_markerOutstanding && !m_dispatched.empty()) {
      uint32_t id = m_nextBatch++;
      HWND target = m_dispatched.front()->hwnd;
      m_batches[id].swap(m_dispatched);
      if (PostMessageA(target, m_marker, 0, (LPARAM)id)) {
        m_markerOutstanding = true;
      } else {
        for (Block* b : m_batches[id]) Release(b);
        m_batches.erase(id);
      }
    }
    LeaveCriticalSection(&m_lock);
  }

 private:
  enum State { kPosted, kRetrieved };
  struct Block {
    uint8_t* data = nullptr;
    size_t size = 0;
    HWND hwnd = nullptr;
    UINT message = 0;
    uintptr_t keyW = 0, keyL = 0;
    size_t sizeW = 0, sizeL = 0;
    State state = kPosted;
  };
  typedef std::unordered_map<uintptr_t, Block*> BlockMap;

  static Block* Find(const BlockMap& map, uintptr_t key) {
    if (!key) return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
  }

  void PostFlowMarkerLocked(HWND hwnd) {
    if (PostMessageA(hwnd, m_flowMarker, 0, (LPARAM)m_posted)) m_flowPosted = m_posted;
  }

  void Release(Block* b) {
    if (b->keyW) m_byW.erase(b->keyW);
    if (b->keyL) m_byL.erase(b->keyL);
    --m_held;
    m_heldBytes -= b->size;
    if (m_poison) {
      std::memset(b->data, 0xDD, b->size + 8);
      m_quarantine.push_back(b->data);
      m_quarantineBytes += b->size;
      while (m_quarantineBytes > (64u << 20) && m_quarantine.size() > 1) {
        std::free(m_quarantine.front());
        m_quarantine.pop_front();
        m_quarantineBytes /= 2;  // a rough bound is enough for a debug aid
      }
    } else {
      std::free(b->data);
    }
    delete b;
  }

  static LRESULT CALLBACK HookProc(int code, WPARAM removed, LPARAM msg);
  static DWORD WINAPI KeeperMain(void*);
  void EnsureHook(HWND hwnd);

  CRITICAL_SECTION m_lock;
  feedpayload::FeedLibrary m_library = feedpayload::kForexLibrary;
  UINT m_marker = 0;
  UINT m_flowMarker = 0;
  bool m_poison = false;
  int m_held = 0;
  size_t m_heldBytes = 0;
  BlockMap m_byW, m_byL;
  std::vector<Block*> m_retrieved, m_dispatched;
  std::map<uint32_t, std::vector<Block*>> m_batches;
  uint32_t m_nextBatch = 1;
  bool m_markerOutstanding = false;
  // Messages posted, the count the last flow marker carried, the count the last
  // retrieved one carried.
  uint32_t m_posted = 0, m_flowPosted = 0, m_flowAcked = 0;
  HANDLE m_room = nullptr;  // set whenever outstanding work was taken
  std::deque<uint8_t*> m_quarantine;
  size_t m_quarantineBytes = 0;
  // The hook belongs to the thread that sets it and goes with it, so it is set by a
  // keeper thread that lives as long as the process.
  DWORD m_hookedThread = 0;
  HANDLE m_keeper = nullptr;
  DWORD m_keeperId = 0;
  HANDLE m_keeperDone = nullptr;
};

CBlockPool g_pool;
const UINT kInstallHook = WM_APP + 1;

LRESULT CALLBACK CBlockPool::HookProc(int code, WPARAM removed, LPARAM msg) {
  if (code == HC_ACTION && removed == PM_REMOVE && msg) g_pool.OnRetrieved((MSG*)msg);
  return CallNextHookEx(nullptr, code, removed, msg);
}

DWORD WINAPI CBlockPool::KeeperMain(void*) {
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // creates this thread's queue
  SetEvent(g_pool.m_keeperDone);
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.message == kInstallHook) {
      SetWindowsHookExA(WH_GETMESSAGE, HookProc, g_module, (DWORD)m.wParam);
      SetEvent(g_pool.m_keeperDone);
    }
  }
  return 0;
}

void CBlockPool::EnsureHook(HWND hwnd) {
  DWORD tid = GetWindowThreadProcessId(hwnd, nullptr);
  EnterCriticalSection(&m_lock);
  bool needed = tid != 0 && tid != m_hookedThread;
  if (needed) m_hookedThread = tid;
  if (needed && !m_keeper) {
    m_keeperDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_keeper = CreateThread(nullptr, 0, KeeperMain, nullptr, 0, &m_keeperId);
    WaitForSingleObject(m_keeperDone, 5000);
  }
  LeaveCriticalSection(&m_lock);
  if (needed && m_keeper && PostThreadMessageA(m_keeperId, kInstallHook, tid, 0))
    WaitForSingleObject(m_keeperDone, 5000);
}

// ---- socket helpers ---------------------------------------------------------------

bool SendAll(SOCKET s, const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    int n = send(s, (const char*)bytes.data() + sent, (int)(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += (size_t)n;
  }
  return true;
}

// Host names are looked up here; an address that cannot be had gives INADDR_NONE.
in_addr Resolve(const char* host) {
  in_addr a;
  a.s_addr = inet_addr(host);
  if (a.s_addr == INADDR_NONE && host[0]) {
    hostent* he = gethostbyname(host);
    if (he && he->h_length == 4) std::memcpy(&a, he->h_addr_list[0], 4);
  }
  return a;
}

bool PastDeadline(DWORD start, int timeoutMs) { return (int)(GetTickCount() - start) > timeoutMs; }

// Connects without blocking, so the time-out and a disconnect can end the wait; the
// socket is left blocking.
bool ConnectSocket(SOCKET s, in_addr address, int port, DWORD start, int timeoutMs, volatile LONG* stop) {
  if (s == INVALID_SOCKET || port <= 0 || port >= 65536 || address.s_addr == INADDR_NONE) return false;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((u_short)port);
  addr.sin_addr = address;
  u_long nb = 1;
  ioctlsocket(s, FIONBIO, &nb);
  int r = connect(s, (sockaddr*)&addr, sizeof addr);
  bool ok = r == 0 || WSAGetLastError() == WSAEWOULDBLOCK;
  while (ok && r != 0) {
    if (*stop || PastDeadline(start, timeoutMs)) {
      ok = false;
      break;
    }
    fd_set wr, ex;
    FD_ZERO(&wr);
    FD_ZERO(&ex);
    FD_SET(s, &wr);
    FD_SET(s, &ex);
    timeval tv = {0, 100000};
    int n = select(0, nullptr, &wr, &ex, &tv);
    if (n < 0 || FD_ISSET(s, &ex)) ok = false;
    if (n > 0 && FD_ISSET(s, &wr)) {
      int err = 0;
      int len = sizeof err;
      getsockopt(s, SOL_SOCKET, SO_ERROR, (char*)&err, &len);
      ok = err == 0;
      break;
    }
  }
  nb = 0;
  if (ok) ioctlsocket(s, FIONBIO, &nb);
  return ok;
}

// Speaks the proxy's handshake on a connected socket until the tunnel to the quote
// server is up, within what is left of the connect time-out. The bytes that came
// with the proxy's last reply belong to the quote stream and are returned in
// `early`. On false, `failure` says what the proxy answered (kBadReply also for a
// proxy that went silent or away).
bool OpenTunnel(SOCKET s, const proxyhs::Target& target, DWORD start, int timeoutMs, volatile LONG* stop,
                std::vector<uint8_t>* early, proxyhs::Failure* failure) {
  proxyhs::CProxyHandshake h;
  *failure = proxyhs::kBadReply;
  if (!h.Start(target)) {
    *failure = h.GetFailure();
    return false;
  }
  uint8_t buf[4096];
  for (;;) {
    std::vector<uint8_t> out = h.TakeOutput();
    bool sent = SendAll(s, out);
    SecureZeroMemory(out.data(), out.size());
    if (!sent) return false;
    if (h.GetStatus() != proxyhs::kPending) break;
    if (*stop || PastDeadline(start, timeoutMs)) return false;
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(s, &rd);
    timeval tv = {0, 100000};
    int n = select(0, &rd, nullptr, nullptr, &tv);
    if (n < 0) return false;
    if (n == 0) continue;
    int got = recv(s, (char*)buf, sizeof buf, 0);
    if (got <= 0)
      h.Closed();
    else
      h.Feed(buf, (size_t)got);
  }
  if (h.GetStatus() != proxyhs::kConnected) {
    *failure = h.GetFailure();
    return false;
  }
  *early = h.Leftover();
  return true;
}

std::vector<uint8_t> HelloFrame(bool forex) {
  feedproto::Frame f;
  f.type = feedproto::kHello;
  f.code = feedproto::kVersion;
  f.w.assign(forex ? "MOBR" : "TUVA", (forex ? "MOBR" : "TUVA") + 4);
  return feedproto::EncodeFrame(f);
}

}  // namespace

void FeedLinkSetModule(HINSTANCE instance) { g_module = instance; }

struct CFeedLink::Thread {
  CFeedLink* link = nullptr;
  HANDLE handle = nullptr;
  volatile LONG stop = 0;
  SOCKET socket = INVALID_SOCKET;
  bool connected = false;
  HWND hwnd = nullptr;
  char host[64] = {};
  int port = 0;
  // Used when kind is 1 to 4 and the proxy has a host and a port.
  uint32_t proxyKind = 0;
  char proxyHost[64] = {};
  int proxyPort = 0;
  bool proxyAuth = false;
  char proxyUser[100] = {};
  char proxyPass[100] = {};

  bool UsesProxy() const { return proxyKind >= 1 && proxyKind <= 4 && proxyHost[0] && proxyPort > 0; }
  void ForgetPassword() { SecureZeroMemory(proxyPass, sizeof proxyPass); }
  ~Thread() { ForgetPassword(); }
};

CFeedLink::CFeedLink(bool forex) : m_forex(forex) {
  InitializeCriticalSection(&m_lock);
  g_pool.Configure(forex);
}

int CFeedLink::Connect(const void* connectBlock) {
  if (!connectBlock) return 0;
  uint8_t copy[feedpayload::kConnectBlockSize];
  std::memcpy(copy, connectBlock, sizeof copy);
  feedpayload::ConnectFields c = feedpayload::ReadConnectBlock(copy);
  StopThread();
  static bool started = false;
  if (!started) {
    WSADATA wsa;
    started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
  }
  Thread* t = new Thread;
  t->link = this;
  t->hwnd = (HWND)(uintptr_t)c.window;
  std::memcpy(t->host, c.serverHost, sizeof t->host);
  t->port = c.serverPort;
  t->proxyKind = c.proxyKind;
  std::memcpy(t->proxyHost, c.proxyHost, sizeof t->proxyHost);
  t->proxyPort = c.proxyPort;
  t->proxyAuth = c.proxyAuth == 1;
  std::memcpy(t->proxyUser, c.proxyUser, sizeof t->proxyUser);
  std::memcpy(t->proxyPass, c.proxyPass, sizeof t->proxyPass);
  SecureZeroMemory(&c, sizeof c);
  SecureZeroMemory(copy, sizeof copy);
  EnterCriticalSection(&m_lock);
  m_thread = t;
  t->handle = CreateThread(nullptr, 0, ThreadMain, t, 0, nullptr);
  LeaveCriticalSection(&m_lock);
  return t->handle ? 1 : 0;
}

int CFeedLink::Request(unsigned command, const void* block, size_t size) {
  if (size && !block) return 0;
  feedproto::Frame f;
  f.type = feedproto::kRequest;
  f.code = command;
  if (size) f.w.assign((const uint8_t*)block, (const uint8_t*)block + size);
  std::vector<uint8_t> bytes = feedproto::EncodeFrame(f);
  EnterCriticalSection(&m_lock);
  if (m_thread && m_thread->connected) {
    if (!SendAll(m_thread->socket, bytes)) shutdown(m_thread->socket, SD_BOTH);
  } else if (m_pending.size() < 256) {
    m_pending.push_back(std::move(bytes));
  }
  LeaveCriticalSection(&m_lock);
  return 1;
}

void CFeedLink::Disconnect() {
  StopThread();
  EnterCriticalSection(&m_lock);
  m_pending.clear();
  LeaveCriticalSection(&m_lock);
}

int CFeedLink::BlocksHeld() const { return g_pool.Held(); }

size_t CFeedLink::BlockSize(const void* address) const { return g_pool.SizeOf(address); }

void CFeedLink::StopThread() {
  EnterCriticalSection(&m_lock);
  Thread* t = m_thread;
  m_thread = nullptr;
  if (t) {
    InterlockedExchange(&t->stop, 1);
    if (t->connected) {
      feedproto::Frame bye;
      bye.type = feedproto::kBye;
      SendAll(t->socket, feedproto::EncodeFrame(bye));
      shutdown(t->socket, SD_BOTH);
    }
  }
  LeaveCriticalSection(&m_lock);
  if (!t) return;
  // The thread polls its stop flag at least every 100 ms.
  if (t->handle && WaitForSingleObject(t->handle, 5000) == WAIT_OBJECT_0) {
    CloseHandle(t->handle);
    delete t;
  }  // else it still runs: leave it its record rather than free it under it
}

DWORD WINAPI CFeedLink::ThreadMain(void* param) {
  Thread* t = (Thread*)param;
  t->link->Run(t);
  return 0;
}

void CFeedLink::PostFailure(Thread* t, bool loggedIn, bool refused, OpenFailure why) {
  if (t->stop) return;
  using namespace feedpayload;
  UINT base = WM_USER;
  if (m_forex) {
    WPARAM code = loggedIn ? kForexLinkLost
                  : why == kProxyFailed ? kForexProxyFailed
                  : why == kProxyAuthFailed ? kForexProxyAuthFailed
                  : kForexServerUnreachable;
    if (refused)
      PostMessageA(t->hwnd, base + kMsgForexLoginRefused, 0, 0);
    else
      PostMessageA(t->hwnd, base + kMsgForexLinkError, code, 0);
  } else if (refused) {
    PostMessageA(t->hwnd, base + kMsgFuturesError, kFuturesLoginRefused, 0);
  } else if (!loggedIn) {
    WPARAM code = why == kProxyFailed ? kFuturesProxyFailed
                  : why == kProxyAuthFailed ? kFuturesProxyAuthFailed
                  : kFuturesServerUnreachable;
    PostMessageA(t->hwnd, base + kMsgFuturesError, code, 0);
  } else {
    PostMessageA(t->hwnd, base + feedpayload::kMsgFuturesError, 4, 0);
    PostMessageA(t->hwnd, base + feedpayload::kMsgFuturesReset, 0, 0);
  }
}

void CFeedLink::SendPendingLocked(Thread* t) {
  for (const std::vector<uint8_t>& bytes : m_pending)
    if (!SendAll(t->socket, bytes)) break;
  m_pending.clear();
}

// Opens the byte stream to the quote server: directly, or through the configured
// proxy. Both the connect and the proxy's handshake fall within one time-out.
//
// A proxy that cannot be reached, goes silent, answers out of its protocol or
// refuses the tunnel is the proxy's failure (with its own code, so the user is sent
// to the proxy settings); a proxy that says the server behind it could not be
// reached is the server's.
bool CFeedLink::OpenStream(Thread* t, UINT_PTR s, std::vector<uint8_t>* early, OpenFailure* why) {
  const int timeout = TimeoutMs();
  const DWORD start = GetTickCount();
  *why = kServerFailed;
  if (!t->UsesProxy()) return ConnectSocket(s, Resolve(t->host), t->port, start, timeout, &t->stop);
  proxyhs::Target target;
  target.kind = (proxyhs::Kind)t->proxyKind;
  target.host = t->host;
  target.port = t->port;
  if (target.kind == proxyhs::kSocks4) {
    // SOCKS4 carries an address only, so the name is looked up on this side.
    in_addr a = Resolve(t->host);
    if (a.s_addr == INADDR_NONE) return false;
    std::memcpy(target.ipv4, &a, 4);
  }
  target.auth = t->proxyAuth;
  if (target.auth) {
    target.user = t->proxyUser;
    target.password = t->proxyPass;
  }
  t->ForgetPassword();
  bool ok = ConnectSocket(s, Resolve(t->proxyHost), t->proxyPort, start, timeout, &t->stop);
  if (!ok) {
    *why = kProxyFailed;
  } else {
    proxyhs::Failure failure = proxyhs::kNoFailure;
    ok = OpenTunnel(s, target, start, timeout, &t->stop, early, &failure);
    if (!ok) {
      *why = failure == proxyhs::kAuthRejected      ? kProxyAuthFailed
             : failure == proxyhs::kTargetUnreachable ? kServerFailed
                                                      : kProxyFailed;
    }
  }
  if (!target.password.empty()) SecureZeroMemory(&target.password[0], target.password.size());
  return ok;
}

// A frame the terminal must not be given: shown in a debug build only.
void LogDroppedFrame(bool forex, const feedproto::Frame& f) {
#ifndef NDEBUG
  char text[160];
  wsprintfA(text, "%s: frame of message %u (w %u bytes, l %u bytes) does not fit; link closed\n",
            forex ? "MobrClient" : "TuvaClientDll", (unsigned)f.code, (unsigned)f.w.size(), (unsigned)f.l.size());
  OutputDebugStringA(text);
#else
  (void)forex;
  (void)f;
#endif
}

void CFeedLink::Run(Thread* t) {
  const int timeout = TimeoutMs();
  const feedpayload::FeedLibrary library = m_forex ? feedpayload::kForexLibrary : feedpayload::kFuturesLibrary;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  std::vector<uint8_t> early;
  OpenFailure why = kServerFailed;
  bool ok = s != INVALID_SOCKET && OpenStream(t, s, &early, &why);
  // Past the open, whatever fails is the server's.
  if (ok) why = kServerFailed;
  if (ok) ok = SendAll(s, HelloFrame(m_forex));

  feedproto::FrameDecoder decoder;
  std::vector<uint8_t> buf(64 * 1024);
  bool loggedIn = false, refused = false;
  DWORD start = GetTickCount();
  try {
    if (ok && !early.empty()) ok = decoder.Feed(early.data(), early.size());
    bool pending = ok && !early.empty();
    while (ok && !t->stop) {
      if (!loggedIn && (int)(GetTickCount() - start) > timeout) {
        ok = false;
        break;
      }
      // Nothing more is read while the terminal is behind: the server is held back
      // by TCP, and memory stays bounded.
      if (loggedIn && !g_pool.WaitForRoom(t->hwnd, &t->stop)) break;
      if (!pending) {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(s, &rd);
        timeval tv = {0, 100000};
        int n = select(0, &rd, nullptr, nullptr, &tv);
        if (n < 0) ok = false;
        if (n <= 0) continue;
        int got = recv(s, (char*)buf.data(), (int)buf.size(), 0);
        if (got <= 0 || !decoder.Feed(buf.data(), (size_t)got)) {
          ok = false;
          break;
        }
      }
      pending = false;
      feedproto::Frame f;
      // One frame at a time once logged in, so the pacing above sees every post.
      while (ok && decoder.Next(f)) {
        if (!loggedIn) {
          if (f.type == feedproto::kWelcome) {
            loggedIn = true;
            EnterCriticalSection(&m_lock);
            t->socket = s;
            t->connected = !t->stop;
            if (t->connected) SendPendingLocked(t);
            LeaveCriticalSection(&m_lock);
          } else {
            refused = f.type == feedproto::kRefused;
            ok = false;
          }
          continue;
        }
        if (f.type != feedproto::kMessage || t->stop) continue;
        feedpayload::MessageForm form = feedpayload::FormOfMessage(library, f.code);
        if (!form.known ||
            !feedpayload::MessageFits(library, f.code, feedpayload::Part(f.w), feedpayload::Part(f.l), f.wValue,
                                      f.lValue)) {
          LogDroppedFrame(m_forex, f);
          ok = false;
          break;
        }
        if (!g_pool.Deliver(t->hwnd, f, form)) {
          ok = false;
          break;
        }
        if (!g_pool.WaitForRoom(t->hwnd, &t->stop)) break;
      }
    }
  } catch (const std::bad_alloc&) {
    ok = false;  // a frame or block that cannot be held ends the link like a lost one
  }
  EnterCriticalSection(&m_lock);
  t->connected = false;
  t->socket = INVALID_SOCKET;
  LeaveCriticalSection(&m_lock);
  if (s != INVALID_SOCKET) closesocket(s);
  PostFailure(t, loggedIn, refused, why);
}

// Library entry points live in MobrClient.cpp and TuvaClientDll.cpp.
