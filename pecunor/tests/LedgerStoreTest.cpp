// Writing through a temporary file, keeping damaged originals, and reading.
#include <gtest/gtest.h>
#include <filesystem>

#include "pecunor/LedgerStore.h"
#include "pecunor/tests/LedgerTestSupport.h"

namespace {

TEST(LedgerStore, AFailedWriteLeavesTheTargetAsItWas) {
  ScratchSuite suite;
  std::string target = suite.Path("Invest/Transaction.vtl");
  suite.Write("Invest/Transaction.vtl", "old bytes");
  ASSERT_TRUE(WriteFileReplacing(target.c_str(), "new bytes"));
  EXPECT_EQ(suite.Read("Invest/Transaction.vtl"), "new bytes");
  EXPECT_FALSE(suite.Exists("Invest/Transaction.vtl.new"));
  // The temporary file cannot be made: nothing changes.
  std::filesystem::create_directory(target + ".new");
  EXPECT_FALSE(WriteFileReplacing(target.c_str(), "lost"));
  EXPECT_EQ(suite.Read("Invest/Transaction.vtl"), "new bytes");
  // Nor can the target be replaced (a folder of its name): the temporary file goes.
  std::filesystem::remove(target + ".new");
  std::string folder = suite.Path("Invest/Folder");
  std::filesystem::create_directories(folder + "/x");
  EXPECT_FALSE(WriteFileReplacing(folder.c_str(), "lost"));
  EXPECT_FALSE(suite.Exists("Invest/Folder.new"));
}

TEST(LedgerStore, TheFirstWriteOverADamagedFileKeepsTheOriginalBesideIt) {
  ScratchSuite suite;
  std::string path = suite.Path("Invest/StockCurInfo.vtl");
  std::string original(57, '\x11');  // not a multiple of 28
  suite.Write("Invest/StockCurInfo.vtl", original);
  suite.Write("Invest/StockCurInfo.vtl.damaged", "an older kept copy");
  CLedgerStore store;
  store.MarkDamaged(path.c_str());
  CString kept;
  ASSERT_TRUE(store.Write(path.c_str(), std::string(56, '\x22'), &kept));
  EXPECT_EQ(kept, CString((path + ".damaged2").c_str()));
  EXPECT_EQ(suite.Read("Invest/StockCurInfo.vtl.damaged2"), original);
  EXPECT_EQ(suite.Read("Invest/StockCurInfo.vtl.damaged"), "an older kept copy");
  EXPECT_EQ(suite.Read("Invest/StockCurInfo.vtl"), std::string(56, '\x22'));
  // Later writes replace the now whole file without keeping more copies.
  ASSERT_TRUE(store.Write(path.c_str(), "x", &kept));
  EXPECT_TRUE(kept.IsEmpty());
  EXPECT_FALSE(suite.Exists("Invest/StockCurInfo.vtl.damaged3"));
  EXPECT_NE(KeptOriginalMessage(path.c_str(), (path + ".damaged2").c_str()).Find(".damaged2"), -1);
}

TEST(LedgerStore, ReadingAndTheWritableTestNeverCreateFiles) {
  ScratchSuite suite;
  std::string bytes;
  std::string missing = suite.Path("Invest/Parameter.vtl");
  EXPECT_EQ(ReadWholeFile(missing.c_str(), bytes), FileRead::kMissing);
  EXPECT_EQ(ReadWholeFile(suite.Path("NoFolder/x").c_str(), bytes), FileRead::kMissing);
  EXPECT_FALSE(CanOpenForWriting(missing.c_str()));
  EXPECT_FALSE(suite.Exists("Invest/Parameter.vtl"));
  suite.Write("Invest/Parameter.vtl", std::string(300, 'p'));
  EXPECT_TRUE(CanOpenForWriting(missing.c_str()));
  EXPECT_EQ(suite.Read("Invest/Parameter.vtl"), std::string(300, 'p'));  // not truncated
  EXPECT_EQ(ReadWholeFile(missing.c_str(), bytes), FileRead::kRead);
  EXPECT_EQ(bytes.size(), 300u);
  EXPECT_TRUE(CreateFolder(suite.Path("Invest").c_str()));  // an existing folder is fine
}

}  // namespace
