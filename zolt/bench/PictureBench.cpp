// The picture control's costs against what they are made of, in the same run:
// loading a 30-frame GIF against decoding its 30 frames already cut out, and one
// animation step (drawn into the memory bitmap, then painted) against drawing the
// same decoded frame and copying it to the window directly. Prints one table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/imaging/GifLayout.h"
#include "tests/support/BenchClock.h"
#include "tests/support/GifWriter.h"
#include "zolt/PictureStatic.h"

namespace {

using benchclock::MedianUs;

std::vector<uint8_t> ThirtyFrames() {
  giftest::GifSpec s;
  s.width = 96;
  s.height = 96;
  for (int i = 0; i < 256; ++i) s.palette.push_back((uint32_t)(i * 0x010307));
  for (int i = 0; i < 30; ++i) {
    giftest::FrameSpec f;
    f.left = (i * 7) % 48;
    f.top = (i * 11) % 48;
    f.width = 48;
    f.height = 48;
    f.delay = 5 + i % 3;
    f.disposal = i % 4;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) f.pixels.push_back((uint8_t)((x * 3 + y * 5 + i * 17) & 0xFF));
    s.frames.push_back(f);
  }
  return giftest::WriteGif(s);
}

class BenchPicture : public CPictureStatic {
 public:
  using CPictureStatic::EndFrame;
  using CPictureStatic::ShowFrame;
};

}  // namespace

int main() {
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr);
  BenchPicture picture;
  picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1);

  std::vector<uint8_t> file = ThirtyFrames();
  gif::Layout layout;
  gif::ReadLayout(file.data(), file.size(), layout);
  std::vector<std::vector<uint8_t>> singles;
  for (const gif::Frame& f : layout.frames) singles.push_back(gif::FrameFile(file.data(), file.size(), layout, f));

  // Interleaved rounds, so both sides see the same machine.
  std::vector<double> load, decode;
  for (int round = 0; round < 15; ++round) {
    load.push_back(MedianUs(1, 2, [&] { picture.Load(file.data(), (DWORD)file.size()); }));
    decode.push_back(MedianUs(1, 2, [&] {
      for (const auto& one : singles) {
        COlePicture p;
        p.LoadFromMemory(one.data(), one.size());
      }
    }));
  }
  std::sort(load.begin(), load.end());
  std::sort(decode.begin(), decode.end());
  double loadUs = load[load.size() / 2], decodeUs = decode[decode.size() / 2];

  picture.Load(file.data(), (DWORD)file.size());
  const int frames = picture.GetFrameCount();
  HDC windowDC = ::GetDC(picture.m_hWnd);
  HDC mem = ::CreateCompatibleDC(windowDC);
  HBITMAP bm = ::CreateCompatibleBitmap(windowDC, 96, 96);
  HGDIOBJ old = ::SelectObject(mem, bm);
  int k = 0, j = 0;
  std::vector<double> step, direct;
  for (int round = 0; round < 15; ++round) {
    step.push_back(MedianUs(1, 60, [&] {
      picture.ShowFrame(k);
      ::UpdateWindow(picture.m_hWnd);  // the paint from the memory bitmap
      picture.EndFrame(k);
      k = (k + 1) % frames;
    }));
    direct.push_back(MedianUs(1, 60, [&] {
      const PictureFrame& f = picture.GetFrame(j);
      f.picture.Render(mem, f.offset.x, f.offset.y, f.size.cx, f.size.cy);
      ::BitBlt(windowDC, 0, 0, 96, 96, mem, 0, 0, SRCCOPY);
      j = (j + 1) % frames;
    }));
  }
  // What the paint alone costs: the control's area marked and painted at once.
  std::vector<double> paint;
  for (int round = 0; round < 15; ++round)
    paint.push_back(MedianUs(1, 60, [&] {
      RECT rc = {0, 0, 48, 48};
      ::InvalidateRect(picture.m_hWnd, &rc, FALSE);
      ::UpdateWindow(picture.m_hWnd);
    }));
  std::sort(paint.begin(), paint.end());
  double paintUs = paint[paint.size() / 2];
  std::sort(step.begin(), step.end());
  std::sort(direct.begin(), direct.end());
  double stepUs = step[step.size() / 2], directUs = direct[direct.size() / 2];
  ::SelectObject(mem, old);
  ::DeleteObject(bm);
  ::DeleteDC(mem);
  ::ReleaseDC(picture.m_hWnd, windowDC);

  std::printf("%-44s %12s %12s %8s %8s\n", "picture control (Wine)", "us/op", "baseline us", "ratio", "goal");
  std::printf("%-44s %12.1f %12.1f %8.2f %8s\n", "Load of a 30-frame GIF vs 30 single decodes", loadUs, decodeUs,
              loadUs / decodeUs, "<=1.30");
  std::printf("%-44s %12.1f %12.1f %8.2f %8s\n", "animation step vs render and blit", stepUs, directUs,
              stepUs / directUs, "<=1.50");
  std::printf("%-44s %12.1f %12.1f %8.2f %8s\n", "  a round of invalidate and WM_PAINT, aside", paintUs, directUs,
              paintUs / directUs, "");
  picture.DestroyWindow();
  host.DestroyWindow();
  return 0;
}
