// Where a cell's text is cut when its column is too narrow for it: after the
// last whole character that still fits, never inside a two-byte GBK character
// (half of one is drawn as a stray glyph that reads as another character).
#pragma once

#include <functional>

// The number of bytes of the longest prefix of text[0..length) made of whole
// characters whose extent is at most width. extent(n) gives the drawn width of
// the first n bytes and must grow with n. A lead byte with nothing after it is
// a character of its own.
int FitWholeCharacters(const char* text, int length, int width, const std::function<int(int)>& extent);
