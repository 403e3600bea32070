// The grid window on its own: its class, and what its painting puts into a
// bitmap for the cell states and colours.
#include <gtest/gtest.h>

#include <cstring>

#include "grid/GridCtrl.h"
#include "platform/classlib/win/ClassLibWin.h"

namespace {

// The grid drawn into a 32-bit bitmap of its client size.
class Picture {
 public:
  explicit Picture(CGridCtrl& grid) {
    CRect rect;
    grid.GetClientRect(&rect);
    m_width = rect.Width();
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rect.Width();
    bi.bmiHeader.biHeight = -rect.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    m_hdc = ::CreateCompatibleDC(nullptr);
    m_bitmap = ::CreateDIBSection(m_hdc, &bi, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
    m_old = ::SelectObject(m_hdc, m_bitmap);
    CDC dc;
    dc.Attach(m_hdc);
    grid.OnDraw(&dc);
    dc.Detach();
    ::GdiFlush();
  }
  ~Picture() {
    ::SelectObject(m_hdc, m_old);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_hdc);
  }
  COLORREF At(int x, int y) const {
    DWORD v = m_bits[y * m_width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }

 private:
  int m_width;
  HDC m_hdc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  DWORD* m_bits = nullptr;
};

class GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "grid", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 100));
    grid.SetRowCount(5);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetGridLines(GVL_NONE);
    grid.SetListMode(TRUE);
    grid.SetSingleRowSelection(TRUE);
    for (int r = 0; r < 5; ++r) grid.SetRowHeight(r, 20);
    for (int c = 0; c < 4; ++c) grid.SetColumnWidth(c, 50);
    grid.SetTextBkColor(RGB(255, 255, 255));
    grid.SetFixedBkColor(RGB(200, 200, 200));
    grid.SetBkColor(RGB(0, 0, 128));
  }
  void TearDown() override { parent.DestroyWindow(); }
  CWnd parent;
  CGridCtrl grid;
};

}  // namespace

TEST_F(GridWindow, RegistersItsClass) {
  char cls[64] = {};
  ::GetClassNameA(grid.m_hWnd, cls, sizeof(cls));
  EXPECT_STREQ(cls, "MFCGridCtrl");
  WNDCLASSA wc;
  ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), "MFCGridCtrl", &wc));
  EXPECT_TRUE(wc.style & CS_DBLCLKS);
}

TEST_F(GridWindow, PaintsBackgroundsAndTheAreaBeyondTheCells) {
  Picture p(grid);
  // Fixed cells are drawn as all others: a default colour is the text background.
  EXPECT_EQ(p.At(10, 5), RGB(255, 255, 255));
  EXPECT_EQ(p.At(75, 30), RGB(255, 255, 255));    // a normal cell
  EXPECT_EQ(p.At(250, 30), RGB(0, 0, 128));       // right of the last column
  EXPECT_EQ(p.At(20, 150), RGB(0, 0, 128));       // below the last row
}

TEST_F(GridWindow, DefaultColourFollowsTheGridAndExplicitColourStays) {
  grid.SetItemBkColour(1, 2, RGB(0, 200, 0));
  grid.SetTextBkColor(RGB(250, 250, 0));
  Picture p(grid);
  EXPECT_EQ(p.At(75, 30), RGB(250, 250, 0));
  EXPECT_EQ(p.At(125, 30), RGB(0, 200, 0));
}

TEST_F(GridWindow, SelectedRowsKeepTheirColoursAndGetTheGreyBottomLine) {
  grid.SetSelectedRange(2, 1, 2, 3);
  Picture p(grid);
  // Row 2 spans y 40..59: its colours stay, its bottom pixel row is grey,
  // the fixed column of the row included.
  EXPECT_EQ(p.At(75, 45), RGB(255, 255, 255));
  EXPECT_EQ(p.At(75, 59), RGB(125, 125, 125));
  EXPECT_EQ(p.At(10, 59), RGB(125, 125, 125));
  EXPECT_EQ(p.At(75, 39), RGB(255, 255, 255));  // the row above has none
}

TEST_F(GridWindow, OnlyTheFocusedStateDrawsTheFrame) {
  grid.SetFocusCell(1, 1);
  {
    Picture p(grid);
    EXPECT_EQ(p.At(50, 20), RGB(255, 255, 255));  // moving the focus alone draws no frame
  }
  grid.SetItemState(1, 1, GVIS_FOCUSED | GVIS_SELECTED);
  Picture p(grid);
  EXPECT_NE(p.At(50, 30), RGB(255, 255, 255));  // the frame's left edge
  EXPECT_EQ(p.At(75, 30), RGB(255, 255, 255));
}

namespace {

struct ClipCase {
  const char* name;
  int row;                 // 0: the title row, 1: a row of prices
  const char* text;
  UINT format;             // alignment of the cell
  const char* fitsWhole;   // the room is this text's width...
  int extra;               // ...plus this many pixels (negative: less)
  const char* drawn;       // what must show, from the cell's left when it was cut
};

}  // namespace

// A text too wide for its cell shows its first whole characters, from the left,
// whatever its alignment: never its end with the start cut away, never half of
// a two-byte character (which reads as a stray digit or letter).
TEST_F(GridWindow, TextTooWideForItsCellIsCutAfterAWholeCharacter) {
  LOGFONTA lf = {};
  lf.lfHeight = -14;
  lf.lfCharSet = GB2312_CHARSET;
  std::strcpy(lf.lfFaceName, "宋体");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  grid.SetFont(&font);
  HDC measure = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(measure, grid.GetFont()->m_hObject);
  auto width = [&](const char* text) {
    SIZE size = {};
    ::GetTextExtentPoint32A(measure, text, (int)std::strlen(text), &size);
    return (int)size.cx;
  };
  const int half = width("高") / 2;
  ASSERT_GT(half, 2);
  const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  const ClipCase cases[] = {
      {"right-aligned title one pixel short", 0, "历史最高值", DT_RIGHT, "历史最高值", -1, "历史最高"},
      {"right-aligned title, room ends inside a character", 0, "历史最高值", DT_RIGHT, "历史最", half, "历史最"},
      {"left-aligned title, room ends inside a character", 0, "历史最低值", DT_LEFT, "历史最", half, "历史最"},
      {"centred title", 0, "历史最低值", DT_CENTER, "历史", half, "历史"},
      {"one byte short of the two-byte character", 0, "A历史", DT_RIGHT, "A历", -1, "A"},
      {"narrower than the first character", 0, "历史", DT_RIGHT, "", half, ""},
      {"price cut at a digit", 1, "12345.67", DT_RIGHT, "1234", 1, "1234"},
      {"name after a digit", 1, "9历史", DT_RIGHT, "9历", -1, "9"},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    grid.SetColumnWidth(1, width(c.fitsWhole) + c.extra + 2 * grid.GetMargin());
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(c.row, 1, &cell));
    auto draw = [&](const char* text, UINT format) {
      grid.SetItemText(c.row, 1, text);
      grid.SetItemFormat(c.row, 1, format | line);
      return Picture(grid);
    };
    auto differs = [&](const Picture& a, const Picture& b) {
      int n = 0;
      for (int y = cell.top; y <= cell.bottom; ++y)
        for (int x = cell.left; x <= cell.right; ++x) n += a.At(x, y) != b.At(x, y);
      return n;
    };
    Picture shown = draw(c.text, c.format);
    Picture expected = draw(c.drawn, DT_LEFT);
    Picture blank = draw("", DT_LEFT);
    EXPECT_EQ(differs(shown, expected), 0) << "pixels that differ from \"" << c.drawn << "\" drawn at the left";
    if (*c.drawn) {
      EXPECT_GT(differs(expected, blank), 0) << "the cut text shows";
    }
  }
  // A text that fits keeps its alignment.
  grid.SetColumnWidth(1, width("历史最高值") + 2 * grid.GetMargin() + 20);
  grid.SetItemText(0, 1, "历史最高值");
  grid.SetItemFormat(0, 1, DT_RIGHT | line);
  Picture right(grid);
  grid.SetItemFormat(0, 1, DT_LEFT | line);
  Picture left(grid);
  int moved = 0;
  for (int x = 50; x < 50 + width("历史最高值") + 20; ++x)
    for (int y = 0; y < 20; ++y) moved += right.At(x, y) != left.At(x, y);
  EXPECT_GT(moved, 0);
  ::SelectObject(measure, old);
  ::DeleteDC(measure);
}
