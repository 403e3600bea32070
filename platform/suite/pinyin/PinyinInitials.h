// Pinyin initials of GBK text: one upper-case letter per Chinese character of
// GB2312 (level 1 by its pinyin-ordered code ranges, level 2 from a table made
// from a pinyin dictionary), ASCII letters and digits as themselves (letters in
// upper case); every other character is left out.
#pragma once

#include <cstddef>

// Writes at most outSize - 1 letters and a zero byte; returns the letters written.
size_t PinyinInitials(const char* text, char* out, size_t outSize);
// The initial of one two-byte character, 0 when it has none.
char PinyinInitialOf(unsigned char lead, unsigned char trail);
