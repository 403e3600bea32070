// One client link of the quote server: answers the library's frames from the
// simulated markets and produces the live stream. Portable and free of sockets, so
// the server's behaviour is tested without a network.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/quotefeed/FeedProtocol.h"
#include "platform/quotefeed/server/MarketSim.h"

namespace quotesim {

struct SessionOptions {
  bool refuseLogin = false;      // answer the log-in with kRefused
  bool muteAfterLogin = false;   // welcome the log-in, then never send anything
  int dropAfterSeconds = 0;      // close the link this long after the log-in (0: never)
  int streamIntervalMs = 500;    // live quotes
  int streamCount = 0;           // live quote messages to send, then the stream ends (0: never)
  int commentaryIntervalSeconds = 15;  // forex pushed commentary (0: none)
};

class FeedSession {
 public:
  FeedSession(uint32_t seed, bool forex, const SessionOptions& options, time_t now);

  // Frames to send in answer to one frame of the client.
  std::vector<feedproto::Frame> OnFrame(const feedproto::Frame& in, time_t now);
  // Frames of the live stream due at `nowMs` (milliseconds on any steady clock).
  std::vector<feedproto::Frame> OnTimer(int64_t nowMs, time_t now);
  // Milliseconds until OnTimer has something to do.
  int NextTimerMs(int64_t nowMs) const;
  // True once the link must be closed (refused log-in, drop time reached, bad frame).
  bool WantsClose(time_t now) const;

  MarketSim& Sim() { return m_sim; }
  bool LoggedIn() const { return m_loggedIn; }

 private:
  void OnHello(const feedproto::Frame& in, std::vector<feedproto::Frame>& out);
  void OnForexRequest(uint32_t command, const std::vector<uint8_t>& block,
                      std::vector<feedproto::Frame>& out);
  void OnFuturesRequest(uint32_t command, const std::vector<uint8_t>& block,
                        std::vector<feedproto::Frame>& out);
  feedproto::Frame ForexCodeList();
  feedproto::Frame ForexSnapshot();
  feedproto::Frame NewsTitles();
  feedproto::Frame Commentary(time_t now);
  feedproto::Frame FuturesCodeList();
  feedproto::Frame ForexRealtime(time_t now);
  feedproto::Frame FuturesRealtime(time_t now);
  bool StreamEnded() const;

  MarketSim m_sim;
  bool m_forex;
  SessionOptions m_options;
  bool m_loggedIn = false;
  bool m_refused = false;
  bool m_streaming = false;
  bool m_broken = false;
  time_t m_loginTime = 0;
  int64_t m_nextStreamMs = -1;
  int m_streamSent = 0;
  int64_t m_nextCommentaryMs = -1;
  uint32_t m_commentaryCount = 0;
};

}  // namespace quotesim
