/*
 * Backs the two password primitives with Windows CNG, turning its NTSTATUS results into bool.
 */
#include <windows.h>
#include <bcrypt.h>

#include "pecunor/PasswordCrypto.h"

#ifndef BCRYPT_SUCCESS
#define BCRYPT_SUCCESS(s) (((NTSTATUS)(s)) >= 0)
#endif

bool DerivePbkdf2HmacSha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen,
                            uint32_t rounds, uint8_t* key, size_t keyLen) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  // PBKDF2 here needs a provider opened with the HMAC flag; a plain SHA-256 handle is refused.
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)))
    return false;
  NTSTATUS status = BCryptDeriveKeyPBKDF2(alg, (PUCHAR)password, (ULONG)passwordLen, (PUCHAR)salt, (ULONG)saltLen,
                                          rounds, key, (ULONG)keyLen, 0);
  // Closed before the status is examined, so a failed derivation does not leak the handle.
  BCryptCloseAlgorithmProvider(alg, 0);
  return BCRYPT_SUCCESS(status);
}

bool FillRandomBytes(uint8_t* out, size_t n) {
  // The system-preferred flag requires the null algorithm handle.
  return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, (ULONG)n, BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}
