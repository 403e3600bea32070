// The ports of a running quote server's listeners, as the script that starts it
// passes them on in QUOTEFEED_PORTS ("forex-ok:41234,futures-ok:41235,..."), and
// those of the test proxy in QUOTEFEED_PROXIES.
// Header only: the tests of ZOLT.exe from outside use it without the terminal's code.
#pragma once

#include <cstdlib>
#include <string>

namespace zolttest {

// The port of the listener `name` in the list the variable holds; 0 when it is not there.
inline int ListenerPort(const char* variable, const char* name) {
  const char* env = std::getenv(variable);
  std::string all = env != nullptr ? env : "", key = std::string(name) + ":";
  // Whole names only: "forex-ok" must not match inside "xforex-ok".
  for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at + 1)) {
    if (at == 0 || all[at - 1] == ',') return std::atoi(all.c_str() + at + key.size());
  }
  return 0;
}

inline int QuoteServerPort(const char* name) { return ListenerPort("QUOTEFEED_PORTS", name); }
// The test proxy's listeners ("http-refuse", "socks5-auth", ...), in QUOTEFEED_PROXIES.
inline int TestProxyPort(const char* name) { return ListenerPort("QUOTEFEED_PROXIES", name); }

}  // namespace zolttest
