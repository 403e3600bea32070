#include "charts/LineBatch.h"

#include <algorithm>

namespace {

// The 32-bit pixels of the DIB section a memory DC holds, top row first in
// steps of stride; false for any other kind of target.
struct DibPixels {
  unsigned char* bits = nullptr;
  int width = 0, height = 0;
  long stride = 0;
  bool topDown = false;
  DWORD* Row(int y) const {
    return reinterpret_cast<DWORD*>(bits + static_cast<long>(topDown ? y : height - 1 - y) * stride);
  }
};

bool PixelsOf(HDC dc, DibPixels* out) {
  if (::GetObjectType(dc) != OBJ_MEMDC) return false;
  DIBSECTION ds = {};
  HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
  if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof(ds), &ds) != sizeof(ds)) return false;
  if (ds.dsBm.bmBits == nullptr || ds.dsBmih.biBitCount != 32 || ds.dsBmih.biCompression != BI_RGB ||
      ds.dsBm.bmWidth <= 0 || ds.dsBm.bmHeight <= 0)
    return false;
  out->bits = static_cast<unsigned char*>(ds.dsBm.bmBits);
  out->width = ds.dsBm.bmWidth;
  out->height = ds.dsBm.bmHeight;
  out->stride = ds.dsBm.bmWidthBytes;
  // The header of a DIB section read back does not always keep the sign of
  // the height it was made with: the first pixel in memory, changed for a
  // moment, tells whether it is the top row's.
  DWORD* first = reinterpret_cast<DWORD*>(out->bits);
  const DWORD kept = *first;
  *first = kept ^ 0x00FFFFFFu;
  POINT origin = {0, 0};
  ::DPtoLP(dc, &origin, 1);
  const COLORREF top = ::GetPixel(dc, origin.x, origin.y);
  *first = kept;
  const DWORD v = kept ^ 0x00FFFFFFu;
  out->topDown = top == RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  return true;
}

// The pixels of a line from a to b along one axis, a's included and b's left
// out: [a, b) going forwards, (b, a] going backwards.
void Span(int a, int b, int* from, int* to) {
  if (a <= b) {
    *from = a;
    *to = b;
  } else {
    *from = b + 1;
    *to = a + 1;
  }
}

}  // namespace

BOOL FillAxisLines(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines, COLORREF colour) {
  if (dc == nullptr || (colour >> 24) != 0) return FALSE;
  size_t total = 0;
  for (DWORD k = 0; k < polylines; ++k) {
    for (DWORD i = 0; i + 1 < counts[k]; ++i) {
      const POINT a = points[total + i], b = points[total + i + 1];
      if (a.x != b.x && a.y != b.y) return FALSE;
    }
    total += counts[k];
  }
  if (::GetObjectType(dc) != OBJ_MEMDC || ::GetMapMode(dc) != MM_TEXT || ::GetGraphicsMode(dc) != GM_COMPATIBLE ||
      ::GetROP2(dc) != R2_COPYPEN)
    return FALSE;
  HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
  const int clipped = clip != nullptr ? ::GetClipRgn(dc, clip) : -1;
  if (clip != nullptr) ::DeleteObject(clip);
  if (clipped != 0) return FALSE;
  // Nothing the DC still holds back may land after these pixels.
  ::GdiFlush();
  DibPixels dib;
  if (!PixelsOf(dc, &dib)) return FALSE;
  POINT viewport = {}, window = {};
  ::GetViewportOrgEx(dc, &viewport);
  ::GetWindowOrgEx(dc, &window);
  const int dx = viewport.x - window.x, dy = viewport.y - window.y;
  const DWORD pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  size_t at = 0;
  for (DWORD k = 0; k < polylines; ++k) {
    for (DWORD i = 0; i + 1 < counts[k]; ++i) {
      const POINT a = points[at + i], b = points[at + i + 1];
      int left, right, top, bottom;
      if (a.y == b.y) {
        Span(a.x + dx, b.x + dx, &left, &right);
        top = a.y + dy;
        bottom = top + 1;
      } else {
        Span(a.y + dy, b.y + dy, &top, &bottom);
        left = a.x + dx;
        right = left + 1;
      }
      left = std::max(left, 0);
      top = std::max(top, 0);
      right = std::min(right, dib.width);
      bottom = std::min(bottom, dib.height);
      if (left >= right) continue;
      for (int y = top; y < bottom; ++y) {
        DWORD* row = dib.Row(y);
        std::fill(row + left, row + right, pixel);
      }
    }
    at += counts[k];
  }
  return TRUE;
}
