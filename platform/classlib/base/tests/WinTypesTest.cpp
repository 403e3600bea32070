#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "platform/classlib/base/WinTypes.h"

TEST(WinTypes, ColourPacking) {
  COLORREF c = RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x563412u);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
}

// Literals are compiled to GBK: "中" is 0xD6 0xD0.
TEST(Toolchain, LiteralsAreGbk) {
  const char* s = "中";
  ASSERT_EQ(std::strlen(s), 2u);
  EXPECT_EQ((unsigned char)s[0], 0xD6);
  EXPECT_EQ((unsigned char)s[1], 0xD0);
}

// Tests run with TZ=CST-8 on both builds: local time is UTC+8 without DST.
TEST(Toolchain, LocalTimeIsChinaTime) {
  time_t t = 0;
  struct tm* lt = localtime(&t);
  ASSERT_NE(lt, nullptr);
  EXPECT_EQ(lt->tm_hour, 8);
  EXPECT_EQ(lt->tm_year, 70);
}
