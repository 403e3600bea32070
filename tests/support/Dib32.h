// A 32-bit top-down DIB section: BGRX pixels, top row first, for drawing into and
// reading back. Header only, so programs without the terminal's code use it too.
#pragma once

#include <windows.h>

namespace zolttest {

// Null when the bitmap cannot be made (*bits is null then too).
inline HBITMAP CreateDib32(HDC dc, int width, int height, void** bits) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  *bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
  if (dib == nullptr) *bits = nullptr;
  return dib;
}

}  // namespace zolttest
