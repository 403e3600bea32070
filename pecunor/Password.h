// Stored account passwords: a salted slow hash, never the text itself.
// The stored form is the marker "$p2$", 12 characters of base64 for a random
// 9-byte salt and 43 for the 32-byte PBKDF2-HMAC-SHA-256 of the password: 59
// bytes without zero bytes, so the record's 64-byte field and every cut to 60 or
// 62 bytes keep it whole. An empty password is stored empty.
#pragma once

#include <cstdint>

#include "platform/classlib/base/String.h"

constexpr int kPasswordBytesHashed = 31;  // what the user typed beyond this is not part of it
constexpr int kStoredPasswordLength = 59;
constexpr uint32_t kPasswordRounds = 100000;
extern const char kPasswordMarker[];

// False when the system gives no random salt or refuses to derive.
bool HashPassword(const char* typed, CString& stored);
// Whether the typed text is the password stored. A non-empty stored field that
// is not of the form above matches nothing.
bool VerifyPassword(const char* typed, const char* stored);
