// The communication settings dialog driven from outside, and the upgrader
// replacing its own program file, under Wine against the test servers.
#include <gtest/gtest.h>
#include <windows.h>

#include "orlenta/res/resource.h"
#include "orlenta/tests/OrlentaExeSupport.h"

namespace {

// Drives the built upgrader as a separate process by sending messages to its windows, and judges
// it by the profile, the log, the files on disk and the requests the test servers saw. A test
// first fills a server tree, then a suite that points at it, and only then starts the program. The
// first test changes the settings dialog and shows that the next check follows the saved choice.
// The second lets the program end for its own replacement and looks for a successor, once with a
// writable program file and once with a read-only one.
bool Holds(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// Scheme and listener are passed separately, so the caller must pair them, as in "ftp" with
// "ftp-ok".
std::string Url(const char* scheme, const char* listener, const CServerTree& t) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(ServerPort(listener)) + "/" + t.UrlPath();
}

// Also false while the dialog itself is hidden, and for an id the dialog does not have.
bool Shown(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != FALSE; }
bool On(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
bool Checked(HWND dlg, int id) { return SendMessageA(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// SendMessage returns only after the dialog has handled the click, so callers can read the new
// state at once without waiting.
void Press(HWND dlg, int id) { SendMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }
// WM_GETTEXT, which reaches an edit box of another process too.
std::string ItemText(HWND dlg, int id) {
  // Holds 511 characters and the terminator; the zero fill makes the result empty if nothing is
  // copied.
  char buf[512] = {};
  SendMessageA(GetDlgItem(dlg, id), WM_GETTEXT, sizeof(buf), (LPARAM)buf);
  return buf;
}
// Replaces the whole text, and works on hidden or disabled controls as well.
void Type(HWND dlg, int id, const char* text) { SendMessageA(GetDlgItem(dlg, id), WM_SETTEXT, 0, (LPARAM)text); }

int FtpConnects() { return CountRequests("ftp " + std::to_string(ServerPort("ftp-ok")) + " CONNECT"); }

class OrlentaSettings : public ::testing::Test {
 protected:
  // GoogleTest runs this even when an ASSERT has left the test body early.
  void TearDown() override { EndMainProgram(); }
};

TEST_F(OrlentaSettings, TheDialogShowsWhatTheProtocolNeedsAndTheNextCheckUsesItsChoice) {
  CServerTree srv("settings");
  srv.File("pkg/a.dll", "a v1");
  // The index carries the checksum of the very program under test, so the check has no reason to
  // replace it.
  srv.Index(CrcText(ReadFile(WinPath(ORLENTA_EXE_PATH))));
  CSuite suite("settings");
  suite.Write("a.dll", "a v1");
  // Both protocols are on offer, so the connect counts can show which entries a check used.
  suite.SetServers({Url("ftp", "ftp-ok", srv), Url("http", "http-ok", srv)});
  suite.SetProfile("SETTING", "Protocol", "FTP");
  // Port 0 makes the filled-in defaults visible: the box reads 0 here, 80 once the HTTP proxy is
  // turned on and 21 for FTP.
  suite.SetProfile("SETTING", "ProxyPort", "0");
  COrlenta orlenta(suite, "-a");
  ASSERT_TRUE(orlenta.WaitDialog());
  ASSERT_TRUE(orlenta.WaitRunEnd());
  ASSERT_TRUE(WaitFor([&] { return orlenta.Enabled(IDC_COMM_SETTINGS) && orlenta.Enabled(IDC_CHECK_NOW); }, 5000));
  const int ftpBefore = FtpConnects();
  ASSERT_GT(ftpBefore, 0) << "the first check went over FTP";

  orlenta.Click(IDC_COMM_SETTINGS);
  HWND dlg = WaitForDialog(orlenta.pi.dwProcessId, "通讯设置");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(Checked(dlg, IDC_PROTOCOL_FTP));
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_GROUP), "FTP代理服务器设置");
  EXPECT_EQ(ItemText(dlg, IDC_USE_PROXY), "使用FTP代理服务器");
  for (int id : {IDC_PROXY_USER_LABEL, IDC_PROXY_USER, IDC_PROXY_PASS}) EXPECT_FALSE(Shown(dlg, id)) << id;
  for (int id : {IDC_PROXY_SERVER, IDC_PROXY_PORT}) EXPECT_FALSE(On(dlg, id)) << id;
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_PORT), "0");

  // The user box is hidden under FTP but still takes text, which must be there when HTTP shows it.
  Type(dlg, IDC_PROXY_USER, "u1");
  Press(dlg, IDC_PROTOCOL_HTTP);
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_GROUP), "HTTP代理服务器设置");
  EXPECT_EQ(ItemText(dlg, IDC_USE_PROXY), "使用HTTP代理服务器");
  for (int id : {IDC_PROXY_USER_LABEL, IDC_PROXY_USER, IDC_PROXY_PASS}) EXPECT_TRUE(Shown(dlg, id)) << id;
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_USER), "u1") << "switching changes no contents";

  Press(dlg, IDC_USE_PROXY);
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_PORT), "80");
  for (int id : {IDC_PROXY_SERVER, IDC_PROXY_PORT, IDC_PROXY_USER, IDC_PROXY_PASS}) EXPECT_TRUE(On(dlg, id)) << id;
  Press(dlg, IDC_USE_PROXY);
  for (int id : {IDC_PROXY_SERVER, IDC_PROXY_PORT, IDC_PROXY_USER, IDC_PROXY_PASS}) EXPECT_FALSE(On(dlg, id)) << id;
  // The protocol changes while the proxy is off; turning it on again must give 21, although the
  // box read 80 before.
  Press(dlg, IDC_PROTOCOL_FTP);
  Press(dlg, IDC_USE_PROXY);
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_PORT), "21");
  SaveWindowPng(dlg, ORLENTA_SCREENSHOT_DIR "/orlenta_comm_settings.png");

  // A port that is not a number, or out of range, keeps the dialog open.
  for (const char* port : {"abc", "70000"}) {
    Type(dlg, IDC_PROXY_PORT, port);
    // Posted, not sent: SendMessage would block until the message box closes, and this same thread
    // has to answer that box.
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    MessageBoxSeen box = AnswerMessageBox(orlenta.pi.dwProcessId, IDOK);
    EXPECT_NE(box.box, nullptr) << port;
    EXPECT_TRUE(IsWindow(dlg)) << port;
  }
  Type(dlg, IDC_PROXY_PORT, "8080");
  Type(dlg, IDC_PROXY_SERVER, "127.0.0.1");
  Type(dlg, IDC_PROXY_PASS, "secret");
  Press(dlg, IDC_USE_PROXY);  // the proxy stays off, its values are kept
  Press(dlg, IDC_PROTOCOL_HTTP);
  PostMessageA(dlg, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }, 5000));

  char buf[256];
  std::string profile = suite.bin + "\\orlenta.ini";
  // The password is the last value written once the dialog has closed.
  ASSERT_TRUE(WaitFor([&] { return Holds(ReadFile(profile), "ProxyPass="); }, 5000)) << ReadFile(profile);
  GetPrivateProfileStringA("SETTING", "Protocol", "", buf, sizeof(buf), profile.c_str());
  EXPECT_STREQ(buf, "HTTP");
  GetPrivateProfileStringA("SETTING", "ProxyServer", "", buf, sizeof(buf), profile.c_str());
  EXPECT_STREQ(buf, "127.0.0.1");
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(suite.ProfileInt("SETTING", "UseProxy", -1), 0);
  EXPECT_EQ(suite.ProfileInt("SETTING", "ProxyPort", -1), 8080);
  GetPrivateProfileStringA("SETTING", "ProxyUser", "", buf, sizeof(buf), profile.c_str());
  EXPECT_STREQ(buf, "u1");
  std::string stored = ReadFile(profile);
  // The leading line break ties the key to the start of a line, and the second search rules out an
  // empty value.
  EXPECT_TRUE(Holds(stored, "\r\nProxyPass=") && !Holds(stored, "\r\nProxyPass=\r\n")) << stored;
  EXPECT_FALSE(Holds(stored, "secret")) << "the password is stored protected";

  // Counted before the click, because a request that came in earlier than the count would leave
  // the wait below without an increase to see.
  const int httpBefore = CountRequests("/settings/UpdateFiles.ini");
  orlenta.Click(IDC_CHECK_NOW);
  // The index request proves that the new run has begun before its end is awaited.
  ASSERT_TRUE(WaitFor([&] { return CountRequests("/settings/UpdateFiles.ini") > httpBefore; }, 20000));
  ASSERT_TRUE(orlenta.WaitRunEnd());
  EXPECT_EQ(FtpConnects(), ftpBefore) << "the next check uses only the http entries";

  // Cancel changes nothing.
  orlenta.Click(IDC_COMM_SETTINGS);
  dlg = WaitForDialog(orlenta.pi.dwProcessId, "通讯设置");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(Checked(dlg, IDC_PROTOCOL_HTTP));
  EXPECT_EQ(ItemText(dlg, IDC_PROXY_PORT), "8080");
  Press(dlg, IDC_PROTOCOL_FTP);
  PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }, 5000));
  GetPrivateProfileStringA("SETTING", "Protocol", "", buf, sizeof(buf), profile.c_str());
  EXPECT_STREQ(buf, "HTTP");
}

// ---- self-replacement ----

// The upgrader window of a process other than the one given.
HWND OtherUpgrader(DWORD notPid) {
  // The title alone is not enough: the window must also hold the check button.
  return FindWindowOf(0, [&](HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    return pid != notPid && WindowText(h) == "Vantelo在线升级" && GetDlgItem(h, IDC_CHECK_NOW) != nullptr;
  }, false);
}

// Finds batch files by the process id in their names. For process 32 the pattern is
// "orlenta-upgrade-32-*.bat", where the dash after the number keeps process 321 out. GetTempPathA
// ends its result with a backslash, so none is added. No match gives an empty list.
std::vector<std::string> BatchesOf(DWORD pid) {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  std::vector<std::string> found;
  WIN32_FIND_DATAA fd;
  std::string pattern = std::string(temp) + "orlenta-upgrade-" + std::to_string(pid) + "-*.bat";
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return found;
  // FindFirstFileA has already delivered the first entry, so it is stored before the next one is
  // asked for.
  do found.push_back(fd.cFileName);
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return found;
}

// The batch started this process, not the test, so there is no handle yet and one is opened
// through the window's process id. TerminateProcess returns before the process is gone, hence the
// wait.
void EndProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  if (p == nullptr) return;
  TerminateProcess(p, 0);
  WaitForSingleObject(p, 10000);
  CloseHandle(p);
}

TEST_F(OrlentaSettings, ANewUpgraderReplacesTheRunningOneAndARefusedReplacementIsNotRetried) {
  const std::string built = ReadFile(WinPath(ORLENTA_STRIPPED_EXE_PATH));
  // Windows ignores bytes appended behind a program image, so this copy still runs but has another
  // size and checksum.
  const std::string newSelf = built + std::string(4096, '\x5A');
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only program file" : "replaced");
    // The name is part of the request paths, which keeps the counts of the two rounds apart.
    std::string name = readOnly ? "self-readonly" : "self-replace";
    CServerTree srv(name);
    srv.Index(CrcText(newSelf));
    srv.Raw("orlenta.exe", newSelf);
    CSuite suite(name);
    suite.SetServers({Url("http", "http-ok", srv)});
    // Verified and staged by an earlier check (fetching it is the run's own test):
    // this check finds it current and asks for the replacement without a transfer.
    suite.Write("Bin/UPGRADE/orlenta.exe", newSelf);
    const std::string program = suite.bin + "\\orlenta.exe";
    WriteBytes(program, built);
    const std::string old = built;
    // Set only after the program file is written, since a read-only file cannot be opened for
    // writing.
    if (readOnly) SetFileAttributesA(program.c_str(), FILE_ATTRIBUTE_READONLY);
    COrlenta orlenta(suite, "-a");
    ASSERT_TRUE(orlenta.WaitDialog());
    ASSERT_EQ(WaitForSingleObject(orlenta.pi.hProcess, 30000), WAIT_OBJECT_0)
        << "the upgrader ends to be replaced: " << orlenta.Text(IDC_STATUS_LINE1) << " / " << orlenta.Text(IDC_STATUS_LINE2);
    const DWORD oldPid = orlenta.pi.dwProcessId;
    if (!readOnly) {
      HWND next = nullptr;
      // The assignment inside the condition keeps the window for EndProcessOf. The batch starts
      // the program after copying and after deleting the staged file, so both can be checked at
      // once, while its own deletion comes later and is waited for.
      ASSERT_TRUE(WaitFor([&] { return (next = OtherUpgrader(oldPid)) != nullptr; }, 30000)) << suite.Log();
      EXPECT_TRUE(ReadFile(program) == newSelf) << "the program file is the new one byte for byte";
      EXPECT_FALSE(suite.Exists("Bin/UPGRADE/orlenta.exe")) << "the staged copy is gone";
      EXPECT_TRUE(WaitFor([&] { return BatchesOf(oldPid).empty(); }, 10000)) << "the batch deleted itself";
      EXPECT_TRUE(WaitFor([&] { return Holds(suite.Log(), "| 替换 " + program + " 成功"); }, 10000)) << suite.Log();
      EndProcessOf(next);
    } else {
      EXPECT_TRUE(ReadFile(program) == old);
      EXPECT_TRUE(ReadFile(suite.bin + "\\UPGRADE\\orlenta.exe") == newSelf) << "the staged copy stays";
      EXPECT_TRUE(Holds(suite.Log(), "| 替换 " + program + " 失败")) << suite.Log();
      EXPECT_TRUE(BatchesOf(oldPid).empty());
      // No loop: the next start checks, finds the same copy refused and stays.
      const int fetched = CountRequests("/" + name + "/orlenta.exe");
      COrlenta again(suite, "-a");
      ASSERT_TRUE(again.WaitDialog());
      ASSERT_TRUE(again.WaitRunEnd());
      // It stays: a second check of the same program answers.
      const int indexes = CountRequests("/" + name + "/UpdateFiles.ini");
      again.Click(IDC_CHECK_NOW);
      EXPECT_TRUE(WaitFor([&] { return CountRequests("/" + name + "/UpdateFiles.ini") > indexes; }, 10000));
      EXPECT_TRUE(again.Running());
      EXPECT_EQ(CountRequests("/" + name + "/orlenta.exe"), fetched);
      EXPECT_TRUE(OtherUpgrader(again.pi.dwProcessId) == nullptr);
      // Windows does not delete read-only files, so the attribute comes off before the suite goes
      // out of scope.
      SetFileAttributesA(program.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}

}  // namespace
