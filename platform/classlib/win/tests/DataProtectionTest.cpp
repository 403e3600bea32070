// Stored passwords: protected for the current user, read back, and older plain
// values still read.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/win/DataProtection.h"

namespace {

TEST(DataProtection, ProtectedTextIsHexAndComesBack) {
  // The space, the colon and the bytes above 0x7F check that more than ASCII letters survives the
  // round trip.
  const char* plain = "pa ss:9\xC3\xDC\xC2\xEB";
  CString stored = ProtectText(plain);
  EXPECT_EQ(std::string((LPCTSTR)stored).find("pa ss"), std::string::npos);
  EXPECT_GT(stored.GetLength(), 32);
  for (int i = 0; i < stored.GetLength(); ++i)
    EXPECT_TRUE((stored[i] >= '0' && stored[i] <= '9') || (stored[i] >= 'A' && stored[i] <= 'F')) << i;
  EXPECT_STREQ(UnprotectText(stored), plain);
}

TEST(DataProtection, ValuesThatDoNotUnprotectAreTheirOwnPlainText) {
  // These fail in different ways: some are not hex at all, "abc" has an odd length, and the 32
  // digits are valid hex but no protected blob.
  for (const char* value : {"", "secret", "ABCD", "0123456789ABCDEF0123456789ABCDEF", "abc"})
    EXPECT_STREQ(UnprotectText(value), value) << value;
  // The blob ends in its signature: a damaged one does not unprotect.
  CString stored = ProtectText("x");
  int last = stored.GetLength() - 1;
  // The replacement is a different character but still a hex digit, so the text stays well formed
  // and only the unprotecting can refuse it.
  stored.SetAt(last, stored[last] == 'A' ? 'B' : 'A');
  EXPECT_STREQ(UnprotectText(stored), stored) << "a damaged blob is taken as it stands";
}

TEST(DataProtection, WhatTheSystemCannotProtectIsNotStoredAtAll) {
  struct Calls {
    static bool Fail(const char*, std::vector<unsigned char>*) { return false; }
    static bool Empty(const char*, std::vector<unsigned char>* blob) {
      blob->clear();
      return true;
    }
    static bool TwoBytes(const char*, std::vector<unsigned char>* blob) {
      *blob = {0xAB, 0x01};
      return true;
    }
  };
  EXPECT_STREQ(ProtectTextWith("secret", Calls::Fail), "");
  EXPECT_STREQ(ProtectTextWith("secret", Calls::Empty), "");
  // Each byte gives two uppercase digits, and 0x01 keeps its leading zero. This also shows that
  // the two empty results above come from the failed or empty protection.
  EXPECT_STREQ(ProtectTextWith("secret", Calls::TwoBytes), "AB01");
}

}  // namespace
