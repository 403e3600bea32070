// CRC-32 (the reflected polynomial 0xEDB88320 of zlib and ISO-HDLC) and its text
// form, by which index files name every file's version.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/classlib/base/String.h"

// The 256-entry table, built bit by bit from the unreflected polynomial: each
// index is bit-reversed, shifted to the top byte, run through eight steps and the
// result bit-reversed into the entry.
void BuildCrcTable(uint32_t table[256]);

// The sum through the table, a byte at a time: the definition the fast sum below
// is checked against.
uint32_t TableCrc32(const uint32_t table[256], const void* bytes, size_t length);

// The same sum, computed by zlib; `crc` continues an earlier sum (0 to start).
uint32_t Crc32(const void* bytes, size_t length, uint32_t crc = 0);

// Upper-case hexadecimal without leading zeros ("0" for 0). Checksums compare by
// this text, case-sensitively.
CString ChecksumText(uint32_t crc);

// The checksum text of a whole file; false when it cannot be opened or reads
// short, so that a missing file never passes for an empty one.
bool FileChecksum(const char* path, CString& text);

// The checksum text of a whole file; "0" when it cannot be opened or reads short.
// The file is opened for reading with reading and writing shared.
CString FileCrcText(const char* path);
