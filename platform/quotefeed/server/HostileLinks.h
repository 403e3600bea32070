// The quote server's hostile mode: a link logs in and serves as an ok one, and the
// newest hostile link of each kind also sends what its control port is told to,
// one order at a time, so a test decides when each hostile frame goes out (after
// the terminal is logged in) and learns when it has been written.
//
// Control port: one text line an order, one line back.
//   forex|futures count          "ok N": the number of misfit cases
//   forex|futures case I         sends misfit case I (0-based): "ok"
//   forex|futures large I        sends large case I: "ok"; "large count" gives their number
//   forex|futures errors N       sends N link errors: "ok"
//   forex|futures mark PRICE     one live quote of the first security at PRICE (the
//                                wire's value: forex bid and ask): "ok"
//   forex|futures flood SECONDS [ENTRIES]
//                                live quotes as fast as the socket takes them, each
//                                of all the listed codes (or ENTRIES of them, the
//                                codes repeated): "ok MESSAGES"
// "no link" when no hostile link of that kind is up, "closed" when it ended before
// its order was done, "bad order" for anything else.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/quotefeed/FeedProtocol.h"
#include "platform/quotefeed/server/HostileFrames.h"
#include "platform/quotefeed/server/ServerSockets.h"

namespace quotesim {

class CHostileOrders {
 public:
  // What one hostile link is to send: taken by its thread between its reads.
  struct Order {
    std::string command;  // the order without its kind, e.g. "case 12"
    bool done = false;
    std::string reply;
  };

  // The link's side: becomes the newest hostile link of its kind, until Leave.
  void Join(bool forex, const void* link);
  void Leave(bool forex, const void* link);
  // The next order for this link, if any; the link carries it out and calls Done.
  std::shared_ptr<Order> Take(bool forex, const void* link);
  void Done(const std::shared_ptr<Order>& order, const std::string& reply);

  // The control port's side: answers each line of the connection in turn.
  void ServeControl(SocketHandle s);

 private:
  std::string Run(bool forex, const std::string& command);

  std::mutex m_lock;
  std::condition_variable m_changed;
  const void* m_link[2] = {nullptr, nullptr};
  std::deque<std::shared_ptr<Order>> m_orders[2];
};

// Carries out one order on a link's socket. `codes` are the securities the live
// flood names; false when the socket failed (the link is gone).
bool RunHostileOrder(SocketHandle s, bool forex, const HostileTarget& target, const std::vector<std::string>& codes,
                     const std::string& command, std::string* reply);

}  // namespace quotesim
