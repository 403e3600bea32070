// The update commands: each verb's effect, result and log entry, arguments in
// quotes, and every path that would leave the suite root refused with the tree
// unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "orlenta/UpdateCommands.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/tests/TestTree.h"

namespace {

// Paths as the tests write them, whichever separator the system uses.
std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

class CRecordingProcesses : public CProcessControl {
 public:
  void Terminate(const char* fileName) override { calls.push_back(std::string("end ") + fileName); }
  void Start(const char* program, const char* commandLine) override {
    calls.push_back("start " + Slashed(program) + " | " + Slashed(commandLine));
  }
  std::vector<std::string> calls;
};

// A suite root beside the working directory; the log in UPGRADE.
class CommandTree : public TestTree {
 public:
  CommandTree() {
    saved_ = GetUpdateLogPath();
    SetUpdateLogPath("UPGRADE/update.log");
    Write("../cfg.ini", "[Main]\r\nDataPath=1\r\nPath=1\r\n[Other]\r\nPath=1\r\n");
    Write("../data/a.tmp", "a");
    Write("../data/b.tmp", "b");
    Write("../data/keep.dat", "k");
    Write("../data/sub/c.tmp", "c");
    Write("../data/sub/deeper/d.dat", "d");
    Write("../my dir/x y.ini", "[S]\r\n");
    Write("local.ini", "[S]\r\nk=1\r\n");
  }
  ~CommandTree() { SetUpdateLogPath(saved_); }
  // The message of the last log entry, after "| ".
  std::string LastEntry() const {
    std::string log = Read("UPGRADE/update.log");
    size_t line = log.rfind("\r\n");
    if (line == std::string::npos) return "";
    size_t bar = log.find("| ", line);
    return bar == std::string::npos ? "" : log.substr(bar + 2);
  }
  // Everything below the suite root but the log.
  std::map<std::string, std::string> TreeWithoutLog() const {
    auto all = Snapshot("..");
    for (auto it = all.begin(); it != all.end();)
      it = it->first.find("update.log") != std::string::npos ? all.erase(it) : std::next(it);
    return all;
  }
  size_t Entries() const {
    std::string log = Read("UPGRADE/update.log");
    size_t n = 0;
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2)) ++n;
    return n;
  }

 private:
  CString saved_;
};

struct VerbCase {
  const char* command;
  int result;
  const char* log;  // the last entry's message; "" when the verb writes none
  const char* file;  // a file to look at afterwards ("" none)
  const char* content;  // its bytes; nullptr when it must be gone
};

const VerbCase kVerbs[] = {
    {"Backup ../cfg.ini", 1, "Backup ../cfg.ini 完成", "../cfg.ini.bak",
     "[Main]\r\nDataPath=1\r\nPath=1\r\n[Other]\r\nPath=1\r\n"},
    {"Backup ../none.ini", 0, "Backup ../none.ini 失败，错误：2", "../none.ini.bak", nullptr},
    {"Restore ../cfg.ini", 0, "Restore ../cfg.ini 失败，没有备份文件", "../cfg.ini",
     "[Main]\r\nDataPath=1\r\nPath=1\r\n[Other]\r\nPath=1\r\n"},
    {"DelINIKey ../cfg.ini Main Path", 1, "DelINIKey ../cfg.ini Main Path 成功", "../cfg.ini",
     "[Main]\r\nDataPath=1\r\n[Other]\r\nPath=1\r\n"},
    {"DelINIKey ../cfg.ini Main Path IF 1", 1, "DelINIKey ../cfg.ini Main Path IF 1 成功", "../cfg.ini",
     "[Main]\r\nDataPath=1\r\n[Other]\r\nPath=1\r\n"},
    {"DelINIKey ../cfg.ini Main Path IF 2", 1, "DelINIKey ../cfg.ini Main Path IF 2 成功", "../cfg.ini",
     "[Main]\r\nDataPath=1\r\nPath=1\r\n[Other]\r\nPath=1\r\n"},
    {"DelINIKey ../none.ini Main Path", 0, "DelINIKey ../none.ini Main Path 失败", "../none.ini", nullptr},
    {"DelINISection ../cfg.ini Main", 1, "DelINISection ../cfg.ini Main 完成", "../cfg.ini", "[Other]\r\nPath=1\r\n"},
    {"DelINISection ../none.ini Main", 0, "DelINISection ../none.ini Main 失败", "../none.ini", nullptr},
    {"SetINIString ../cfg.ini New Day YYYYMMDD", 1, "SetINIString ../cfg.ini New Day 20070307 成功", "../cfg.ini",
     "[Main]\r\nDataPath=1\r\nPath=1\r\n[Other]\r\nPath=1\r\n[New]\r\nDay=20070307\r\n"},
    {"SetINIString ../new.ini S File data/YYMMDD.dat", 1, "SetINIString ../new.ini S File data/070307.dat 成功",
     "../new.ini", "[S]\r\nFile=data/070307.dat\r\n"},
    {"SetINIString \"../my dir/x y.ini\" S \"a key\" \"a value\"", 1,
     "SetINIString \"../my dir/x y.ini\" S \"a key\" \"a value\" 成功", "../my dir/x y.ini", "[S]\r\na key=a value\r\n"},
    {"SetINIString local.ini S k 2", 1, "SetINIString local.ini S k 2 成功", "local.ini", "[S]\r\nk=2\r\n"},
    {"DelDir ../data/sub", 1, "", "../data/sub/c.tmp", nullptr},
    {"DelFile ../data/*.tmp", 1, "", "../data/a.tmp", nullptr},
    {"EmptyDir ../data/*.*", 1, "", "../data/sub/deeper/d.dat", nullptr},
    {"TerminateProcess orlmain.exe", 1, "TerminateProcess orlmain.exe 完成", "", nullptr},
    {"CreateProcess ../Bin/orlmain.exe -x", 1, "CreateProcess ../Bin/orlmain.exe -x 完成", "", nullptr},
    {"backup ../cfg.ini", 1, "", "../cfg.ini.bak", nullptr},
    {"Unknown ../cfg.ini", 1, "", "", nullptr},
    {"", 1, "", "", nullptr},
};

TEST(UpdateCommands, EveryVerbGivesItsResultAndLogEntry) {
  for (const VerbCase& c : kVerbs) {
    CommandTree tree;
    CRecordingProcesses processes;
    CUpdateCommands commands(processes);
    commands.date = 20070307;
    EXPECT_EQ(commands.Run(c.command), c.result) << c.command;
    if (*c.log) EXPECT_EQ(tree.LastEntry(), c.log) << c.command;
    else EXPECT_EQ(tree.Entries(), 0u) << c.command << ": " << tree.LastEntry();
    if (*c.file) {
      if (c.content) EXPECT_EQ(tree.Read(c.file), c.content) << c.command;
      else EXPECT_FALSE(tree.Exists(c.file)) << c.command;
    }
    EXPECT_FALSE(tree.Exists("../cfg.ini.tmp~")) << c.command;
  }
}

TEST(UpdateCommands, DeletionsTakeWhatTheyNameAndNothingElse) {
  CommandTree tree;
  CRecordingProcesses processes;
  CUpdateCommands commands(processes);
  EXPECT_EQ(commands.Run("DelFile ../data/*.tmp"), 1);
  EXPECT_TRUE(tree.Exists("../data/keep.dat"));
  EXPECT_TRUE(tree.Exists("../data/sub/c.tmp")) << "DelFile leaves folders";
  EXPECT_EQ(commands.Run("EmptyDir ../data/*.*"), 1);
  EXPECT_TRUE(std::filesystem::is_directory("../data"));
  EXPECT_TRUE(std::filesystem::is_empty("../data"));
  // A link inside the tree is removed, never entered (where the system has links).
  tree.Write("../outside-data/precious.dat", "p");
  std::filesystem::create_directories("../data/sub");
  std::error_code linkError;
  std::filesystem::create_directory_symlink(std::filesystem::absolute("../outside-data"), "../data/sub/link", linkError);
  EXPECT_EQ(commands.Run("DelDir ../data"), 1);
  EXPECT_FALSE(std::filesystem::exists("../data"));
  EXPECT_EQ(tree.Read("../outside-data/precious.dat"), "p");
}

TEST(UpdateCommands, BackupAndRestoreRoundTrip) {
  CommandTree tree;
  tree.Write("../cfg.ini.bak", "older backup");
  CRecordingProcesses processes;
  CUpdateCommands commands(processes);
  ASSERT_EQ(commands.Run("Backup ../cfg.ini"), 1);
  tree.Write("../cfg.ini", "changed");
  EXPECT_EQ(commands.Run("Restore ../cfg.ini"), 1);
  EXPECT_EQ(tree.LastEntry(), "Restore ../cfg.ini 成功！");
  EXPECT_EQ(tree.Read("../cfg.ini"), "[Main]\r\nDataPath=1\r\nPath=1\r\n[Other]\r\nPath=1\r\n");
}

TEST(UpdateCommands, ProcessesAreNamedExactlyAndProgramsLieInTheSuite) {
  CommandTree tree;
  CRecordingProcesses processes;
  CUpdateCommands commands(processes);
  EXPECT_EQ(commands.Run("TerminateProcess orlmain.exe"), 1);
  EXPECT_EQ(commands.Run("CreateProcess \"../my dir/tool.exe\" /q \"a b\""), 1);
  EXPECT_EQ(commands.Run("CreateProcess orlmain.exe"), 1);
  std::vector<std::string> expected = {
      "end orlmain.exe",
      "start ../my dir/tool.exe | \"../my dir/tool.exe\" /q \"a b\"",
      "start orlmain.exe | \"orlmain.exe\"",
  };
  EXPECT_EQ(processes.calls, expected);
}

TEST(UpdateCommands, PathsOutsideTheSuiteRootAreRefusedAndNothingChanges) {
  const char* refused[] = {
      "DelDir \"\"",
      "DelDir ..",
      "DelDir ../..",
      "DelDir ../Bin/../..",
      "DelDir /tmp",
      "DelDir \\tmp",
      "DelDir C:\\Windows",
      "DelDir ../data/../../x",
      "DelFile ../../*.*",
      "DelFile ../*/a.tmp",
      "EmptyDir ../...",
      "EmptyDir \"../data. \"",
      "Backup ../../cfg.ini",
      "Restore c:cfg.ini",
      "DelINIKey /etc/cfg.ini Main Path",
      "DelINISection ../../cfg.ini Main",
      "SetINIString ../../cfg.ini Main Path 1",
      "SetINIString ../cfg.ini \"\" Path 1",
      "CreateProcess /bin/sh -c x",
      "CreateProcess ../../x.exe",
      "CreateProcess \"\"",
      "TerminateProcess ../orlmain.exe",
      "TerminateProcess \"\"",
      // Over-long arguments are refused, never cut to another name.
      "DelFile ../data/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa*.tmp",
      "DelINIKey ../cfg.ini Main "
      "Paaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      "aaaaaaaaaaa",
  };
  for (const char* command : refused) {
    CommandTree tree;
    auto before = tree.TreeWithoutLog();
    CRecordingProcesses processes;
    CUpdateCommands commands(processes);
    EXPECT_EQ(commands.Run(command), 0) << command;
    EXPECT_NE(tree.LastEntry().find("被拒绝："), std::string::npos) << command << ": " << tree.LastEntry();
    auto after = tree.TreeWithoutLog();
    EXPECT_EQ(after, before) << command;
    EXPECT_TRUE(processes.calls.empty()) << command;
    EXPECT_FALSE(tree.Exists("../../cfg.ini")) << command;
  }
}

TEST(UpdateCommands, ResolvedPathsStayBelowTheRoot) {
  struct {
    const char* argument;
    bool pattern;
    const char* path;
  } cases[] = {
      {"../cfg.ini", false, "../cfg.ini"},
      {"..\\sub\\.\\a.ini", false, "../sub/a.ini"},
      {"a//b/../c.ini", false, "a/c.ini"},
      {"../Bin/x.ini", false, "../Bin/x.ini"},
      {"../data/*.t?p", true, "../data/*.t?p"},
      {".", false, "."},
      {"\xC9\xCF\xBA\xA3.ini", false, "\xC9\xCF\xBA\xA3.ini"},
  };
  for (const auto& c : cases) {
    CString path, reason;
    ASSERT_TRUE(ResolveCommandPath(c.argument, c.pattern, path, reason)) << c.argument << ": " << (LPCTSTR)reason;
    EXPECT_EQ(Slashed((LPCTSTR)path), c.path) << c.argument;
  }
  CString path, reason;
  EXPECT_FALSE(ResolveCommandPath("../data/*.tmp", false, path, reason)) << "a pattern where a name is wanted";
}

TEST(UpdateCommands, ASectionStopsAtTheFirstFailureUnlessEveryCommandMustRun) {
  CommandTree tree;
  CIniTextReader index(
      "[S]\r\nMaxCmdNo=3\r\nCMD1=Backup ../cfg.ini\r\nCMD2=Restore ../none.ini\r\nCMD3=SetINIString ../cfg.ini A b "
      "1\r\n[Big]\r\nMaxCmdNo=257\r\nCMD1=SetINIString ../cfg.ini Big b 1\r\n");
  CRecordingProcesses processes;
  CUpdateCommands commands(processes);
  EXPECT_EQ(commands.RunSection(index, "S"), 0);
  EXPECT_EQ(tree.Read("../cfg.ini").find("[A]"), std::string::npos) << "CMD3 must not run";
  EXPECT_EQ(commands.RunSection(index, "S", false), 1);
  EXPECT_NE(tree.Read("../cfg.ini").find("[A]\r\nb=1\r\n"), std::string::npos) << "CMD3 runs";
  EXPECT_EQ(commands.RunSection(index, "Missing"), 1);
  EXPECT_EQ(commands.RunSection(index, "Big"), 0);
  EXPECT_EQ(tree.Read("../cfg.ini").find("[Big]"), std::string::npos);
}

}  // namespace
