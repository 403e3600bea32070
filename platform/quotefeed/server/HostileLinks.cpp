/*
 * Hands orders from a control connection to the thread that owns a quote link, and turns each
 * order into frames on that link's socket. ServeControl reads text lines and passes them to Run,
 * which queues the order and sleeps; the link's thread fetches it with Take, carries it out with
 * RunHostileOrder and wakes the sleeper through Done. The link slots, the queues and the order
 * results are shared under one mutex. A link has to call Join before an order can reach it, and
 * Leave when it ends.
 */
#include "platform/quotefeed/server/HostileLinks.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

namespace quotesim {

using namespace feedpayload;

namespace {

bool SendFrames(SocketHandle s, const std::vector<feedproto::Frame>& frames) {
  for (const feedproto::Frame& f : frames) {
    std::vector<uint8_t> bytes = feedproto::EncodeFrame(f);
    if (!serversockets::SendAll(s, bytes.data(), bytes.size())) return false;
  }
  return true;
}

// A bad index still returns true, because false means that the socket failed and makes the link's
// thread give up the link.
bool SendOne(SocketHandle s, const std::vector<HostileCase>& cases, long index, std::string* reply) {
  if (index < 0 || (size_t)index >= cases.size()) {
    *reply = "bad order";
    return true;
  }
  *reply = "ok";
  return SendFrames(s, cases[(size_t)index].frames);
}

}  // namespace

// Slot 0 is forex, slot 1 futures. A newer link replaces the older one, and orders still queued go
// to the newcomer. The pointer is an identity to compare and is not dereferenced here.
void CHostileOrders::Join(bool forex, const void* link) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_link[forex ? 0 : 1] = link;
}

void CHostileOrders::Leave(bool forex, const void* link) {
  std::lock_guard<std::mutex> hold(m_lock);
  int k = forex ? 0 : 1;
  // A link that was already replaced must not empty the slot or close orders that now belong to
  // its successor.
  if (m_link[k] != link) return;
  m_link[k] = nullptr;
  // Without this, the Run calls behind these orders would sleep until their timeout. An order
  // already taken is no longer in the queue and still needs its Done call.
  for (auto& order : m_orders[k]) {
    order->done = true;
    order->reply = "closed";
  }
  m_orders[k].clear();
  m_changed.notify_all();
}

// Returns null when nothing waits or a newer link holds the slot. The order leaves the queue here,
// so whoever takes it must call Done even if carrying it out fails.
std::shared_ptr<CHostileOrders::Order> CHostileOrders::Take(bool forex, const void* link) {
  std::lock_guard<std::mutex> hold(m_lock);
  int k = forex ? 0 : 1;
  if (m_link[k] != link || m_orders[k].empty()) return nullptr;
  std::shared_ptr<Order> order = m_orders[k].front();
  m_orders[k].pop_front();
  return order;
}

void CHostileOrders::Done(const std::shared_ptr<Order>& order, const std::string& reply) {
  std::lock_guard<std::mutex> hold(m_lock);
  order->done = true;
  order->reply = reply;
  m_changed.notify_all();
}

std::string CHostileOrders::Run(bool forex, const std::string& command) {
  std::unique_lock<std::mutex> hold(m_lock);
  int k = forex ? 0 : 1;
  if (!m_link[k]) return "no link";
  // Shared ownership keeps the order valid for both sides: if the wait below times out, the link
  // can still take and finish it after Run has returned.
  auto order = std::make_shared<Order>();
  order->command = command;
  m_orders[k].push_back(order);
  // A flood lasts as long as it was asked to; nothing else takes long.
  m_changed.wait_for(hold, std::chrono::seconds(600), [&] { return order->done; });
  return order->done ? order->reply : "closed";
}

void CHostileOrders::ServeControl(SocketHandle s) {
  std::string pending;
  char buf[256];
  for (;;) {
    size_t eol;
    // One recv can bring part of a line or several lines, so bytes collect in pending and a line
    // is cut off only once its newline is there.
    while ((eol = pending.find('\n')) == std::string::npos) {
      int n = recv(s, buf, sizeof buf, 0);
      if (n <= 0) {
        serversockets::Close(s);
        return;
      }
      pending.append(buf, (size_t)n);
    }
    std::string line = pending.substr(0, eol);
    pending.erase(0, eol + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string kind, rest;
    std::istringstream in(line);
    in >> kind;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    std::string reply = kind == "forex" || kind == "futures" ? Run(kind == "forex", rest) : "bad order";
    reply += "\n";
    if (!serversockets::SendAll(s, reply.data(), reply.size())) {
      serversockets::Close(s);
      return;
    }
  }
}

bool RunHostileOrder(SocketHandle s, bool forex, const HostileTarget& target, const std::vector<std::string>& codes,
                     const std::string& command, std::string* reply) {
  std::istringstream in(command);
  std::string what, arg, extra;
  in >> what >> arg >> extra;
  // Text that is not a number reads as 0, which errors and flood refuse but case and large take as
  // the first index.
  long n = std::strtol(arg.c_str(), nullptr, 10);
  if (what == "count") {
    *reply = "ok " + std::to_string(MisfitCases(forex, target).size());
    return true;
  }
  if (what == "case") return SendOne(s, MisfitCases(forex, target), n, reply);
  if (what == "large" && arg == "count") {
    *reply = "ok " + std::to_string(LargeCases(forex, target).size());
    return true;
  }
  if (what == "large") return SendOne(s, LargeCases(forex, target), n, reply);
  if (what == "mark") {
    // One live entry for the first security with this price: when the terminal
    // shows it, everything sent before it on the link has been handled.
    feedproto::Frame f = LiveQuotes(forex, {codes.empty() ? std::string("0") : codes.front()}, target.now, 0);
    // Only the price bytes of the finished frame are overwritten, with the number as given and no
    // scaling; for forex the bid and the ask both get it.
    if (forex) {
      feedwire::PutI32(f.w.data(), kForexRealtimeHeaderSize + 2, (int32_t)n);
      feedwire::PutI32(f.w.data(), kForexRealtimeHeaderSize + 6, (int32_t)n);
    } else {
      feedwire::PutU16(f.w.data(), 20, (uint32_t)n);
    }
    *reply = "ok";
    return SendFrames(s, {f});
  }
  if (what == "errors" && n > 0) {
    *reply = "ok";
    return SendFrames(s, LinkErrors(forex, (int)n).frames);
  }
  if (what == "flood" && n > 0) {
    // ENTRIES repeats the codes to that many entries a message.
    long entries = extra.empty() ? 0 : std::strtol(extra.c_str(), nullptr, 10);
    std::vector<std::string> named = codes;
    // With 15 codes, ENTRIES 40 goes round the list until 40 are named, and ENTRIES 5 is cut to
    // the first five below. 0 or no ENTRIES leaves each code once.
    for (size_t i = 0; entries > 0 && !codes.empty() && named.size() < (size_t)entries; ++i)
      named.push_back(codes[i % codes.size()]);
    if (entries > 0 && named.size() > (size_t)entries) named.resize((size_t)entries);
    // The flood holds the link's thread, so the link reads and answers nothing until this time is
    // reached.
    int64_t end = serversockets::SteadyMs() + n * 1000;
    uint32_t sent = 0;
    while (serversockets::SteadyMs() < end) {
      // The message number moves the prices, and the time carried advances one second every 64
      // messages: message 640 bears now + 10.
      std::vector<uint8_t> bytes = feedproto::EncodeFrame(LiveQuotes(forex, named, target.now + sent / 64, sent));
      if (!serversockets::SendAll(s, bytes.data(), bytes.size())) return false;
      ++sent;
    }
    *reply = "ok " + std::to_string(sent);
    return true;
  }
  *reply = "bad order";
  return true;
}

}  // namespace quotesim
