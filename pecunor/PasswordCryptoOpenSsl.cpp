/*
 * Backs the two password primitives with OpenSSL, turning its integer results into bool.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "pecunor/PasswordCrypto.h"

bool DerivePbkdf2HmacSha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen,
                            uint32_t rounds, uint8_t* key, size_t keyLen) {
  return PKCS5_PBKDF2_HMAC((const char*)password, (int)passwordLen, (const unsigned char*)salt, (int)saltLen,
                           (int)rounds, EVP_sha256(), (int)keyLen, key) == 1;
}

// Compared with 1 because RAND_bytes can also return -1, which would count as true.
bool FillRandomBytes(uint8_t* out, size_t n) { return RAND_bytes(out, (int)n) == 1; }
