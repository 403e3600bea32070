// The control ports of the quote server (its hostile links' orders) and of the test
// proxy (its counts), on 127.0.0.1: one question, its answer. Header only, for the
// library tests and the tests of ZOLT.exe from outside alike.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "tests/support/QuoteServerPorts.h"

namespace zolttest {

// Sends `line` (nothing when it is empty) to the control port and returns the
// answer: its first line, or with `whole` all that comes until the port closes the
// connection; "" when the port cannot be reached.
inline std::string AskControlPort(int port, const std::string& line, bool whole = false) {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((u_short)port);
  addr.sin_addr.s_addr = inet_addr("127.0.0.1");
  std::string reply;
  if (s != INVALID_SOCKET && connect(s, (sockaddr*)&addr, sizeof addr) == 0) {
    if (!line.empty()) {
      std::string text = line + "\n";
      send(s, text.data(), (int)text.size(), 0);
    }
    char buf[512];
    int n;
    while ((n = recv(s, buf, whole ? (int)sizeof buf : 1, 0)) > 0) {
      if (!whole && buf[0] == '\n') break;
      reply.append(buf, (size_t)n);
    }
  }
  if (s != INVALID_SOCKET) closesocket(s);
  WSACleanup();
  return reply;
}

// One order to the quote server's control port ("control-ok"), and its answer.
inline std::string QuoteServerOrder(const std::string& line) {
  return AskControlPort(QuoteServerPort("control-ok"), line);
}

}  // namespace zolttest
