// A static control that shows a picture file: a still image of any format the
// system's picture decoder reads, or an animated GIF, whose frames it splits
// itself and plays on a thread of its own. It renders into a memory bitmap and
// paints from it; the animation thread draws the frames into that bitmap.
#pragma once

#include <vector>

#include "platform/classlib/win/ClassLibWin.h"
#include "platform/classlib/win/OlePicture.h"

struct PictureFrame {
  COlePicture picture;
  SIZE size = {0, 0};
  POINT offset = {0, 0};
  int delay = -1;    // hundredths of a second; -1 without a graphic control extension
  int disposal = 0;
};

class CPictureStatic : public CStatic {
 public:
  CPictureStatic();
  ~CPictureStatic() override;

  // Reads the whole file (others may read it meanwhile) and loads it.
  BOOL LoadFile(LPCTSTR lpszPath);
  // Decodes a picture held in memory; TRUE when a picture or at least one frame is
  // ready and the memory bitmap prepared.
  BOOL Load(const void* pData, DWORD dwSize);
  // A still picture: rendered and shown, TRUE. An animation: its thread starts,
  // FALSE. Nothing loaded: FALSE.
  BOOL Draw();
  // Ends the animation thread and waits until it has ended.
  void Stop();
  void Unload();

  int GetFrameCount() const { return (int)m_frames.size(); }
  const PictureFrame& GetFrame(int i) const { return *m_frames[(size_t)i]; }
  SIZE GetPictureSize() const { return m_size; }
  BOOL IsGif() const { return m_bIsGif; }
  BOOL IsAnimating() const { return m_hThread != nullptr; }
  COLORREF GetBackground() const { return m_clrBackground; }
  // The memory bitmap and context, for callers that check what was released.
  HBITMAP GetMemoryBitmap() const { return m_hbmMemory; }
  HDC GetMemoryDC() const { return m_hdcMemory; }

  // One step of the animation as the thread takes it, for observers: the frame
  // shown and how long it stays up.
  struct Step {
    int frame;
    DWORD waitMs;
    DWORD tick;  // when the frame was drawn
  };
  // The steps of the thread since the last Load, up to kStepLogSize of them.
  std::vector<Step> GetSteps() const;
  static constexpr size_t kStepLogSize = 256;

 public:
  void OnPaint() override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  BOOL LoadGif(const BYTE* data, DWORD size);
  BOOL LoadStill(const BYTE* data, DWORD size);
  BOOL PrepareBitmap();
  void RenderFrame(const PictureFrame& f);
  void SaveArea(const PictureFrame& f);
  void Dispose(const PictureFrame& f);
  void FillAll();
  void FreeSavedArea();
  // One frame of the animation: its area saved when it puts it back, then drawn;
  // and what it leaves when it goes.
  void ShowFrame(int nFrame);
  void EndFrame(int nFrame);
  static DWORD WINAPI ThreadProc(LPVOID pParam);
  void Animate();
  void InvalidateControl();
  void ShowArea(int x, int y, int cx, int cy);

  int m_nWidth, m_nHeight;
  SIZE m_size;
  COLORREF m_clrBackground;
  int m_nCurrentFrame;
  volatile LONG m_bRunning;
  volatile LONG m_bExit;
  BOOL m_bPrepared;
  HDC m_hdcMemory;
  HBITMAP m_hbmMemory, m_hbmMemoryOld;
  HDC m_hdcSaved;
  HBITMAP m_hbmSaved, m_hbmSavedOld;
  BOOL m_bAreaSaved;  // the shown frame's area is in the saved bitmap
  RECT m_rcDisposed;  // changed in the memory bitmap by a disposal, not shown yet
  HANDLE m_hThread;
  HANDLE m_hExitEvent;
  COlePicture m_picture;
  BOOL m_bIsGif;
  std::vector<PictureFrame*> m_frames;
  // Painting and the animation thread never use the memory bitmap at once.
  mutable CRITICAL_SECTION m_csBitmap;
  std::vector<Step> m_steps;

  DECLARE_MESSAGE_MAP()
};
