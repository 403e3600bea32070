// Stored passwords: the system's PBKDF2 against published vectors, and the rules
// of the stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "pecunor/LedgerText.h"
#include "pecunor/Password.h"
#include "pecunor/PasswordCrypto.h"

namespace {

std::string HexOf(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

TEST(Password, Pbkdf2HmacSha256MatchesThePublishedVectors) {
  struct Case {
    const char* password;
    const char* salt;
    uint32_t rounds;
    size_t length;
    const char* key;
  } cases[] = {
      {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
  };
  for (const Case& c : cases) {
    uint8_t key[64] = {0};
    ASSERT_TRUE(DerivePbkdf2HmacSha256(c.password, strlen(c.password), c.salt, strlen(c.salt), c.rounds, key,
                                       c.length));
    EXPECT_EQ(HexOf(key, c.length), c.key) << c.password << " " << c.rounds;
  }
}

TEST(Password, StoredFormIsSaltedSurvivesEveryCutAndMatchesOnlyItsPassword) {
  CString a, b;
  ASSERT_TRUE(HashPassword("口令123", a));
  ASSERT_TRUE(HashPassword("口令123", b));
  EXPECT_NE(a, b);  // a random salt each time
  EXPECT_EQ(a.GetLength(), kStoredPasswordLength);
  EXPECT_EQ(a.Left(4), CString(kPasswordMarker));
  EXPECT_EQ(a.Find("口令"), -1);
  EXPECT_EQ(CutGbk(a, 60), a);
  EXPECT_EQ(CutGbk(a, 62), a);
  for (const CString* s : {&a, &b}) {
    EXPECT_TRUE(VerifyPassword("口令123", *s));
    EXPECT_FALSE(VerifyPassword("口令124", *s));
    EXPECT_FALSE(VerifyPassword("", *s));
  }

  // Only the first 31 bytes count, cut on a character boundary.
  CString forty('p', 40), stored;
  ASSERT_TRUE(HashPassword(forty, stored));
  EXPECT_TRUE(VerifyPassword(CString('p', 31), stored));
  EXPECT_TRUE(VerifyPassword(CString('p', 35), stored));
  EXPECT_FALSE(VerifyPassword(CString('p', 30), stored));
  CString wide = CString('x', 30) + "口";  // the character would straddle byte 31
  ASSERT_TRUE(HashPassword(wide, stored));
  EXPECT_TRUE(VerifyPassword(CString('x', 30), stored));

  // An empty password stays empty and matches only an empty field.
  ASSERT_TRUE(HashPassword("", stored));
  EXPECT_TRUE(stored.IsEmpty());
  EXPECT_TRUE(VerifyPassword("", ""));
  EXPECT_FALSE(VerifyPassword("x", ""));

  // Fields not of the stored form match nothing, not even their own text.
  for (const char* field : {"secret", "$p2$", "$p2$short", "$p2$????????????????????????????????????????????????????????"}) {
    EXPECT_FALSE(VerifyPassword(field, field)) << field;
    EXPECT_FALSE(VerifyPassword("", field)) << field;
  }
}

}  // namespace
