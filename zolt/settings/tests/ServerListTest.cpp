/*
 * Checks the parsing of server entries from a profile section held in memory: collecting names,
 * splitting a "host:port:port" value, and finding the n-th fallback address. The section parsers
 * get a pointer and a length, and Section builds such buffers without touching a file.
 */
#include <gtest/gtest.h>

#include <string>

#include "zolt/settings/ServerList.h"

namespace {
// A section as the profile functions return it: zero-separated, ending in two zeros.
std::string Section(std::initializer_list<const char*> entries) {
  std::string s;
  for (const char* e : entries) s += std::string(e) + '\0';
  // Closes the list: the last entry's own zero plus this one make the double zero.
  s += '\0';
  return s;
}
}  // namespace

TEST(ServerList, NamesInFileOrderSkippingLinesWithoutEquals) {
  std::string s = Section({"电信主站=10.0.0.1:7001:7002", "broken line", "网通=h:1:2"});
  CStringArray names;
  ParseServerNames(s.data(), s.size(), names);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_STREQ(names[0], "电信主站");
  EXPECT_STREQ(names[1], "网通");
}

TEST(ServerList, ASectionCutAtTheBufferEndStillEndsCleanly) {
  // Only the passed length of 7 marks the end here, so the parser must not depend on finding a
  // zero.
  std::string s = "a=1:2:3";  // no terminator at all
  CStringArray names;
  ParseServerNames(s.data(), s.size(), names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_STREQ(names[0], "a");
}

TEST(ServerList, SplitAddress) {
  struct Case {
    const char* value;
    const char* host;
    int port1, port2;
  } cases[] = {
      {"127.0.0.1:7001:7002", "127.0.0.1", 7001, 7002},
      {"host:7001", "host", 7001, 0},
      {"host", "host", 0, 0},
      {"host:abc:7002", "host", 0, 7002},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    CString host;
    // Starting at -1 proves that a missing port is really written as 0 and not just left alone.
    int p1 = -1, p2 = -1;
    SplitServerAddress(c.value, host, p1, p2);
    EXPECT_STREQ(host, c.host) << c.value;
    EXPECT_EQ(p1, c.port1) << c.value;
    EXPECT_EQ(p2, c.port2) << c.value;
  }
}

TEST(ServerList, ThreeFallbackLinesGiveThreeRetries) {
  std::string s = Section({"10.0.0.2:7101=", "comment", "10.0.0.3:7102=", ":7103=", "10.0.0.4:7104="});
  struct Case {
    int n;
    bool found;
    const char* host;
    int port;
  } cases[] = {
      {1, true, "10.0.0.2", 7101},
      {2, true, "10.0.0.3", 7102},
      {3, false, "", 0},  // ":" first: no address
      {4, true, "10.0.0.4", 7104},
      {5, false, "", 0},
  };
  for (const Case& c : cases) {
    CString host;
    int port = 0;
    EXPECT_EQ(FindFallbackAddress(s.data(), s.size(), c.n, host, port), c.found) << c.n;
    // Host and port are compared for found rows only; the values in the other rows are
    // placeholders.
    if (c.found) {
      EXPECT_STREQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}
