// Texts built into fixed limits: status lines, log entries and tokens are cut,
// never overrun, and a cut never splits a two-byte GBK character.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/classlib/base/String.h"

// The length of the longest prefix of text[0..length) that fits in maxBytes
// without ending inside a two-byte character.
size_t GbkCutLength(const char* text, size_t length, size_t maxBytes);

// printf into at most maxBytes bytes. The format is always a literal of ours; texts
// from the network or an index go in as arguments, never as the format.
CString FormatBounded(size_t maxBytes, const char* format, ...) __attribute__((format(printf, 2, 3)));
CString FormatBoundedV(size_t maxBytes, const char* format, va_list args);

// A GBK lead byte: the first byte of a two-byte character.
inline bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
