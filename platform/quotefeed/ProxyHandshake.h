// The client side of the proxy handshakes that a quote link speaks before its own
// protocol: HTTP/1.1 CONNECT, SOCKS4, SOCKS4A and SOCKS5. No sockets here: the link
// sends what TakeOutput gives, feeds what arrives, and once the tunnel is up treats
// Leftover as the first bytes from the quote server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proxyhs {

// The proxy kind byte of the connect record.
enum Kind : uint32_t { kNone = 0, kSocks4 = 1, kSocks4a = 2, kSocks5 = 3, kHttp = 4 };

// Host, user and password each fit one SOCKS5 length byte; the other kinds are held
// to the same bound so no setting can make a request grow without limit.
const size_t kMaxField = 255;
// A proxy reply header longer than this is taken as garbage.
const size_t kMaxHttpReply = 16384;

struct Target {
  Kind kind = kNone;
  std::string host;   // the quote server, as the user wrote it
  int port = 0;
  uint8_t ipv4[4] = {};  // SOCKS4 only: the host resolved by the caller
  bool auth = false;
  std::string user, password;
};

enum Status { kPending, kConnected, kFailed };

enum Failure {
  kNoFailure,
  kBadSettings,   // the target cannot be put into this kind's request
  kBadReply,      // the proxy does not speak the protocol (or the reply was cut short)
  kRejected,      // the proxy refused the tunnel
  kAuthRejected,  // the proxy wants credentials, or refused the ones given
  kTargetUnreachable,  // the proxy works but could not reach the server behind it
};

class CProxyHandshake {
 public:
  CProxyHandshake() = default;
  ~CProxyHandshake();
  CProxyHandshake(const CProxyHandshake&) = delete;
  CProxyHandshake& operator=(const CProxyHandshake&) = delete;

  // Checks the target against the kind and queues the first request. On false the
  // failure says why and nothing is to be sent.
  bool Start(const Target& target);

  // The bytes to send now; the buffer is emptied (and wiped, as it may hold the
  // password).
  std::vector<uint8_t> TakeOutput();

  // Feeds bytes from the proxy. Past kConnected, further bytes go to Leftover.
  Status Feed(const uint8_t* data, size_t size);

  // The proxy closed the connection: a handshake not yet done has failed.
  Status Closed();

  Status GetStatus() const { return m_status; }
  Failure GetFailure() const { return m_failure; }
  const std::vector<uint8_t>& Leftover() const { return m_leftover; }

 private:
  enum Step { kIdle, kHttpReply, kSocks4Reply, kSocks5Method, kSocks5Auth, kSocks5Reply, kDone };

  Status Fail(Failure f);
  void Succeed(size_t consumed);
  Status Advance();
  Status AdvanceHttp();
  Status AdvanceSocks4();
  Status AdvanceSocks5Method();
  Status AdvanceSocks5Auth();
  Status AdvanceSocks5Reply();
  void QueueHttpConnect();
  void QueueSocks4();
  void QueueSocks5Greeting();
  void QueueSocks5Auth();
  void QueueSocks5Connect();
  void Wipe();

  Target m_target;
  Step m_step = kIdle;
  Status m_status = kPending;
  Failure m_failure = kNoFailure;
  std::vector<uint8_t> m_out, m_in, m_leftover;
};

// Standard base64 (with padding), for the Basic credentials.
std::string Base64(const std::string& bytes);

}  // namespace proxyhs
