// The data-file channel of Orlenta.exe under Wine against the test servers: the
// data index and the area's index (GBK names) over HTTP and FTP, a file of the
// day, per-file commands, a bad checksum, a stop part-way, no FTP server at all,
// and a data check that waits for an upgrade run.
#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>

#include "orlenta/res/resource.h"
#include "orlenta/tests/OrlentaExeSupport.h"

namespace {

// Publishes data files on the local test servers, lets Orlenta.exe fetch them into a fresh suite,
// and checks what was installed, logged and shown. PublishData writes two indexes, ADFiles.ini and
// one named after this area, and DataSuite points a suite at them through its data server list and
// kv.ini. The tests follow the run by the status line, whose closing text marks its end. Checks
// that something is absent are made after that point, since earlier they would prove nothing.
const char kArea[] = "上海";

// Used both for the published file name and for the expected results, so the two agree on the day.
std::string TodayText() {
  time_t now = time(nullptr);
  char buf[16];
  strftime(buf, sizeof(buf), "%Y%m%d", localtime(&now));
  return buf;
}

bool Holds(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// The listener's name chooses how the server behaves, the scheme only how the address reads; the
// same tree can be offered over HTTP and FTP.
std::string Url(const char* scheme, const char* listener, const CServerTree& t) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(ServerPort(listener)) + "/" + t.UrlPath();
}

// Size and sum come from the bytes given here, which need not be those published under the name.
// For note.txt with "for the area" the line reads File1=ad/area/note.txt,12, then the sum and 0.
std::string Entry(int k, const std::string& name, const std::string& bytes) {
  return "File" + std::to_string(k) + "=" + name + "," + std::to_string(bytes.size()) + "," + CrcText(bytes) + ",0\r\n";
}

// A data server: a file of the day with two commands (the first fails), a file
// whose listed sum is not that of its bytes, and the area's index with one file.
void PublishData(CServerTree& srv, const std::string& slowFile = "") {
  const std::string day = "data of " + TodayText();
  // Stored under the real date, while the index lists it as dayYYYYMMDD.dat; the file is found
  // only if the macro is expanded before the request.
  srv.Raw("ad/data/day" + TodayText() + ".dat", day);
  srv.Raw("ad/data/bad.dat", "corrupted on the server");
  srv.Raw("ad/area/note.txt", "for the area");
  // bad.dat is listed with the size and sum of another text, 18 bytes where the server holds 23,
  // so the downloaded bytes cannot match.
  std::string files = Entry(1, "ad/data/dayYYYYMMDD.dat", day) + Entry(2, "ad/data/bad.dat", "what was published");
  int count = 2;
  // The slow file is listed last, as number 3, so the two before it have been dealt with when its
  // transfer starts.
  if (!slowFile.empty()) {
    srv.Raw("ad/data/slow.dat", slowFile);
    files += Entry(++count, "ad/data/slow.dat", slowFile);
    srv.Fault("ad/data/slow.dat", "slow");
  }
  // The commands under [File1] belong to entry 1, the file of the day. The first has no backup to
  // restore and fails; the second must still set Day.
  srv.Signed("ADFiles.ini", "[UPDATE]\r\n[FILES]\r\nMaxFileNo=" + std::to_string(count) + "\r\n" + files +
                                "[File1]\r\nMaxCmdNo=2\r\nCMD1=Restore ..\\none.ini\r\n"
                                "CMD2=SetINIString ..\\cfg.ini Data Day YYYYMMDD\r\n");
  srv.Signed(std::string(kArea) + ".ini",
             "[UPDATE]\r\n[FILES]\r\nMaxFileNo=1\r\n" + Entry(1, "ad/area/note.txt", "for the area"));
}

// A suite that checks no upgrade server and the data server given.
void DataSuite(CSuite& suite, const std::string& dataUrl) {
  // With no upgrade server to ask, what the run does comes from the data channel alone.
  suite.SetServers({});
  suite.SetDataServers({dataUrl});
  // The area set here selects the second index, the one PublishData stored under the same name.
  suite.Write("Bin/kv.ini", std::string("[Setting]\r\narea=") + kArea + "\r\n");
  // The section exists beforehand, so the command only adds a key below it.
  suite.Write("cfg.ini", "[Data]\r\n");
}

class OrlentaData : public ::testing::Test {
 protected:
  void TearDown() override { EndMainProgram(); }
};

TEST_F(OrlentaData, BothIndexesInstallTheirVerifiedFilesAndRunEveryCommandOverHttpAndFtp) {
  // Each protocol gets a server tree and a suite with a name of its own, so nothing from the first
  // round can satisfy the second.
  for (bool ftp : {false, true}) {
    SCOPED_TRACE(ftp ? "FTP" : "HTTP");
    std::string name = ftp ? "data-ftp" : "data-http";
    CServerTree srv(name);
    PublishData(srv);
    CSuite suite(name);
    DataSuite(suite, ftp ? Url("ftp", "ftp-ok", srv) : Url("http", "http-ok", srv));
    // HTTP is used when the profile names no protocol, so only this round sets it.
    if (ftp) suite.SetProfile("SETTING", "Protocol", "FTP");
    COrlenta orlenta(suite, "-a");
    ASSERT_TRUE(orlenta.WaitDialog());
    // note.txt comes from the area's index and the day's file from the data index, so both indexes
    // must have been worked through.
    ASSERT_TRUE(WaitFor([&] { return suite.Exists("area/note.txt") && suite.Exists("data/day" + TodayText() + ".dat"); },
                        30000))
        << suite.Log();
    // The installed files appear before the run is over; the log, the staging folder and the
    // buttons are looked at only after the closing text.
    ASSERT_TRUE(WaitFor([&] { return orlenta.Text(IDC_STATUS_LINE1) == "感谢您使用Vantelo在线升级！"; }, 10000));
    EXPECT_EQ(suite.Read("data/day" + TodayText() + ".dat"), "data of " + TodayText());
    EXPECT_EQ(suite.Read("area/note.txt"), "for the area");
    EXPECT_FALSE(suite.Exists("data/bad.dat")) << "a file with the wrong sum is not installed";
    EXPECT_FALSE(suite.Exists("Bin/UPGRADE/data/day" + TodayText() + ".dat")) << "installed copies leave the staging";
    EXPECT_FALSE(suite.Exists("Bin/UPGRADE/data/bad.dat"));
    EXPECT_EQ(suite.Read("cfg.ini"), "[Data]\r\nDay=" + TodayText() + "\r\n") << "the command after a failing one runs";
    std::string log = suite.Log();
    EXPECT_TRUE(Holds(log, "| 下载 UPGRADE/data/bad.dat 文件CRC校验错！")) << log;
    EXPECT_TRUE(Holds(log, "| Restore ..\\none.ini 失败，没有备份文件")) << log;
    // Checking is possible again and stopping is not, so the dialog is back in its idle state.
    EXPECT_TRUE(orlenta.Enabled(IDC_CHECK_NOW));
    EXPECT_FALSE(orlenta.Enabled(IDC_STOP));
  }
}

TEST_F(OrlentaData, AStopPartWayInstallsTheVerifiedFilesAndNotThePartialOne) {
  CServerTree srv("data-stop");
  // Sixty thousand bytes served slowly leave enough time to press Stop in the middle of the
  // transfer.
  PublishData(srv, std::string(60000, 'S'));
  CSuite suite("data-stop");
  DataSuite(suite, Url("http", "http-ok", srv));
  COrlenta orlenta(suite, "-a");
  ASSERT_TRUE(orlenta.WaitDialog());
  // Once the status line names the slow file, the entries before it are done and its own transfer
  // is under way.
  ASSERT_TRUE(WaitFor([&] { return Holds(orlenta.Text(IDC_STATUS_LINE1), "slow.dat"); }, 30000))
      << orlenta.Text(IDC_STATUS_LINE1);
  orlenta.Click(IDC_STOP);
  ASSERT_TRUE(WaitFor([&] { return orlenta.Text(IDC_STATUS_LINE1) == "感谢您使用Vantelo在线升级！"; }, 20000));
  // Stopping does not throw away what was already complete and verified.
  EXPECT_EQ(suite.Read("data/day" + TodayText() + ".dat"), "data of " + TodayText());
  EXPECT_FALSE(suite.Exists("data/slow.dat"));
  EXPECT_FALSE(suite.Exists("Bin/UPGRADE/data/slow.dat"));
  // The unfinished download has a name of its own, and it must be cleared away too.
  EXPECT_FALSE(suite.Exists("Bin/UPGRADE/data/slow.dat.part"));
  EXPECT_FALSE(suite.Exists("area/note.txt")) << "the stop came before the area's index";
}

TEST_F(OrlentaData, NoFtpServerRaisesTheNotifierUntilAClick) {
  CServerTree srv("data-none");
  CSuite suite("data-none");
  // The listener refuses its clients, so the run cannot get as far as an index.
  DataSuite(suite, "ftp://127.0.0.1:" + std::to_string(ServerPort("ftp-refuse")) + "/data-none");
  suite.SetProfile("SETTING", "Protocol", "FTP");
  COrlenta orlenta(suite, "");
  ASSERT_TRUE(orlenta.WaitDialog());
  HWND dlg = orlenta.Dialog();
  HWND notifier = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // The notice is recognised as a topmost window of the same process that is not the dialog.
    notifier = FindWindowOf(orlenta.pi.dwProcessId, [&](HWND h) { return h != dlg && (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST); });
    return notifier != nullptr;
  }, 20000));
  EXPECT_EQ(WindowText(notifier), "连接不上升级服务器，\n请检查您的网络连接");
  ASSERT_TRUE(WaitFor([&] { return orlenta.Text(IDC_STATUS_LINE1) == "感谢您使用Vantelo在线升级！"; }, 10000));
  // Looked at only after the closing text, because ending the run is what might have hidden it.
  EXPECT_TRUE(IsWindowVisible(notifier)) << "the end of the run leaves the notice up";
  // The release of the left button inside the notice is enough to count as a click.
  PostMessageA(notifier, WM_LBUTTONUP, 0, MAKELPARAM(90, 60));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(notifier); }, 5000));
  EXPECT_FALSE(orlenta.Visible()) << "a click hides the notice and shows nothing else";
}

TEST_F(OrlentaData, ADataCheckDuringAnUpgradeRunWaitsForItsEnd) {
  CServerTree up("data-wait-up");
  // Twelve thousand bytes, made slow below, keep the upgrade run busy while the data check is
  // asked for.
  up.File("pkg/a.dll", std::string(12000, 'A'));
  up.Index(CrcText(ReadFile(WinPath(ORLENTA_EXE_PATH))));
  up.Fault("pkg/a.dll", "slow");
  CServerTree srv("data-wait");
  PublishData(srv);
  CSuite suite("data-wait");
  suite.SetServers({Url("http", "http-ok", up)});
  suite.SetDataServers({Url("http", "http-ok", srv)});
  suite.Write("Bin/kv.ini", std::string("[Setting]\r\narea=") + kArea + "\r\n");
  COrlenta orlenta(suite, "-a");
  ASSERT_TRUE(orlenta.WaitDialog());
  // The request must arrive in the middle of the upgrade, so the test waits until a.dll is being
  // fetched.
  ASSERT_TRUE(WaitFor([&] { return Holds(orlenta.Text(IDC_STATUS_LINE1), "a.dll"); }, 30000));
  // Posted to the dialog once only, so the request has to be remembered until the run ends and not
  // dropped.
  PostMessageA(orlenta.Dialog(), WM_USER + 11, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return suite.Exists("area/note.txt"); }, 30000)) << "the data check comes after the run";
  // Each recorded request ends in its time, behind the last blank, and the latest one to the
  // upgrade tree gives the end. The slash closing "/data-wait-up/" keeps requests to the data tree
  // out.
  double upgradeEnd = 0, dataStart = FirstRequestTime("/data-wait/ADFiles.ini");
  for (const std::string& r : ServerRequests())
    if (Holds(r, "/data-wait-up/")) upgradeEnd = std::max(upgradeEnd, atof(r.substr(r.rfind(' ') + 1).c_str()));
  // Checked first, so the comparison below rests on a data request that was really recorded.
  EXPECT_GT(dataStart, 0);
  EXPECT_GE(dataStart, upgradeEnd) << "no data request while the upgrade run was under way";
}

}  // namespace
