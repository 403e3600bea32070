/*
 * Turns encoded image bytes into an OLE IPicture, reports its size and draws it. LoadFromMemory
 * copies the bytes into a global block, reads them through a stream and leaves the decoded
 * interface in m_pPicture. The size and drawing methods work from that pointer and answer zero or
 * FALSE while it is null. The object holds one reference, which a move hands over and Release
 * gives up.
 */
#include "platform/classlib/win/OlePicture.h"

#include <cstring>

void AfxEnsureComForThread() {
  static thread_local bool started = false;
  if (started) return;
  HRESULT hr = ::CoInitialize(nullptr);
  // S_FALSE: someone started it already; RPC_E_CHANGED_MODE: in another mode, which
  // serves the decoder as well.
  started = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
}

COlePicture& COlePicture::operator=(COlePicture&& other) noexcept {
  // Without this test a self-move would release the very picture it is about to take.
  if (this != &other) {
    Release();
    m_pPicture = other.m_pPicture;
    other.m_pPicture = nullptr;
  }
  return *this;
}

BOOL COlePicture::LoadFromMemory(const void* data, size_t size) {
  Release();
  // The size goes to OleLoadPicture as a LONG, so a larger one would turn negative in the cast.
  if (data == nullptr || size == 0 || size > 0x7FFFFFFF) return FALSE;
  AfxEnsureComForThread();
  HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (hMem == nullptr) return FALSE;
  void* p = ::GlobalLock(hMem);
  if (p == nullptr) {
    ::GlobalFree(hMem);
    return FALSE;
  }
  std::memcpy(p, data, size);
  ::GlobalUnlock(hMem);
  IStream* pStream = nullptr;
  // The stream owns the memory from here on and frees it when released.
  if (FAILED(::CreateStreamOnHGlobal(hMem, TRUE, &pStream)) || pStream == nullptr) {
    ::GlobalFree(hMem);
    return FALSE;
  }
  IPicture* pPicture = nullptr;
  HRESULT hr = ::OleLoadPicture(pStream, (LONG)size, FALSE, IID_IPicture, (void**)&pPicture);
  // Released before the result is tested, so success and failure both drop the stream and the
  // memory it owns.
  pStream->Release();
  if (FAILED(hr) || pPicture == nullptr) return FALSE;
  m_pPicture = pPicture;
  return TRUE;
}

void COlePicture::Release() {
  if (m_pPicture != nullptr) m_pPicture->Release();
  m_pPicture = nullptr;
}

SIZE COlePicture::GetHimetricSize() const {
  SIZE s = {0, 0};
  if (m_pPicture == nullptr) return s;
  OLE_XSIZE_HIMETRIC cx = 0;
  OLE_YSIZE_HIMETRIC cy = 0;
  m_pPicture->get_Width(&cx);
  m_pPicture->get_Height(&cy);
  s.cx = cx;
  s.cy = cy;
  return s;
}

SIZE COlePicture::GetPixelSize(HDC hdc) const {
  SIZE hm = GetHimetricSize();
  HDC screen = hdc != nullptr ? hdc : ::GetDC(nullptr);
  // An inch is 2540 HIMETRIC units: a width of 5080 at 96 dpi gives 192 pixels.
  SIZE s = {::MulDiv(hm.cx, ::GetDeviceCaps(screen, LOGPIXELSX), 2540),
            ::MulDiv(hm.cy, ::GetDeviceCaps(screen, LOGPIXELSY), 2540)};
  if (hdc == nullptr) ::ReleaseDC(nullptr, screen);
  return s;
}

BOOL COlePicture::Render(HDC hdc, int x, int y, int cx, int cy) const {
  if (m_pPicture == nullptr || hdc == nullptr) return FALSE;
  SIZE hm = GetHimetricSize();
  // HIMETRIC runs upwards: the source starts at the bottom edge with a negative height.
  return SUCCEEDED(m_pPicture->Render(hdc, x, y, cx, cy, 0, hm.cy, hm.cx, -hm.cy, nullptr));
}
