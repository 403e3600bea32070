// Installing staged files: backups, the journal and a rollback that leaves the
// installed tree byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "orlenta/Installer.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/tests/TestTree.h"

namespace {

// Fails the n-th copy or the n-th rename of an installed file.
class CFaultyFileSystem : public CInstallFileSystem {
 public:
  // Counts every copy, and fails the one whose number is failCopyAt without calling the real one.
  // Later copies work again, because the counter has moved past the number.
  bool Copy(const char* from, const char* to) override {
    if (++copies == failCopyAt) {
      // A copy that fails half-way leaves a partial target.
      FILE* f = fopen(to, "wb");
      if (f) {
        fputs("partial", f);
        fclose(f);
      }
      return false;
    }
    return CInstallFileSystem::Copy(from, to);
  }
  // Only renames to a name ending in ".bak" are counted, since the counter stands last in the
  // condition. The length is tested first because subtracting 4 from a shorter name's size would
  // wrap round and make substr throw. The fault fires once, so renames made while undoing are
  // carried out for real.
  bool Rename(const char* from, const char* to) override {
    if (std::string(to).size() > 4 && std::string(to).substr(std::string(to).size() - 4) == ".bak" &&
        ++backups == failBackupAt)
      return false;
    return CInstallFileSystem::Rename(from, to);
  }
  // Both counts start at 1 with the first call, so the -1 is never reached and means no fault.
  int copies = 0, failCopyAt = -1, backups = 0, failBackupAt = -1;
};

// A suite with three installed files and four staged ones; the log in UPGRADE.
class CInstallTree : public TestTree {
 public:
  // The log path is shared by the whole process, so the old one is kept and put back by the
  // destructor. With the log in the staging folder, its lines do not show up in Installed().
  CInstallTree() {
    savedLog_ = GetUpdateLogPath();
    SetUpdateLogPath("UPGRADE/update.log");
    Write("../a.dll", "old a");
    Write("../sub/b.dll", "old b");
    Write("../c.dll", "old c");
    Write("../keep.txt", "not in the index");
    Write("UPGRADE/a.dll", "new a");
    Write("UPGRADE/sub/b.dll", "new b");
    Write("UPGRADE/c.dll", "new c");
    Write("UPGRADE/new/d.dll", "new d");
  }
  ~CInstallTree() { SetUpdateLogPath(savedLog_); }

  // Everything outside the staging folder.
  std::map<std::string, std::string> Installed() const {
    auto all = Snapshot();
    // A key that starts with the folder's name is erased, and erase gives the next position;
    // advancing an erased iterator would be invalid.
    for (auto it = all.begin(); it != all.end();)
      it = it->first.rfind("Bin/UPGRADE/", 0) == 0 ? all.erase(it) : std::next(it);
    return all;
  }
  std::string Log() const { return Read("UPGRADE/update.log"); }

 private:
  CString savedLog_;
};

// Entries in the index's order.
std::unique_ptr<CIniTextReader> Index(const std::vector<std::string>& names) {
  // Entries are numbered from 1 in the order given. Size, sum and last field are the same in each,
  // because only the names matter to these tests.
  std::string text = "[FILES]\r\nMaxFileNo=" + std::to_string(names.size()) + "\r\n";
  for (size_t i = 0; i < names.size(); ++i) text += "File" + std::to_string(i + 1) + "=" + names[i] + ",5,0,0\r\n";
  return std::unique_ptr<CIniTextReader>(new CIniTextReader(text));
}

TEST(Install, EveryStagedFileReplacesItsInstalledCopyWithABackup) {
  CInstallTree tree;
  // The old backup must give way to the copy replaced in this run, so "old a" is expected in its
  // place.
  tree.Write("../a.dll.bak", "stale backup of an earlier run");
  // The last name has no staged copy. It is skipped and does not make the run fail.
  auto index = Index({"pkg/a.dll", "pkg/sub/b.dll", "pkg/new/d.dll", "pkg/notstaged.dll"});
  CInstallFileSystem fs;
  CInstaller installer(*index, fs);
  // The result is 1 when the whole run succeeded and 0 when it was refused or undone.
  ASSERT_EQ(installer.ReplaceStagedFiles(), 1);
  EXPECT_EQ(tree.Read("../a.dll"), "new a");
  EXPECT_EQ(tree.Read("../a.dll.bak"), "old a");
  EXPECT_EQ(tree.Read("../sub/b.dll"), "new b");
  EXPECT_EQ(tree.Read("../sub/b.dll.bak"), "old b");
  EXPECT_EQ(tree.Read("../new/d.dll"), "new d");
  // A file that was not installed before has nothing to back up.
  EXPECT_FALSE(tree.Exists("../new/d.dll.bak"));
  EXPECT_FALSE(tree.Exists("../a.dll.bak.old"));
  EXPECT_FALSE(tree.Exists("UPGRADE/a.dll"));
  EXPECT_FALSE(tree.Exists("UPGRADE/new/d.dll"));
  EXPECT_TRUE(tree.Exists("UPGRADE/c.dll")) << "not in the index";
  std::string log = tree.Log();
  EXPECT_NE(log.find("| 备份 ../a.dll 为 ../a.dll.bak 成功\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("| 替换 ../a.dll 成功\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("| 替换 ../new/d.dll 成功"), std::string::npos) << log;
  // The backup has to be complete before the target is written, otherwise there would be nothing
  // to go back to.
  EXPECT_LT(log.find("备份 ../a.dll"), log.find("替换 ../a.dll"));
}

// The numbers follow from the index order a, new/d, c, sub/b. The third copy is c, so two entries
// are complete when it fails. new/d has no installed copy and needs no backup, so the second
// backup is also that of c, again with two entries complete.
TEST(Install, AFailureUndoesEveryStepInReverse) {
  struct Case {
    const char* what;
    int failCopyAt;
    int failBackupAt;
    int completed;
  } cases[] = {
      {"copy of the third entry", 3, -1, 2},
      {"copy of the first entry", 1, -1, 0},
      {"backup of the third entry, the second with an installed copy", -1, 2, 2},
  };
  for (const Case& c : cases) {
    CInstallTree tree;
    // Backups of earlier runs belong to the tree that must come back, both for a file that gets a
    // new backup and for one that is only created.
    tree.Write("../c.dll.bak", "stale backup of c");
    tree.Write("../new/d.dll.bak", "stale backup of d, which is new");
    // Taken after the old backups are written, so the comparison below includes them.
    auto before = tree.Installed();
    auto index = Index({"pkg/a.dll", "pkg/new/d.dll", "pkg/c.dll", "pkg/sub/b.dll"});
    CFaultyFileSystem fs;
    fs.failCopyAt = c.failCopyAt;
    fs.failBackupAt = c.failBackupAt;
    CInstaller installer(*index, fs);
    EXPECT_EQ(installer.ReplaceStagedFiles(), 0) << c.what;
    EXPECT_EQ(tree.Installed(), before) << c.what;
    // This entry had been installed in two of the cases. Staged copies are thus given up only when
    // the whole run has succeeded, and the installation can be tried again.
    EXPECT_TRUE(tree.Exists("UPGRADE/a.dll")) << c.what << ": staged copies stay";
    EXPECT_TRUE(tree.Exists("UPGRADE/c.dll")) << c.what;
    std::string log = tree.Log();
    // The number in brackets is how many entries were complete when the run failed.
    EXPECT_NE(log.find("| 升级时发生错误，执行回滚操作(" + std::to_string(c.completed) + ")"), std::string::npos)
        << c.what << log;
    // When the very first copy fails no entry is complete, so a line about restoring it is not
    // asked for.
    if (c.completed >= 1) {
      EXPECT_NE(log.find("| 恢复 ../a.dll"), std::string::npos) << c.what << log;
    }
  }
}

TEST(Install, AReadOnlyTargetFailsTheInstallationAndNothingChanges) {
  CInstallTree tree;
  // The file that cannot be written comes last, so two entries are already replaced when it fails.
  // This gives the 2 in the log, and the undoing goes through sub/b.dll before a.dll.
  std::filesystem::permissions("../c.dll", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  auto before = tree.Installed();
  auto index = Index({"pkg/a.dll", "pkg/sub/b.dll", "pkg/c.dll"});
  CInstallFileSystem fs;
  EXPECT_EQ(CInstaller(*index, fs).ReplaceStagedFiles(), 0);
  EXPECT_EQ(tree.Installed(), before);
  std::string log = tree.Log();
  EXPECT_NE(log.find("| 替换 ../c.dll 失败"), std::string::npos) << log;
  EXPECT_NE(log.find("| 升级时发生错误，执行回滚操作(2)"), std::string::npos) << log;
  EXPECT_NE(log.find("| 恢复 ../sub/b.dll"), std::string::npos) << log;
  EXPECT_LT(log.find("| 恢复 ../sub/b.dll"), log.find("| 恢复 ../a.dll")) << "undone in reverse";
}

// Names are compared as the paths they map to and without case: "pkg/a.dll" and "pkg/A.DLL" both
// mean the installed a.dll. Each list starts with a good entry, which must not be installed
// either, so the index has to be checked whole before the first step.
TEST(Install, IndexesThatNameAFileTwiceOrLeaveTheTreeAreRefusedWhole) {
  CInstallTree tree;
  struct Case {
    const char* what;
    std::vector<std::string> names;
    const char* logged;
  } cases[] = {
      {"twice", {"pkg/a.dll", "other/sub/b.dll", "pkg/A.DLL"}, "两次列出"},
      {"outside", {"pkg/a.dll", "pkg/../../evil.dll"}, "无效"},
      {"absolute", {"pkg/a.dll", "pkg//etc/evil"}, "无效"},
  };
  for (const Case& c : cases) {
    // The full snapshot is used here, because the staged files must stay as well as the installed
    // ones.
    auto before = tree.Snapshot();
    // The refusal itself is logged, so the log is taken out of both sides of the comparison.
    before.erase("Bin/UPGRADE/update.log");
    auto index = Index(c.names);
    CInstallFileSystem fs;
    CInstaller installer(*index, fs);
    EXPECT_EQ(installer.ReplaceStagedFiles(), 0) << c.what;
    auto after = tree.Snapshot();
    after.erase("Bin/UPGRADE/update.log");
    EXPECT_EQ(after, before) << c.what;
    EXPECT_NE(tree.Log().find(c.logged), std::string::npos) << c.what;
  }
  // The count has no entries behind it. It must end as a failure and not as a successful run that
  // found nothing to install.
  CIniTextReader huge("[FILES]\r\nMaxFileNo=99999999\r\n");
  CInstallFileSystem fs;
  EXPECT_EQ(CInstaller(huge, fs).ReplaceStagedFiles(), 0);
}

}  // namespace
