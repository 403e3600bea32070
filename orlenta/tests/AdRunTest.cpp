// The data-file run over a server in memory: the data index and the area's index,
// names with date macros, a bad checksum, a stop part-way, and the installation
// afterwards with each entry's commands.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "orlenta/AdRun.h"
#include "orlenta/IndexFile.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/tests/RecordingHost.h"

namespace {

// Ending and starting programs do nothing here, so an installation under test cannot touch real
// processes.
class CNoProcesses : public CProcessControl {
 public:
  void Terminate(const char*) override {}
  void Start(const char*, const char*) override {}
};

// Replaces the transport steps of CAdRun with a map from server name to content and leaves the
// order of the run to the base class. Finding an index only remembers its name in found_;
// DownloadIndex then fetches whichever index was found last.
class CMemoryAdRun : public CAdRun {
 public:
  CMemoryAdRun(CRunHost& host, CRunState& state, const AdRunSettings& settings) : CAdRun(host, state, settings) {}
  std::map<std::string, std::string> files;  // by the name the server lists
  bool reachable = true;
  std::vector<std::string> fetched, current;
  // Counts fetches from 1, indexes included; the default of -1 matches no count, so the run is
  // never stopped.
  int stopAfterFetches = -1;

 protected:
  void OpenSession() override {}
  void CloseSession() override {}
  bool FindDataServer() override {
    if (reachable && files.count(kAdIndexName)) return Found(kAdIndexName);
    m_state.errorCode = reachable ? kErrAdMissing : kErrAdNoServer;
    return false;
  }
  bool FindAreaIndex(const CString& name) override {
    if (files.count(name.str())) return Found(name.str());
    m_state.errorCode = kErrAdMissing;
    return false;
  }
  bool IndexRemoteTime(FileSeconds& seconds) override {
    // The same time that Fetch stamps on staged files, so a staged index carries the time the
    // server reports.
    seconds = 1000000000;
    return true;
  }
  bool DownloadIndex(const CString& stagedPath) override { return Fetch(found_, stagedPath); }
  void ShowIndexUnchanged(const CString&) override {}
  bool DownloadFile(const CString& name, const CString& stagedPath) override { return Fetch(name.str(), stagedPath); }
  void ShowCurrent(const CString& installed) override { current.push_back(installed.str()); }

 private:
  bool Found(const std::string& name) {
    found_ = name;
    return true;
  }
  bool Fetch(const std::string& name, const CString& stagedPath) {
    fetched.push_back(name);
    // The stop is raised while this fetch is under way, and the file is still written below. With
    // stopAfterFetches at 2, the second file is therefore staged completely.
    if ((int)fetched.size() == stopAfterFetches) m_state.stopRequested = 1;
    auto it = files.find(name);
    if (it == files.end()) {
      m_state.errorCode = kErrMissing;
      return false;
    }
    // fopen creates no folders, and a staged path can lie in a subfolder such as UPGRADE/data.
    MakeDirs(DirOfPath(stagedPath));
    FILE* f = fopen(stagedPath, "wb");
    fwrite(it->second.data(), 1, it->second.size(), f);
    fclose(f);
    SetFileWriteTime(stagedPath, 1000000000);
    return true;
  }
  std::string found_;
};

// The area name as GBK bytes, independent of the encoding of this source file.
const char kArea[] = "\xC9\xCF\xBA\xA3";  // 上海

class AdRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log path is shared by the whole program, so it is saved here and put back in TearDown
    // for the tests that follow.
    savedLog_ = GetUpdateLogPath();
    SetUpdateLogPath("UPGRADE/update.log");
    settings_.area = kArea;
    settings_.date = 20070307;
    // Already holds the content the data index lists for ad/data/same.dat, so the run should
    // report it as current and not fetch it.
    tree_.Write("../data/same.dat", "same");
    tree_.Write("../cfg.ini", "[Data]\r\n");
  }
  void TearDown() override { SetUpdateLogPath(savedLog_); }

  // The data index: a file of the day, a current one, one with a wrong sum, and
  // the commands of the first.
  void Publish(CMemoryAdRun& run) {
    run.files["ad/data/day20070307.dat"] = "of the day";
    run.files["ad/data/same.dat"] = "same";
    // Nine bytes, just as the index lists, but the listed sum is that of another text, so only the
    // checksum gives this file away.
    run.files["ad/data/bad.dat"] = "corrupted";
    run.files["ad/data/area.dat"] = "area";
    std::string body = "[UPDATE]\r\n[FILES]\r\nMaxFileNo=3\r\n"
                       "File1=ad/data/dayYYYYMMDD.dat,10," + CrcOf("of the day") + ",0\r\n"
                       "File2=ad/data/same.dat,4," + CrcOf("same") + ",0\r\n"
                       "File3=ad/data/bad.dat,9," + CrcOf("what was published") + ",0\r\n"
                       "[File1]\r\nMaxCmdNo=3\r\nCMD1=SetINIString ../cfg.ini Data Day YYYYMMDD\r\n"
                       "CMD2=Restore ../none.dat\r\nCMD3=SetINIString ../cfg.ini Data After 1\r\n";
    run.files[kAdIndexName] = SignedIndex("", body);
    run.files[std::string(kArea) + ".ini"] =
        SignedIndex("", "[UPDATE]\r\n[FILES]\r\nMaxFileNo=1\r\nFile1=ad/data/area.dat,4," + CrcOf("area") + ",0\r\n");
  }
  // Installs from the staged index on disk, not from the run object. The index must exist, since
  // the reader is used without a check. The date goes in twice: to the commands and to
  // InstallAdFiles.
  void Install(const std::string& stagedIndex) {
    std::unique_ptr<CIniTextReader> index(CIniTextReader::FromFile(stagedIndex.c_str()));
    CNoProcesses processes;
    CUpdateCommands commands(processes);
    commands.date = 20070307;
    InstallAdFiles(*index, commands, 20070307);
  }

  TestTree tree_;
  CRecordingHost host_;
  CRunState state_;
  AdRunSettings settings_;
  CString savedLog_;
};

TEST_F(AdRun, BothIndexesStageTheirVerifiedFilesAndTheInstallationRunsEveryCommand) {
  CMemoryAdRun run(host_, state_, settings_);
  Publish(run);
  run.Execute();
  // The data index comes first, then its files in order, then the area's index and file. The file
  // same.dat is left out as current, while bad.dat appears because its sum can only be checked
  // once it has been fetched.
  std::vector<std::string> expected = {kAdIndexName, "ad/data/day20070307.dat", "ad/data/bad.dat",
                                       std::string(kArea) + ".ini", "ad/data/area.dat"};
  EXPECT_EQ(run.fetched, expected);
  EXPECT_EQ(run.current, std::vector<std::string>{"../data/same.dat"});
  EXPECT_EQ(host_.posted, std::vector<int>{kMsgAdDone});
  // The error from bad.dat outlasts the area's files, which were fetched without trouble after it.
  EXPECT_EQ(state_.errorCode.load(), kErrChecksum);
  EXPECT_TRUE(tree_.Exists("UPGRADE/data/day20070307.dat"));
  EXPECT_FALSE(tree_.Exists("UPGRADE/data/bad.dat")) << "a file with the wrong sum is deleted";
  EXPECT_NE(tree_.Read("UPGRADE/update.log").find("| 下载 UPGRADE/data/bad.dat 文件CRC校验错！"), std::string::npos);

  // A stale staged copy that no run verified.
  tree_.Write("UPGRADE/data/bad.dat", "stale");
  Install(kStagedAdIndex);
  Install(std::string("UPGRADE/") + kArea + ".ini");
  EXPECT_EQ(tree_.Read("../data/day20070307.dat"), "of the day");
  EXPECT_EQ(tree_.Read("../data/area.dat"), "area");
  EXPECT_FALSE(tree_.Exists("../data/bad.dat")) << "only a verified copy is installed";
  EXPECT_FALSE(tree_.Exists("UPGRADE/data/bad.dat"));
  // Installing takes the staged copy away, just as refusing bad.dat does.
  EXPECT_FALSE(tree_.Exists("UPGRADE/data/day20070307.dat"));
  // The file began with only its section line, so both keys come from the commands. Day shows the
  // date macro filled in; After shows that CMD3 ran although CMD2 names a file this test never
  // creates.
  EXPECT_EQ(tree_.Read("../cfg.ini"), "[Data]\r\nDay=20070307\r\nAfter=1\r\n") << "every command runs";
}

TEST_F(AdRun, ARunWithoutTheDataIndexLooksForNoAreaIndex) {
  for (bool reachable : {true, false}) {
    // Host and state are new for each pass; those of the fixture would carry the first pass's
    // message and error code into the second.
    CRecordingHost host;
    CRunState state;
    CMemoryAdRun run(host, state, settings_);
    Publish(run);
    // The area's index stays published, so an empty fetch list shows that the run did not go on to
    // it.
    run.files.erase(kAdIndexName);
    run.reachable = reachable;
    run.Execute();
    EXPECT_TRUE(run.fetched.empty());
    EXPECT_EQ(state.errorCode.load(), reachable ? kErrAdMissing : kErrAdNoServer);
    EXPECT_EQ(host.posted, std::vector<int>{kMsgAdDone});
  }
}

TEST_F(AdRun, AStopPartWayKeepsWhatWasVerified) {
  CMemoryAdRun run(host_, state_, settings_);
  Publish(run);
  // The first fetch is the data index and the second the file of the day, so the stop falls before
  // bad.dat.
  run.stopAfterFetches = 2;
  run.Execute();
  EXPECT_EQ(run.fetched.size(), 2u) << "nothing after the stop, no area index";
  Install(kStagedAdIndex);
  EXPECT_EQ(tree_.Read("../data/day20070307.dat"), "of the day");
}

TEST_F(AdRun, AnIndexWithTheWrongSumIsDeletedAndTheOtherStillCounts) {
  CMemoryAdRun run(host_, state_, settings_);
  Publish(run);
  // Added after the index was signed, so its content no longer matches its own sum.
  run.files[kAdIndexName] += "tampered=1\r\n";
  run.Execute();
  EXPECT_FALSE(tree_.Exists(kStagedAdIndex));
  // Unlike a data index that cannot be found, one that fails its sum does not keep the area's
  // index from being tried.
  EXPECT_TRUE(tree_.Exists("UPGRADE/data/area.dat"));
  EXPECT_NE(tree_.Read("UPGRADE/update.log").find("升级配置文件CRC校验错误！"), std::string::npos);
}

TEST(AdRunArea, TheAreaMustBeAPlainFileName) {
  struct {
    const char* area;
    const char* name;
  } cases[] = {
      {kArea, "\xC9\xCF\xBA\xA3.ini"}, {"beijing", "beijing.ini"}, {"", nullptr},   {"..", nullptr},
      {"../x", nullptr},               {"a\\b", nullptr},         {"c:", nullptr}, {"*", nullptr},
  };
  // A null name marks an area that must be refused: empty, a parent folder, a path, a drive or a
  // wildcard. An accepted area gains .ini, so beijing becomes beijing.ini.
  for (const auto& c : cases) {
    CString name;
    EXPECT_EQ(AreaIndexName(c.area, name), c.name != nullptr) << c.area;
    if (c.name) {
      EXPECT_STREQ(name, c.name);
    }
  }
}

}  // namespace
