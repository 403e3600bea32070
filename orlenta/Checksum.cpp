/*
 * Computes CRC-32 over memory and whole files and gives it as text. FileChecksum reads a file in
 * 64 KB pieces and hands each sum to the next Crc32 call, so the result equals one sum over all
 * the bytes. FileCrcText wraps it for callers that need a text in any case.
 */
#include "orlenta/Checksum.h"

#include <zlib.h>

#include <vector>

#include "platform/classlib/base/File.h"

namespace {

uint32_t Reflect(uint32_t value, int bits) {
  uint32_t out = 0;
  for (int i = 0; i < bits; ++i)
    if (value & (1u << i)) out |= 1u << (bits - 1 - i);
  return out;
}

}  // namespace

void BuildCrcTable(uint32_t table[256]) {
  const uint32_t kPolynomial = 0x04C11DB7u;
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = Reflect(i, 8) << 24;
    // The bit shifted out at the top decides whether the polynomial is mixed in. Index 1 reflects
    // to 0x80, so r starts as 0x80000000 and the first step leaves 0x04C11DB7.
    for (int k = 0; k < 8; ++k) r = (r << 1) ^ ((r & 0x80000000u) ? kPolynomial : 0);
    table[i] = Reflect(r, 32);
  }
}

uint32_t TableCrc32(const uint32_t table[256], const void* bytes, size_t length) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xFF];
  return crc ^ 0xFFFFFFFFu;
}

uint32_t Crc32(const void* bytes, size_t length, uint32_t crc) {
  const Bytef* p = static_cast<const Bytef*>(bytes);
  // zlib takes its lengths as 32-bit counts.
  while (length > 0) {
    // Steps of at most 1 GB fit uInt; casting a larger length directly could drop its high bits.
    uInt n = length > 0x40000000u ? 0x40000000u : (uInt)length;
    crc = (uint32_t)crc32(crc, p, n);
    p += n;
    length -= n;
  }
  return crc;
}

CString ChecksumText(uint32_t crc) {
  CString text;
  text.Format("%X", (unsigned)crc);
  return text;
}

CString FileCrcText(const char* path) {
  CString text;
  // An empty file also sums to "0", so a caller that must tell it from a failure needs
  // FileChecksum.
  return FileChecksum(path, text) ? text : CString("0");
}

bool FileChecksum(const char* path, CString& text) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::modeNoInherit | CFile::typeBinary))
    return false;
  try {
    ULONGLONG size = file.GetLength();
    std::vector<unsigned char> buf(1 << 16);
    uint32_t crc = 0;
    ULONGLONG total = 0;
    for (;;) {
      UINT n = file.Read(buf.data(), (UINT)buf.size());
      if (n == 0) break;
      crc = Crc32(buf.data(), n, crc);
      total += n;
    }
    // Fewer bytes than the length taken at opening mean a partial sum; text is left unchanged.
    if (total < size) return false;
    text = ChecksumText(crc);
    return true;
  } catch (CFileException* e) {
    e->Delete();
    return false;
  }
}
