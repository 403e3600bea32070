/*
 * Turns a typed password into a storable text and checks a typed one against it. Hashing draws a
 * random salt, derives a key and writes marker, salt and key as one string; verifying decodes that
 * salt, derives again and compares the keys. Both sides must cut the typed text alike and use the
 * same round count, or stored passwords stop matching.
 */
#include "pecunor/Password.h"

#include <cstring>
#include <string>

#include "pecunor/LedgerText.h"
#include "pecunor/PasswordCrypto.h"

const char kPasswordMarker[] = "$p2$";

namespace {
constexpr size_t kSaltBytes = 9, kKeyBytes = 32;
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const uint8_t* p, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; i += 3) {
    uint32_t v = (uint32_t)p[i] << 16;
    if (i + 1 < n) v |= (uint32_t)p[i + 1] << 8;
    if (i + 2 < n) v |= p[i + 2];
    // No padding is written: one leftover byte gives 2 characters, two give 3. So 9 bytes become
    // 12 characters, and 32 become 40 + 3 = 43.
    size_t chars = n - i >= 3 ? 4 : n - i + 1;
    for (size_t k = 0; k < chars; k++) out += kBase64[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

bool Derive(const CString& password, const uint8_t* salt, uint8_t* key) {
  return DerivePbkdf2HmacSha256(password.GetString(), (size_t)password.GetLength(), salt, kSaltBytes,
                                kPasswordRounds, key, kKeyBytes);
}

bool Unbase64(const char* text, size_t chars, uint8_t* out, size_t bytes) {
  uint32_t acc = 0;
  int bits = 0;
  size_t o = 0;
  for (size_t i = 0; i < chars; i++) {
    const char* at = std::strchr(kBase64, text[i]);
    // strchr also finds the terminating zero, so a zero character needs its own test.
    if (text[i] == 0 || at == nullptr) return false;
    acc = (acc << 6) | (uint32_t)(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // For the key, 43 characters carry 258 bits: 32 bytes, with 2 bits left unused.
      if (o < bytes) out[o++] = (uint8_t)(acc >> bits);
    }
  }
  return o == bytes;
}
}  // namespace

bool HashPassword(const char* typed, CString& stored) {
  CString password = CutGbk(typed, kPasswordBytesHashed);
  // Emptied up front, so a failure also leaves it empty, which VerifyPassword reads as no
  // password; callers must heed the result before storing it.
  stored.Empty();
  if (password.IsEmpty()) return true;
  uint8_t salt[kSaltBytes], key[kKeyBytes];
  if (!FillRandomBytes(salt, sizeof(salt)) || !Derive(password, salt, key)) return false;
  stored = CString(kPasswordMarker) + Base64(salt, sizeof(salt)).c_str() + Base64(key, sizeof(key)).c_str();
  return true;
}

bool VerifyPassword(const char* typed, const char* stored) {
  CString password = CutGbk(typed, kPasswordBytesHashed);
  if (stored == nullptr || *stored == 0) return password.IsEmpty();
  size_t marker = std::strlen(kPasswordMarker);
  // The exact length, 4 + 12 + 43 = 59, guarantees that the fixed offsets below stay inside the
  // text.
  if (std::strlen(stored) != (size_t)kStoredPasswordLength || std::strncmp(stored, kPasswordMarker, marker) != 0)
    return false;
  uint8_t salt[kSaltBytes], want[kKeyBytes], key[kKeyBytes];
  if (!Unbase64(stored + marker, 12, salt, sizeof(salt)) || !Unbase64(stored + marker + 12, 43, want, sizeof(want)))
    return false;
  if (password.IsEmpty() || !Derive(password, salt, key)) return false;
  uint8_t diff = 0;
  // Differences are gathered over all bytes without an early exit, so the loop's length does not
  // reveal where the keys part.
  for (size_t i = 0; i < kKeyBytes; i++) diff |= (uint8_t)(key[i] ^ want[i]);
  return diff == 0;
}
