#include "grid/TextFit.h"

#include <vector>

#include "platform/classlib/base/String.h"

int FitWholeCharacters(const char* text, int length, int width, const std::function<int(int)>& extent) {
  if (text == nullptr || length <= 0) return 0;
  // The ends of the characters, in bytes.
  std::vector<int> ends;
  ends.reserve(length);
  for (int i = 0; i < length;) {
    i += IsGbkLeadByte((unsigned char)text[i]) && i + 1 < length ? 2 : 1;
    ends.push_back(i);
  }
  // The extents grow with the prefix: the last end that fits, by halving.
  int lo = 0, hi = (int)ends.size();  // ends[0..lo) fit, ends[hi..) do not
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (extent(ends[mid]) <= width)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo == 0 ? 0 : ends[lo - 1];
}
