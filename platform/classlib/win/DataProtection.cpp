/*
 * Turns text into a hex string of a blob encrypted by the Windows data protection API, and back.
 * Protecting runs the given call and then writes the bytes as hex; unprotecting parses the hex,
 * decrypts, and hands back its input unchanged when a step fails.
 */
#include <windows.h>
#include <wincrypt.h>

#include "platform/classlib/win/DataProtection.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
bool SystemProtect(const char* plain, std::vector<unsigned char>* blob) {
  DATA_BLOB in = {(DWORD)std::strlen(plain), (BYTE*)plain};
  DATA_BLOB out = {0, nullptr};
  // With UI forbidden the call fails instead of showing a prompt.
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
  blob->assign(out.pbData, out.pbData + out.cbData);
  LocalFree(out.pbData);
  return true;
}
}  // namespace

CString ProtectTextWith(const char* plain, ProtectCall protect) {
  std::vector<unsigned char> blob;
  if (!protect(plain, &blob) || blob.empty()) return CString();
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : blob) {
    // High half first: the byte 0x3F becomes "3F".
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return CString(hex.c_str());
}

CString ProtectText(const char* plain) { return ProtectTextWith(plain, SystemProtect); }

CString UnprotectText(const char* stored) {
  size_t n = std::strlen(stored);
  if (n == 0 || n % 2) return CString(stored);
  std::vector<BYTE> blob(n / 2);
  for (size_t i = 0; i < n; i += 2) {
    int v = 0;
    for (size_t k = 0; k < 2; ++k) {
      char c = stored[i + k];
      // Lower-case digits are refused, since ProtectTextWith writes upper case.
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return CString(stored);
      v = v * 16 + d;
    }
    blob[i / 2] = (BYTE)v;
  }
  DATA_BLOB in = {(DWORD)blob.size(), blob.data()};
  DATA_BLOB out = {0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return CString(stored);
  CString plain((const char*)out.pbData, (int)out.cbData);
  // The decrypted bytes are wiped before the system's buffer is freed.
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return plain;
}
