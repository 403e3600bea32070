// The quote server: simulated forex and futures markets for the two quote client
// libraries, on 127.0.0.1.
//
//   quote-server [--seed N] [--host ADDR] [--exit-after SECONDS]
//                [--forex PORT[:MODE]]... [--futures PORT[:MODE]]...
//                [--stream-ms N] [--stream-count N] [--commentary-seconds N]
//                [--control PORT]
//
// MODE is one of: ok (default), refuse (the log-in is refused), closed (the port is
// reserved but refuses connections), silent (connections are taken in but never
// answered), mute (the log-in is welcomed, then nothing is ever sent: no code list,
// no answers), drop=N (the link is closed N seconds after its log-in), hostile (as
// ok, and the newest link also sends the broken, huge or flooding frames that the
// control port orders: HostileLinks.h). PORT 0 picks a free port. Without any --forex/--futures option the server listens on forex 17001
// and futures 17002. --stream-count ends each link's live stream after N quote
// messages (0, the default, streams for ever). --control opens the control port of
// the hostile links. It prints one line per port, "forex ok 127.0.0.1:17001"
// ("control ok ..." for the control port), then "ready".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/quotefeed/FeedProtocol.h"
#include "platform/quotefeed/server/FeedSession.h"
#include "platform/quotefeed/server/HostileLinks.h"
#include "platform/quotefeed/server/ServerSockets.h"

namespace {

using serversockets::SteadyMs;

struct Listener {
  bool forex = true;
  int port = 0;
  std::string mode = "ok";
  int dropSeconds = 0;
  SocketHandle socket = kNoSocket;
};

struct Config : serversockets::CommonOptions {
  uint32_t seed = 1;
  int streamMs = 500;
  int streamCount = 0;
  int commentarySeconds = 15;
  int controlPort = -1;  // -1: no control port
  std::vector<Listener> listeners;
};

quotesim::CHostileOrders g_orders;

// What the hostile frames of a link name: its first security of each market.
quotesim::HostileTarget TargetOf(quotesim::MarketSim& sim) {
  quotesim::HostileTarget t;
  t.forexCode = (uint32_t)std::stoul(sim.Forex().front().code);
  t.futuresCode = sim.Futures().front().code;
  t.now = (uint32_t)time(nullptr);
  return t;
}

// Carries out the orders waiting for this link; false when its socket failed.
bool RunOrders(SocketHandle s, bool forex, quotesim::FeedSession& session) {
  while (std::shared_ptr<quotesim::CHostileOrders::Order> order = g_orders.Take(forex, &session)) {
    std::vector<std::string> codes;
    for (const quotesim::SimSecurity& sec : forex ? session.Sim().Forex() : session.Sim().Futures())
      codes.push_back(sec.code);
    std::string reply;
    bool alive = quotesim::RunHostileOrder(s, forex, TargetOf(session.Sim()), codes, order->command, &reply);
    g_orders.Done(order, alive ? reply : "closed");
    if (!alive) return false;
  }
  return true;
}

bool SendAll(SocketHandle s, const std::vector<uint8_t>& bytes) {
  return serversockets::SendAll(s, bytes.data(), bytes.size());
}

void RunLink(SocketHandle s, bool forex, quotesim::SessionOptions options, uint32_t seed, bool hostile) {
  quotesim::FeedSession session(seed, forex, options, time(nullptr));
  if (hostile) g_orders.Join(forex, &session);
  feedproto::FrameDecoder decoder;
  std::vector<uint8_t> buf(64 * 1024);
  bool open = true;
  while (open) {
    int64_t nowMs = SteadyMs();
    int waitMs = session.NextTimerMs(nowMs);
    if (hostile && waitMs > 20) waitMs = 20;  // orders are looked for between reads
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
    if (open && hostile && session.LoggedIn() && !RunOrders(s, forex, session)) break;
  }
  if (hostile) g_orders.Leave(forex, &session);
  serversockets::Close(s);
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
         out.mode == "mute" || out.mode == "drop" || out.mode == "hostile";
}

bool ParseArgs(int argc, char** argv, Config& c) {
  bool ok = serversockets::ParseOptions(argc, argv, &c, [&c](const std::string& a, const std::string& v) {
    if (a == "--seed") {
      c.seed = (uint32_t)std::strtoul(v.c_str(), nullptr, 10);
    } else if (a == "--stream-ms") {
      c.streamMs = std::atoi(v.c_str()) > 0 ? std::atoi(v.c_str()) : 500;
    } else if (a == "--stream-count") {
      c.streamCount = std::atoi(v.c_str()) > 0 ? std::atoi(v.c_str()) : 0;
    } else if (a == "--commentary-seconds") {
      c.commentarySeconds = std::atoi(v.c_str());
    } else if (a == "--control") {
      c.controlPort = std::atoi(v.c_str());
      if (c.controlPort < 0 || c.controlPort > 65535) return false;
    } else if (a == "--forex" || a == "--futures") {
      Listener l;
      if (!ParseListener(v.c_str(), a == "--forex", l)) return false;
      c.listeners.push_back(l);
    } else {
      return false;
    }
    return true;
  });
  if (!ok) return false;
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
  // A closed port stays bound without listening, so connections to it are refused
  // and no other program takes the number meanwhile.
  l.socket = serversockets::OpenListener(c.host, &l.port, l.mode != "closed");
  return l.socket != kNoSocket;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) {
    std::fprintf(stderr,
                 "usage: quote-server [--seed N] [--host ADDR] [--exit-after SECONDS] [--stream-ms N]\n"
                 "                    [--stream-count N] [--commentary-seconds N] [--control PORT]\n"
                 "                    [--forex PORT[:MODE]]... [--futures PORT[:MODE]]...\n"
                 "MODE: ok, refuse, closed, silent, mute, drop=SECONDS, hostile\n");
    return 2;
  }
  if (!serversockets::Start()) return 1;
  for (Listener& l : c.listeners) {
    if (!OpenListener(c, l)) {
      std::fprintf(stderr, "quote-server: cannot listen on %s:%d\n", c.host.c_str(), l.port);
      return 1;
    }
    serversockets::Announce(l.forex ? "forex" : "futures", l.mode, c.host, l.port);
  }
  SocketHandle control = kNoSocket;
  if (c.controlPort >= 0) {
    control = serversockets::OpenListener(c.host, &c.controlPort);
    if (control == kNoSocket) {
      std::fprintf(stderr, "quote-server: cannot listen on %s:%d\n", c.host.c_str(), c.controlPort);
      return 1;
    }
    serversockets::Announce("control", "ok", c.host, c.controlPort);
  }
  serversockets::AnnounceReady();

  // Closed ports refuse connections; silent ones never accept, so the client's
  // connection waits in the backlog.
  std::vector<SocketHandle> accepting;
  std::vector<const Listener*> of;
  for (const Listener& l : c.listeners)
    if (l.mode != "closed" && l.mode != "silent") {
      accepting.push_back(l.socket);
      of.push_back(&l);
    }
  if (control != kNoSocket) {
    accepting.push_back(control);
    of.push_back(nullptr);
  }
  serversockets::AcceptLoop(accepting, c.exitAfter, [&](size_t i, SocketHandle s) {
    if (!of[i]) {
      std::thread([s] { g_orders.ServeControl(s); }).detach();
      return;
    }
    const Listener& l = *of[i];
    quotesim::SessionOptions o;
    o.refuseLogin = l.mode == "refuse";
    o.muteAfterLogin = l.mode == "mute";
    o.dropAfterSeconds = l.dropSeconds;
    o.streamIntervalMs = c.streamMs;
    o.streamCount = c.streamCount;
    o.commentaryIntervalSeconds = c.commentarySeconds;
    std::thread(RunLink, s, l.forex, o, c.seed, l.mode == "hostile").detach();
  });
  return 0;
}
