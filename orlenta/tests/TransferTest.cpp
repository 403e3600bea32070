// One download into a staged copy: complete only at a read of 0 bytes and at the
// promised size; nothing partial is ever left where the staged copy belongs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orlenta/FileOps.h"
#include "orlenta/Transfer.h"
#include "orlenta/tests/RecordingHost.h"

namespace {

// Serves bytes in reads of at most `chunk`; can fail or stop the run at a read.
class CScriptedSource : public CTransferSource {
 public:
  explicit CScriptedSource(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Read(void* buffer, unsigned size, unsigned& got) override {
    ++reads;
    if (onRead) onRead(reads);
    if (failAtRead == reads) return false;
    size_t n = std::min<size_t>({size, chunk, bytes_.size() - pos_});
    memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    got = (unsigned)n;
    return true;
  }
  int reads = 0;
  int failAtRead = -1;
  size_t chunk = 1 << 30;
  std::function<void(int)> onRead;

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

TransferInfo Info(const char* path, long long size) {
  TransferInfo info;
  info.localPath = path;
  info.statusName = "pkg/a.dll";
  info.progressName = "a.dll";
  info.expectedSize = size;
  return info;
}

TEST(Transfer, AFileOfExactly512BytesEndsAtTheThirdRead) {
  TestTree tree;
  CRecordingHost host;
  CRunState state;
  CScriptedSource source(std::string(512, 'z'));
  TransferInfo info = Info("UPGRADE/sub/a.dll", 512);
  info.hasRemoteTime = true;
  info.remoteTime = 1173261909;  // 2007-03-07 10:05:09 UTC
  ASSERT_EQ(TransferFile(host, state, source, info), 1);
  EXPECT_EQ(source.reads, 3);
  EXPECT_EQ(tree.Read("UPGRADE/sub/a.dll"), std::string(512, 'z'));
  EXPECT_FALSE(tree.Exists("UPGRADE/sub/a.dll.part"));
  EXPECT_EQ(state.errorCode.load(), kErrNone);
  FileSeconds t = 0;
  ASSERT_TRUE(GetFileWriteTime("UPGRADE/sub/a.dll", t));
  EXPECT_EQ(t, 1173261909);
  EXPECT_EQ(host.line1.back(), "下载 pkg/a.dll成功");
  EXPECT_EQ(host.downloaded.front(), "下载 pkg/a.dll成功");
  EXPECT_EQ(host.line2.back(), "正在下载\na.dll\n总共：512字节\n已下载：512字节(100%)");
  EXPECT_EQ(host.progressUpper, 512);
  EXPECT_EQ(host.progressPos, 512);
  EXPECT_EQ(host.paused, 2 * kTransferPauseMs);
}

TEST(Transfer, FailuresLeaveTheStagedCopyAsItWas) {
  struct Case {
    const char* what;
    std::string served;
    long long promised;
    int failAtRead;
    int stopAtRead;
    int errorCode;
  } cases[] = {
      {"short body", std::string(300, 'n'), 1000, -1, -1, kErrConnectOrRead},
      {"longer than promised", std::string(1300, 'n'), 1000, -1, -1, kErrConnectOrRead},
      {"read fails mid-file", std::string(1000, 'n'), 1000, 3, -1, kErrConnectOrRead},
      {"stopped mid-file", std::string(1000, 'n'), 1000, -1, 2, kErrStopped},
  };
  for (const Case& c : cases) {
    TestTree tree;
    tree.Write("UPGRADE/a.dll", "the older staged copy");
    CRecordingHost host;
    CRunState state;
    CScriptedSource source(c.served);
    source.failAtRead = c.failAtRead;
    source.onRead = [&](int read) {
      if (read == c.stopAtRead) state.stopRequested = 1;
    };
    EXPECT_EQ(TransferFile(host, state, source, Info("UPGRADE/a.dll", c.promised)), 0) << c.what;
    EXPECT_EQ(state.errorCode.load(), c.errorCode) << c.what;
    EXPECT_EQ(tree.Read("UPGRADE/a.dll"), "the older staged copy") << c.what;
    EXPECT_FALSE(tree.Exists("UPGRADE/a.dll.part")) << c.what;
    for (const std::string& line : host.line1) EXPECT_EQ(line.find("成功"), std::string::npos) << c.what;
    EXPECT_TRUE(host.downloaded.empty()) << c.what;
  }
}

TEST(Transfer, UnknownAndZeroSizesNeedNoDivision) {
  TestTree tree;
  CRecordingHost host;
  CRunState state;
  CScriptedSource unknown(std::string(700, 'u'));
  TransferInfo info = Info("UPGRADE/u.bin", -1);
  info.percentDecimals = 2;
  ASSERT_EQ(TransferFile(host, state, unknown, info), 1);
  EXPECT_EQ(tree.Read("UPGRADE/u.bin").size(), 700u);
  EXPECT_EQ(host.line2.back(), "正在下载\na.dll\n总共：0字节\n已下载：700字节(100.00%)");
  CScriptedSource empty("");
  ASSERT_EQ(TransferFile(host, state, empty, Info("UPGRADE/empty.bin", 0)), 1);
  EXPECT_TRUE(tree.Exists("UPGRADE/empty.bin"));
  EXPECT_EQ(tree.Read("UPGRADE/empty.bin"), "");
}

TEST(Transfer, AStagedPathThatCannotBeCreatedFails) {
  TestTree tree;
  tree.Write("UPGRADE/blocker", "a file where a folder should be");
  CRecordingHost host;
  CRunState state;
  CScriptedSource source("abc");
  EXPECT_EQ(TransferFile(host, state, source, Info("UPGRADE/blocker/a.dll", 3)), 0);
  EXPECT_EQ(state.errorCode.load(), kErrLocalWrite);
  EXPECT_EQ(source.reads, 0);
  EXPECT_TRUE(host.downloaded.empty());
}

}  // namespace
