// Orlenta.exe in a suite folder under Wine and Xvfb, against the upgrade test
// servers on 127.0.0.1: checks over HTTP and FTP, installation at the next
// start-up, the fault table, stopping, the messages of other programs and a
// second instance, and the dialog's buttons.
#include <gtest/gtest.h>

#include <ctime>

#include "orlenta/res/resource.h"
#include "orlenta/tests/OrlentaExeSupport.h"

namespace {

const char kThanks[] = "感谢您使用Vantelo在线升级";

// The tag comes on top of n: Bytes('A', 1500, "a v2 ") is 1505 bytes long.
std::string Bytes(char c, size_t n, const std::string& tag) { return tag + std::string(n, c); }

// CSuite copies this same file, so an index with this SelfCRC matches the program that runs.
std::string SelfCrc() { return CrcText(ReadFile(WinPath(ORLENTA_EXE_PATH))); }

std::string HttpUrl(const CServerTree& t, const char* listener = "http-ok") {
  return "http://127.0.0.1:" + std::to_string(ServerPort(listener)) + "/" + t.UrlPath();
}
std::string FtpUrl(const CServerTree& t, const char* listener = "ftp-ok") {
  return "ftp://127.0.0.1:" + std::to_string(ServerPort(listener)) + "/" + t.UrlPath();
}

// The server's new version of two files and one unchanged; the suite's old ones.
void Publish(CServerTree& srv, size_t size = 1500) {
  srv.File("pkg/a.dll", Bytes('A', size, "a v2 "));
  // Equal to what InstallOld writes as long as both get the same size; then the installed c.dll
  // counts as current and is not staged.
  srv.File("pkg/c.dll", Bytes('C', size, "c v1 "));
  srv.File("pkg/sub/b.dll", Bytes('B', size, "b v2 "));
}
void InstallOld(const CSuite& suite, size_t size = 1500) {
  suite.Write("a.dll", Bytes('a', size, "a v1 "));
  suite.Write("c.dll", Bytes('C', size, "c v1 "));
  suite.Write("sub/b.dll", Bytes('b', size, "b v1 "));
  // Outside the index: a snapshot from Installed would show a run that touched it.
  suite.Write("keep.txt", "not in the index");
}

// A server tree with Publish's files and its index, and a suite with the old
// versions that checks that server.
struct Scenario {
  CServerTree srv;
  CSuite suite;
  // One name serves as server folder and as suite folder, and so marks this test's requests in the
  // log. The index is written after the files it lists.
  explicit Scenario(const std::string& name, bool ftp = false) : srv(name), suite(name) {
    Publish(srv);
    srv.Index(SelfCrc());
    InstallOld(suite);
    // Replaces the HTTP that CSuite's constructor wrote. The URL's scheme has to agree, as a check
    // passes over entries of the other protocol.
    if (ftp) suite.SetProfile("SETTING", "Protocol", "FTP");
    suite.SetServers({ftp ? FtpUrl(srv) : HttpUrl(srv)});
  }
};

// Year, month and day as one decimal number: tm_year 100, tm_mon 0 and tm_mday 9 give 20000109.
int Today() {
  time_t now = time(nullptr);
  struct tm* t = localtime(&now);
  return (t->tm_year + 1900) * 10000 + (t->tm_mon + 1) * 100 + t->tm_mday;
}

bool Holds(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

class OrlentaExe : public ::testing::Test {
 protected:
  // The main program outlives the updater that started it, and tests such as the first one expect
  // to find no such window. This runs after a failed ASSERT as well.
  void TearDown() override { EndMainProgram(); }
};

// ---- checks and installation ----

TEST_F(OrlentaExe, InteractiveCheckOverHttpStagesTheNewFilesAndLeavesTheInstalledOnes) {
  Scenario scenario("http-check");
  CServerTree& srv = scenario.srv;
  CSuite& suite = scenario.suite;
  auto before = suite.Installed();

  COrlenta orlenta(suite, "-a");
  ASSERT_TRUE(orlenta.WaitDialog());
  EXPECT_TRUE(WaitFor([&] { return orlenta.Visible(); }, 10000)) << "-a shows the window";
  ASSERT_TRUE(orlenta.WaitRunEnd());
  // Status 1 says that files are staged and wait for a start-up run; 2 says that they were
  // installed.
  EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), 1);
  EXPECT_EQ(suite.Read("Bin/UPGRADE/a.dll"), srv.Files().at("pkg/a.dll"));
  EXPECT_EQ(suite.Read("Bin/UPGRADE/sub/b.dll"), srv.Files().at("pkg/sub/b.dll"));
  EXPECT_FALSE(suite.Exists("Bin/UPGRADE/c.dll")) << "the installed copy is current";
  EXPECT_EQ(suite.Installed(), before) << "a check never touches the installed files";
  HWND list = GetDlgItem(orlenta.Dialog(), IDC_DOWNLOADED);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);  // the index and two files
  EXPECT_EQ(ListBoxLine(list, 0), "下载 UPGRADE/sub/b.dll成功") << "the newest at the top";
  EXPECT_TRUE(orlenta.Enabled(IDC_CHECK_NOW));
  EXPECT_FALSE(orlenta.Enabled(IDC_STOP));
  // The staged index keeps the server's time, which decides the next download.
  FILETIME staged, served;
  HANDLE a = CreateFileA((suite.bin + "\\UPGRADE\\UpdateFiles.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  HANDLE b = CreateFileA((WinPath(ORLENTA_SERVER_ROOT) + "\\http-check\\UpdateFiles.ini").c_str(), GENERIC_READ,
                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  GetFileTime(a, nullptr, nullptr, &staged);
  GetFileTime(b, nullptr, nullptr, &served);
  CloseHandle(a);
  CloseHandle(b);
  ULARGE_INTEGER s1 = {{staged.dwLowDateTime, staged.dwHighDateTime}}, s2 = {{served.dwLowDateTime, served.dwHighDateTime}};
  // Ten million units of 100 ns make a second. Whole seconds are compared because an HTTP date
  // carries no fraction.
  EXPECT_EQ(s1.QuadPart / 10000000, s2.QuadPart / 10000000);
  SaveWindowPng(orlenta.Dialog(), ORLENTA_SCREENSHOT_DIR "/orlenta_http_check.png");

  // The next check finds the index and both files staged: nothing is fetched again.
  int gets = CountRequests("GET /http-check/");
  orlenta.Click(IDC_CHECK_NOW);
  // The closing text of the first run still stands in the status line, so WaitRunEnd alone could
  // return at once. The second request for the index shows that the new run has begun.
  ASSERT_TRUE(WaitFor([&] { return CountRequests("GET /http-check/UpdateFiles.ini") == 2; }, 20000));
  ASSERT_TRUE(WaitFor([&] { return orlenta.Enabled(IDC_CHECK_NOW); }, 20000));
  ASSERT_TRUE(orlenta.WaitRunEnd());
  EXPECT_EQ(CountRequests("GET /http-check/"), gets + 1) << "only the index is asked for";
  EXPECT_TRUE(MainProgramWindow() == nullptr) << "a check the user asked for starts no main program";
}

// StageFrom takes the place of a finished check: it puts a.dll, sub/b.dll and the index in the
// staging folder and sets Status 1. The start without arguments then keeps each replaced file as
// .bak, brings in the staged one and sets Status 2.
TEST_F(OrlentaExe, AStartUpRunWithFilesPendingInstallsThemAndStartsNothing) {
  Scenario scenario("http-install");
  CServerTree& srv = scenario.srv;
  CSuite& suite = scenario.suite;
  suite.StageFrom(srv);
  suite.Write("Bin/upgrade/update.log", "\r\n01/01/07 00:00:00| an older entry");

  COrlenta orlenta(suite, "");
  ASSERT_TRUE(orlenta.WaitDialog());
  ASSERT_TRUE(orlenta.WaitRunEnd());
  ASSERT_TRUE(WaitFor([&] { return suite.ProfileInt("UPDATE", "Status", -1) == 2; }, 10000));
  EXPECT_FALSE(orlenta.Visible()) << "a start without -a stays hidden";
  EXPECT_EQ(suite.ProfileInt("UPDATE", "LastDate", 0), Today());
  EXPECT_EQ(suite.Read("a.dll"), srv.Files().at("pkg/a.dll"));
  EXPECT_EQ(suite.Read("sub/b.dll"), srv.Files().at("pkg/sub/b.dll"));
  EXPECT_EQ(suite.Read("a.dll.bak"), Bytes('a', 1500, "a v1 "));
  EXPECT_EQ(suite.Read("sub/b.dll.bak"), Bytes('b', 1500, "b v1 "));
  EXPECT_FALSE(suite.Exists("c.dll.bak"));
  EXPECT_FALSE(suite.Exists("Bin/UPGRADE/a.dll")) << "installed copies leave the staging folder";
  std::string log = suite.Log();
  EXPECT_FALSE(Holds(log, "an older entry")) << "each installation starts a new log";
  // Log paths are relative to the working folder Bin, hence the ../ for files in the suite's root.
  EXPECT_TRUE(Holds(log, "| 备份 ../a.dll 为 ../a.dll.bak 成功")) << log;
  EXPECT_TRUE(Holds(log, "| 替换 ../a.dll 成功")) << log;
  EXPECT_TRUE(Holds(log, "| 备份 ../sub/b.dll 为 ../sub/b.dll.bak 成功")) << log;
  EXPECT_TRUE(Holds(log, "| 替换 ../sub/b.dll 成功")) << log;
  EXPECT_EQ(CountRequests("/http-install/"), 0) << "an install-only run fetches nothing";
  EXPECT_TRUE(MainProgramWindow() == nullptr) << "the run that installs does not start the main program";
}

// With no Status set, a start brings up the main program first and checks when the start-up timer
// runs out. The creation times of both processes and the time of the request, all in seconds since
// 1970, prove that order.
TEST_F(OrlentaExe, AStartUpRunWithNothingPendingStartsTheMainProgramAndChecksLater) {
  Scenario scenario("http-startup");
  CServerTree& srv = scenario.srv;
  CSuite& suite = scenario.suite;

  // A scale that makes the start-up wait far longer than any start of the program,
  // so that a check made at once could not pass for one made after the wait.
  char saved[32] = {};
  // A process gets a copy of the environment when it is created, so the scale needs to hold only
  // while the constructor runs; the old value then returns for later tests.
  GetEnvironmentVariableA("ORLENTA_TEST_TIMER_SCALE", saved, sizeof(saved));
  SetEnvironmentVariableA("ORLENTA_TEST_TIMER_SCALE", "0.01");
  COrlenta orlenta(suite, "");
  SetEnvironmentVariableA("ORLENTA_TEST_TIMER_SCALE", saved);
  ASSERT_TRUE(WaitFor([] { return MainProgramWindow() != nullptr; }, 20000)) << "orlmain.exe's window";
  DWORD pid = 0;
  GetWindowThreadProcessId(MainProgramWindow(), &pid);
  EXPECT_NE(pid, orlenta.pi.dwProcessId);
  // The first real check, no longer in start-up mode, once the timer has run.
  const std::string index = "GET /http-startup/UpdateFiles.ini";
  ASSERT_TRUE(WaitFor([&] { return CountRequests(index) == 1; }, 20000));
  double checked = FirstRequestTime(index);
  EXPECT_LT(ProcessStartTime(pid), checked) << "the main program comes first";
  // The start-up timer runs 600000 ms, scaled by 0.01, from after the program
  // started: nothing can ask for the index sooner (a slow machine only makes the
  // wait longer).
  EXPECT_GE(checked - ProcessStartTime(orlenta.pi.dwProcessId), 6.0 - 0.05);
  ASSERT_TRUE(orlenta.WaitRunEnd());
  ASSERT_TRUE(WaitFor([&] { return suite.ProfileInt("UPDATE", "Status", -1) == 1; }, 10000));
  EXPECT_EQ(suite.Read("Bin/UPGRADE/a.dll"), srv.Files().at("pkg/a.dll"));
  EXPECT_EQ(suite.Read("a.dll"), Bytes('a', 1500, "a v1 ")) << "pending until the next start-up";
}

// Two starts share one suite: the first checks and stages, the second installs. What passes
// between them is the staging folder and the Status in orlenta.ini.
TEST_F(OrlentaExe, OverFtpTheSecondServerServesWhenTheFirstRefusesAndTheNextStartInstalls) {
  CServerTree srv("ftp-check");
  Publish(srv);
  srv.Index(SelfCrc());
  CSuite suite("ftp-check");
  // Lower case here, upper case in Scenario; either must select FTP.
  suite.SetProfile("SETTING", "Protocol", "ftp");
  InstallOld(suite);
  // The order is what is tested: a refusing FTP server, an HTTP entry that an FTP check passes
  // over, then a working FTP server.
  suite.SetServers({FtpUrl(srv, "ftp-refuse"), HttpUrl(srv), FtpUrl(srv)});
  // Other tests may have left lines for this listener, and the fragment names no folder, so only
  // the difference from this count means anything.
  int refusals = CountRequests("ftp-refuse");
  auto before = suite.Installed();

  {
    COrlenta orlenta(suite, "/A");
    ASSERT_TRUE(orlenta.WaitDialog());
    ASSERT_TRUE(orlenta.WaitRunEnd());
    EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), 1);
    EXPECT_EQ(suite.Read("Bin/UPGRADE/a.dll"), srv.Files().at("pkg/a.dll"));
    EXPECT_EQ(suite.Read("Bin/UPGRADE/sub/b.dll"), srv.Files().at("pkg/sub/b.dll"));
    EXPECT_EQ(suite.Installed(), before);
    EXPECT_EQ(CountRequests("ftp-refuse"), refusals + 1) << "the refusing server is tried once";
    EXPECT_EQ(CountRequests("RETR /ftp-check/pkg/sub/b.dll"), 1);
    EXPECT_EQ(CountRequests("GET /ftp-check/"), 0) << "the http entry is not for an FTP check";
    // The next start needs this process gone; a live first instance would take the signal and the
    // new one would just end.
    orlenta.End();
  }
  {
    COrlenta orlenta(suite, "");
    ASSERT_TRUE(orlenta.WaitDialog());
    ASSERT_TRUE(WaitFor([&] { return suite.ProfileInt("UPDATE", "Status", -1) == 2; }, 20000));
    EXPECT_EQ(suite.Read("a.dll"), srv.Files().at("pkg/a.dll"));
    EXPECT_EQ(suite.Read("sub/b.dll"), srv.Files().at("pkg/sub/b.dll"));
    EXPECT_EQ(CountRequests("ftp-refuse"), refusals + 1);
    EXPECT_TRUE(Holds(suite.Log(), "| 替换 ../sub/b.dll 成功"));
  }
}

// The staged index lists sub/b.dll but the staging folder lacks it. The start must then install
// nothing, keep Status 1 and bring up the main program; the later request to install makes the
// updater fetch what is missing first.
TEST_F(OrlentaExe, APendingSetThatIsNotWholeIsNeverInstalledUntilARunCompletesIt) {
  Scenario scenario("http-incomplete");
  CServerTree& srv = scenario.srv;
  CSuite& suite = scenario.suite;
  suite.StageFrom(srv);
  RemoveTree(suite.bin + "\\UPGRADE\\sub");  // b.dll was never staged
  auto before = suite.Installed();

  COrlenta orlenta(suite, "");
  ASSERT_TRUE(WaitFor([] { return MainProgramWindow() != nullptr; }, 20000)) << "the set is not whole: start the suite";
  ASSERT_TRUE(orlenta.WaitRunEnd());
  EXPECT_EQ(suite.Installed(), before);
  EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), 1);
  // The start noticed the gap from the staged files alone, without asking the server.
  EXPECT_EQ(CountRequests("/http-incomplete/"), 0);

  // Asked to install at once: a full run stages the rest, then the whole set goes in.
  PostMessageA(orlenta.Dialog(), WM_USER + 918, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return suite.ProfileInt("UPDATE", "Status", -1) == 2; }, 30000));
  EXPECT_EQ(suite.Read("sub/b.dll"), srv.Files().at("pkg/sub/b.dll"));
  EXPECT_EQ(suite.Read("a.dll"), srv.Files().at("pkg/a.dll"));
}

// ---- faults ----

enum Outcome { kTreeUnchanged, kFilesStaged };

// One row is one run against one fault. setup changes the finished Scenario before the program
// starts. Each text in logged must appear in the log, and none of the files in stagedMissing may
// lie in the staging folder afterwards.
struct FaultRow {
  const char* name;
  bool ftp;
  std::function<void(CServerTree&, CSuite&)> setup;
  int status;  // [UPDATE] Status after the run; -1 none written
  std::vector<std::string> logged;
  std::vector<std::string> stagedMissing;
};

// Each row gets a suite of its own and the same checks: the installed files equal the snapshot,
// Status and log are as the row says, and the files it names are not staged. The FTP rows repeat
// the HTTP faults, but their 500 expects only the general error text, without the one for a file
// not found.
TEST_F(OrlentaExe, FaultsOfADownloadLeaveTheSuiteAsItWas) {
  const char* b = "pkg/sub/b.dll";
  std::vector<FaultRow> rows = {
      {"http-short", false, [&](CServerTree& s, CSuite&) { s.Fault(b, "short"); }, 0, {"本次下载发生错误！"},
       {"sub/b.dll", "sub/b.dll.part"}},
      {"http-drop", false, [&](CServerTree& s, CSuite&) { s.Fault(b, "drop"); }, 0, {"本次下载发生错误！"},
       {"sub/b.dll", "sub/b.dll.part"}},
      {"http-404", false, [&](CServerTree& s, CSuite&) { s.Fault(b, "404"); }, 0,
       {"升级服务器上找不到 pkg/sub/b.dll 文件，本次升级下载中止！", "本次下载发生错误！"}, {"sub/b.dll"}},
      {"http-500", false, [&](CServerTree& s, CSuite&) { s.Fault(b, "500"); }, 0,
       {"升级服务器上找不到 pkg/sub/b.dll 文件，本次升级下载中止！", "本次下载发生错误！"}, {"sub/b.dll"}},
      {"http-bad-crc", false, [&](CServerTree& s, CSuite&) { s.Index(SelfCrc(), {{b, "12345678"}}); }, 0,
       {"下载 UPGRADE/sub/b.dll 文件CRC校验错！", "本次下载发生错误！"}, {"sub/b.dll"}},
      {"http-bad-index", false, [&](CServerTree& s, CSuite&) { s.Index(SelfCrc(), {}, "1234ABCD"); }, -1,
       {"升级配置文件CRC校验错误！"}, {"UpdateFiles.ini", "a.dll", "sub/b.dll"}},
      {"http-outside", false,
       [&](CServerTree& s, CSuite&) {
         // An entry that climbs out: without pkg/ it is ../../evil.dll, which from Bin/UPGRADE
         // ends in the suite's root. ExtraEntry puts the name in the index without writing a file,
         // and it must come before the Index call to be listed.
         s.ExtraEntry("pkg/../../evil.dll", "1");
         s.Index(SelfCrc());
       },
       0, {"pkg/../../evil.dll", "本次下载发生错误！"}, {}},
      {"ftp-short", true, [&](CServerTree& s, CSuite&) { s.Fault(b, "short"); }, 0, {"本次下载发生错误！"},
       {"sub/b.dll", "sub/b.dll.part"}},
      {"ftp-drop", true, [&](CServerTree& s, CSuite&) { s.Fault(b, "drop"); }, 0, {"本次下载发生错误！"},
       {"sub/b.dll", "sub/b.dll.part"}},
      {"ftp-404", true, [&](CServerTree& s, CSuite&) { s.Fault(b, "404"); }, 0,
       {"升级服务器上找不到 pkg/sub/b.dll 文件，本次升级下载失败！", "本次下载发生错误！"}, {"sub/b.dll"}},
      {"ftp-500", true, [&](CServerTree& s, CSuite&) { s.Fault(b, "500"); }, 0, {"本次下载发生错误！"},
       {"sub/b.dll"}},
      {"ftp-bad-crc", true, [&](CServerTree& s, CSuite&) { s.Index(SelfCrc(), {{b, "12345678"}}); }, 0,
       {"下载 UPGRADE/sub/b.dll 文件CRC校验错！", "本次下载发生错误！"}, {"sub/b.dll"}},
      {"ftp-bad-index", true, [&](CServerTree& s, CSuite&) { s.Index(SelfCrc(), {}, "1234ABCD"); }, -1,
       {"升级配置文件CRC校验错误！"}, {"UpdateFiles.ini", "a.dll", "sub/b.dll"}},
      {"ftp-outside", true,
       [&](CServerTree& s, CSuite&) {
         s.ExtraEntry("pkg/../../evil.dll", "1");
         s.Index(SelfCrc());
       },
       0, {"pkg/../../evil.dll", "本次下载发生错误！"}, {}},
  };
  for (FaultRow& row : rows) {
    SCOPED_TRACE(row.name);
    Scenario scenario(row.name, row.ftp);
    CServerTree& srv = scenario.srv;
    CSuite& suite = scenario.suite;
    // Runs after Scenario has written a good index, so a setup that calls Index replaces it.
    row.setup(srv, suite);
    auto before = suite.Installed();
    COrlenta orlenta(suite, "-a");
    ASSERT_TRUE(orlenta.WaitDialog());
    ASSERT_TRUE(orlenta.WaitRunEnd());
    EXPECT_EQ(suite.Installed(), before);
    // Status 0 goes with an index that was accepted and a file that failed; with a rejected index
    // nothing is written, and the default -1 comes back.
    EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), row.status);
    std::string log = suite.Log();
    for (const std::string& text : row.logged) EXPECT_TRUE(Holds(log, "| " ) && Holds(log, text)) << text << "\n" << log;
    for (const std::string& staged : row.stagedMissing) EXPECT_FALSE(suite.Exists("Bin/UPGRADE/" + staged)) << staged;
    // One level higher, beside the suite folder, where the snapshot does not reach.
    EXPECT_FALSE(suite.Exists("../evil.dll"));
    EXPECT_FALSE(Holds(orlenta.Text(IDC_STATUS_LINE1), "sub/b.dll成功"));
  }
}

// The first row has the right password and stages the files; the second has a wrong one and ends
// without an index or a Status. Both must first draw a 407 from the proxy.
TEST_F(OrlentaExe, AProxyGetsItsCredentialsOnceAfterA407) {
  struct Row {
    const char* name;
    const char* password;
    int status;
  } rows[] = {{"proxy-ok", "proxypass", 1}, {"proxy-refused", "wrong", -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scenario scenario(row.name);
    CServerTree& srv = scenario.srv;
    CSuite& suite = scenario.suite;
    suite.SetProfile("SETTING", "UseProxy", "1");
    suite.SetProfile("SETTING", "ProxyServer", "127.0.0.1");
    suite.SetProfile("SETTING", "ProxyPort", std::to_string(ServerPort("http-proxy")).c_str());
    suite.SetProfile("SETTING", "ProxyUser", "proxyuser");
    suite.SetProfile("SETTING", "ProxyPass", row.password);
    COrlenta orlenta(suite, "-a");
    ASSERT_TRUE(orlenta.WaitDialog());
    ASSERT_TRUE(orlenta.WaitRunEnd());
    EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), row.status);
    std::string index = "/" + std::string(row.name) + "/UpdateFiles.ini";
    // At least one, not exactly one: the fragment names no folder, so the second row also counts
    // the first row's lines.
    EXPECT_GE(CountRequests("proxy " + std::to_string(ServerPort("http-proxy")) + " 407 http://127.0.0.1"), 1);
    if (row.status == 1) {
      // This fragment holds the row's own path, so an exact count works: the index is asked for
      // once with accepted credentials.
      EXPECT_EQ(CountRequests("proxy " + std::to_string(ServerPort("http-proxy")) + " GET " + index), 1);
      EXPECT_EQ(suite.Read("Bin/UPGRADE/a.dll"), srv.Files().at("pkg/a.dll"));
    } else {
      EXPECT_EQ(CountRequests("GET " + index), 0);
      EXPECT_FALSE(suite.Exists("Bin/UPGRADE/UpdateFiles.ini"));
    }
  }
}

// Two installations with three changed files each. In the first, sub/b.dll is read-only, so its
// replacement fails after a.dll and c.dll are done, and both must come back. In the second
// everything goes in, and the old a.dll.bak gives way to the backup of this run.
TEST_F(OrlentaExe, AFailedInstallationRollsBackAndAStaleBackupStaysWhatItWas) {
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only third entry" : "stale backup");
    std::string name = readOnly ? "install-readonly" : "install-stale";
    CServerTree srv(name);
    Publish(srv);
    // Given again, c.dll replaces the copy from Publish, so the Index call has to follow. The
    // map's name order puts sub/b.dll third.
    srv.File("pkg/c.dll", Bytes('C', 1500, "c v2 "));  // all three differ: a, c, sub/b in index order
    srv.Index(SelfCrc());
    CSuite suite(name);
    InstallOld(suite);
    suite.Write("a.dll.bak", "a stale backup of an earlier installation");
    suite.SetServers({HttpUrl(srv)});
    suite.StageFrom(srv);
    // Set after StageFrom, which reads this file to compare it but writes only to the staging
    // folder and the ini file.
    if (readOnly) SetFileAttributesA((suite.root + "\\sub\\b.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    auto before = suite.Installed();
    COrlenta orlenta(suite, "");
    ASSERT_TRUE(orlenta.WaitDialog());
    if (readOnly) {
      HWND box = nullptr;
      // The box holds up the run until it is answered, so it has to be found and closed before
      // WaitRunEnd.
      ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(orlenta.pi.dwProcessId, "升级失败，请重新启动电脑后再进行升级！")) != nullptr; }, 20000));
      EXPECT_EQ(WindowText(box), "Vantelo在线升级");
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      ASSERT_TRUE(orlenta.WaitRunEnd());
      EXPECT_EQ(suite.Installed(), before) << "every replaced file restored, the stale backup too";
      EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), 1) << "the files stay pending";
      EXPECT_TRUE(suite.Exists("Bin/UPGRADE/a.dll"));
      std::string log = suite.Log();
      EXPECT_TRUE(Holds(log, "| 替换 ../sub/b.dll 失败")) << log;
      EXPECT_TRUE(Holds(log, "| 升级时发生错误，执行回滚操作(2)")) << log;
      EXPECT_TRUE(Holds(log, "| 恢复 ../c.dll")) << log;
      EXPECT_TRUE(Holds(log, "| 恢复 ../a.dll")) << log;
    } else {
      ASSERT_TRUE(WaitFor([&] { return suite.ProfileInt("UPDATE", "Status", -1) == 2; }, 20000));
      EXPECT_EQ(suite.Read("a.dll"), srv.Files().at("pkg/a.dll"));
      EXPECT_EQ(suite.Read("a.dll.bak"), Bytes('a', 1500, "a v1 ")) << "the backup of this installation";
      EXPECT_EQ(suite.Read("c.dll"), srv.Files().at("pkg/c.dll"));
    }
  }
}

// ---- stopping, and requests while a run is under way ----

// A suite whose check spends seconds on b.dll, and the dialog once it does.
struct SlowRun {
  // Members are built in this order and destroyed in reverse, so the process starts last and is
  // ended before the other two go.
  CServerTree srv;
  CSuite suite;
  COrlenta orlenta;
  // The comma expression runs Prepare once srv and suite exist and before the process starts; its
  // int is dropped and suite is passed on.
  SlowRun(const std::string& name, size_t slowSize)
      : srv(name), suite(name), orlenta((Prepare(name, slowSize), suite), "-a") {}
  int Prepare(const std::string&, size_t slowSize) {
    // c.dll is left out of this index. a.dll has 805 bytes and no fault; b.dll has slowSize + 5
    // and is the one the servers send slowly.
    srv.File("pkg/a.dll", Bytes('A', 800, "a v2 "));
    srv.File("pkg/sub/b.dll", Bytes('B', slowSize, "b v2 "));
    srv.Index(SelfCrc());
    srv.Fault("pkg/sub/b.dll", "slow");
    InstallOld(suite, 800);
    suite.SetServers({HttpUrl(srv)});
    return 0;
  }
  // True once the status line names b.dll, so the caller acts in the middle of its transfer.
  bool WaitForSlowFile() {
    return orlenta.WaitDialog() &&
           WaitFor([&] { return Holds(orlenta.Text(IDC_STATUS_LINE1), "正在下载 UPGRADE/sub/b.dll"); }, 20000);
  }
};

// The 40000 bytes keep the transfer going while the test tries Esc, Stop and another program's
// request in turn. A stop must leave no file, no .part and no Status, and the request that comes
// with it must not start a second worker.
TEST_F(OrlentaExe, StopDuringASlowTransferLeavesNoPartialFileAndNoSecondWorker) {
  SlowRun run("http-stop", 40000);
  ASSERT_TRUE(run.WaitForSlowFile());
  EXPECT_TRUE(run.orlenta.Enabled(IDC_STOP));
  EXPECT_FALSE(run.orlenta.Enabled(IDC_CHECK_NOW));
  // Esc while a run is under way asks nothing.
  SendMessageA(run.orlenta.Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(FindMessageBox(run.orlenta.pi.dwProcessId, "您确定要关闭在线升级？"), nullptr);
  // Stop, and at once another program's request to check.
  run.orlenta.Click(IDC_STOP);
  // Posted to the same queue right after the click, so it arrives while the first worker is still
  // ending.
  PostMessageA(run.orlenta.Dialog(), WM_USER + 919, 0, 0);
  ASSERT_TRUE(run.orlenta.WaitRunEnd());
  EXPECT_EQ(run.orlenta.Text(IDC_STATUS_LINE2), "\n本次升级中断！");
  EXPECT_FALSE(run.suite.Exists("Bin/UPGRADE/sub/b.dll"));
  EXPECT_FALSE(run.suite.Exists("Bin/UPGRADE/sub/b.dll.part"));
  EXPECT_EQ(run.suite.ProfileInt("UPDATE", "Status", -1), -1);
  EXPECT_EQ(CountRequests("GET /http-stop/UpdateFiles.ini"), 1) << "no second worker while the first wound down";
  // After its end a request starts a check again.
  PostMessageA(run.orlenta.Dialog(), WM_USER + 919, 0, 0);
  ASSERT_TRUE(WaitFor([] { return CountRequests("GET /http-stop/UpdateFiles.ini") == 2; }, 20000));
  run.orlenta.Click(IDC_STOP);
}

// The slow file is shorter than in the stop test, since this run has to come to its end. The
// request is kept until then, and staging and installation follow each other without a new start
// between them.
TEST_F(OrlentaExe, InstallNowDuringARunInstallsAtItsEnd) {
  SlowRun run("http-install-now", 12000);
  ASSERT_TRUE(run.WaitForSlowFile());
  PostMessageA(run.orlenta.Dialog(), WM_USER + 918, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return run.suite.ProfileInt("UPDATE", "Status", -1) == 2; }, 30000));
  EXPECT_EQ(CountRequests("GET /http-install-now/UpdateFiles.ini"), 1) << "installed at the end of the same run";
  EXPECT_EQ(run.suite.Read("sub/b.dll"), run.srv.Files().at("pkg/sub/b.dll"));
  EXPECT_EQ(run.suite.Read("a.dll"), run.srv.Files().at("pkg/a.dll"));
  EXPECT_TRUE(run.orlenta.Visible());
}

// ---- a second instance ----

TEST_F(OrlentaExe, ASecondInstanceSignalsTheFirstAndEndsWithoutAWindow) {
  // c.dll equals the installed copy, so the checks find nothing to stage and each request for the
  // index stands for one check.
  CServerTree srv("http-second");
  srv.File("pkg/c.dll", Bytes('C', 1500, "c v1 "));
  srv.Index(SelfCrc());
  CSuite suite("http-second");
  InstallOld(suite);
  suite.SetServers({HttpUrl(srv)});
  COrlenta first(suite, "");
  ASSERT_TRUE(first.WaitDialog());
  ASSERT_TRUE(WaitFor([] { return MainProgramWindow() != nullptr; }, 20000));
  EXPECT_FALSE(first.Visible());

  COrlenta interactive(suite, "-a");
  // Waits on the process itself, since the second instance shows no window to watch.
  ASSERT_EQ(WaitForSingleObject(interactive.pi.hProcess, 20000), WAIT_OBJECT_0) << "the second instance ends";
  EXPECT_EQ(interactive.Dialog(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return first.Visible(); }, 10000)) << "-a shows the first instance";
  // The check is made by the first instance, which the second one has only signalled.
  ASSERT_TRUE(WaitFor([] { return CountRequests("GET /http-second/UpdateFiles.ini") == 1; }, 20000));
  ASSERT_TRUE(first.WaitRunEnd());
  ASSERT_TRUE(WaitFor([&] { return first.Enabled(IDC_CHECK_NOW); }, 10000));

  COrlenta quiet(suite, "");
  ASSERT_EQ(WaitForSingleObject(quiet.pi.hProcess, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(quiet.Dialog(), nullptr);
  // Back in start-up mode with nothing pending: the main program runs already, and
  // the next check waits for the start-up timer.
  ASSERT_TRUE(WaitFor([] { return CountRequests("GET /http-second/UpdateFiles.ini") == 2; }, 20000));
  EXPECT_TRUE(first.Running());
}

// ---- the dialog ----

TEST_F(OrlentaExe, TheDialogsButtonsSystemMenuAndNotifier) {
  CSuite suite("dialog");
  // With URLNum=0 the dialog keeps its welcome text and idle buttons although it was started with
  // -a, so the steps below meet no run under way.
  suite.SetServers({});
  suite.Write("Bin/upgrade/update.log", "\r\n01/01/07 00:00:00| entry");
  COrlenta orlenta(suite, "-a");
  ASSERT_TRUE(orlenta.WaitDialog());
  ASSERT_TRUE(WaitFor([&] { return orlenta.Visible(); }, 10000));
  HWND dlg = orlenta.Dialog();
  EXPECT_TRUE(orlenta.Enabled(IDC_CHECK_NOW));
  EXPECT_FALSE(orlenta.Enabled(IDC_STOP));
  EXPECT_EQ(orlenta.Text(IDC_STATUS_LINE1), "欢迎使用在线升级...");

  // 关闭 and minimise hide; restore shows.
  orlenta.Click(IDCLOSE);
  // Clicks and system commands are posted, so each step waits for its effect before the next one
  // is posted.
  ASSERT_TRUE(WaitFor([&] { return !orlenta.Visible(); }, 5000));
  PostMessageA(dlg, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitFor([&] { return orlenta.Visible(); }, 5000));
  PostMessageA(dlg, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return !orlenta.Visible(); }, 5000));
  EXPECT_TRUE(orlenta.Running());

  // The notifier shows over the hidden dialog; a click hides it and shows nothing else.
  PostMessageA(dlg, WM_USER + 3, 0, 1);
  HWND notifier = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // Found by being topmost and not the dialog. The search passes over hidden windows, so it
    // succeeds once the notifier shows.
    notifier = FindWindowOf(orlenta.pi.dwProcessId, [&](HWND h) { return h != dlg && (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST); });
    return notifier != nullptr;
  }, 10000));
  RECT rc;
  // The popup grows to a height of 100; the picture and the click wait for that.
  ASSERT_TRUE(WaitFor([&] { GetWindowRect(notifier, &rc); return rc.bottom - rc.top == 100; }, 10000)) << "fully up";
  SaveWindowPng(notifier, ORLENTA_SCREENSHOT_DIR "/orlenta_notifier.png");
  PostMessageA(notifier, WM_LBUTTONUP, 0, MAKELPARAM(90, 60));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(notifier); }, 5000));
  EXPECT_FALSE(orlenta.Visible());

  // About from the system menu.
  PostMessageA(dlg, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (about = FindMessageBox(orlenta.pi.dwProcessId, "Vantelo在线升级 1.0 版")) != nullptr; }, 10000));
  EXPECT_EQ(WindowText(about), "关于 Vantelo在线升级");
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(about); }, 5000));

  // 升级日志 opens the log in Notepad.
  PostMessageA(dlg, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitFor([&] { return orlenta.Visible(); }, 5000));
  orlenta.Click(IDC_SHOW_LOG);
  HWND notepad = nullptr;
  // Pid 0 searches all processes, since the log opens in another program; the title holds the file
  // name.
  ASSERT_TRUE(WaitFor([&] { return (notepad = FindWindowOf(0, [](HWND h) { return Holds(WindowText(h), "update.log"); })) != nullptr; }, 20000));
  DWORD notepadPid = 0;
  GetWindowThreadProcessId(notepad, &notepadPid);
  HANDLE np = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, notepadPid);
  TerminateProcess(np, 0);
  WaitForSingleObject(np, 5000);
  CloseHandle(np);

  // Esc asks; No keeps the program, Yes ends it.
  PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(orlenta.pi.dwProcessId, "您确定要关闭在线升级？")) != nullptr; }, 10000));
  PostMessageA(box, WM_COMMAND, IDNO, 0);
  // The old box must be gone, or the search after the second Esc would find it again.
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 5000));
  EXPECT_TRUE(orlenta.Running());
  PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(orlenta.pi.dwProcessId, "您确定要关闭在线升级？")) != nullptr; }, 10000));
  PostMessageA(box, WM_COMMAND, IDYES, 0);
  // The process has to end by itself; End in the destructor would kill it and prove nothing.
  EXPECT_EQ(WaitForSingleObject(orlenta.pi.hProcess, 10000), WAIT_OBJECT_0);
}

}  // namespace
