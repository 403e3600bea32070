/*
 * Checks conversion between calendar parts and seconds since 1970, formatting in local time and
 * UTC, and span arithmetic. Expected values depend on the fixed UTC+8 zone.
 */
#include <gtest/gtest.h>

#include "platform/classlib/base/Time.h"

// The tests run with TZ=CST-8: local time is UTC+8 without daylight saving.
TEST(CTime, LocalPartsAndFormats) {
  CTime t(2024, 3, 5, 9, 7, 30);
  EXPECT_EQ(static_cast<long long>(t.GetTime()), 1709600850LL);  // 2024-03-05 01:07:30 UTC
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 3);
  EXPECT_EQ(t.GetDay(), 5);
  EXPECT_EQ(t.GetHour(), 9);
  EXPECT_EQ(t.GetMinute(), 7);
  EXPECT_EQ(t.GetSecond(), 30);
  EXPECT_EQ(t.GetDayOfWeek(), 3);  // Tuesday; Sunday is 1
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"%y-%m-%d", "24-03-05"},
      {"%m%d%H%M", "03050907"},
      {"%H:%M", "09:07"},
      {"%m/%d %H:%M", "03/05 09:07"},
      {"%Y年%m月", "2024年03月"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Format(c.format), c.text) << c.format;
  EXPECT_FALSE(t.Format("%c").IsEmpty());
  EXPECT_EQ(t.FormatGmt("%H:%M"), "01:07");
  // Second zero is midnight UTC, hence 08 in local time.
  EXPECT_EQ(CTime(0).Format("%Y-%m-%d %H"), "1970-01-01 08");
}

TEST(CTime, SpansAndComparisons) {
  CTime a(2024, 2, 28, 23, 0, 0);
  CTime b(2024, 3, 1, 1, 2, 3);  // across the leap day
  CTimeSpan d = b - a;
  EXPECT_EQ(d.GetDays(), 1);
  EXPECT_EQ(d.GetHours(), 2);
  EXPECT_EQ(d.GetMinutes(), 2);
  EXPECT_EQ(d.GetSeconds(), 3);
  // 86400 + 2 * 3600 + 2 * 60 + 3 = 93723; without February 29 the span would be a day shorter.
  EXPECT_EQ(d.GetTotalSeconds(), 93723);
  EXPECT_EQ(d, CTimeSpan(1, 2, 2, 3));
  EXPECT_TRUE(a < b);
  EXPECT_EQ(a + d, b);
  CTime c = b;
  c -= CTimeSpan(0, 0, 0, 3);
  EXPECT_EQ(c.Format("%H:%M:%S"), "01:02:00");
  EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2020);
}

TEST(CTime, TimesThatCannotBeShownFormatEmpty) {
  // A time before 1970 gives empty text and zero parts instead of an error.
  EXPECT_TRUE(CTime(-3600).Format("%Y").IsEmpty());
  EXPECT_EQ(CTime(-3600).GetYear(), 0);
  EXPECT_TRUE(CTime(0).Format("").IsEmpty());
}
