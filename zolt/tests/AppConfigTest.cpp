/*
 * Checks CAppConfig against real ini files in a temporary directory. A test writes raw file text,
 * loads it into a new object, changes values through the setters, and then looks at the raw key or
 * loads a second object. That separates what is in memory from what reached the file. The fixture
 * clears both files before and after each test, so no test sees another's settings.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "zolt/AppConfig.h"

namespace {

class AppConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    // The process id keeps test programs running at the same time apart. The closing backslash
    // lets file names be appended directly.
    m_dir = std::string(tmp) + "zolt-config-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(m_dir.c_str(), nullptr);
    // The directory may be left from a run that ended early under the same id, so old files go
    // first.
    DeleteFileA((m_dir + "ZOLT.ini").c_str());
    DeleteFileA((m_dir + "ZOLTServer.ini").c_str());
  }
  void TearDown() override {
    DeleteFileA((m_dir + "ZOLT.ini").c_str());
    DeleteFileA((m_dir + "ZOLTServer.ini").c_str());
    // RemoveDirectoryA only removes an empty directory, hence the deletes before it.
    RemoveDirectoryA(m_dir.c_str());
  }
  void Write(const char* file, const char* text) {
    // Binary mode keeps the \r\n of the test texts; text mode would write \r\r\n.
    FILE* f = std::fopen((m_dir + file).c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
  }
  std::string Stored(const char* section, const char* key) {
    char buf[8192] = {};
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, (m_dir + "ZOLT.ini").c_str());
    return buf;
  }
  // A new object has nothing in memory from earlier setters, so calling this again stands for a
  // restart. The directory has to be set before Load.
  CAppConfig Loaded() {
    CAppConfig c;
    c.SetHomeDir(m_dir.c_str());
    c.Load();
    return c;
  }
  std::string m_dir;
};

}  // namespace

TEST_F(AppConfigTest, NoFileGivesTheDefaults) {
  CAppConfig c = Loaded();
  EXPECT_EQ(c.GetServerSelection(), 0);
  EXPECT_STREQ(c.GetProxyUse(), "0");
  EXPECT_STREQ(c.GetProxyAddress(), "");
  EXPECT_STREQ(c.GetProxyUser(), "0");
  EXPECT_STREQ(c.GetProxyPass(), "0");
  EXPECT_STREQ(c.GetProxyConfirm(), "0");
}

TEST_F(AppConfigTest, PlainPasswordOfAnEarlierInstallationIsReadThenStoredProtected) {
  Write("ZOLT.ini", "[Server]\r\nSvrSel=1\r\n[Proxy]\r\nAddress=p.local\r\nPort=8080\r\nUse=1\r\n"
                    "Confirm=1\r\nUser=zhang\r\nPass=plain-secret\r\n");
  CAppConfig c = Loaded();
  EXPECT_EQ(c.GetServerSelection(), 1);
  EXPECT_STREQ(c.GetProxyPass(), "plain-secret");
  EXPECT_STREQ(c.GetProxyUser(), "zhang");

  c.SetProxyPass("新密码-secret");
  std::string stored = Stored("Proxy", "Pass");
  // Searching for the ASCII end of the password finds a clear copy however the Chinese characters
  // before it are encoded.
  EXPECT_EQ(stored.find("secret"), std::string::npos) << "the password must not be stored in the clear";
  EXPECT_GT(stored.size(), 255u) << "the protected form is longer than a 255-byte buffer";
  EXPECT_STREQ(c.GetProxyPass(), "新密码-secret");
  EXPECT_STREQ(Loaded().GetProxyPass(), "新密码-secret");
}

// Only a missing key keeps the placeholder; an empty one is an empty text after
// a restart, for the password as for the user name.
TEST_F(AppConfigTest, EmptyUserAndPasswordStayEmptyThroughARestart) {
  CAppConfig c = Loaded();
  c.SetProxyUser("");
  c.SetProxyPass("");
  EXPECT_EQ(Stored("Proxy", "Pass"), "");
  CAppConfig again = Loaded();
  EXPECT_STREQ(again.GetProxyUser(), "");
  EXPECT_STREQ(again.GetProxyPass(), "");

  // This replaces the whole file, so the Pass key written above is gone while User is present but
  // empty.
  Write("ZOLT.ini", "[Proxy]\r\nUser=\r\n");
  EXPECT_STREQ(Loaded().GetProxyPass(), "0") << "a missing Pass keeps its default";
}

TEST_F(AppConfigTest, HexThatDoesNotUnprotectIsTakenAsPlainText) {
  Write("ZOLT.ini", "[Proxy]\r\nPass=ABCDEF0123\r\n");
  EXPECT_STREQ(Loaded().GetProxyPass(), "ABCDEF0123");
}

TEST_F(AppConfigTest, WritersStoreKeyAndMemory) {
  CAppConfig c = Loaded();
  c.SetServerSelection(2);
  c.SetProxyUse("4");
  c.SetProxyAddress("socks.local");
  EXPECT_EQ(Stored("Server", "SvrSel"), "2");
  EXPECT_EQ(Stored("Proxy", "Use"), "4");
  EXPECT_EQ(Stored("Proxy", "Address"), "socks.local");
  CAppConfig again = Loaded();
  EXPECT_EQ(again.GetServerSelection(), 2);
  EXPECT_STREQ(again.GetProxyUse(), "4");
  ProxySettings p = again.GetProxySettings();
  EXPECT_STREQ(p.address, "socks.local");
}

TEST_F(AppConfigTest, ServerListAndFallbacks) {
  // The line without an equals sign is skipped, which leaves two names from three lines. In the
  // second section the addresses are the keys and their values are empty.
  Write("ZOLTServer.ini",
        "[HQServer]\r\n主站=127.0.0.1:7001:7002\r\nno equals here\r\n备用=127.0.0.2:7003:7004\r\n"
        "[主站]\r\n127.0.0.1:7101=\r\n127.0.0.1:7102=\r\n127.0.0.1:7103=\r\n");
  CAppConfig c = Loaded();
  CStringArray names;
  c.ReadServerNames(names);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_STREQ(names[0], "主站");
  EXPECT_STREQ(names[1], "备用");
  CString host;
  int p1 = 0, p2 = 0;
  c.ReadServerAddress("备用", host, p1, p2);
  EXPECT_STREQ(host, "127.0.0.2");
  EXPECT_EQ(p1, 7003);
  EXPECT_EQ(p2, 7004);
  int port = 0;
  // Fallbacks count from 1 in file order, so n = 1 gives port 7101 and n = 3 gives 7103; asking
  // for a fourth fails.
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(c.ReadFallbackAddress("主站", n, host, port)) << n;
    EXPECT_EQ(port, 7100 + n);
  }
  EXPECT_FALSE(c.ReadFallbackAddress("主站", 4, host, port));
}
