// Server entries of autoupdate.ini: every URL form, and the ones refused whole.
#include <gtest/gtest.h>

#include "orlenta/UpgradeServer.h"
#include "orlenta/tests/TestTree.h"

namespace {

const char kAnon[] = "user@vtl.cn";

TEST(ServerUrl, EveryFormOfEntry) {
  struct Case {
    const char* url;
    const char* protocol;
    UrlVerdict verdict;
    int type;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* path;
  } cases[] = {
      {"ftp://host1:2121/pub", "FTP", kUrlAccepted, 0, "host1", 2121, "anonymous", kAnon, "pub"},
      {"  FTP://bob:secret@host2  ", "FTP", kUrlAccepted, 0, "host2", 21, "bob", "secret", ""},
      {"http://host1/a/b", "HTTP", kUrlAccepted, 1, "host1", 80, "", "", "a/b"},
      {"HtTp://127.0.0.1:8080/", "HTTP", kUrlAccepted, 1, "127.0.0.1", 8080, "", "", ""},
      {"ftp://u:p@x@h:99/d", "FTP", kUrlAccepted, 0, "h", 99, "u", "p@x", "d"},
      {"ftp://u:p:q@h", "FTP", kUrlAccepted, 0, "h", 21, "u", "p:q", ""},
      {"http://host1/a/b", "FTP", kUrlSkipped, 0, "", 0, "", "", ""},
      {"ftp://host1", "HTTP", kUrlSkipped, 0, "", 0, "", "", ""},
      {"", "FTP", kUrlSkipped, 0, "", 0, "", "", ""},
      {"   ", "FTP", kUrlSkipped, 0, "", 0, "", "", ""},
      {"host1/pub", "FTP", kUrlSkipped, 0, "", 0, "", "", ""},
      {"gopher://h", "FTP", kUrlSkipped, 0, "", 0, "", "", ""},
      {"ftp://:pw@h", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://user:@h", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://user@h", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://user@h:21", "FTP", kUrlRefused, 0, "", 0, "", "", ""},  // the port's ":" lies after the "@"
      {"ftp://h:0", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://h:65536", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://h:-1", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://h:21x", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://h:", "FTP", kUrlAccepted, 0, "h", 21, "anonymous", kAnon, ""},
      {"ftp://h:65535", "FTP", kUrlAccepted, 0, "h", 65535, "anonymous", kAnon, ""},
      {"ftp:///pub", "FTP", kUrlRefused, 0, "", 0, "", "", ""},
      {"ftp://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "FTP", kUrlAccepted, 0, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 21,
       "anonymous", kAnon, ""},
      {"ftp://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "FTP", kUrlRefused, 0, "", 0, "", "", ""},  // 36 characters
      {"ftp://abcdefghijkl:p@h", "FTP", kUrlRefused, 0, "", 0, "", "", ""},                     // user of 12
      {"ftp://u:abcdefghijkl@h", "FTP", kUrlRefused, 0, "", 0, "", "", ""},                     // password of 12
      {"ftp://h/abcdefghijabcdefghijabcdefghij12", "FTP", kUrlRefused, 0, "", 0, "", "", ""},   // path of 32
      {"ftp://abcdefghijk:abcdefghijk@h/abcdefghijabcdefghijabcdefghij1", "FTP", kUrlAccepted, 0, "h", 21,
       "abcdefghijk", "abcdefghijk", "abcdefghijabcdefghijabcdefghij1"},
  };
  for (const Case& c : cases) {
    UpgradeServer s;
    CString reason;
    UrlVerdict v = ParseServerUrl(c.url, c.protocol, kAnon, s, reason);
    ASSERT_EQ(v, c.verdict) << c.url << " " << (LPCTSTR)reason;
    if (v == kUrlRefused) {
      EXPECT_FALSE(reason.IsEmpty()) << c.url;
    }
    if (v != kUrlAccepted) continue;
    EXPECT_EQ(s.type, c.type) << c.url;
    EXPECT_STREQ(s.host, c.host) << c.url;
    EXPECT_EQ(s.port, c.port) << c.url;
    EXPECT_STREQ(s.user, c.user) << c.url;
    EXPECT_STREQ(s.password, c.password) << c.url;
    EXPECT_STREQ(s.path, c.path) << c.url;
  }
}

TEST(ServerUrl, ListsFollowKeyOrderAndSayWhatTheyRefused) {
  CIniTextReader ini(
      "[Server]\r\nURLNum=4\r\nURL1=ftp://a\r\nURL3=ftp://b:c@\r\nURL4=ftp://c:2121\r\nURL5=ftp://never\r\n"
      "[ADServer]\r\nURLNum=1\r\nURL1=http://d\r\n");
  std::vector<UpgradeServer> servers;
  std::vector<CString> log;
  ReadServerList(ini, "Server", "FTP", kAnon, servers, log);
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_STREQ(servers[0].host, "a");
  EXPECT_STREQ(servers[1].host, "c");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(std::string((LPCTSTR)log[0]).find("URL3"), std::string::npos) << (LPCTSTR)log[0];
  EXPECT_EQ(std::string((LPCTSTR)log[0]).find("b:c"), std::string::npos) << "credentials stay out of the log";

  ReadServerList(ini, "ADServer", "FTP", kAnon, servers, log);
  EXPECT_TRUE(servers.empty()) << "the http entry is not for an FTP check";

  CIniTextReader many("[Server]\r\nURLNum=100000\r\nURL1=ftp://a\r\n");
  log.clear();
  ReadServerList(many, "Server", "FTP", kAnon, servers, log);
  EXPECT_EQ(servers.size(), 1u);
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
