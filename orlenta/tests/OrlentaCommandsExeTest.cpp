// The index's commands around an installation by Orlenta.exe under Wine: ini
// edits, a backup, ending and starting a program of the suite, a failing Restore
// that stops its section and runs the failure commands, and commands naming paths
// outside the suite refused with everything left as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <ctime>

#include "orlenta/tests/OrlentaExeSupport.h"

namespace {

// Runs the real program against a suite whose upgrade is already staged, so a run goes straight to
// the index's commands and the replacement. CommandSuite publishes one file and the command
// sections on a server tree and copies them into the suite's staging folder. A test then starts
// Orlenta.exe and follows it from outside, through its windows, the Status value in the profile,
// the log and the processes it ends or starts. This text is cfg.ini before each run; the expected
// contents are derived from it.
const char kConfig[] = "[Main]\r\nDataPath=1\r\nPath=1\r\n[Old]\r\nx=1\r\n[Keep]\r\ny=2\r\n";

// Computed from the program under test at run time, so the index fits whatever build is being
// tested.
std::string SelfCrc() { return CrcText(ReadFile(WinPath(ORLENTA_EXE_PATH))); }

// The local date in the form that YYYYMMDD takes in a command.
std::string TodayText() {
  time_t now = time(nullptr);
  char buf[16];
  strftime(buf, sizeof(buf), "%Y%m%d", localtime(&now));
  return buf;
}

bool Holds(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// A suite with one new file staged and the index's command sections.
struct CommandSuite {
  CServerTree srv;
  CSuite suite;
  // The file and the sections are handed over before the index is written, and StageFrom comes
  // last because it takes the finished tree. The server address points at port 1 of this machine
  // and not at a test listener; what the run installs comes from the staging folder.
  CommandSuite(const std::string& name, const std::string& sections) : srv(name), suite(name) {
    srv.File("pkg/a.dll", "a v2");
    srv.Sections(sections);
    srv.Index(SelfCrc());
    suite.Write("a.dll", "a v1");
    suite.Write("cfg.ini", kConfig);
    suite.SetServers({"http://127.0.0.1:1/" + name});
    suite.StageFrom(srv);
  }
};

// If the start fails the structure stays zero, so callers test hProcess. Otherwise the process and
// thread handles belong to the caller, who closes both. The path is quoted because it may hold
// blanks.
PROCESS_INFORMATION Start(const std::string& exe, const std::string& dir) {
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  std::string cmd = "\"" + exe + "\"";
  CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi);
  return pi;
}

// Another process than those given whose program file is the name.
DWORD OtherProcessNamed(const char* name, DWORD a, DWORD b) {
  // The list is a picture of one moment, so a caller waiting for a process has to call this again
  // and again.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 e = {};
  // Process32First fails unless the size is filled in beforehand.
  e.dwSize = sizeof(e);
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &e); more && !found; more = Process32Next(snapshot, &e)) {
    const char* file = strrchr(e.szExeFile, '\\');
    file = file ? file + 1 : e.szExeFile;
    // The whole file name has to match, without case, so orlmain.exe.exe is not taken for
    // orlmain.exe. A caller with only one process to leave out passes 0 for the other.
    if (lstrcmpiA(file, name) == 0 && e.th32ProcessID != a && e.th32ProcessID != b) found = e.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

// A process that cannot be opened, for instance because it has already ended, is passed over.
// TerminateProcess returns before the process is gone, hence the wait, and the wait needs the
// SYNCHRONIZE right.
void EndProcess(DWORD pid) {
  HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  if (p == nullptr) return;
  TerminateProcess(p, 0);
  WaitForSingleObject(p, 10000);
  CloseHandle(p);
}

class OrlentaCommands : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has left the test early, so a main program still open does not reach
  // the next test.
  void TearDown() override { EndMainProgram(); }
};

TEST_F(OrlentaCommands, TheIndexsCommandsEditBackUpAndEndAndStartProgramsAroundTheInstallation) {
  // Path is 1, so its deletion under IF 1 takes place; DataPath is also 1, so IF 2 leaves it. The
  // backup is made before the first edit and must therefore equal the starting text.
  CommandSuite s("commands-install",
                 "[BEFOREREPLACECMD]\r\nMaxCmdNo=6\r\n"
                 "CMD1=TerminateProcess orlmain.exe\r\n"
                 "CMD2=Backup ..\\cfg.ini\r\n"
                 "CMD3=SetINIString ..\\cfg.ini Main Day YYYYMMDD\r\n"
                 "CMD4=DelINIKey ..\\cfg.ini Main Path IF 1\r\n"
                 "CMD5=DelINIKey ..\\cfg.ini Main DataPath IF 2\r\n"
                 "CMD6=DelINISection ..\\cfg.ini Old\r\n"
                 "[AFTERREPLACECMD]\r\nMaxCmdNo=1\r\n"
                 "CMD1=CreateProcess \"..\\Bin\\orlmain.exe\" /x\r\n");
  CSuite& suite = s.suite;
  // A program whose name begins with the name is not the program.
  CopyFileA((suite.bin + "\\orlmain.exe").c_str(), (suite.bin + "\\orlmain.exe.exe").c_str(), FALSE);
  // The decoy shows that programs are ended by their exact file name and not by a name that merely
  // starts the same.
  PROCESS_INFORMATION decoy = Start(suite.bin + "\\orlmain.exe.exe", suite.bin);
  PROCESS_INFORMATION host = Start(suite.bin + "\\orlmain.exe", suite.bin);
  ASSERT_NE(decoy.hProcess, nullptr);
  ASSERT_NE(host.hProcess, nullptr);
  // The update starts only when the program has its window up, so it meets a program that is fully
  // running.
  ASSERT_TRUE(WaitFor([&] { return MainProgramWindow() != nullptr; }, 20000));

  COrlenta orlenta(suite, "");
  ASSERT_TRUE(orlenta.WaitDialog());
  // Status 2 is waited for as the sign of a finished installation; the failing runs below stay at
  // 1. A missing value reads as -1 and cannot be mistaken for either.
  ASSERT_TRUE(WaitFor([&] { return suite.ProfileInt("UPDATE", "Status", -1) == 2; }, 20000)) << suite.Log();
  EXPECT_EQ(WaitForSingleObject(host.hProcess, 10000), WAIT_OBJECT_0) << "the running program was ended";
  // Starts at 1, so the 0 checked below must really have come from the ended process.
  DWORD code = 1;
  GetExitCodeProcess(host.hProcess, &code);
  EXPECT_EQ(code, 0u);
  // A wait of zero milliseconds only asks for the state; the timeout means that the process is
  // still running.
  EXPECT_EQ(WaitForSingleObject(decoy.hProcess, 0), (DWORD)WAIT_TIMEOUT) << "orlmain.exe.exe still runs";
  DWORD started = 0;
  // The ended program's id is left out, so only a process started afterwards counts. It may show
  // up later than the Status value, hence a wait of its own.
  EXPECT_TRUE(WaitFor([&] { return (started = OtherProcessNamed("orlmain.exe", host.dwProcessId, 0)) != 0; }, 20000))
      << "the program the after-commands start";

  EXPECT_EQ(suite.Read("a.dll"), "a v2");
  EXPECT_EQ(suite.Read("cfg.ini.bak"), kConfig);
  EXPECT_EQ(suite.Read("cfg.ini"), "[Main]\r\nDataPath=1\r\nDay=" + TodayText() + "\r\n[Keep]\r\ny=2\r\n");
  std::string log = suite.Log();
  // The plain texts are wrapped in std::string because a braced list in a range-for needs one
  // element type, and one entry is put together at run time.
  for (std::string entry : {std::string("TerminateProcess orlmain.exe 完成"), std::string("Backup ..\\cfg.ini 完成"),
                            "SetINIString ..\\cfg.ini Main Day " + TodayText() + " 成功",
                            std::string("DelINIKey ..\\cfg.ini Main Path IF 1 成功"),
                            std::string("DelINISection ..\\cfg.ini Old 完成"), std::string("替换 ../a.dll 成功"),
                            std::string("CreateProcess \"..\\Bin\\orlmain.exe\" /x 完成")})
    EXPECT_TRUE(Holds(log, "| " + entry)) << entry << "\n" << log;
  EXPECT_LT(log.find("DelINISection"), log.find("替换 ../a.dll")) << "before the replacement";
  EXPECT_LT(log.find("替换 ../a.dll"), log.find("CreateProcess")) << "after it";

  // The program started by the after-commands and the decoy would outlive the test, so both are
  // ended here.
  EndProcess(started);
  TerminateProcess(decoy.hProcess, 0);
  WaitForSingleObject(decoy.hProcess, 10000);
  for (HANDLE h : {decoy.hProcess, decoy.hThread, host.hProcess, host.hThread}) CloseHandle(h);
}

// In the first case Restore finds no backup, which stops the section before NotRun. The failure
// commands then write Ran, meet a path outside the suite and stop before After. In the second case
// the first command of each section is refused, so cfg.ini stays as it was.
TEST_F(OrlentaCommands, AFailingCommandStopsItsSectionRunsTheFailureCommandsAndOutsidePathsAreRefused) {
  struct Case {
    const char* name;
    const char* sections;
    const char* config;  // cfg.ini afterwards
    std::vector<std::string> logged;
  } cases[] = {
      {"commands-restore",
       "[BEFOREREPLACECMD]\r\nMaxCmdNo=2\r\nCMD1=Restore ..\\none.ini\r\nCMD2=SetINIString ..\\cfg.ini Main NotRun 1\r\n"
       "[FAILUREREPLACECMD]\r\nMaxCmdNo=3\r\nCMD1=SetINIString ..\\cfg.ini Failure Ran 1\r\n"
       "CMD2=DelFile ..\\..\\commands-restore-outside\\*.*\r\nCMD3=SetINIString ..\\cfg.ini Failure After 1\r\n",
       "[Main]\r\nDataPath=1\r\nPath=1\r\n[Old]\r\nx=1\r\n[Keep]\r\ny=2\r\n[Failure]\r\nRan=1\r\n",
       {"Restore ..\\none.ini 失败，没有备份文件", "SetINIString ..\\cfg.ini Failure Ran 1 成功",
        "DelFile ..\\..\\commands-restore-outside\\*.* 被拒绝："}},
      {"commands-outside",
       "[BEFOREREPLACECMD]\r\nMaxCmdNo=2\r\nCMD1=DelDir ..\\..\r\nCMD2=SetINIString ..\\cfg.ini Main NotRun 1\r\n"
       "[FAILUREREPLACECMD]\r\nMaxCmdNo=2\r\nCMD1=EmptyDir Z:\\tmp\\*.*\r\nCMD2=SetINIString ..\\cfg.ini Failure After 1\r\n",
       kConfig, {"DelDir ..\\.. 被拒绝：", "EmptyDir Z:\\tmp\\*.* 被拒绝："}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandSuite s(c.name, c.sections);
    CSuite& suite = s.suite;
    // The folder lies beside the suite, where "..\..\commands-restore-outside" leads from Bin. The
    // pattern *.* would match the file in it if the command were carried out.
    std::string outside = suite.root + "-outside";
    WriteBytes(outside + "\\precious.dat", "outside the suite");
    auto before = suite.Installed();
    COrlenta orlenta(suite, "");
    ASSERT_TRUE(orlenta.WaitDialog());
    HWND box = nullptr;
    // The message box shows that the run has failed and holds it up until it is answered.
    ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(orlenta.pi.dwProcessId, "升级失败，可能无法正常使用！")) != nullptr; }, 20000))
        << suite.Log();
    // Posted and not sent, so the test does not wait on the other process while the box closes.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(orlenta.WaitRunEnd());
    EXPECT_EQ(suite.Read("cfg.ini"), c.config);
    // Its text has just been compared exactly, and in the first case it changes rightly, so it is
    // left out on both sides.
    before.erase("cfg.ini");
    auto after = suite.Installed();
    after.erase("cfg.ini");
    EXPECT_EQ(after, before) << "nothing replaced, nothing deleted";
    EXPECT_EQ(ReadFile(outside + "\\precious.dat"), "outside the suite");
    EXPECT_EQ(suite.ProfileInt("UPDATE", "Status", -1), 1) << "the files stay pending";
    std::string log = suite.Log();
    for (const std::string& entry : c.logged) EXPECT_TRUE(Holds(log, "| " + entry)) << entry << "\n" << log;
    // Commands are logged with their text, so a missing name means the command was not even tried.
    EXPECT_FALSE(Holds(log, "NotRun")) << log;
    EXPECT_FALSE(Holds(log, "Failure After")) << log;
    // The folder is not part of the suite's own tree and has to be removed separately.
    RemoveTree(outside);
  }
}

}  // namespace
