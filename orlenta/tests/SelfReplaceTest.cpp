// The self-replacement batch: what it copies where, in which order, and how paths
// with blanks and "%" are written.
#include <gtest/gtest.h>

#include <string>

#include "orlenta/SelfReplace.h"

namespace {

// Pins the whole batch text, because the order of its lines carries the meaning. The copy is tried
// up to ten times, about a second apart, and the staged file is deleted only after a copy that
// worked. Both outcomes reach the restart, and the batch deletes itself last.
TEST(SelfReplace, TheBatchCopiesRetriesAndRestartsInTheWorkingDirectory) {
  std::string batch = SelfReplaceBatch("D:\\Suite 1\\Bin\\UPGRADE\\orlenta.exe", "D:\\Suite 1\\Bin\\orlenta.exe",
                                       "D:\\Suite 1\\Bin");
  EXPECT_EQ(batch,
            "@echo off\r\n"
            "set n=0\r\n"
            ":retry\r\n"
            "copy /Y \"D:\\Suite 1\\Bin\\UPGRADE\\orlenta.exe\" \"D:\\Suite 1\\Bin\\orlenta.exe\" > nul 2> nul\r\n"
            "if not errorlevel 1 goto copied\r\n"
            "set /a n=n+1\r\n"
            "if %n% geq 10 goto restart\r\n"
            "ping -n 2 127.0.0.1 > nul\r\n"
            "goto retry\r\n"
            ":copied\r\n"
            "del \"D:\\Suite 1\\Bin\\UPGRADE\\orlenta.exe\"\r\n"
            ":restart\r\n"
            "cd /d \"D:\\Suite 1\\Bin\"\r\n"
            "start \"\" \"D:\\Suite 1\\Bin\\orlenta.exe\" -r\r\n"
            "del \"%~f0\"\r\n");
}

// In a batch file a single % can start a variable, so the folder "100%" has to be written "100%%".
TEST(SelfReplace, APercentInAPathIsDoubled) {
  std::string batch = SelfReplaceBatch("C:\\100%\\UPGRADE\\orlenta.exe", "C:\\100%\\orlenta.exe", "C:\\100%");
  EXPECT_NE(batch.find("copy /Y \"C:\\100%%\\UPGRADE\\orlenta.exe\" \"C:\\100%%\\orlenta.exe\""), std::string::npos);
  EXPECT_NE(batch.find("cd /d \"C:\\100%%\"\r\n"), std::string::npos);
  // "100%%\" does not contain this text, since a second % stands before the backslash.
  EXPECT_EQ(batch.find("100%\\"), std::string::npos) << "no single % left in a path";
}

}  // namespace
