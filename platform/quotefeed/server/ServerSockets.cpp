/*
 * Wraps the socket calls that differ between Winsock and POSIX and holds the start-up and accept
 * steps of a small server. A program calls Start, opens its ports with OpenListener, prints them
 * with Announce and ends the list with AnnounceReady before it enters AcceptLoop. AcceptLoop hands
 * each accepted socket to a callback, which from then on has to close it. Failures come back as
 * return values, and no function keeps state of its own between calls.
 */
#include "platform/quotefeed/server/ServerSockets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#endif

namespace serversockets {

bool Start() {
#ifdef _WIN32
  WSADATA wsa;
  return WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
#else
  signal(SIGPIPE, SIG_IGN);
  return true;
#endif
}

void Close(SocketHandle s) {
#ifdef _WIN32
  closesocket(s);
#else
  close(s);
#endif
}

bool SendAll(SocketHandle s, const void* data, size_t size) {
  const char* p = (const char*)data;
  while (size) {
    // One send may take only part of the data: if 4 of 10 bytes go out, p moves on by 4 and the
    // loop sends the other 6. A size of 0 succeeds without a send.
    int n = send(s, p, (int)size, kSendFlags);
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

SocketHandle OpenListener(const std::string& host, int* port, bool listening) {
  SocketHandle s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == kNoSocket) return kNoSocket;
  int yes = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, (const char*)&yes, sizeof yes);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((unsigned short)*port);
  addr.sin_addr.s_addr = inet_addr(host.c_str());
  socklen_t len = sizeof addr;
  // inet_addr reads numeric addresses only, so a host name fails here. getsockname overwrites addr
  // with the address really bound, which is how a request for port 0 learns its port.
  if (addr.sin_addr.s_addr == INADDR_NONE || bind(s, (sockaddr*)&addr, sizeof addr) != 0 ||
      (listening && listen(s, 16) != 0) || getsockname(s, (sockaddr*)&addr, &len) != 0) {
    Close(s);
    return kNoSocket;
  }
  *port = ntohs(addr.sin_port);
  return s;
}

void Announce(const std::string& kind, const std::string& mode, const std::string& host, int port) {
  std::printf("%s %s %s:%d\n", kind.c_str(), mode.c_str(), host.c_str(), port);
}

void AnnounceReady() {
  std::printf("ready\n");
  // Output to a pipe or file is buffered, so without this flush a waiting script might not see the
  // port lines while the server runs.
  std::fflush(stdout);
}

bool ParseOptions(int argc, char** argv, CommonOptions* common,
                  const std::function<bool(const std::string& name, const std::string& value)>& take) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--host") {
      common->host = value;
    } else if (name == "--exit-after") {
      common->exitAfter = std::atoi(value.c_str());
    } else if (!take(name, value)) {
      return false;
    }
  }
  return true;
}

void AcceptLoop(const std::vector<SocketHandle>& listeners, int exitAfter,
                const std::function<void(size_t index, SocketHandle accepted)>& accepted) {
  int64_t start = SteadyMs();
  for (;;) {
    // Tested once a round, and an idle round lasts a second, so the return can come about a second
    // late.
    if (exitAfter > 0 && SteadyMs() - start > (int64_t)exitAfter * 1000) return;
    if (listeners.empty()) {
      // Nothing to accept (only ports that refuse or never answer): select on no
      // sockets fails at once on Windows, so wait here instead.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    // select leaves only the ready sockets in the set and may change the timeout, so both are
    // built anew each round.
    fd_set rd;
    FD_ZERO(&rd);
    int maxFd = 0;
    for (SocketHandle l : listeners) {
      FD_SET(l, &rd);
      if ((int)l > maxFd) maxFd = (int)l;
    }
    timeval tv = {1, 0};
    if (select(maxFd + 1, &rd, nullptr, nullptr, &tv) <= 0) continue;
    for (size_t i = 0; i < listeners.size(); ++i) {
      if (!FD_ISSET(listeners[i], &rd)) continue;
      SocketHandle s = accept(listeners[i], nullptr, nullptr);
      if (s != kNoSocket) accepted(i, s);
    }
  }
}

}  // namespace serversockets
