// A small proxy for tests of the quote links: HTTP CONNECT, SOCKS4, SOCKS4A and
// SOCKS5 on 127.0.0.1, forwarding to loopback addresses only.
//
//   test-proxy [--host ADDR] [--exit-after SECONDS] [--user NAME --pass WORD]
//              [--alias NAME=ADDR]... --listen KIND[:MODE]...
//
// KIND is http, socks4, socks4a, socks5 or control. Each proxy port speaks its own
// kind only (a socks4 port refuses the 4A form and a socks4a port the plain one), so
// a tunnel through it proves the client spoke that kind. MODE: open (default), auth
// (the user name and password given are required: Basic credentials, the SOCKS4 user
// id, or the SOCKS5 user/password exchange), refuse (every tunnel is refused), silent
// (connections are taken in but never answered). A control port answers each
// connection with one line per proxy port, "KIND-MODE TUNNELS", then closes.
// Target hosts are numeric IPv4 addresses or an --alias name; names are not looked
// up. It prints one line per port, "socks5 auth 127.0.0.1:41234", then "ready".
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/quotefeed/server/ServerSockets.h"

namespace {

enum Kind { kHttp, kSocks4, kSocks4a, kSocks5, kControl };

// Serve gets a copy of this for each connection. The copies share one counter through the pointer,
// so a tunnel counted on a connection's thread shows up in the control port's answer.
struct Listener {
  Kind kind = kHttp;
  std::string kindName, mode = "open";
  int port = 0;
  SocketHandle socket = kNoSocket;
  std::shared_ptr<std::atomic<int>> tunnels = std::make_shared<std::atomic<int>>(0);
};

struct Config : serversockets::CommonOptions {
  std::string user, pass;
  bool haveCredentials = false;
  std::map<std::string, std::string> aliases;
  std::vector<Listener> listeners;
};

// Filled in by main before the first connection thread starts and only read afterwards, so the
// threads use it without a lock. The tunnel counters do change later, which is why they are
// atomic.
Config g_config;

typedef std::vector<uint8_t> Bytes;

// ---- socket helpers -----------------------------------------------------------------

using serversockets::SendAll;

void CloseSocket(SocketHandle s) { serversockets::Close(s); }

bool SendText(SocketHandle s, const std::string& t) { return SendAll(s, t.data(), t.size()); }

// Waits at most 10 s for each piece: a client that stalls mid-handshake is dropped.
bool ReadExact(SocketHandle s, uint8_t* out, size_t size) {
  while (size) {
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(s, &rd);
    timeval tv = {10, 0};
    if (select((int)s + 1, &rd, nullptr, nullptr, &tv) <= 0) return false;
    // recv may give fewer bytes than asked for, so the loop goes on until the piece is complete. A
    // close by the peer returns 0 and fails the read, even when part of it has arrived.
    int n = recv(s, (char*)out, (int)size, 0);
    if (n <= 0) return false;
    out += n;
    size -= (size_t)n;
  }
  return true;
}

// The handshakes read no further than the field they need. Bytes the client sends early for the
// target stay in the socket, where Relay finds them.
bool ReadByte(SocketHandle s, uint8_t* b) { return ReadExact(s, b, 1); }

// A zero-terminated field of at most `max` bytes.
bool ReadCString(SocketHandle s, size_t max, std::string* out) {
  out->clear();
  for (;;) {
    uint8_t b;
    if (!ReadByte(s, &b)) return false;
    if (b == 0) return true;
    // Tested after the terminator, so a field of exactly max bytes still passes: with max 255,
    // only a 256th non-zero byte fails.
    if (out->size() >= max) return false;
    *out += (char)b;
  }
}

// Only loopback targets: this proxy exists for tests on this machine.
bool ResolveTarget(const std::string& host, in_addr* out) {
  auto alias = g_config.aliases.find(host);
  std::string numeric = alias != g_config.aliases.end() ? alias->second : host;
  in_addr a;
  a.s_addr = inet_addr(numeric.c_str());
  if (a.s_addr == INADDR_NONE || (ntohl(a.s_addr) >> 24) != 127) return false;
  *out = a;
  return true;
}

SocketHandle ConnectTarget(in_addr address, int port) {
  // Tested before the cast to 16 bits, which would turn 65537 into port 1.
  if (port <= 0 || port > 65535) return kNoSocket;
  SocketHandle s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == kNoSocket) return s;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((unsigned short)port);
  addr.sin_addr = address;
  if (connect(s, (sockaddr*)&addr, sizeof addr) != 0) {
    CloseSocket(s);
    return kNoSocket;
  }
  return s;
}

// Copies bytes both ways until either side closes.
void Relay(SocketHandle a, SocketHandle b) {
  std::vector<char> buf(16 * 1024);
  for (;;) {
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(a, &rd);
    FD_SET(b, &rd);
    int maxFd = (int)(a > b ? a : b);
    // There is no time limit, so an idle tunnel stays up until one side closes or fails. Both
    // sockets still belong to Serve, which closes them after the return.
    if (select(maxFd + 1, &rd, nullptr, nullptr, nullptr) <= 0) return;
    for (SocketHandle from : {a, b}) {
      if (!FD_ISSET(from, &rd)) continue;
      SocketHandle to = from == a ? b : a;
      int n = recv(from, buf.data(), (int)buf.size(), 0);
      // The end of one direction ends the whole tunnel; there is no half-closed state.
      if (n <= 0 || !SendAll(to, buf.data(), (size_t)n)) return;
    }
  }
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool DecodeBase64(const std::string& in, std::string* out) {
  out->clear();
  if (in.size() % 4) return false;
  for (size_t i = 0; i < in.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = in[i + k];
      // Padding is accepted only in the last two places of the last group. Elsewhere a '=' goes on
      // to Base64Value, which returns -1 for it, and any other character after a '=' is refused
      // through pad.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad || (v[k] = Base64Value(c)) < 0) {
        return false;
      }
    }
    // Four values of 6 bits make 24 bits, or three bytes. "QQ==" gives 16, 16, 0, 0, so n is
    // 0x410000; the top byte is 0x41, "A", and with two pads the other two bytes are dropped.
    uint32_t n = (uint32_t)v[0] << 18 | (uint32_t)v[1] << 12 | (uint32_t)v[2] << 6 | (uint32_t)v[3];
    *out += (char)(n >> 16);
    if (pad < 2) *out += (char)(n >> 8);
    if (pad < 1) *out += (char)n;
  }
  return true;
}

// ---- the handshakes, server side ----------------------------------------------------
//
// Each returns the connected target socket, or kNoSocket after answering the refusal.

SocketHandle ServeHttp(SocketHandle c, const Listener& l) {
  std::string head;
  // Reading byte by byte up to the blank line keeps the start of the tunnelled data out of head.
  while (head.size() < 8192 && (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)) {
    uint8_t b;
    if (!ReadByte(c, &b)) return kNoSocket;
    head += (char)b;
  }
  size_t lineEnd = head.find("\r\n");
  std::string line = head.substr(0, lineEnd);
  // The target stands between the first and the last space. In "CONNECT a.test:80 HTTP/1.1" these
  // are at 7 and 17, which leaves the 9 characters "a.test:80".
  size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  // The order matters: a line without any space fails the first test, so the last compare, which
  // would throw for a position past the end, is not reached.
  if (line.compare(0, 8, "CONNECT ") != 0 || sp1 == sp2 || line.compare(sp2, 9, " HTTP/1.1") != 0) {
    SendText(c, "HTTP/1.1 400 Bad Request\r\n\r\n");
    return kNoSocket;
  }
  std::string authority = line.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t colon = authority.rfind(':');
  std::string host = colon == std::string::npos ? "" : authority.substr(0, colon);
  // Without a colon the port becomes 0, which ConnectTarget turns down.
  int port = colon == std::string::npos ? 0 : std::atoi(authority.c_str() + colon + 1);
  // The Host header has to repeat the target character for character. The line breaks in the
  // search text make it match a whole header line and not a part of one.
  if (head.find("\r\nHost: " + authority + "\r\n") == std::string::npos) {
    SendText(c, "HTTP/1.1 400 Bad Request\r\n\r\n");
    return kNoSocket;
  }
  if (l.mode == "auth") {
    const std::string key = "\r\nProxy-Authorization: Basic ";
    size_t at = head.find(key);
    std::string pair;
    bool good = at != std::string::npos;
    if (good) {
      size_t from = at + key.size();
      // The decoded text is compared as a whole and not split at a colon, so a password may
      // contain colons itself.
      good = DecodeBase64(head.substr(from, head.find("\r\n", from) - from), &pair) &&
             pair == g_config.user + ":" + g_config.pass;
    }
    if (!good) {
      SendText(c, "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n\r\n");
      return kNoSocket;
    }
  }
  in_addr a;
  // In refuse mode no connection is tried. Otherwise ResolveTarget has to succeed first, because
  // it fills in the address that ConnectTarget uses. The answer keeps the two apart: 403 for the
  // mode, 502 for a target that is not allowed or not reachable.
  SocketHandle t = l.mode != "refuse" && ResolveTarget(host, &a) ? ConnectTarget(a, port) : kNoSocket;
  if (t == kNoSocket) {
    SendText(c, l.mode == "refuse" ? "HTTP/1.1 403 Forbidden\r\n\r\n" : "HTTP/1.1 502 Bad Gateway\r\n\r\n");
    return kNoSocket;
  }
  SendText(c, "HTTP/1.1 200 Connection established\r\nProxy-Agent: test-proxy\r\n\r\n");
  return t;
}

SocketHandle ServeSocks4(SocketHandle c, const Listener& l) {
  uint8_t head[8];
  std::string userId, host;
  // Only command 1, connect, is served. A request that is malformed or cut short gets no answer,
  // just the close in Serve.
  if (!ReadExact(c, head, 8) || head[0] != 4 || head[1] != 1 || !ReadCString(c, 255, &userId)) return kNoSocket;
  // The port comes high byte first: 0x42, 0x69 gives 0x4269, which is 17001.
  int port = head[2] << 8 | head[3];
  // An address of 0.0.0.x with x not zero marks the 4A form, where a host name follows the user
  // id. The name is read on a plain socks4 port too, so the request is taken in whole before it is
  // refused.
  bool fourA = head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] != 0;
  if (fourA && !ReadCString(c, 255, &host)) return kNoSocket;
  const uint8_t granted[8] = {0, 90, 0, 0, 0, 0, 0, 0};
  uint8_t reply[8] = {0, 91, 0, 0, 0, 0, 0, 0};
  // SOCKS4 has no password field, so the user id alone decides. Code 93 tells the client that its
  // user id was the reason, while 91 is the general refusal.
  if (l.mode == "auth" && userId != g_config.user) {
    reply[1] = 93;
    SendAll(c, reply, 8);
    return kNoSocket;
  }
  in_addr a;
  bool known;
  if (fourA) {
    known = ResolveTarget(host, &a);
  } else {
    std::memcpy(&a, head + 4, 4);
    // The plain form brings a binary address and does not pass through ResolveTarget, so the
    // loopback rule is applied here again.
    known = (ntohl(a.s_addr) >> 24) == 127;
  }
  // True when the form of the request and the kind of the port agree, both 4A or both plain.
  bool right = fourA == (l.kind == kSocks4a);
  SocketHandle t = right && known && l.mode != "refuse" ? ConnectTarget(a, port) : kNoSocket;
  SendAll(c, t == kNoSocket ? reply : granted, 8);
  return t;
}

SocketHandle ServeSocks5(SocketHandle c, const Listener& l) {
  uint8_t head[2];
  if (!ReadExact(c, head, 2) || head[0] != 5 || head[1] == 0) return kNoSocket;
  uint8_t methods[255];
  // The count is a single byte, at most 255, so it cannot exceed the array.
  if (!ReadExact(c, methods, head[1])) return kNoSocket;
  // Each port accepts just one method: 2, user name and password, in auth mode, and 0, no
  // authentication, in the others. A client that does not offer it is answered 0xFF and closed,
  // even if it offered other methods.
  uint8_t want = l.mode == "auth" ? 2 : 0;
  bool offered = std::memchr(methods, want, head[1]) != nullptr;
  uint8_t choice[2] = {5, offered ? want : (uint8_t)0xFF};
  if (!SendAll(c, choice, 2) || !offered) return kNoSocket;
  if (want == 2) {
    uint8_t ver, len;
    std::string user, pass;
    if (!ReadByte(c, &ver) || ver != 1 || !ReadByte(c, &len)) return kNoSocket;
    user.resize(len);
    // A length of 0 is valid and leaves the string empty; the comparison below then decides.
    if (len && !ReadExact(c, (uint8_t*)&user[0], len)) return kNoSocket;
    if (!ReadByte(c, &len)) return kNoSocket;
    pass.resize(len);
    if (len && !ReadExact(c, (uint8_t*)&pass[0], len)) return kNoSocket;
    bool good = user == g_config.user && pass == g_config.pass;
    // This exchange has its own version number, 1, and not the 5 of the messages around it. A
    // status of 0 means success.
    uint8_t status[2] = {1, good ? (uint8_t)0 : (uint8_t)1};
    if (!SendAll(c, status, 2) || !good) return kNoSocket;
  }
  uint8_t req[4];
  if (!ReadExact(c, req, 4) || req[0] != 5 || req[1] != 1 || req[2] != 0) return kNoSocket;
  std::string host;
  // Type 3 is a name with a length byte before it, type 1 an IPv4 address. Other types, IPv6 among
  // them, end the connection without a reply.
  if (req[3] == 3) {
    uint8_t len;
    if (!ReadByte(c, &len) || len == 0) return kNoSocket;
    host.resize(len);
    if (!ReadExact(c, (uint8_t*)&host[0], len)) return kNoSocket;
  } else if (req[3] == 1) {
    uint8_t ip[4];
    if (!ReadExact(c, ip, 4)) return kNoSocket;
    host = std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
  } else {
    return kNoSocket;
  }
  uint8_t portBytes[2];
  if (!ReadExact(c, portBytes, 2)) return kNoSocket;
  int port = portBytes[0] << 8 | portBytes[1];
  in_addr a;
  SocketHandle t = kNoSocket;
  // Holds the code to send if no tunnel comes about. Once a target is tried, every failure is
  // reported as 4, a refused connection as well as an address that is not allowed.
  uint8_t rep = 2;  // not allowed by the rule set
  if (l.mode != "refuse") {
    rep = 4;  // host unreachable
    if (ResolveTarget(host, &a)) t = ConnectTarget(a, port);
  }
  uint8_t reply[10] = {5, t == kNoSocket ? rep : (uint8_t)0, 0, 1, 127, 0, 0, 1, 0, 0};
  SendAll(c, reply, sizeof reply);
  return t;
}

// Nothing is read from the client: connecting is the whole request. Two ports with the same kind
// and mode give two lines that start alike.
void ServeControl(SocketHandle c) {
  std::string text;
  for (const Listener& l : g_config.listeners)
    if (l.kind != kControl) text += l.kindName + "-" + l.mode + " " + std::to_string(l.tunnels->load()) + "\n";
  SendText(c, text);
}

// Runs on a thread of its own and owns c, which is closed at the end whatever the handshake
// returned. The handshakes leave c open, also when they refuse.
void Serve(SocketHandle c, Listener l) {
  SocketHandle t = kNoSocket;
  switch (l.kind) {
    case kHttp: t = ServeHttp(c, l); break;
    case kSocks4:
    case kSocks4a: t = ServeSocks4(c, l); break;
    case kSocks5: t = ServeSocks5(c, l); break;
    case kControl: ServeControl(c); break;
  }
  if (t != kNoSocket) {
    // Counted only once the target is connected, so refused requests leave the number alone. It
    // never goes down: it tells how many tunnels were opened, not how many are open now.
    ++*l.tunnels;
    Relay(c, t);
    CloseSocket(t);
  }
  CloseSocket(c);
}

// ---- set-up ---------------------------------------------------------------------------

bool ParseListener(const std::string& arg, Listener* out) {
  // "socks5:auth" splits into kind "socks5" and mode "auth". Without a colon the whole text is the
  // kind and the mode stays "open".
  size_t colon = arg.find(':');
  out->kindName = arg.substr(0, colon);
  if (colon != std::string::npos) out->mode = arg.substr(colon + 1);
  static const std::map<std::string, Kind> kinds = {
      {"http", kHttp}, {"socks4", kSocks4}, {"socks4a", kSocks4a}, {"socks5", kSocks5}, {"control", kControl}};
  auto k = kinds.find(out->kindName);
  if (k == kinds.end()) return false;
  out->kind = k->second;
  // Replaces whatever mode was given, so a control port is announced as "control stats".
  if (out->kind == kControl) out->mode = "stats";
  return out->kind == kControl || out->mode == "open" || out->mode == "auth" || out->mode == "refuse" ||
         out->mode == "silent";
}

bool ParseArgs(int argc, char** argv, Config& c) {
  bool ok = serversockets::ParseOptions(argc, argv, &c, [&c](const std::string& a, const std::string& v) {
    if (a == "--user") {
      c.user = v;
      c.haveCredentials = true;
    } else if (a == "--pass") {
      c.pass = v;
    } else if (a == "--alias") {
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return false;
      // A name given twice keeps the later address.
      c.aliases[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--listen") {
      Listener l;
      if (!ParseListener(v, &l)) return false;
      c.listeners.push_back(l);
    } else {
      return false;
    }
    return true;
  });
  if (!ok) return false;
  // Checked after all options are read, so --user may come after the --listen that needs it. Only
  // --user sets the flag; without --pass the expected password is empty.
  for (const Listener& l : c.listeners)
    if (l.mode == "auth" && !c.haveCredentials) return false;
  return !c.listeners.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Config& c = g_config;
  if (!ParseArgs(argc, argv, c)) {
    std::fprintf(stderr,
                 "usage: test-proxy [--host ADDR] [--exit-after SECONDS] [--user NAME --pass WORD]\n"
                 "                  [--alias NAME=ADDR]... --listen KIND[:MODE]...\n"
                 "KIND: http, socks4, socks4a, socks5, control; MODE: open, auth, refuse, silent\n");
    return 2;
  }
  if (!serversockets::Start()) return 1;
  std::vector<SocketHandle> sockets;
  for (Listener& l : c.listeners) {
    // The port is 0 at this point, so the system picks a free one; OpenListener writes it into
    // l.port, and the next lines announce it.
    l.socket = serversockets::OpenListener(c.host, &l.port);
    if (l.socket == kNoSocket) {
      std::fprintf(stderr, "test-proxy: cannot listen on %s\n", c.host.c_str());
      return 1;
    }
    // Pushed in the order of c.listeners, so the index that AcceptLoop reports is valid for both
    // lists.
    sockets.push_back(l.socket);
    serversockets::Announce(l.kindName, l.mode, c.host, l.port);
  }
  serversockets::AnnounceReady();

  // Touched only by the callback, which AcceptLoop runs on this thread, so it needs no lock. It
  // holds up to 64 sockets; later ones are closed at once.
  std::vector<SocketHandle> silentlyHeld;
  serversockets::AcceptLoop(sockets, c.exitAfter, [&](size_t i, SocketHandle s) {
    const Listener& l = c.listeners[i];
    if (l.mode == "silent") {
      // Kept open and unread, so the client sees neither an answer nor a close.
      if (silentlyHeld.size() < 64) silentlyHeld.push_back(s);
      else CloseSocket(s);
      return;
    }
    // A thread for each connection keeps a slow handshake or a long tunnel from holding up the
    // accept loop. The threads are not joined, so the return from main after --exit-after ends any
    // tunnel still open.
    std::thread(Serve, s, l).detach();
  });
  return 0;
}
