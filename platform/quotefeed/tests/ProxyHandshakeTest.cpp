/*
 * Plays scripted proxy conversations against CProxyHandshake, which produces and consumes bytes
 * without a socket of its own. Start takes the settings, TakeOutput hands over the bytes to send,
 * Feed takes the proxy's answer, and Closed reports that the proxy hung up. The tables cover HTTP
 * CONNECT, SOCKS4, SOCKS4A and SOCKS5, with tunnels that open, replies that end the attempt,
 * replies cut short, and settings refused at Start. Replies are also fed in small pieces, since
 * the result must not depend on how the bytes arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/quotefeed/ProxyHandshake.h"

using namespace proxyhs;

namespace {

typedef std::vector<uint8_t> Bytes;

// Text given as a literal ends at its first zero byte, so the zero bytes of a request are appended
// separately as Bytes{0}.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The user and password are filled in even when auth is false, so the cases without auth also show
// that they are not sent. The middle address bytes are not set here; the SOCKS4 requests expected
// below, with 127, 0, 0, 1, rely on Target starting them at zero. The port goes out high byte
// first: 0x42 * 256 + 0x69 = 17001.
Target Make(Kind kind, bool auth = false) {
  Target t;
  t.kind = kind;
  t.host = "quotes.example";
  t.port = 17001;  // 0x4269
  t.ipv4[0] = 127;
  t.ipv4[3] = 1;
  t.auth = auth;
  t.user = "zolt";
  t.password = "s3cret";
  return t;
}

// In SOCKS4 the second byte is the result, and 90 means granted. The reply is always eight bytes,
// and the last six do not affect the outcome.
const Bytes kSocks4Granted = {0, 90, 0, 0, 0, 0, 0, 0};
// Version 5, success, a reserved zero and address type 1 for IPv4, then four address bytes and two
// port bytes: ten in all.
const Bytes kSocks5Ipv4Ok = {5, 0, 0, 1, 127, 0, 0, 1, 0x42, 0x69};

std::string Show(const Bytes& b) {
  std::string s;
  for (uint8_t c : b) s += (c >= 0x20 && c < 0x7F) ? std::string(1, (char)c) : "\\x" + std::to_string(c) + " ";
  return s;
}

// One exchange: what the client must send, then what the proxy answers.
struct Turn {
  Bytes expectSent;
  Bytes reply;
};

// Plays the turns, feeding each reply in pieces of `chunk` bytes. Returns the status
// after the last turn.
Status Play(CProxyHandshake& h, const std::vector<Turn>& turns, size_t chunk, std::string* fault) {
  Status s = h.GetStatus();
  for (size_t i = 0; i < turns.size(); ++i) {
    Bytes sent = h.TakeOutput();
    if (sent != turns[i].expectSent) {
      *fault = "turn " + std::to_string(i) + " sent " + Show(sent) + " expected " + Show(turns[i].expectSent);
      return kFailed;
    }
    const Bytes& r = turns[i].reply;
    for (size_t at = 0; at < r.size(); at += chunk) {
      s = h.Feed(r.data() + at, std::min(chunk, r.size() - at));
      // The remaining pieces and turns are dropped here, and the check for surplus output is
      // skipped too, so a test that expects failure has to make that check itself.
      if (s == kFailed) return s;
    }
  }
  if (!h.TakeOutput().empty()) *fault = "sent more than expected";
  return s;
}

}  // namespace

// Every kind's complete conversation, fed whole and byte by byte: the request bytes
// are exactly the protocol's, and what follows the final reply is the quote stream.
TEST(ProxyHandshake, ConversationsThatOpenTheTunnel) {
  // The blank line that ends the header is left off, so that a case can put an authorization line
  // before it.
  const std::string httpHead = "CONNECT quotes.example:17001 HTTP/1.1\r\nHost: quotes.example:17001\r\n";
  // Version 5, command 1 for connect, a reserved zero, address type 3 for a host name, and the
  // name's length: "quotes.example" has 14 characters. The port follows the name.
  const Bytes socks5Connect = Bytes{5, 1, 0, 3, 14} + B("quotes.example") + Bytes{0x42, 0x69};
  struct Case {
    const char* name;
    Target target;
    std::vector<Turn> turns;
  } cases[] = {
      {"http", Make(kHttp), {{B(httpHead + "\r\n"), B("HTTP/1.1 200 Connection established\r\n\r\nQF")}}},
      {"http 1.0 reply, headers",
       Make(kHttp),
       {{B(httpHead + "\r\n"), B("HTTP/1.0 200 OK\r\nProxy-Agent: x\r\nVia: y\r\n\r\nQF")}}},
      {"http auth",
       Make(kHttp, true),
       {{B(httpHead + "Proxy-Authorization: Basic em9sdDpzM2NyZXQ=\r\n\r\n"), B("HTTP/1.1 200\r\n\r\nQF")}}},
      {"socks4", Make(kSocks4), {{Bytes{4, 1, 0x42, 0x69, 127, 0, 0, 1, 0}, kSocks4Granted + B("QF")}}},
      {"socks4 user id",
       Make(kSocks4, true),
       {{Bytes{4, 1, 0x42, 0x69, 127, 0, 0, 1} + B("zolt") + Bytes{0}, Bytes{4, 90, 1, 2, 3, 4, 5, 6} + B("QF")}}},
      {"socks4a",
       Make(kSocks4a),
       {{Bytes{4, 1, 0x42, 0x69, 0, 0, 0, 1, 0} + B("quotes.example") + Bytes{0}, kSocks4Granted + B("QF")}}},
      {"socks4a user id",
       Make(kSocks4a, true),
       {{Bytes{4, 1, 0x42, 0x69, 0, 0, 0, 1} + B("zolt") + Bytes{0} + B("quotes.example") + Bytes{0},
         kSocks4Granted + B("QF")}}},
      {"socks5", Make(kSocks5), {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, kSocks5Ipv4Ok + B("QF")}}},
      {"socks5 auth offered, proxy needs none",
       Make(kSocks5, true),
       {{Bytes{5, 2, 0, 2}, Bytes{5, 0}}, {socks5Connect, kSocks5Ipv4Ok + B("QF")}}},
      {"socks5 user and password",
       Make(kSocks5, true),
       {{Bytes{5, 2, 0, 2}, Bytes{5, 2}},
        {Bytes{1, 4} + B("zolt") + Bytes{6} + B("s3cret"), Bytes{1, 0}},
        {socks5Connect, Bytes{5, 0, 0, 3, 2, 'h', 'x', 0, 1} + B("QF")}}},
      {"socks5 ipv6 bound address",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 0, 0, 4} + Bytes(16, 0) + Bytes{0, 1} + B("QF")}}},
  };
  for (const Case& c : cases) {
    // Single bytes stop the parser at each possible place. With 1000 the final reply and "QF"
    // arrive in one Feed, so the handshake has to find the exact end of the reply itself.
    for (size_t chunk : {size_t(1), size_t(3), size_t(1000)}) {
      CProxyHandshake h;
      ASSERT_TRUE(h.Start(c.target)) << c.name;
      std::string fault;
      Status s = Play(h, c.turns, chunk, &fault);
      EXPECT_EQ(fault, "") << c.name << " chunk " << chunk;
      EXPECT_EQ(s, kConnected) << c.name << " chunk " << chunk;
      EXPECT_EQ(h.GetFailure(), kNoFailure) << c.name;
      EXPECT_EQ(h.Leftover(), B("QF")) << c.name << " chunk " << chunk;
      const uint8_t more[] = {'!'};
      // Once connected, Feed only adds to the leftover bytes. Reading Leftover does not empty it,
      // so the earlier "QF" is still in front.
      h.Feed(more, 1);
      EXPECT_EQ(h.Leftover(), B("QF!")) << c.name;
    }
  }
}

TEST(ProxyHandshake, RepliesThatEndTheHandshake) {
  const Bytes socks5Connect = Bytes{5, 1, 0, 3, 14} + B("quotes.example") + Bytes{0x42, 0x69};
  const Bytes httpReq = B("CONNECT quotes.example:17001 HTTP/1.1\r\nHost: quotes.example:17001\r\n\r\n");
  const Bytes s4 = {4, 1, 0x42, 0x69, 127, 0, 0, 1, 0};
  // The expected failure tells whose fault it was. HTTP 502 and 504 and SOCKS5 codes 4 to 6 mean
  // that the proxy could not reach the target; HTTP 407, SOCKS4 codes 92 and 93 and SOCKS5 method
  // 0xFF concern the log-in; other known refusals are kRejected. Anything that breaks the protocol
  // is kBadReply, including a SOCKS5 method the client did not offer. Several replies stop right
  // after the code byte, so a failure has to be reported without waiting for the rest.
  struct Case {
    const char* name;
    Target target;
    std::vector<Turn> turns;
    Failure failure;
  } cases[] = {
      {"http forbidden", Make(kHttp), {{httpReq, B("HTTP/1.1 403 Forbidden\r\n\r\n")}}, kRejected},
      {"http bad gateway", Make(kHttp), {{httpReq, B("HTTP/1.1 502 Bad Gateway\r\n\r\n")}}, kTargetUnreachable},
      {"http gateway time-out", Make(kHttp), {{httpReq, B("HTTP/1.1 504 Gateway Timeout\r\n\r\n")}},
       kTargetUnreachable},
      {"http unavailable is the proxy's own", Make(kHttp), {{httpReq, B("HTTP/1.1 503 Busy\r\n\r\n")}}, kRejected},
      {"http wants credentials", Make(kHttp), {{httpReq, B("HTTP/1.1 407 Proxy Auth\r\n\r\n")}}, kAuthRejected},
      {"http 100 is not a tunnel", Make(kHttp), {{httpReq, B("HTTP/1.1 100 Continue\r\n\r\n")}}, kRejected},
      {"http not http", Make(kHttp), {{httpReq, B("SSH-2.0-x\r\n")}}, kBadReply},
      {"http version 2", Make(kHttp), {{httpReq, B("HTTP/2 200\r\n\r\n")}}, kBadReply},
      {"http status not digits", Make(kHttp), {{httpReq, B("HTTP/1.1 2x0 OK\r\n\r\n")}}, kBadReply},
      {"http status four digits", Make(kHttp), {{httpReq, B("HTTP/1.1 2000 OK\r\n\r\n")}}, kBadReply},
      {"http endless header",
       Make(kHttp),
       {{httpReq, B("HTTP/1.1 200 OK\r\n") + Bytes(kMaxHttpReply, 'a')}},
       kBadReply},
      {"socks4 rejected", Make(kSocks4), {{s4, Bytes{0, 91, 0, 0, 0, 0, 0, 0}}}, kRejected},
      {"socks4 identd unreachable", Make(kSocks4), {{s4, Bytes{0, 92}}}, kAuthRejected},
      {"socks4 user id refused", Make(kSocks4), {{s4, Bytes{0, 93}}}, kAuthRejected},
      {"socks4 unknown code", Make(kSocks4), {{s4, Bytes{0, 7}}}, kBadReply},
      {"socks4 wrong version", Make(kSocks4), {{s4, Bytes{5, 0}}}, kBadReply},
      {"socks4 answered by http", Make(kSocks4), {{s4, B("HTTP/1.1 400 Bad\r\n\r\n")}}, kBadReply},
      {"socks5 no acceptable method", Make(kSocks5), {{Bytes{5, 1, 0}, Bytes{5, 0xFF}}}, kAuthRejected},
      {"socks5 method not offered", Make(kSocks5), {{Bytes{5, 1, 0}, Bytes{5, 2}}}, kBadReply},
      {"socks5 gssapi", Make(kSocks5, true), {{Bytes{5, 2, 0, 2}, Bytes{5, 1}}}, kBadReply},
      {"socks5 wrong version", Make(kSocks5), {{Bytes{5, 1, 0}, Bytes{4, 0}}}, kBadReply},
      {"socks5 password refused",
       Make(kSocks5, true),
       {{Bytes{5, 2, 0, 2}, Bytes{5, 2}}, {Bytes{1, 4} + B("zolt") + Bytes{6} + B("s3cret"), Bytes{1, 1}}},
       kAuthRejected},
      {"socks5 auth reply garbage",
       Make(kSocks5, true),
       {{Bytes{5, 2, 0, 2}, Bytes{5, 2}}, {Bytes{1, 4} + B("zolt") + Bytes{6} + B("s3cret"), Bytes{9, 0}}},
       kBadReply},
      {"socks5 not allowed",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 2, 0, 1}}},
       kRejected},
      {"socks5 general failure",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 1}}},
       kRejected},
      {"socks5 host unreachable",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 4}}},
       kTargetUnreachable},
      {"socks5 connection refused",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 5}}},
       kTargetUnreachable},
      {"socks5 ttl expired",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 6}}},
       kTargetUnreachable},
      {"socks5 command not supported",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 7}}},
       kRejected},
      {"socks5 unknown reply code",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 0x42}}},
       kBadReply},
      {"socks5 unknown address type",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 0, 0, 7, 0, 0, 0, 0, 0, 0}}},
       kBadReply},
      {"socks5 reserved byte set",
       Make(kSocks5),
       {{Bytes{5, 1, 0}, Bytes{5, 0}}, {socks5Connect, Bytes{5, 0, 1, 1, 0, 0, 0, 0, 0, 0}}},
       kBadReply},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t(1), size_t(1000)}) {
      CProxyHandshake h;
      ASSERT_TRUE(h.Start(c.target)) << c.name;
      std::string fault;
      Status s = Play(h, c.turns, chunk, &fault);
      EXPECT_EQ(fault, "") << c.name;
      EXPECT_EQ(s, kFailed) << c.name << " chunk " << chunk;
      EXPECT_EQ(h.GetFailure(), c.failure) << c.name << " chunk " << chunk;
      // Nothing more is sent or taken once it has failed.
      const uint8_t more[] = {5, 0, 0, 1, 0, 0, 0, 0, 0, 0};
      // These ten bytes form a complete SOCKS5 success reply, so even a valid answer cannot bring
      // a failed handshake back.
      EXPECT_EQ(h.Feed(more, sizeof more), kFailed) << c.name;
      // Play returns at the failure before its own check for surplus output, so that check is made
      // here.
      EXPECT_TRUE(h.TakeOutput().empty()) << c.name;
      EXPECT_TRUE(h.Leftover().empty()) << c.name;
    }
  }
}

// A reply cut short waits for the rest; when the proxy closes instead, it failed.
TEST(ProxyHandshake, TruncatedRepliesWaitThenFailOnClose) {
  struct Case {
    const char* name;
    Target target;
    std::vector<Bytes> replies;  // all but the last are complete
  } cases[] = {
      {"http without the blank line", Make(kHttp), {B("HTTP/1.1 200 OK\r\n")}},
      {"http status line cut", Make(kHttp), {B("HTTP/1.1 2")}},
      {"socks4 seven bytes", Make(kSocks4), {Bytes{0, 90, 0, 0, 0, 0, 0}}},
      {"socks5 method one byte", Make(kSocks5), {Bytes{5}}},
      {"socks5 reply without port", Make(kSocks5), {Bytes{5, 0}, Bytes{5, 0, 0, 1, 127, 0, 0, 1, 0}}},
      {"socks5 domain reply cut", Make(kSocks5), {Bytes{5, 0}, Bytes{5, 0, 0, 3, 9, 'a', 'b'}}},
      {"socks5 auth status missing", Make(kSocks5, true), {Bytes{5, 2}, Bytes{1}}},
      {"nothing at all", Make(kSocks5), {}},
  };
  for (const Case& c : cases) {
    CProxyHandshake h;
    ASSERT_TRUE(h.Start(c.target)) << c.name;
    // The case without replies never enters the loop below and keeps this starting value, so for
    // it only the result of Closed is tested.
    Status s = kPending;
    for (const Bytes& r : c.replies) {
      // The requests are thrown away unchecked; the conversation tests above compare them byte by
      // byte.
      h.TakeOutput();
      s = h.Feed(r.data(), r.size());
    }
    EXPECT_EQ(s, kPending) << c.name;
    // A close turns a pending handshake into a failed one, and the cut reply counts as a bad
    // reply. The SOCKS5 reply without its full port shows the edge: nine of its ten bytes have
    // arrived.
    EXPECT_EQ(h.Closed(), kFailed) << c.name;
    EXPECT_EQ(h.GetFailure(), kBadReply) << c.name;
  }
  CProxyHandshake done;
  ASSERT_TRUE(done.Start(Make(kSocks4)));
  done.Feed(kSocks4Granted.data(), kSocks4Granted.size());
  EXPECT_EQ(done.Closed(), kConnected) << "a close after the tunnel is up is the quote link's business";
}

// Settings that no request of the kind can carry are refused before anything is sent.
TEST(ProxyHandshake, SettingsBoundedByTheProtocols) {
  // The longest accepted field and one character more. SOCKS5 stores each length in one byte, so
  // 255 is its natural limit, and the table expects the same limit for the other kinds.
  const std::string max(kMaxField, 'a'), over(kMaxField + 1, 'a');
  // HTTP Basic credentials are joined as user:password and split at the first colon, so a user
  // named "a:b" cannot be expressed there. SOCKS5 sends lengths instead and accepts it. A line
  // break in the host would end the request line early, so it is refused as well. Fields that will
  // not be sent are not checked: an overlong user passes when auth is off.
  struct Case {
    const char* name;
    Kind kind;
    std::string host;
    int port;
    bool auth;
    std::string user, password;
    bool ok;
  } cases[] = {
      {"socks5 host of 255", kSocks5, max, 1, false, "", "", true},
      {"socks5 host of 256", kSocks5, over, 1, false, "", "", false},
      {"socks4a host of 256", kSocks4a, over, 1, false, "", "", false},
      {"http host of 256", kHttp, over, 1, false, "", "", false},
      {"socks5 user of 255", kSocks5, "h", 1, true, max, "p", true},
      {"socks5 user of 256", kSocks5, "h", 1, true, over, "p", false},
      {"socks5 password of 255", kSocks5, "h", 1, true, "u", max, true},
      {"socks5 password of 256", kSocks5, "h", 1, true, "u", over, false},
      {"long user ignored without auth", kSocks5, "h", 1, false, over, over, true},
      {"socks4 user id of 256", kSocks4, "h", 1, true, over, "", false},
      {"http password of 256", kHttp, "h", 1, true, "u", over, false},
      {"http user with a colon", kHttp, "h", 1, true, "a:b", "p", false},
      {"socks5 user with a colon", kSocks5, "h", 1, true, "a:b", "p", true},
      {"http host with CR LF", kHttp, "h\r\nX-Evil: 1", 1, false, "", "", false},
      {"host with a space", kSocks5, "h x", 1, false, "", "", false},
      {"empty host", kSocks5, "", 1, false, "", "", false},
      {"port 0", kHttp, "h", 0, false, "", "", false},
      {"port 65535", kHttp, "h", 65535, false, "", "", true},
      {"port 65536", kSocks4a, "h", 65536, false, "", "", false},
      {"no proxy kind", kNone, "h", 1, false, "", "", false},
      {"unknown kind", (Kind)5, "h", 1, false, "", "", false},
  };
  for (const Case& c : cases) {
    // Make supplies a usable IPv4 address, so only the fields listed in the case can cause a
    // refusal.
    Target t = Make(c.kind, c.auth);
    t.host = c.host;
    t.port = c.port;
    t.user = c.user;
    t.password = c.password;
    CProxyHandshake h;
    EXPECT_EQ(h.Start(t), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(h.GetFailure(), kBadSettings) << c.name;
      EXPECT_TRUE(h.TakeOutput().empty()) << c.name;
    }
  }
  Target zero = Make(kSocks4);
  // Together with the two middle bytes, which are already zero, this gives 0.0.0.9.
  zero.ipv4[0] = 0;
  zero.ipv4[3] = 9;
  CProxyHandshake h;
  EXPECT_FALSE(h.Start(zero)) << "0.0.0.x would ask a SOCKS4A proxy to resolve";
}

TEST(ProxyHandshake, HttpAuthorityBracketsIpv6AndKeepsGbkCredentialsBytewise) {
  Target t = Make(kHttp, true);
  // An IPv6 address contains colons itself, so it needs brackets to keep the port apart.
  t.host = "::1";
  // Both bytes are above 0x7F. They have to reach Base64 unchanged, without conversion to another
  // character set.
  t.user = "\xD3\xC3";  // a GBK character
  t.password = "p";
  CProxyHandshake h;
  ASSERT_TRUE(h.Start(t));
  std::string sent;
  for (uint8_t c : h.TakeOutput()) sent += (char)c;
  EXPECT_EQ(sent, "CONNECT [::1]:17001 HTTP/1.1\r\nHost: [::1]:17001\r\nProxy-Authorization: Basic " +
                      Base64("\xD3\xC3:p") + "\r\n\r\n");
}

TEST(ProxyHandshake, Base64) {
  // Lengths 0 to 6 go through each padding case twice. The last entry has the high bits set: 0xFF
  // 0xFE splits into the 6-bit values 63, 63 and 56, which give "//4" and one "=". Bytes treated
  // as signed would spoil it.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="}};
  for (const Case& c : cases) EXPECT_EQ(Base64(c.in), c.out) << c.in;
}
