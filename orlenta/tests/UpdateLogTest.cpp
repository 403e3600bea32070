// The upgrade log: the entry form, texts with "%" in them, the limit, and writers
// on several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "orlenta/UpdateLog.h"
#include "orlenta/tests/TestTree.h"

namespace {

class UpdateLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetUpdateLogPath();
    SetUpdateLogPath("UPGRADE/update.log");
  }
  void TearDown() override { SetUpdateLogPath(saved_); }
  TestTree tree_;
  CString saved_;
};

TEST(UpdateLog, EntriesCarryMonthDayYearAndTime) {
  struct tm when = {};
  when.tm_year = 107;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  EXPECT_STREQ(FormatLogEntry(when, "替换 ../a.dll 成功"), "03/07/07 14:05:09| 替换 ../a.dll 成功");
  std::string longMessage(2000, 'x');
  EXPECT_EQ(FormatLogEntry(when, longMessage.c_str()).GetLength(), kMaxLogEntry);
  std::string gbk;
  for (int i = 0; i < 600; ++i) gbk += "\xC9\xCF";
  CString cut = FormatLogEntry(when, gbk.c_str());
  EXPECT_EQ((cut.GetLength() - 19) % 2, 0) << "19 bytes of stamp and whole characters";
  EXPECT_LE(cut.GetLength(), kMaxLogEntry);
}

TEST_F(UpdateLogFile, EachEntryFollowsALineEndAndTextsStayTexts) {
  WriteUpdateLog("替换 %s 成功", "../100%s%n.dll");
  WriteUpdateLog("升级配置文件CRC校验错！");
  std::string log = tree_.Read("UPGRADE/update.log");
  ASSERT_EQ(log.substr(0, 2), "\r\n");
  size_t second = log.find("\r\n", 2);
  ASSERT_NE(second, std::string::npos);
  std::string first = log.substr(2, second - 2);
  EXPECT_EQ(first.substr(8, 1), " ");
  EXPECT_EQ(first.substr(17, 2), "| ");
  EXPECT_EQ(first.substr(19), "替换 ../100%s%n.dll 成功");
  EXPECT_EQ(log.substr(second + 2 + 19), "升级配置文件CRC校验错！");
  EXPECT_NE(log.back(), '\n') << "no line end after the last entry";
  DeleteUpdateLog();
  EXPECT_FALSE(tree_.Exists("UPGRADE/update.log"));
}

TEST_F(UpdateLogFile, WritersOnSeveralThreadsLoseNothing) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 50; ++i) WriteUpdateLog("writer %d entry %d", t, i);
    });
  for (auto& w : writers) w.join();
  std::string log = tree_.Read("UPGRADE/update.log");
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 50; ++i) {
      std::string text = "| writer " + std::to_string(t) + " entry " + std::to_string(i);
      size_t at = (log + "\r\n").find(text + "\r\n");
      EXPECT_NE(at, std::string::npos) << text;
    }
}

TEST_F(UpdateLogFile, AMissingFolderDropsTheEntryAtOnce) {
  SetUpdateLogPath("nowhere/update.log");
  WriteUpdateLog("lost");
  EXPECT_FALSE(tree_.Exists("nowhere/update.log"));
}

}  // namespace
