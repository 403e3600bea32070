#include "platform/quotefeed/ProxyHandshake.h"

#include <cstring>

namespace proxyhs {

namespace {

// Writes through a volatile pointer so the compiler cannot drop the stores.
void WipeBytes(void* p, size_t n) {
  volatile uint8_t* v = (volatile uint8_t*)p;
  while (n--) *v++ = 0;
}

void WipeString(std::string& s) {
  if (!s.empty()) WipeBytes(&s[0], s.size());
  s.clear();
}

void WipeVector(std::vector<uint8_t>& v) {
  if (!v.empty()) WipeBytes(v.data(), v.size());
  v.clear();
}

void Append(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

void AppendPort(std::vector<uint8_t>& out, int port) {
  out.push_back((uint8_t)(port >> 8));
  out.push_back((uint8_t)port);
}

// Control characters, space and DEL have no place in a host name, and in an HTTP
// request line they would let the setting add lines of its own.
bool PlainHost(const std::string& host) {
  for (unsigned char ch : host)
    if (ch <= 0x20 || ch == 0x7F) return false;
  return true;
}

bool Digit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t)bytes[i] << 16 | (uint8_t)bytes[i + 1] << 8 | (uint8_t)bytes[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = (uint8_t)bytes[i] << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = (uint8_t)bytes[i] << 16 | (uint8_t)bytes[i + 1] << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

CProxyHandshake::~CProxyHandshake() { Wipe(); }

void CProxyHandshake::Wipe() {
  WipeString(m_target.password);
  WipeString(m_target.user);
  WipeVector(m_out);
}

bool CProxyHandshake::Start(const Target& target) {
  m_target = target;
  m_status = kPending;
  m_failure = kNoFailure;
  m_in.clear();
  m_leftover.clear();
  const Target& t = m_target;
  bool ok = t.port > 0 && t.port < 65536 && !t.host.empty() && t.host.size() <= kMaxField && PlainHost(t.host);
  if (t.auth) ok = ok && t.user.size() <= kMaxField && t.password.size() <= kMaxField;
  switch (t.kind) {
    case kHttp:
      // Basic credentials cannot carry a colon in the user name: the proxy would
      // split there.
      if (t.auth) ok = ok && t.user.find(':') == std::string::npos;
      if (ok) QueueHttpConnect();
      m_step = kHttpReply;
      break;
    case kSocks4:
    case kSocks4a:
      // The user id is a zero-terminated field.
      if (t.auth) ok = ok && t.user.find('\0') == std::string::npos;
      if (t.kind == kSocks4) ok = ok && (t.ipv4[0] | t.ipv4[1] | t.ipv4[2]) != 0;  // 0.0.0.x means 4A
      if (ok) QueueSocks4();
      m_step = kSocks4Reply;
      break;
    case kSocks5:
      if (ok) QueueSocks5Greeting();
      m_step = kSocks5Method;
      break;
    default:
      ok = false;
      break;
  }
  if (!ok) {
    Fail(kBadSettings);
    return false;
  }
  return true;
}

std::vector<uint8_t> CProxyHandshake::TakeOutput() {
  std::vector<uint8_t> out = m_out;
  WipeVector(m_out);
  return out;
}

Status CProxyHandshake::Fail(Failure f) {
  m_status = kFailed;
  m_failure = f;
  m_step = kDone;
  Wipe();
  return m_status;
}

void CProxyHandshake::Succeed(size_t consumed) {
  m_leftover.assign(m_in.begin() + (std::ptrdiff_t)consumed, m_in.end());
  m_in.clear();
  m_status = kConnected;
  m_step = kDone;
  Wipe();
}

Status CProxyHandshake::Feed(const uint8_t* data, size_t size) {
  if (m_status == kConnected) {
    m_leftover.insert(m_leftover.end(), data, data + size);
    return m_status;
  }
  if (m_status == kFailed || m_step == kIdle) return m_status;
  m_in.insert(m_in.end(), data, data + size);
  return Advance();
}

Status CProxyHandshake::Closed() {
  if (m_status == kPending) Fail(kBadReply);
  return m_status;
}

// Each step either waits for more bytes, fails, or queues the next request and moves
// on; a reply that carries more than its step's share keeps the rest for the next.
Status CProxyHandshake::Advance() {
  for (;;) {
    Step before = m_step;
    Status s = kPending;
    switch (m_step) {
      case kHttpReply: s = AdvanceHttp(); break;
      case kSocks4Reply: s = AdvanceSocks4(); break;
      case kSocks5Method: s = AdvanceSocks5Method(); break;
      case kSocks5Auth: s = AdvanceSocks5Auth(); break;
      case kSocks5Reply: s = AdvanceSocks5Reply(); break;
      default: return m_status;
    }
    if (s != kPending || m_step == before) return s;
  }
}

// ---- HTTP/1.1 CONNECT --------------------------------------------------------------

void CProxyHandshake::QueueHttpConnect() {
  const Target& t = m_target;
  std::string authority = t.host.find(':') != std::string::npos ? "[" + t.host + "]" : t.host;
  authority += ":" + std::to_string(t.port);
  std::string req = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
  Append(m_out, req);
  if (t.auth) {
    std::string pair = t.user + ":" + t.password;
    std::string encoded = Base64(pair);
    Append(m_out, "Proxy-Authorization: Basic " + encoded + "\r\n");
    WipeString(pair);
    WipeString(encoded);
  }
  Append(m_out, "\r\n");
}

Status CProxyHandshake::AdvanceHttp() {
  static const char kEnd[] = "\r\n\r\n";
  const uint8_t* p = m_in.data();
  size_t end = 0;
  for (size_t i = 0; i + 4 <= m_in.size() && !end; ++i)
    if (std::memcmp(p + i, kEnd, 4) == 0) end = i + 4;
  // A wrong first byte needs no more waiting.
  if (!m_in.empty() && m_in[0] != 'H') return Fail(kBadReply);
  if (!end) return m_in.size() > kMaxHttpReply ? Fail(kBadReply) : kPending;
  if (end > kMaxHttpReply) return Fail(kBadReply);
  // "HTTP/1.x NNN": any 1.x version, a three-digit status.
  if (end < 12 || std::memcmp(p, "HTTP/1.", 7) != 0 || !Digit(p[7]) || p[8] != ' ' || !Digit(p[9]) ||
      !Digit(p[10]) || !Digit(p[11]) || (end > 12 && p[12] != ' ' && p[12] != '\r'))
    return Fail(kBadReply);
  int status = (p[9] - '0') * 100 + (p[10] - '0') * 10 + (p[11] - '0');
  if (status == 407) return Fail(kAuthRejected);
  // Bad gateway and gateway time-out: the server behind the proxy did not answer it.
  if (status == 502 || status == 504) return Fail(kTargetUnreachable);
  if (status < 200 || status > 299) return Fail(kRejected);
  Succeed(end);
  return m_status;
}

// ---- SOCKS4 and SOCKS4A --------------------------------------------------------------

void CProxyHandshake::QueueSocks4() {
  const Target& t = m_target;
  m_out.push_back(4);
  m_out.push_back(1);  // CONNECT
  AppendPort(m_out, t.port);
  if (t.kind == kSocks4) {
    m_out.insert(m_out.end(), t.ipv4, t.ipv4 + 4);
  } else {
    const uint8_t letProxyResolve[4] = {0, 0, 0, 1};
    m_out.insert(m_out.end(), letProxyResolve, letProxyResolve + 4);
  }
  if (t.auth) Append(m_out, t.user);
  m_out.push_back(0);
  if (t.kind == kSocks4a) {
    Append(m_out, t.host);
    m_out.push_back(0);
  }
}

Status CProxyHandshake::AdvanceSocks4() {
  if (m_in.empty()) return kPending;
  // The reply version is 0; some proxies echo 4.
  if (m_in[0] != 0 && m_in[0] != 4) return Fail(kBadReply);
  if (m_in.size() < 2) return kPending;
  uint8_t code = m_in[1];
  if (code == 91) return Fail(kRejected);
  if (code == 92 || code == 93) return Fail(kAuthRejected);  // the user id was not confirmed
  if (code != 90) return Fail(kBadReply);
  if (m_in.size() < 8) return kPending;
  Succeed(8);
  return m_status;
}

// ---- SOCKS5 ----------------------------------------------------------------------------

void CProxyHandshake::QueueSocks5Greeting() {
  // With credentials configured, no-auth is still offered: a proxy that needs none
  // takes it.
  if (m_target.auth) {
    const uint8_t hello[] = {5, 2, 0, 2};
    m_out.insert(m_out.end(), hello, hello + sizeof hello);
  } else {
    const uint8_t hello[] = {5, 1, 0};
    m_out.insert(m_out.end(), hello, hello + sizeof hello);
  }
}

void CProxyHandshake::QueueSocks5Auth() {
  const Target& t = m_target;
  m_out.push_back(1);
  m_out.push_back((uint8_t)t.user.size());
  Append(m_out, t.user);
  m_out.push_back((uint8_t)t.password.size());
  Append(m_out, t.password);
}

void CProxyHandshake::QueueSocks5Connect() {
  const Target& t = m_target;
  const uint8_t head[] = {5, 1, 0, 3};  // CONNECT to a domain name: the proxy resolves it
  m_out.insert(m_out.end(), head, head + sizeof head);
  m_out.push_back((uint8_t)t.host.size());
  Append(m_out, t.host);
  AppendPort(m_out, t.port);
}

Status CProxyHandshake::AdvanceSocks5Method() {
  if (m_in.empty()) return kPending;
  if (m_in[0] != 5) return Fail(kBadReply);
  if (m_in.size() < 2) return kPending;
  uint8_t method = m_in[1];
  m_in.erase(m_in.begin(), m_in.begin() + 2);
  if (method == 0xFF) return Fail(kAuthRejected);
  if (method == 0) {
    QueueSocks5Connect();
    m_step = kSocks5Reply;
  } else if (method == 2 && m_target.auth) {
    QueueSocks5Auth();
    m_step = kSocks5Auth;
  } else {
    return Fail(kBadReply);  // a method that was not offered
  }
  return kPending;
}

Status CProxyHandshake::AdvanceSocks5Auth() {
  if (m_in.empty()) return kPending;
  // The sub-negotiation's version is 1; some proxies answer with 5.
  if (m_in[0] != 1 && m_in[0] != 5) return Fail(kBadReply);
  if (m_in.size() < 2) return kPending;
  uint8_t status = m_in[1];
  m_in.erase(m_in.begin(), m_in.begin() + 2);
  if (status != 0) return Fail(kAuthRejected);
  QueueSocks5Connect();
  m_step = kSocks5Reply;
  return kPending;
}

Status CProxyHandshake::AdvanceSocks5Reply() {
  if (m_in.empty()) return kPending;
  if (m_in[0] != 5) return Fail(kBadReply);
  if (m_in.size() < 2) return kPending;
  // Network or host unreachable, connection refused, TTL expired: the proxy could
  // not reach the server; the other codes are the proxy's own refusal.
  if (m_in[1] >= 3 && m_in[1] <= 6) return Fail(kTargetUnreachable);
  if (m_in[1] != 0) return Fail(m_in[1] <= 8 ? kRejected : kBadReply);
  if (m_in.size() < 5) return kPending;
  if (m_in[2] != 0) return Fail(kBadReply);
  size_t size;
  switch (m_in[3]) {
    case 1: size = 4 + 4 + 2; break;
    case 3: size = 4 + 1 + (size_t)m_in[4] + 2; break;
    case 4: size = 4 + 16 + 2; break;
    default: return Fail(kBadReply);
  }
  if (m_in.size() < size) return kPending;
  Succeed(size);
  return m_status;
}

}  // namespace proxyhs
