/*
 * Shows a still picture or an animated GIF in a static control. Loading decodes the data and
 * prepares a memory bitmap of the picture's size; Draw renders into it, once for a single picture
 * or from a separate thread for several frames. The window's thread paints exposed parts from that
 * bitmap while the animation thread copies changes to the screen, so both hold m_csBitmap when
 * they use it. Stop waits for the thread to end and has to come before anything the thread uses is
 * freed, which is why Unload begins with it.
 */
#include "zolt/PictureStatic.h"

#include "platform/imaging/GifLayout.h"

BEGIN_MESSAGE_MAP(CPictureStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// Holds the critical section for a scope, so early returns release it too. The thread that owns it
// may enter it again without blocking.
class BitmapLock {
 public:
  explicit BitmapLock(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
  ~BitmapLock() { ::LeaveCriticalSection(&m_cs); }
  BitmapLock(const BitmapLock&) = delete;
  BitmapLock& operator=(const BitmapLock&) = delete;

 private:
  CRITICAL_SECTION& m_cs;
};

// Puts back the bitmap a memory context replaced, then frees both.
void FreeMemoryBitmap(HDC& hdc, HBITMAP& hbm, HBITMAP& hbmOld) {
  // A bitmap cannot be deleted while it is selected into a context, hence the order.
  if (hdc != nullptr) {
    ::SelectObject(hdc, hbmOld);
    ::DeleteDC(hdc);
  }
  if (hbm != nullptr) ::DeleteObject(hbm);
  // The caller's handles are cleared through the references, so a second call does nothing.
  hdc = nullptr;
  hbm = hbmOld = nullptr;
}

void FillRectColour(HDC hdc, int x, int y, int cx, int cy, COLORREF colour) {
  RECT rc = {x, y, x + cx, y + cy};
  // Opaque text output with no text fills the rectangle in the background colour, with no brush to
  // create and free.
  COLORREF old = ::SetBkColor(hdc, colour);
  ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hdc, old);
}
}  // namespace

CPictureStatic::CPictureStatic()
    : m_nWidth(0), m_nHeight(0), m_size{0, 0}, m_clrBackground(RGB(255, 255, 255)), m_nCurrentFrame(0),
      m_bRunning(0), m_bExit(0), m_bPrepared(FALSE), m_hdcMemory(nullptr), m_hbmMemory(nullptr),
      m_hbmMemoryOld(nullptr), m_hdcSaved(nullptr), m_hbmSaved(nullptr), m_hbmSavedOld(nullptr), m_bAreaSaved(FALSE),
      m_rcDisposed{0, 0, 0, 0}, m_hThread(nullptr),
      m_bIsGif(FALSE) {
  // Manual reset: once set, the event stays set until Stop resets it.
  m_hExitEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ::InitializeCriticalSection(&m_csBitmap);
}

CPictureStatic::~CPictureStatic() {
  // Unload ends the thread and takes the lock, so it must run before the event and the critical
  // section go.
  Unload();
  if (m_hExitEvent != nullptr) ::CloseHandle(m_hExitEvent);
  ::DeleteCriticalSection(&m_csBitmap);
}

// Reads the whole file into memory and passes it to Load; an empty, unreadable or partly read file
// gives FALSE. The block is freed as soon as Load returns. If the file never reaches Load, the
// picture loaded before stays.
BOOL CPictureStatic::LoadFile(LPCTSTR lpszPath) {
  HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  DWORD size = ::GetFileSize(hFile, nullptr);
  BOOL ok = FALSE;
  HGLOBAL hMem = size != INVALID_FILE_SIZE && size > 0 ? ::GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
  if (hMem != nullptr) {
    void* p = ::GlobalLock(hMem);
    DWORD read = 0;
    if (p != nullptr && ::ReadFile(hFile, p, size, &read, nullptr) && read == size) ok = Load(p, size);
    if (p != nullptr) ::GlobalUnlock(hMem);
    ::GlobalFree(hMem);
  }
  ::CloseHandle(hFile);
  return ok;
}

BOOL CPictureStatic::Load(const void* pData, DWORD dwSize) {
  Unload();
  const BYTE* data = (const BYTE*)pData;
  if (data == nullptr || dwSize == 0) return FALSE;
  // The length is tested first, so data shorter than three bytes is not read past its end.
  m_bIsGif = dwSize >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
  BOOL ok = m_bIsGif ? LoadGif(data, dwSize) : LoadStill(data, dwSize);
  if (ok) ok = PrepareBitmap();
  // A failure at any stage leaves the control empty, not half loaded.
  if (!ok) Unload();
  return ok;
}

BOOL CPictureStatic::LoadStill(const BYTE* data, DWORD size) {
  if (!m_picture.LoadFromMemory(data, size)) return FALSE;
  m_size = m_picture.GetPixelSize();
  return m_size.cx > 0 && m_size.cy > 0;
}

BOOL CPictureStatic::LoadGif(const BYTE* data, DWORD size) {
  gif::Layout layout;
  if (gif::ReadLayout(data, size, layout) != gif::Result::kOk || layout.frames.empty()) return FALSE;
  m_size.cx = layout.width;
  m_size.cy = layout.height;
  if (layout.frames.size() == 1) {
    // A file cut short after its one frame: that frame alone, ended properly.
    if (m_picture.LoadFromMemory(data, size)) return TRUE;
    // Rebuilds the frame as a GIF file of its own, which the decoder can take.
    std::vector<uint8_t> file = gif::FrameFile(data, size, layout, layout.frames[0]);
    return !file.empty() && m_picture.LoadFromMemory(file.data(), file.size());
  }
  for (const gif::Frame& f : layout.frames) {
    // Each frame is decoded as a separate one-frame file. Its place, delay and disposal are kept
    // beside it, since the animation applies those itself.
    std::vector<uint8_t> file = gif::FrameFile(data, size, layout, f);
    auto* frame = new PictureFrame;
    if (file.empty() || f.width <= 0 || f.height <= 0 || !frame->picture.LoadFromMemory(file.data(), file.size())) {
      delete frame;  // a frame the decoder refuses is left out
      continue;
    }
    frame->size = {f.width, f.height};
    frame->offset = {f.left, f.top};
    frame->delay = f.delay;
    frame->disposal = f.disposal;
    // The list owns the frames from here on; Unload deletes them.
    m_frames.push_back(frame);
  }
  // One usable frame is enough. If two were read and one refused, Draw treats the other as a
  // single picture and starts no thread.
  return !m_frames.empty();
}

BOOL CPictureStatic::PrepareBitmap() {
  m_nWidth = m_size.cx;
  m_nHeight = m_size.cy;
  if (m_hWnd != nullptr)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HDC hdc = ::GetDC(m_hWnd);
  if (hdc == nullptr) return FALSE;
  m_hdcMemory = ::CreateCompatibleDC(hdc);
  // Made compatible with the window's context: a new memory context holds a monochrome bitmap, and
  // one made from it would be monochrome too.
  m_hbmMemory = m_hdcMemory != nullptr ? ::CreateCompatibleBitmap(hdc, m_nWidth, m_nHeight) : nullptr;
  ::ReleaseDC(m_hWnd, hdc);
  if (m_hbmMemory == nullptr) return FALSE;
  m_hbmMemoryOld = (HBITMAP)::SelectObject(m_hdcMemory, m_hbmMemory);
  // This colour is used for disposal 2 and at the start of each new round; only the first fill
  // below uses the menu colour.
  m_clrBackground = ::GetSysColor(COLOR_BTNFACE);
  FillRectColour(m_hdcMemory, 0, 0, m_nWidth, m_nHeight, ::GetSysColor(COLOR_MENU));
  m_bPrepared = TRUE;
  return TRUE;
}

BOOL CPictureStatic::Draw() {
  if (!m_bPrepared) return FALSE;
  if (m_frames.size() > 1) {
    Stop();  // one thread per control
    ::InterlockedExchange(&m_bExit, 0);
    DWORD id = 0;
    // Created suspended, so the handle is stored before the thread runs.
    m_hThread = ::CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
    if (m_hThread != nullptr) ::ResumeThread(m_hThread);
    // FALSE is returned for an animation even when its thread was started; the result speaks of
    // drawing only for a single picture.
    return FALSE;
  }
  BOOL ok;
  {
    BitmapLock lock(m_csBitmap);
    if (m_frames.size() == 1) {
      const PictureFrame& f = *m_frames[0];
      // A lone GIF frame keeps its offset and may cover only part of the picture.
      ok = f.picture.Render(m_hdcMemory, f.offset.x, f.offset.y, f.size.cx, f.size.cy);
    } else {
      ok = m_picture.Render(m_hdcMemory, 0, 0, m_nWidth, m_nHeight);
    }
  }
  InvalidateControl();
  return ok;
}

void CPictureStatic::InvalidateControl() {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Only what changed is shown again, copied to the screen at once: a round of
// invalidating and painting costs Wine more than drawing the frame, and so does
// each device context, so what the last frame's going left is copied with the
// next frame through one. Exposed parts are still painted from the bitmap by the
// window's own thread.
void CPictureStatic::ShowArea(int x, int y, int cx, int cy) {
  if (m_hWnd == nullptr) return;
  RECT frame = {x, y, x + cx, y + cy}, disposed;
  HDC hdc = ::GetDC(m_hWnd);
  BitmapLock lock(m_csBitmap);
  // Taken and cleared under one lock, so a disposed area is shown once.
  disposed = m_rcDisposed;
  ::SetRectEmpty(&m_rcDisposed);
  // With no context to copy through, both areas are left to OnPaint.
  if (hdc == nullptr) {
    ::InvalidateRect(m_hWnd, &frame, FALSE);
    if (!::IsRectEmpty(&disposed)) ::InvalidateRect(m_hWnd, &disposed, FALSE);
    return;
  }
  // The bitmap already holds the new frame, so an overlap of the two areas comes out right.
  if (!::IsRectEmpty(&disposed))
    ::BitBlt(hdc, disposed.left, disposed.top, disposed.right - disposed.left, disposed.bottom - disposed.top,
             m_hdcMemory, disposed.left, disposed.top, SRCCOPY);
  ::BitBlt(hdc, x, y, cx, cy, m_hdcMemory, x, y, SRCCOPY);
  ::ReleaseDC(m_hWnd, hdc);
}

void CPictureStatic::Stop() {
  ::InterlockedExchange(&m_bRunning, 0);
  ::InterlockedExchange(&m_bExit, 1);
  // Wakes the thread from its wait between frames, so stopping does not last a whole frame delay.
  if (m_hExitEvent != nullptr) ::SetEvent(m_hExitEvent);
  if (m_hThread != nullptr) {
    // The thread draws into the memory bitmap: it must be gone before that is freed.
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  // Left set, the event would end every wait of the next animation at once, and its frames would
  // run without delay.
  if (m_hExitEvent != nullptr) ::ResetEvent(m_hExitEvent);
  ::InterlockedExchange(&m_bExit, 0);
}

void CPictureStatic::Unload() {
  Stop();
  m_picture.Release();
  for (PictureFrame* f : m_frames) delete f;
  m_frames.clear();
  FreeSavedArea();
  FreeMemoryBitmap(m_hdcMemory, m_hbmMemory, m_hbmMemoryOld);
  m_nWidth = m_nHeight = 0;
  m_size = {0, 0};
  m_nCurrentFrame = 0;
  m_bPrepared = FALSE;
  m_bIsGif = FALSE;
  m_clrBackground = RGB(255, 255, 255);
  BitmapLock lock(m_csBitmap);
  m_steps.clear();
  ::SetRectEmpty(&m_rcDisposed);
}

std::vector<CPictureStatic::Step> CPictureStatic::GetSteps() const {
  // The thread may be adding a step, so the copy is made under the lock.
  BitmapLock lock(m_csBitmap);
  return m_steps;
}

void CPictureStatic::OnPaint() {
  PAINTSTRUCT ps;
  HDC hdc = ::BeginPaint(m_hWnd, &ps);
  // With nothing loaded, BeginPaint still validates the area, so the paint message does not keep
  // coming back.
  if (m_bPrepared) {
    const RECT& r = ps.rcPaint;
    BitmapLock lock(m_csBitmap);
    ::BitBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_hdcMemory, r.left, r.top, SRCCOPY);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CPictureStatic::OnDestroy() {
  // The thread draws to this window, so it ends while the window still exists.
  Stop();
  CStatic::OnDestroy();
}

// ---- the animation thread ----

DWORD WINAPI CPictureStatic::ThreadProc(LPVOID pParam) {
  static_cast<CPictureStatic*>(pParam)->Animate();
  return 0;
}

void CPictureStatic::RenderFrame(const PictureFrame& f) {
  BOOL ok;
  {
    BitmapLock lock(m_csBitmap);
    ok = f.picture.Render(m_hdcMemory, f.offset.x, f.offset.y, f.size.cx, f.size.cy);
  }
  // A frame that fails to render is not copied, and any disposed area waits for the next frame
  // that is.
  if (ok) ShowArea(f.offset.x, f.offset.y, f.size.cx, f.size.cy);
}

// What lies under a frame that puts it back when it goes, kept in a bitmap of the
// picture's size made once; without the memory for it the frame simply stays.
void CPictureStatic::SaveArea(const PictureFrame& f) {
  BitmapLock lock(m_csBitmap);
  // Cleared first, so if the bitmap cannot be made, Dispose finds nothing to put back.
  m_bAreaSaved = FALSE;
  if (m_hdcSaved == nullptr) {
    HDC hdc = ::CreateCompatibleDC(m_hdcMemory);
    // m_hdcMemory has the colour bitmap selected, so the saved copy gets the same format.
    HBITMAP hbm = hdc != nullptr ? ::CreateCompatibleBitmap(m_hdcMemory, m_nWidth, m_nHeight) : nullptr;
    if (hbm == nullptr) {
      if (hdc != nullptr) ::DeleteDC(hdc);
      return;
    }
    m_hdcSaved = hdc;
    m_hbmSaved = hbm;
    m_hbmSavedOld = (HBITMAP)::SelectObject(hdc, hbm);
  }
  ::BitBlt(m_hdcSaved, f.offset.x, f.offset.y, f.size.cx, f.size.cy, m_hdcMemory, f.offset.x, f.offset.y, SRCCOPY);
  m_bAreaSaved = TRUE;
}

// What a frame leaves when it goes reaches the screen with the next frame, drawn
// at once after it.
void CPictureStatic::Dispose(const PictureFrame& f) {
  BitmapLock lock(m_csBitmap);
  // In a GIF, disposal 2 clears the frame's area to the background and 3 restores what was there
  // before. Other values leave the frame in place, so nothing has to be shown again.
  if (f.disposal == 2) {
    FillRectColour(m_hdcMemory, f.offset.x, f.offset.y, f.size.cx, f.size.cy, m_clrBackground);
  } else if (f.disposal == 3 && m_bAreaSaved) {
    ::BitBlt(m_hdcMemory, f.offset.x, f.offset.y, f.size.cx, f.size.cy, m_hdcSaved, f.offset.x, f.offset.y,
             SRCCOPY);
    m_bAreaSaved = FALSE;
  } else {
    return;
  }
  // Right and bottom are exclusive: a frame at x 10 with width 20 ends at 30. The union keeps
  // areas still waiting to be shown.
  RECT area = {f.offset.x, f.offset.y, f.offset.x + f.size.cx, f.offset.y + f.size.cy};
  ::UnionRect(&m_rcDisposed, &m_rcDisposed, &area);
}

void CPictureStatic::FreeSavedArea() {
  FreeMemoryBitmap(m_hdcSaved, m_hbmSaved, m_hbmSavedOld);
  m_bAreaSaved = FALSE;
}

void CPictureStatic::FillAll() {
  {
    BitmapLock lock(m_csBitmap);
    // The whole control is repainted after this, so the pending area is dropped.
    FillRectColour(m_hdcMemory, 0, 0, m_nWidth, m_nHeight, m_clrBackground);
    ::SetRectEmpty(&m_rcDisposed);
  }
  InvalidateControl();
}

void CPictureStatic::ShowFrame(int nFrame) {
  const PictureFrame& f = *m_frames[(size_t)nFrame];
  // Saved before rendering, as afterwards the bitmap would already hold the frame itself.
  if (f.disposal == 3) SaveArea(f);
  RenderFrame(f);
}

void CPictureStatic::EndFrame(int nFrame) { Dispose(*m_frames[(size_t)nFrame]); }

void CPictureStatic::Animate() {
  ::InterlockedExchange(&m_bRunning, 1);
  const int count = (int)m_frames.size();
  // Stop leaves the index where it was, so a later Draw without a new load goes on from that
  // frame.
  if (m_nCurrentFrame < 0 || m_nCurrentFrame >= count) m_nCurrentFrame = 0;
  // A frame interrupted by Stop is still in the bitmap; its disposal is carried out before it is
  // shown again.
  Dispose(*m_frames[(size_t)m_nCurrentFrame]);
  while (!m_bExit) {
    const PictureFrame& f = *m_frames[(size_t)m_nCurrentFrame];
    ShowFrame(m_nCurrentFrame);
    DWORD wait = (DWORD)gif::DisplayMs(f.delay);
    {
      BitmapLock lock(m_csBitmap);
      // The log keeps the first kStepLogSize steps and then stops growing, however long the
      // animation runs.
      if (m_steps.size() < kStepLogSize) m_steps.push_back(Step{m_nCurrentFrame, wait, ::GetTickCount()});
    }
    if (m_bExit) break;
    ::WaitForSingleObject(m_hExitEvent, wait);
    // Tested again because the wait also ends when Stop sets the event; the frame then stays
    // undisposed.
    if (m_bExit) break;
    EndFrame(m_nCurrentFrame);
    // With three frames the index goes 0, 1, 2 and back to 0, and the fill removes what the last
    // round left.
    if (++m_nCurrentFrame >= count) {
      m_nCurrentFrame = 0;
      FillAll();
    }
  }
  // A frame with disposal 3 that was cut short leaves its saved area to Unload; a
  // disposal no frame followed is painted from the bitmap.
  {
    BitmapLock lock(m_csBitmap);
    if (!::IsRectEmpty(&m_rcDisposed)) ::InvalidateRect(m_hWnd, &m_rcDisposed, FALSE);
    ::SetRectEmpty(&m_rcDisposed);
  }
  ::InterlockedExchange(&m_bRunning, 0);
}
