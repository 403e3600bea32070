// A 32-bit picture (BGRX pixels, top row first) drawn by a callback into a
// memory context, for tests of anything that draws; it needs nothing of the
// terminal.
#pragma once

#include <functional>

#include "platform/classlib/win/ClassLibWin.h"

namespace zolttest {

class Rendering {
 public:
  Rendering(int width, int height, const std::function<void(CDC*)>& draw);
  ~Rendering();
  Rendering(const Rendering&) = delete;
  Rendering& operator=(const Rendering&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  COLORREF Pixel(int x, int y) const;
  // Counts the pixels of one colour inside a rectangle.
  int CountPixels(const RECT& r, COLORREF colour) const;
  void SavePng(const char* path) const;

 private:
  int m_width, m_height;
  HDC m_hdc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  DWORD* m_bits = nullptr;
};

}  // namespace zolttest
