// A still picture decoded by the system's OLE picture decoder (BMP, GIF, JPEG,
// icons, metafiles) from bytes in memory, read through a stream on movable global
// memory that the stream frees when it is released.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstddef>

class COlePicture {
 public:
  COlePicture() = default;
  ~COlePicture() { Release(); }
  COlePicture(const COlePicture&) = delete;
  COlePicture& operator=(const COlePicture&) = delete;
  COlePicture(COlePicture&& other) noexcept : m_pPicture(other.m_pPicture) { other.m_pPicture = nullptr; }
  COlePicture& operator=(COlePicture&& other) noexcept;

  // Copies the bytes into global memory and decodes them; FALSE (and nothing held)
  // when the memory cannot be had or the decoder refuses the data.
  BOOL LoadFromMemory(const void* data, size_t size);
  void Release();
  BOOL IsLoaded() const { return m_pPicture != nullptr; }

  // The picture's own size in HIMETRIC units (0.01 mm), and in pixels for a
  // device of the given resolution (the screen's when hdc is null).
  SIZE GetHimetricSize() const;
  SIZE GetPixelSize(HDC hdc = nullptr) const;
  // Draws the whole picture into the rectangle (x, y, cx, cy).
  BOOL Render(HDC hdc, int x, int y, int cx, int cy) const;

  IPicture* GetPicture() const { return m_pPicture; }

 private:
  IPicture* m_pPicture = nullptr;
};

// The decoder needs COM on the calling thread; started once per thread and left
// running for the thread's life.
void AfxEnsureComForThread();
