/*
 * Runs the callback once, in the constructor, on a memory context backed by a 32-bit bitmap, and
 * afterwards reads results straight from the bitmap's memory. The constructor's flush finishes
 * batched drawing before that memory is read. CountPixels goes through Pixel and its bounds check,
 * while SavePng hands over the raw pixels.
 */
#include "tests/support/Rendering.h"

#include "tests/support/Dib32.h"
#include "tests/support/PngFile.h"

namespace zolttest {

Rendering::Rendering(int width, int height, const std::function<void(CDC*)>& draw)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1) {
  HDC screen = ::GetDC(nullptr);
  m_hdc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  void* bits = nullptr;
  m_bitmap = CreateDib32(m_hdc, m_width, m_height, &bits);
  m_bits = static_cast<DWORD*>(bits);
  // The previous bitmap is kept because ours cannot be deleted while it is selected.
  m_old = ::SelectObject(m_hdc, m_bitmap);
  CDC dc;
  dc.Attach(m_hdc);
  draw(&dc);
  // Detached so that the end of dc leaves m_hdc to the destructor.
  dc.Detach();
  ::GdiFlush();
}

Rendering::~Rendering() {
  ::SelectObject(m_hdc, m_old);
  ::DeleteObject(m_bitmap);
  ::DeleteDC(m_hdc);
}

COLORREF Rendering::Pixel(int x, int y) const {
  // RGB never yields this value, so a point outside matches no real colour.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFF;
  DWORD v = m_bits[y * m_width + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int Rendering::CountPixels(const RECT& r, COLORREF colour) const {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == colour;
  return n;
}

void Rendering::SavePng(const char* path) const {
  pngfile::Write(path, reinterpret_cast<const uint32_t*>(m_bits), m_width, m_height);
}

}  // namespace zolttest
