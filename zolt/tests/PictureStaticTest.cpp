// The picture control on a real window: still pictures, the animation's frames,
// display times, disposal and its one thread, truncated files, and what a load
// leaves behind.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/imaging/GifLayout.h"
#include "tests/support/GifWriter.h"
#include "tests/support/TestTerminal.h"
#include "zolt/PictureStatic.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string FacePath(const char* name) { return std::string(ZOLT_FACE_WINDIR) + "\\" + name; }

int ThreadCount() {
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 te = {};
  te.dwSize = sizeof te;
  int n = 0;
  DWORD pid = ::GetCurrentProcessId();
  for (BOOL ok = ::Thread32First(snap, &te); ok; ok = ::Thread32Next(snap, &te))
    if (te.th32OwnerProcessID == pid) ++n;
  ::CloseHandle(snap);
  return n;
}

// The control's pixel as the screen shows it after it painted.
COLORREF ShownPixel(CPictureStatic& c, int x, int y) {
  ::UpdateWindow(c.m_hWnd);
  HDC dc = ::GetDC(c.m_hWnd);
  COLORREF p = ::GetPixel(dc, x, y);
  ::ReleaseDC(c.m_hWnd, dc);
  return p;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// One shown window for every test: hiding a shown window costs Wine seconds.
class PictureStatic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host = new CWnd;
    host->CreateEx(0, AfxRegisterWndClass(0), "picture host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                   nullptr);
  }
  static void TearDownTestSuite() {
    host->DestroyWindow();
    delete host;
    host = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(host->m_hWnd, nullptr);
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), host, 1038));
    Pump();
  }
  void TearDown() override {
    picture.DestroyWindow();
    Pump();
  }
  static CWnd* host;
  CPictureStatic picture;
};
CWnd* PictureStatic::host = nullptr;

TEST_F(PictureStatic, JpegIsStillAtItsSizeForTheScreen) {
  int threads = ThreadCount();
  ASSERT_TRUE(picture.LoadFile(FacePath("JP.jpg").c_str()));
  EXPECT_FALSE(picture.IsGif());
  SIZE hm = {0, 0};
  {
    COlePicture p;
    std::vector<uint8_t> bytes = ReadBytes(FacePath("JP.jpg"));
    ASSERT_TRUE(p.LoadFromMemory(bytes.data(), bytes.size()));
    hm = p.GetHimetricSize();
  }
  HDC screen = ::GetDC(nullptr);
  int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX), dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  SIZE size = picture.GetPictureSize();
  EXPECT_EQ(size.cx, ::MulDiv(hm.cx, dpiX, 2540));
  EXPECT_EQ(size.cy, ::MulDiv(hm.cy, dpiY, 2540));
  CRect rc;
  picture.GetWindowRect(&rc);
  host->ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(10, 10, 10 + size.cx, 10 + size.cy)) << "resized, not moved";
  EXPECT_TRUE(picture.Draw());
  EXPECT_FALSE(picture.IsAnimating());
  EXPECT_EQ(ThreadCount(), threads);
  // The gold coin in the middle of a blue field.
  COLORREF middle = ShownPixel(picture, size.cx / 2, size.cy / 2);
  COLORREF corner = ShownPixel(picture, 1, 1);
  EXPECT_TRUE(Near(middle, RGB(232, 184, 48), 40)) << std::hex << middle;
  EXPECT_GT(GetBValue(corner), 150) << std::hex << corner;
}

TEST_F(PictureStatic, OneFrameGifIsStillAndStartsNoThread) {
  giftest::GifSpec s;
  s.width = 12;
  s.height = 10;
  s.palette = {0xFFFFFF, 0x0000FF};
  s.frames.push_back(giftest::SolidFrame(0, 0, 12, 10, 1, 20, 0));
  std::vector<uint8_t> file = giftest::WriteGif(s);
  int threads = ThreadCount();
  ASSERT_TRUE(picture.Load(file.data(), (DWORD)file.size()));
  EXPECT_TRUE(picture.IsGif());
  EXPECT_EQ(picture.GetFrameCount(), 0);
  EXPECT_EQ(picture.GetPictureSize().cx, 12);
  EXPECT_EQ(picture.GetPictureSize().cy, 10);
  EXPECT_TRUE(picture.Draw());
  EXPECT_FALSE(picture.IsAnimating());
  EXPECT_EQ(ThreadCount(), threads);
  EXPECT_TRUE(Near(ShownPixel(picture, 5, 5), RGB(0, 0, 255), 8));
}

TEST_F(PictureStatic, RefusesWhatIsNoPicture) {
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  EXPECT_FALSE(picture.Load(junk.data(), (DWORD)junk.size()));
  EXPECT_FALSE(picture.Draw());
  EXPECT_FALSE(picture.LoadFile(FacePath("no-such-picture.gif").c_str()));
  std::vector<uint8_t> huge = ReadBytes(FacePath("ssjp1.gif"));
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
  EXPECT_FALSE(picture.Load(huge.data(), (DWORD)huge.size()));
  EXPECT_EQ(picture.GetMemoryBitmap(), nullptr);
}

// The animation of the notice: four frames with display times of 0, 4 and 50
// hundredths and none; the second restores its area to the background, the third
// puts back what it covered.
TEST_F(PictureStatic, AnimationPlaysFramesWithTheirTimesAndDisposals) {
  ASSERT_TRUE(picture.LoadFile(FacePath("ssjp1.gif").c_str()));
  ASSERT_EQ(picture.GetFrameCount(), 4);
  const int delays[] = {0, 4, 50, -1}, disposals[] = {0, 2, 3, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(picture.GetFrame(i).delay, delays[i]);
    EXPECT_EQ(picture.GetFrame(i).disposal, disposals[i]);
  }
  EXPECT_EQ(picture.GetPictureSize().cx, 64);
  EXPECT_EQ(picture.GetBackground(), ::GetSysColor(COLOR_BTNFACE));
  int threads = ThreadCount();
  EXPECT_FALSE(picture.Draw());
  EXPECT_TRUE(picture.IsAnimating());
  EXPECT_EQ(ThreadCount(), threads + 1);

  const COLORREF gold = RGB(232, 184, 48), blue = RGB(32, 64, 200), green = RGB(32, 160, 64);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // While the blue square shows, the red one's area is the background; while the
  // green one shows, the blue one's area is the field again.
  bool sawBlue = false, sawGreen = false;
  ASSERT_TRUE(PumpUntil(10000, [&] {
    if (!sawBlue && Near(ShownPixel(picture, 40, 40), blue, 8)) {
      sawBlue = true;
      EXPECT_TRUE(Near(ShownPixel(picture, 15, 15), face, 8)) << std::hex << ShownPixel(picture, 15, 15);
    }
    if (sawBlue && !sawGreen && Near(ShownPixel(picture, 45, 8), green, 8)) {
      sawGreen = true;
      EXPECT_TRUE(Near(ShownPixel(picture, 40, 40), gold, 8)) << std::hex << ShownPixel(picture, 40, 40);
    }
    return sawGreen;
  }));

  // The thread's own steps: each frame's display time, and the frame without a
  // time does not stall the loop, which starts again at the first.
  ASSERT_TRUE(PumpUntil(10000, [&] { return picture.GetSteps().size() >= 6; }));
  std::vector<CPictureStatic::Step> steps = picture.GetSteps();
  const DWORD want[] = {100, 100, 500, 100};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(steps[i].frame, (int)(i % 4)) << i;
    EXPECT_EQ(steps[i].waitMs, want[i % 4]) << i;
    // No frame is cut short (a wait never ends before its time).
    if (i > 0) {
      EXPECT_GE(steps[i].tick - steps[i - 1].tick + zolttest::kTimerSlack, want[(i - 1) % 4]) << i;
    }
  }
  picture.Stop();
  EXPECT_FALSE(picture.IsAnimating());
  EXPECT_EQ(ThreadCount(), threads);
}

TEST_F(PictureStatic, OneThreadWhateverIsLoadedWhileItPlays) {
  int threads = ThreadCount();
  std::vector<uint8_t> file = ReadBytes(FacePath("ssjp1.gif"));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(picture.Load(file.data(), (DWORD)file.size()));
    picture.Draw();
    picture.Draw();  // drawing again stops the thread it started first
    EXPECT_EQ(ThreadCount(), threads + 1) << i;
  }
  picture.Unload();
  EXPECT_EQ(ThreadCount(), threads);
}

// Load, draw and unload many times: no thread and no drawing object stays.
TEST_F(PictureStatic, CyclesLeaveNothingBehind) {
  giftest::GifSpec s;
  s.width = 6;
  s.height = 6;
  s.palette = {0xFFFFFF, 0xFF0000, 0x0000FF};
  s.frames.push_back(giftest::SolidFrame(0, 0, 6, 6, 1, 10, 0));
  s.frames.push_back(giftest::SolidFrame(1, 1, 3, 3, 2, 10, 3));  // with a saved area
  std::vector<uint8_t> file = giftest::WriteGif(s);
  int threads = ThreadCount();
  DWORD gdiBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(picture.Load(file.data(), (DWORD)file.size())) << i;
    HBITMAP bitmap = picture.GetMemoryBitmap();
    HDC dc = picture.GetMemoryDC();
    picture.Draw();
    if (i % 10 == 0) Pump();
    picture.Unload();
    ASSERT_EQ(::GetObjectType(bitmap), 0u) << i;
    ASSERT_EQ(::GetObjectType(dc), 0u) << i;
  }
  Pump();
  EXPECT_EQ(ThreadCount(), threads);
  // Wine does not count drawing objects (0); Windows does.
  if (gdiBefore != 0) {
    EXPECT_LE(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore + 2);
  }
}

// Every truncation of the animation loads the frames that are complete, or fails;
// none crashes.
TEST_F(PictureStatic, TruncatedAnimationPlaysItsCompleteFrames) {
  giftest::GifSpec s;
  s.width = 8;
  s.height = 8;
  s.palette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
  for (int i = 0; i < 3; ++i) s.frames.push_back(giftest::SolidFrame(i, i, 8 - i, 8 - i, (uint8_t)(i + 1), 2, i));
  std::vector<uint8_t> file = giftest::WriteGif(s);
  gif::Layout full;
  ASSERT_EQ(gif::ReadLayout(file.data(), file.size(), full), gif::Result::kOk);
  for (size_t n = 0; n <= file.size(); ++n) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + (long)n);
    size_t complete = 0;
    while (n >= full.blocksBegin && complete < full.frames.size() && full.frames[complete].end <= n) ++complete;
    BOOL ok = picture.Load(cut.data(), (DWORD)cut.size());
    if (complete == 0) {
      EXPECT_FALSE(ok) << n;
      continue;
    }
    ASSERT_TRUE(ok) << n;
    EXPECT_EQ(picture.GetFrameCount(), complete > 1 ? (int)complete : 0) << n;
    EXPECT_EQ(picture.Draw(), complete > 1 ? FALSE : TRUE) << n;
    picture.Stop();
  }
  picture.Unload();
}

}  // namespace
