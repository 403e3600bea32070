// Byte-counted GBK text: cuts that never split a two-byte character, and the
// fixed, zero-terminated text fields of the ledger's records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/classlib/base/String.h"

// The longest head of text that has at most maxBytes bytes and ends on a
// character boundary. A lead byte without its trail byte is dropped.
CString CutGbk(const char* text, int maxBytes);

// A text field of a record: the bytes up to the first zero byte, at most
// fieldSize - 1 of them, cut on a character boundary.
CString ReadFixedText(const uint8_t* field, size_t fieldSize);
// Writes the text cut to fieldSize - 1 bytes and zero-fills the rest.
void WriteFixedText(uint8_t* field, size_t fieldSize, const char* text);
// The same for a char array of a record held in memory.
template <size_t N>
void SetFixedText(char (&field)[N], const char* text) {
  WriteFixedText(reinterpret_cast<uint8_t*>(field), N, text);
}

// Upper case for single-byte letters only: trail bytes stay as they are.
CString UpperGbk(const char* text);
// Whether needle occurs in text at a character boundary of text (a trail byte
// that looks like a letter is no match); an empty needle occurs everywhere.
bool ContainsGbk(const char* text, const char* needle);
