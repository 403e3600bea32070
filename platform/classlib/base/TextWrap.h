// Lines of a text as they are printed within a width: the text's own line
// ends, and long lines broken where they stop fitting.
#pragma once

#include <functional>
#include <vector>

struct TextLineSpan {
  int start;   // byte offset of the line's first character
  int length;  // bytes of the line, without its line end
};

// The width of the first n bytes of s, in whatever unit the caller measures.
typedef std::function<int(const char* s, int n)> TextMeasure;

// Breaks at "\r\n" and "\n"; a line wider than width is broken after its last
// blank that fits, else after its last whole character that fits (a two-byte
// GBK character is never split), with at least one character per line. The
// blanks at a break stay on the line before it. An empty text is one empty line.
std::vector<TextLineSpan> WrapTextLines(const char* text, int length, int width, const TextMeasure& measure);
