// The system's cryptography that account passwords are stored with: bcrypt.dll
// on Windows, OpenSSL natively. Nothing of it is written here.
#pragma once

#include <cstddef>
#include <cstdint>

// PBKDF2 with HMAC-SHA-256; false when the system refuses.
bool DerivePbkdf2HmacSha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen,
                            uint32_t rounds, uint8_t* key, size_t keyLen);
// Random bytes from the system's generator; false when it has none to give.
bool FillRandomBytes(uint8_t* out, size_t n);
