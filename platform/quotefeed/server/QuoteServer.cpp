// The quote server: simulated forex and futures markets for the two quote client
// libraries, on 127.0.0.1.
//
//   quote-server [--seed N] [--host ADDR] [--exit-after SECONDS]
//                [--forex PORT[:MODE]]... [--futures PORT[:MODE]]...
//                [--stream-ms N] [--stream-count N] [--commentary-seconds N]
//
// MODE is one of: ok (default), refuse (the log-in is refused), closed (the port is
// reserved but refuses connections), silent (connections are taken in but never
// answered), mute (the log-in is welcomed, then nothing is ever sent: no code list,
// no answers), drop=N (the link is closed N seconds after its log-in). PORT 0 picks a
// free port. Without any --forex/--futures option the server listens on forex 17001
// and futures 17002. --stream-count ends each link's live stream after N quote
// messages (0, the default, streams for ever). It prints one line per port,
// "forex ok 127.0.0.1:17001", then "ready".
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
typedef SOCKET SocketHandle;
static const SocketHandle kNoSocket = INVALID_SOCKET;
static void CloseSocket(SocketHandle s) { closesocket(s); }
static const int kSendFlags = 0;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
typedef int SocketHandle;
static const SocketHandle kNoSocket = -1;
static void CloseSocket(SocketHandle s) { close(s); }
static const int kSendFlags = MSG_NOSIGNAL;
#endif

#include "platform/quotefeed/FeedProtocol.h"
#include "platform/quotefeed/server/FeedSession.h"

namespace {

struct Listener {
  bool forex = true;
  int port = 0;
  std::string mode = "ok";
  int dropSeconds = 0;
  SocketHandle socket = kNoSocket;
};

struct Config {
  uint32_t seed = 1;
  std::string host = "127.0.0.1";
  int exitAfter = 0;
  int streamMs = 500;
  int streamCount = 0;
  int commentarySeconds = 15;
  std::vector<Listener> listeners;
};

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SendAll(SocketHandle s, const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    int n = send(s, (const char*)bytes.data() + sent, (int)(bytes.size() - sent), kSendFlags);
    if (n <= 0) return false;
    sent += (size_t)n;
  }
  return true;
}

void RunLink(SocketHandle s, bool forex, quotesim::SessionOptions options, uint32_t seed) {
  quotesim::FeedSession session(seed, forex, options, time(nullptr));
  feedproto::FrameDecoder decoder;
  std::vector<uint8_t> buf(64 * 1024);
  bool open = true;
  while (open) {
    int64_t nowMs = SteadyMs();
    int waitMs = session.NextTimerMs(nowMs);
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(s, &rd);
    timeval tv = {waitMs / 1000, (waitMs % 1000) * 1000};
    int ready = select((int)s + 1, &rd, nullptr, nullptr, &tv);
    if (ready < 0) break;
    std::vector<feedproto::Frame> out;
    if (ready > 0) {
      int n = recv(s, (char*)buf.data(), (int)buf.size(), 0);
      if (n <= 0 || !decoder.Feed(buf.data(), (size_t)n)) break;
      feedproto::Frame in;
      while (decoder.Next(in)) {
        std::vector<feedproto::Frame> reply = session.OnFrame(in, time(nullptr));
        for (feedproto::Frame& f : reply) out.push_back(std::move(f));
      }
    }
    for (feedproto::Frame& f : session.OnTimer(SteadyMs(), time(nullptr))) out.push_back(std::move(f));
    for (const feedproto::Frame& f : out)
      if (!SendAll(s, feedproto::EncodeFrame(f))) {
        open = false;
        break;
      }
    if (session.WantsClose(time(nullptr))) break;
  }
  CloseSocket(s);
}

bool ParseListener(const char* arg, bool forex, Listener& out) {
  out.forex = forex;
  std::string a = arg;
  size_t colon = a.find(':');
  std::string port = a.substr(0, colon);
  char* end = nullptr;
  long p = std::strtol(port.c_str(), &end, 10);
  if (port.empty() || *end || p < 0 || p > 65535) return false;
  out.port = (int)p;
  if (colon != std::string::npos) out.mode = a.substr(colon + 1);
  if (out.mode.compare(0, 5, "drop=") == 0) {
    out.dropSeconds = std::atoi(out.mode.c_str() + 5);
    if (out.dropSeconds <= 0) return false;
    out.mode = "drop";
  }
  return out.mode == "ok" || out.mode == "refuse" || out.mode == "closed" || out.mode == "silent" ||
         out.mode == "mute" || out.mode == "drop";
}

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return false;
    ++i;
    if (a == "--seed") {
      c.seed = (uint32_t)std::strtoul(v, nullptr, 10);
    } else if (a == "--host") {
      c.host = v;
    } else if (a == "--exit-after") {
      c.exitAfter = std::atoi(v);
    } else if (a == "--stream-ms") {
      c.streamMs = std::atoi(v) > 0 ? std::atoi(v) : 500;
    } else if (a == "--stream-count") {
      c.streamCount = std::atoi(v) > 0 ? std::atoi(v) : 0;
    } else if (a == "--commentary-seconds") {
      c.commentarySeconds = std::atoi(v);
    } else if (a == "--forex" || a == "--futures") {
      Listener l;
      if (!ParseListener(v, a == "--forex", l)) return false;
      c.listeners.push_back(l);
    } else {
      return false;
    }
  }
  if (c.listeners.empty()) {
    Listener fx, qh;
    fx.port = 17001;
    qh.forex = false;
    qh.port = 17002;
    c.listeners.push_back(fx);
    c.listeners.push_back(qh);
  }
  return true;
}

bool OpenListener(const Config& c, Listener& l) {
  SocketHandle s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == kNoSocket) return false;
  int yes = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, (const char*)&yes, sizeof yes);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((unsigned short)l.port);
  addr.sin_addr.s_addr = inet_addr(c.host.c_str());
  if (addr.sin_addr.s_addr == INADDR_NONE || bind(s, (sockaddr*)&addr, sizeof addr) != 0) {
    CloseSocket(s);
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(s, (sockaddr*)&addr, &len);
  l.port = ntohs(addr.sin_port);
  // A closed port stays bound without listening, so connections to it are refused
  // and no other program takes the number meanwhile.
  if (l.mode != "closed" && listen(s, 16) != 0) {
    CloseSocket(s);
    return false;
  }
  l.socket = s;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) {
    std::fprintf(stderr,
                 "usage: quote-server [--seed N] [--host ADDR] [--exit-after SECONDS] [--stream-ms N]\n"
                 "                    [--stream-count N] [--commentary-seconds N] [--forex PORT[:MODE]]... [--futures PORT[:MODE]]...\n"
                 "MODE: ok, refuse, closed, silent, mute, drop=SECONDS\n");
    return 2;
  }
#ifdef _WIN32
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
#else
  signal(SIGPIPE, SIG_IGN);
#endif
  for (Listener& l : c.listeners) {
    if (!OpenListener(c, l)) {
      std::fprintf(stderr, "quote-server: cannot listen on %s:%d\n", c.host.c_str(), l.port);
      return 1;
    }
    std::printf("%s %s %s:%d\n", l.forex ? "forex" : "futures", l.mode.c_str(), c.host.c_str(), l.port);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  int64_t start = SteadyMs();
  for (;;) {
    if (c.exitAfter > 0 && SteadyMs() - start > (int64_t)c.exitAfter * 1000) break;
    fd_set rd;
    FD_ZERO(&rd);
    int maxFd = 0;
    for (const Listener& l : c.listeners) {
      // Silent ports never accept: the client's connection waits in the backlog.
      if (l.mode == "closed" || l.mode == "silent") continue;
      FD_SET(l.socket, &rd);
      if ((int)l.socket > maxFd) maxFd = (int)l.socket;
    }
    timeval tv = {1, 0};
    int ready = select(maxFd + 1, &rd, nullptr, nullptr, &tv);
    if (ready <= 0) {
      if (ready < 0 && maxFd == 0) std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    for (const Listener& l : c.listeners) {
      if (l.mode == "closed" || l.mode == "silent" || !FD_ISSET(l.socket, &rd)) continue;
      SocketHandle s = accept(l.socket, nullptr, nullptr);
      if (s == kNoSocket) continue;
      quotesim::SessionOptions o;
      o.refuseLogin = l.mode == "refuse";
      o.muteAfterLogin = l.mode == "mute";
      o.dropAfterSeconds = l.dropSeconds;
      o.streamIntervalMs = c.streamMs;
      o.streamCount = c.streamCount;
      o.commentaryIntervalSeconds = c.commentarySeconds;
      std::thread(RunLink, s, l.forex, o, c.seed).detach();
    }
  }
  return 0;
}
