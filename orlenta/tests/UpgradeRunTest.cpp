// The run's decisions over a server that lives in memory: what is current,
// staged or fetched, install-only runs, checksum failures and the upgrader's own
// file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "orlenta/Checksum.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/UpgradeRun.h"
#include "orlenta/tests/RecordingHost.h"

namespace {

class CMemoryRun : public CUpgradeRun {
 public:
  CMemoryRun(CRunHost& host, CRunState& state, const RunSettings& settings) : CUpgradeRun(host, state, settings) {}
  std::map<std::string, std::string> files;  // by the name the index gives
  bool hasIndex = true;
  FileSeconds indexTime = 1000000000;
  std::vector<std::string> fetched;

 protected:
  void OpenSession() override {}
  void CloseSession() override {}
  bool FindIndexServer() override {
    if (hasIndex) return true;
    m_state.errorCode = kErrMissing;
    return false;
  }
  bool IndexRemoteTime(FileSeconds& seconds) override {
    seconds = indexTime;
    return true;
  }
  bool DownloadIndex(const CString& stagedPath) override {
    bool ok = DownloadFile(kIndexName, stagedPath);
    SetFileWriteTime(stagedPath, indexTime);
    return ok;
  }
  void ShowIndexUnchanged(const CString&) override {}
  bool DownloadFile(const CString& name, const CString& stagedPath) override {
    fetched.push_back(name.str());
    auto it = files.find(name.str());
    if (it == files.end()) {
      m_state.errorCode = kErrMissing;
      return false;
    }
    MakeDirs(DirOfPathOf(stagedPath).c_str());
    FILE* f = fopen(stagedPath, "wb");
    fwrite(it->second.data(), 1, it->second.size(), f);
    fclose(f);
    m_state.errorCode = kErrNone;
    return true;
  }
  bool LogsSelfStaged() const override { return true; }

 private:
  static std::string DirOfPathOf(const CString& p) {
    std::string s = p.str();
    size_t cut = s.find_last_of('/');
    return cut == std::string::npos ? "" : s.substr(0, cut + 1);
  }
};

// A suite with an installed tree, a server with an index over three files, and
// the log in UPGRADE.
class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLog_ = GetUpdateLogPath();
    SetUpdateLogPath("UPGRADE/update.log");
    tree_.Write("../a.dll", "a v1");
    tree_.Write("../b.dll", "b v1");
    tree_.Write("orlenta.exe", "upgrader v1");
    serverFiles_ = {{"pkg/a.dll", "a v2"}, {"pkg/b.dll", "b v1"}, {"pkg/new/c.dll", "c v1"}};
  }
  void TearDown() override { SetUpdateLogPath(savedLog_); }

  void Publish(CMemoryRun& run, const std::string& selfCrc = "") {
    std::string body = "[UPDATE]\r\nUpdateLevel=1\r\n[FILES]\r\nMaxFileNo=" + std::to_string(serverFiles_.size()) +
                       "\r\n";
    int k = 1;
    for (auto& f : serverFiles_)
      body += "File" + std::to_string(k++) + "=" + f.first + "," + std::to_string(f.second.size()) + "," +
              CrcOf(f.second) + ",0\r\n";
    run.files = serverFiles_;
    run.files[kIndexName] = SignedIndex(selfCrc.empty() ? "" : "SelfCRC=" + selfCrc + "\r\n", body);
  }

  TestTree tree_;
  CRecordingHost host_;
  CRunState state_;
  RunSettings settings_;
  std::map<std::string, std::string> serverFiles_;
  CString savedLog_;
};

TEST_F(Run, StagesWhatDiffersAndLeavesTheInstalledTreeAlone) {
  state_.startupMode = 0;
  CMemoryRun run(host_, state_, settings_);
  Publish(run);
  auto installedBefore = tree_.Snapshot("..");
  run.Execute();
  EXPECT_EQ(run.fetched, (std::vector<std::string>{kIndexName, "pkg/a.dll", "pkg/new/c.dll"}));
  EXPECT_EQ(tree_.Read("UPGRADE/a.dll"), "a v2");
  EXPECT_EQ(tree_.Read("UPGRADE/new/c.dll"), "c v1");
  EXPECT_FALSE(tree_.Exists("UPGRADE/b.dll"));
  EXPECT_EQ(tree_.Read("../a.dll"), "a v1");
  EXPECT_EQ(state_.newFiles.load(), 1);
  EXPECT_EQ(state_.downloadFailed.load(), 0);
  EXPECT_EQ(host_.posted, (std::vector<int>{kMsgUpgradeDone}));
  EXPECT_NE(std::find(host_.line2.begin(), host_.line2.end(), "\n您计算机上的 ../b.dll 已经和服务器上一致！"),
            host_.line2.end());

  // The next run finds the index unchanged and every file staged: nothing is fetched.
  CRunState again;
  again.startupMode = 0;
  CMemoryRun second(host_, again, settings_);
  Publish(second);
  second.Execute();
  EXPECT_TRUE(second.fetched.empty());
  EXPECT_EQ(again.newFiles.load(), 1) << "staged files still count as new";
}

TEST_F(Run, AStartUpRunAsksForTheMainProgramFirst) {
  CMemoryRun run(host_, state_, settings_);
  Publish(run);
  run.Execute();
  ASSERT_EQ(host_.posted.size(), 2u);
  EXPECT_EQ(host_.posted[0], kMsgStartMainProgram);
  EXPECT_EQ(host_.posted[1], kMsgUpgradeDone);
}

TEST_F(Run, AMissingInstalledFileIsNeverCurrentNotEvenWhenEmpty) {
  serverFiles_ = {{"pkg/empty.dat", ""}};
  state_.startupMode = 0;
  CMemoryRun run(host_, state_, settings_);
  Publish(run);
  run.Execute();
  EXPECT_EQ(run.fetched, (std::vector<std::string>{kIndexName, "pkg/empty.dat"}));
  EXPECT_TRUE(tree_.Exists("UPGRADE/empty.dat"));
  EXPECT_EQ(state_.newFiles.load(), 1);
  EXPECT_EQ(DecideEntry("../empty.dat", "UPGRADE/empty.dat", "0"), kEntryStaged);
  tree_.Write("../empty.dat", "");
  EXPECT_EQ(DecideEntry("../empty.dat", "UPGRADE/empty.dat", "0"), kEntryCurrent);
  EXPECT_EQ(DecideEntry("../none.dat", "UPGRADE/none.dat", "0"), kEntryDownload);
}

TEST_F(Run, AFileThatFailsItsChecksumEndsTheRunAndIsDeleted) {
  state_.startupMode = 0;
  CMemoryRun run(host_, state_, settings_);
  Publish(run);
  run.files["pkg/a.dll"] = "a v2 damaged";
  run.Execute();
  EXPECT_FALSE(tree_.Exists("UPGRADE/a.dll"));
  EXPECT_EQ(state_.downloadFailed.load(), 1);
  EXPECT_EQ(state_.errorCode.load(), kErrChecksum);
  EXPECT_EQ(run.fetched.size(), 2u) << "the loop ends at the failure";
  EXPECT_NE(tree_.Read("UPGRADE/update.log").find("| 下载 UPGRADE/a.dll 文件CRC校验错！"), std::string::npos);
}

TEST_F(Run, ABadIndexIsDeletedAndNothingIsCompared) {
  state_.startupMode = 0;
  CMemoryRun run(host_, state_, settings_);
  Publish(run);
  run.files[kIndexName] += "; added after signing\r\n";
  run.Execute();
  EXPECT_FALSE(tree_.Exists("UPGRADE/UpdateFiles.ini"));
  EXPECT_EQ(state_.errorCode.load(), kErrChecksum);
  EXPECT_EQ(state_.newFiles.load(), 0);
  EXPECT_EQ(run.fetched.size(), 1u);
  EXPECT_NE(tree_.Read("UPGRADE/update.log").find("| 升级配置文件CRC校验错误！"), std::string::npos);
}

TEST_F(Run, IndexNamesOutsideTheSuiteFailTheRunLikeAFailedDownload) {
  serverFiles_ = {{"pkg/a.dll", "a v2"}, {"pkg/../../outside.dll", "evil"}};
  state_.startupMode = 0;
  CMemoryRun run(host_, state_, settings_);
  Publish(run);
  run.Execute();
  EXPECT_EQ(state_.downloadFailed.load(), 1);
  EXPECT_FALSE(tree_.Exists("../../outside.dll"));
  EXPECT_NE(tree_.Read("UPGRADE/update.log").find("无效"), std::string::npos);
}

TEST_F(Run, AnInstallOnlyRunFetchesNothingAndReportsAFileNotStaged) {
  CMemoryRun first(host_, state_, settings_);
  Publish(first);
  state_.startupMode = 0;
  first.Execute();  // stages a.dll and c.dll
  ASSERT_EQ(state_.newFiles.load(), 1);

  tree_.Write("../b.dll", "b changed by hand");  // now b differs and is not staged
  CRunState startup;
  RunSettings pending;
  pending.status = 1;
  CRecordingHost host;
  CMemoryRun run(host, startup, pending);
  Publish(run);
  run.Execute();
  EXPECT_TRUE(run.fetched.empty());
  EXPECT_EQ(startup.errorCode.load(), kErrChecksum);
  EXPECT_EQ(startup.incomplete.load(), 1);
  EXPECT_EQ(startup.newFiles.load(), 1);
  EXPECT_EQ(host.posted, (std::vector<int>{kMsgStartMainProgram, kMsgUpgradeDone}));

  // With every file staged the install-only run confirms the set.
  tree_.Write("../b.dll", "b v1");
  CRunState whole;
  CRecordingHost host2;
  CMemoryRun confirm(host2, whole, pending);
  Publish(confirm);
  confirm.Execute();
  EXPECT_EQ(whole.incomplete.load(), 0);
  EXPECT_EQ(whole.newFiles.load(), 1);
  EXPECT_EQ(whole.errorCode.load(), kErrNone);
  EXPECT_EQ(host2.posted, (std::vector<int>{kMsgUpgradeDone}));
}

TEST_F(Run, TheUpgradersOwnFile) {
  const std::string newSelf = "upgrader v2";
  state_.startupMode = 0;
  {
    CMemoryRun run(host_, state_, settings_);
    Publish(run, CrcOf(newSelf));
    run.files[kSelfName] = newSelf;
    run.Execute();
    EXPECT_EQ(state_.selfUpdatePending.load(), 1);
    EXPECT_EQ(tree_.Read(kStagedSelf), newSelf);
    EXPECT_EQ(tree_.Read("orlenta.exe"), "upgrader v1");
    EXPECT_NE(tree_.Read("UPGRADE/update.log").find("| 下载 UPGRADE//orlenta.exe 文件成功！"), std::string::npos);
  }
  {
    CRunState state;
    state.startupMode = 0;
    CMemoryRun run(host_, state, settings_);
    Publish(run, CrcOf(newSelf));
    run.Execute();
    EXPECT_EQ(state.selfUpdatePending.load(), 1) << "a staged copy that matches needs no transfer";
    EXPECT_EQ(std::count(run.fetched.begin(), run.fetched.end(), kSelfName), 0);
  }
  {
    // A copy whose replacement did not take is not offered again, nor fetched.
    CRunState state;
    state.startupMode = 0;
    RunSettings failed = settings_;
    failed.selfFailedCrc = CrcOf(newSelf).c_str();
    CMemoryRun run(host_, state, failed);
    Publish(run, CrcOf(newSelf));
    run.files[kSelfName] = newSelf;
    RemoveFile(kStagedSelf);
    run.Execute();
    EXPECT_EQ(state.selfUpdatePending.load(), 0);
    EXPECT_EQ(std::count(run.fetched.begin(), run.fetched.end(), kSelfName), 0);
    CMemoryRun again(host_, state, settings_);
    Publish(again, CrcOf(newSelf));
    again.files[kSelfName] = newSelf;
    again.Execute();
    ASSERT_EQ(state.selfUpdatePending.load(), 1) << "without the mark the copy is fetched again";
  }
  {
    CRunState state;
    state.startupMode = 0;
    CMemoryRun run(host_, state, settings_);
    run.indexTime += 60;  // a new index on the server
    Publish(run, CrcOf("upgrader v1"));
    run.Execute();
    EXPECT_EQ(state.selfUpdatePending.load(), 0) << "the running copy is current";
  }
  {
    RemoveFile(kStagedSelf);
    CRunState state;
    state.startupMode = 0;
    CMemoryRun run(host_, state, settings_);
    run.indexTime += 120;
    Publish(run, CrcOf(newSelf));
    run.files[kSelfName] = "upgrader v2 damaged";
    run.Execute();
    EXPECT_EQ(state.selfUpdatePending.load(), 0);
    EXPECT_FALSE(tree_.Exists(kStagedSelf));
    EXPECT_EQ(state.downloadFailed.load(), 0) << "the upgrader's own file never fails the run";
  }
}

}  // namespace
