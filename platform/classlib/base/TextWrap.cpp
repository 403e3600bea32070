#include "platform/classlib/base/TextWrap.h"

#include "platform/classlib/base/String.h"

namespace {

// Bytes of the character at p (two for a GBK lead byte followed by a trail).
int CharBytes(const char* p, const char* end) {
  return IsGbkLeadByte((unsigned char)p[0]) && p + 1 < end ? 2 : 1;
}

// Appends the pieces of one line without its line end.
void WrapOneLine(const char* text, int start, int end, int width, const TextMeasure& measure,
                 std::vector<TextLineSpan>& lines) {
  while (start < end) {
    const char* s = text + start;
    const int rest = end - start;
    if (measure(s, rest) <= width) {
      lines.push_back({start, rest});
      return;
    }
    // The character boundaries of the rest, and the longest prefix that fits.
    std::vector<int> bounds;
    for (int at = 0; at < rest; at += CharBytes(s + at, s + rest)) bounds.push_back(at);
    bounds.push_back(rest);
    int lo = 1, hi = (int)bounds.size() - 1, fit = 1;  // at least one character
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (measure(s, bounds[mid]) <= width) {
        fit = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    int take = bounds[fit];
    // After the last blank within what fits, when there is one.
    for (int k = fit; k > 0; --k) {
      if (s[bounds[k] - 1] == ' ' && bounds[k] - 1 == bounds[k - 1]) {
        take = bounds[k];
        break;
      }
    }
    // Blanks right after the break stay on this line.
    while (take < rest && s[take] == ' ') ++take;
    lines.push_back({start, take});
    start += take;
  }
}

}  // namespace

std::vector<TextLineSpan> WrapTextLines(const char* text, int length, int width, const TextMeasure& measure) {
  std::vector<TextLineSpan> lines;
  int lineStart = 0;
  for (int at = 0; at <= length; ++at) {
    if (at < length && text[at] != '\n') continue;
    int lineEnd = at;
    if (lineEnd > lineStart && text[lineEnd - 1] == '\r') --lineEnd;
    if (lineEnd == lineStart) {
      lines.push_back({lineStart, 0});
    } else {
      WrapOneLine(text, lineStart, lineEnd, width, measure, lines);
    }
    lineStart = at + 1;
  }
  return lines;
}
