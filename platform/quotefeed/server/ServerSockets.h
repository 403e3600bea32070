// What the quote server and the test proxy share: sockets on both systems, their
// listening ports, the "KIND MODE HOST:PORT" lines and "ready" that tell the
// scripts which ports were taken, and their "--option value" command lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
typedef SOCKET SocketHandle;
static const SocketHandle kNoSocket = INVALID_SOCKET;
static const int kSendFlags = 0;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
typedef int SocketHandle;
static const SocketHandle kNoSocket = -1;
static const int kSendFlags = MSG_NOSIGNAL;
#endif

namespace serversockets {

// Before the first socket: starts Winsock; elsewhere a peer that went away makes
// send fail instead of ending the process.
bool Start();
void Close(SocketHandle s);
bool SendAll(SocketHandle s, const void* data, size_t size);
int64_t SteadyMs();

// A socket bound to host:*port (0 picks a free port; *port gets the one taken),
// listening unless `listen` is false (a bound port that refuses connections).
// kNoSocket on failure.
SocketHandle OpenListener(const std::string& host, int* port, bool listen = true);

// "forex ok 127.0.0.1:17001" for each port, then "ready" once all are open.
void Announce(const std::string& kind, const std::string& mode, const std::string& host, int port);
void AnnounceReady();

// The options the server and the proxy both take.
struct CommonOptions {
  std::string host = "127.0.0.1";
  int exitAfter = 0;  // seconds; 0 runs for ever
};

// Reads "--name value" pairs: --host and --exit-after into `common`, the others to
// `take`, which returns false for one it does not know or a bad value. False when
// an option has no value or `take` refused one.
bool ParseOptions(int argc, char** argv, CommonOptions* common,
                  const std::function<bool(const std::string& name, const std::string& value)>& take);

// Accepts on `listeners` until exitAfter seconds (0: for ever) have passed since the
// call, handing each accepted socket with its listener's index to `accepted`.
void AcceptLoop(const std::vector<SocketHandle>& listeners, int exitAfter,
                const std::function<void(size_t index, SocketHandle accepted)>& accepted);

}  // namespace serversockets
