/*
 * Draws what the charts have in common: dashed rows, axis labels, frames, pictures and titled
 * boxes. An axis is built in steps: frame and rows, then font and background, then the labels from
 * BuildAxisLabels. Strings, fonts and pictures are loaded on first use and kept in static tables
 * until the program ends, so repeated paints reuse them. The text helpers leave their text and
 * background colours on the DC but put pens, fonts and alignment back; SelectChartFont leaves that
 * last duty to its caller.
 */
#include "charts/DrawingHelpers.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "charts/ChartResources.h"
#include "charts/ChartSettings.h"
#include "charts/DashedLine.h"
#include "charts/LineBatch.h"

namespace {

// Every dash of the lines as one call: the same pixels as a move and a line per
// dash, each leaving out its end point.
class CDashBatch {
 public:
  // A horizontal line from x 0 to 10 gives the dashes 0 to 3 and 6 to 9: four points and two
  // counts of 2. PolyPolyline needs the two lists to stay in step like this.
  void Add(int x1, int y1, int x2, int y2) {
    ForEachDash(x1, y1, x2, y2, [this](int ax, int ay, int bx, int by) {
      m_points.push_back({ax, ay});
      m_points.push_back({bx, by});
      m_counts.push_back(2);
    });
  }
  void Draw(CDC* pDC, int penWidth, COLORREF colour) {
    if (m_counts.empty()) return;
    const DWORD polylines = static_cast<DWORD>(m_counts.size());
    // FillAxisLines is tried for thin pens only. When it returns false, the same points go through
    // a pen and PolyPolyline instead.
    if ((penWidth == 0 || penWidth == 1) && FillAxisLines(pDC->m_hDC, m_points.data(), m_counts.data(), polylines, colour)) return;
    CPen pen(PS_SOLID, penWidth, colour);
    CPen* old = pDC->SelectObject(&pen);
    ::PolyPolyline(pDC->m_hDC, m_points.data(), m_counts.data(), static_cast<DWORD>(m_counts.size()));
    pDC->SelectObject(old);
  }

 private:
  std::vector<POINT> m_points;
  std::vector<DWORD> m_counts;
};

struct ChartFonts {
  CString face;
  bool faceLoaded = false;
  std::map<int, CFont*> byHeight;
  ~ChartFonts() {
    // The map owns the fonts, so code that selects one must not delete it.
    for (auto& kv : byHeight) delete kv.second;
  }
};

ChartFonts& Fonts() {
  static ChartFonts fonts;
  return fonts;
}

}  // namespace

// The result of the load is kept whether it succeeded or not, so an id is looked up once.
CString LoadChartString(UINT id) {
  // The string table does not change while the program runs.
  static std::map<UINT, CString> loaded;
  auto it = loaded.find(id);
  if (it == loaded.end()) {
    CString text;
    text.LoadString(id);
    it = loaded.emplace(id, text).first;
  }
  return it->second;
}

namespace {

// ((dest ^ src) & mask) ^ src: the destination where the mask is white, the
// picture elsewhere. A monochrome source takes the text colour for 0 and the
// background colour for 1.
void BlitThroughMask(CDC* pDC, HDC source, HDC mask, int x, int y, int srcX, int srcY, int width, int height) {
  // These colours make the monochrome mask expand to all zeros or all ones. With destination 0x0F
  // and source 0x33 the first XOR gives 0x3C; a white mask keeps it and the last XOR returns 0x0F,
  // while a black mask clears it and leaves 0x33.
  COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
  COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
  ::BitBlt(pDC->m_hDC, x, y, width, height, source, srcX, srcY, SRCINVERT);
  ::BitBlt(pDC->m_hDC, x, y, width, height, mask, 0, 0, SRCAND);
  ::BitBlt(pDC->m_hDC, x, y, width, height, source, srcX, srcY, SRCINVERT);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBack);
}

// Pixels of the transparent colour become white in the mask, all others black.
void MakeMask(HDC mask, HDC source, int srcX, int srcY, int width, int height, COLORREF transparent) {
  // A copy from colour to monochrome turns pixels equal to the source DC's background colour into
  // 1 and the others into 0. The old colour is put back because a kept picture's DC is used again.
  const COLORREF oldSourceBack = ::SetBkColor(source, transparent);
  ::BitBlt(mask, 0, 0, width, height, source, srcX, srcY, SRCCOPY);
  ::SetBkColor(source, oldSourceBack);
}

// A picture of the program's resources, loaded on its first use and kept for
// the run selected into a memory DC of its own, with its mask for the one
// transparent colour it is drawn with. Under Wine loading a bitmap and making
// a DC for it cost many times the copy of a small picture, and a chart draws
// its pictures at every paint.
struct KeptPicture {
  HDC dc = nullptr, maskDC = nullptr;
  HBITMAP bitmap = nullptr, mask = nullptr;
  int width = 0, height = 0;
  COLORREF maskColour = 0;
  ~KeptPicture() {
    // The DCs go first, since a bitmap cannot be deleted while it is selected into one.
    if (maskDC != nullptr) ::DeleteDC(maskDC);
    if (mask != nullptr) ::DeleteObject(mask);
    if (dc != nullptr) ::DeleteDC(dc);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
  }
};

KeptPicture* Picture(UINT id) {
  static std::map<UINT, KeptPicture> pictures;
  auto it = pictures.find(id);
  if (it == pictures.end()) {
    // The entry is built in place because a copy would hold the same handles and free them twice.
    // Map entries do not move, so the returned pointer stays good as other pictures are added.
    it = pictures.emplace(std::piecewise_construct, std::forward_as_tuple(id), std::forward_as_tuple()).first;
    KeptPicture& p = it->second;
    p.bitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    BITMAP bm = {};
    // The DC is made only after the bitmap has loaded and its size is known, so a non-null dc
    // marks a usable picture.
    if (p.bitmap != nullptr && ::GetObjectA(p.bitmap, sizeof(bm), &bm) != 0) p.dc = ::CreateCompatibleDC(nullptr);
    if (p.dc != nullptr) {
      ::SelectObject(p.dc, p.bitmap);
      p.width = bm.bmWidth;
      p.height = bm.bmHeight;
    }
  }
  // A picture missing from the resources is looked for once.
  return it->second.dc != nullptr ? &it->second : nullptr;
}

}  // namespace

// Makes a new mask at each call, for the requested part of the bitmap only, which is why the mask
// is read from 0, 0 while the source is read from srcX, srcY.
void DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, int srcX, int srcY, int width, int height,
                           COLORREF transparent) {
  if (pDC == nullptr || pDC->m_hDC == nullptr || pBitmap == nullptr || pBitmap->m_hObject == nullptr) return;
  if (width <= 0 || height <= 0) return;
  CDC source;
  if (!source.CreateCompatibleDC(pDC)) return;
  CBitmap* oldSource = source.SelectObject(pBitmap);
  CDC maskDC;
  CBitmap mask;
  maskDC.CreateCompatibleDC(pDC);
  // One bit per pixel is required: MakeMask relies on the conversion from colour to monochrome.
  mask.CreateBitmap(width, height, 1, 1, nullptr);
  CBitmap* oldMask = maskDC.SelectObject(&mask);
  MakeMask(maskDC.m_hDC, source.m_hDC, srcX, srcY, width, height, transparent);
  BlitThroughMask(pDC, source.m_hDC, maskDC.m_hDC, x, y, srcX, srcY, width, height);
  // Locals are destroyed in reverse order, the mask before its DC, so the mask has to be
  // deselected first. The caller's bitmap must likewise be free to select elsewhere afterwards.
  maskDC.SelectObject(oldMask);
  source.SelectObject(oldSource);
}

void DrawBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, int srcX, int srcY, int width, int height) {
  if (pDC == nullptr || pDC->m_hDC == nullptr || pBitmap == nullptr || pBitmap->m_hObject == nullptr) return;
  CDC source;
  if (!source.CreateCompatibleDC(pDC)) return;
  CBitmap* old = source.SelectObject(pBitmap);
  pDC->BitBlt(x, y, width, height, &source, srcX, srcY, SRCCOPY);
  source.SelectObject(old);
}

// Copies from the picture's top left corner at the size the caller gives, without scaling. A
// picture that did not load draws nothing.
void DrawChartPicture(CDC* pDC, UINT id, int x, int y, int width, int height) {
  if (pDC == nullptr || pDC->m_hDC == nullptr) return;
  KeptPicture* p = Picture(id);
  if (p == nullptr) return;
  ::BitBlt(pDC->m_hDC, x, y, width, height, p->dc, 0, 0, SRCCOPY);
}

void DrawChartPictureTransparent(CDC* pDC, UINT id, int x, int y, COLORREF transparent) {
  if (pDC == nullptr || pDC->m_hDC == nullptr) return;
  KeptPicture* p = Picture(id);
  if (p == nullptr || p->width <= 0 || p->height <= 0) return;
  // One mask is kept per picture, for the last colour used. Drawing twice with white makes it
  // once; white, black, white makes it three times. The null test covers the first call, when the
  // colour may happen to equal the initial 0.
  if (p->maskDC == nullptr || p->maskColour != transparent) {
    if (p->maskDC == nullptr) {
      p->maskDC = ::CreateCompatibleDC(nullptr);
      p->mask = ::CreateBitmap(p->width, p->height, 1, 1, nullptr);
      if (p->maskDC == nullptr || p->mask == nullptr) return;
      ::SelectObject(p->maskDC, p->mask);
    }
    MakeMask(p->maskDC, p->dc, 0, 0, p->width, p->height, transparent);
    p->maskColour = transparent;
  }
  BlitThroughMask(pDC, p->dc, p->maskDC, x, y, 0, 0, p->width, p->height);
}

void DrawLine(CDC* pDC, int penWidth, COLORREF colour, int x1, int y1, int x2, int y2) {
  if (pDC == nullptr) return;
  CPen pen(PS_SOLID, penWidth, colour);
  CPen* old = pDC->SelectObject(&pen);
  // LineTo leaves out the end point: with a one pixel pen, a line from x 0 to 10 covers 0 to 9.
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
  pDC->SelectObject(old);
}

void DrawDottedLine(CDC* pDC, int penWidth, COLORREF colour, int x1, int y1, int x2, int y2) {
  if (pDC == nullptr) return;
  CDashBatch dashes;
  dashes.Add(x1, y1, x2, y2);
  dashes.Draw(pDC, penWidth, colour);
}

void DrawDottedRows(CDC* pDC, int penWidth, COLORREF colour, int n, int left, int top, int right, int bottom) {
  if (pDC == nullptr || bottom <= top || n <= 0) return;
  CDashBatch dashes;
  for (int i = 0; i < n; ++i) {
    // Rows start at the top and stop short of the bottom: for n 4, top 16 and bottom 116 they lie
    // at 16, 41, 66 and 91. Multiplying before dividing keeps rounding errors from adding up.
    const int y = top + i * (bottom - top) / n;
    dashes.Add(left, y, right, y);
  }
  dashes.Draw(pDC, penWidth, colour);
}

// The caller selects the font beforehand, because the label widths are measured with whatever font
// the DC holds.
void DrawAxisScale(CDC* pDC, COLORREF labelColour, int n, int labelX, int top, int bottom, double minimum,
                   double maximum, BOOL showBottom, BOOL showTop, int decimals, int axisMode, double base) {
  if (pDC == nullptr) return;
  AxisScaleRequest request = {n, top, bottom, minimum, maximum, showBottom != FALSE, showTop != FALSE,
                              decimals, axisMode, base};
  const std::vector<AxisLabel> labels = BuildAxisLabels(request);
  if (labels.empty()) return;
  pDC->SetTextColor(labelColour);
  for (const AxisLabel& label : labels) {
    const CSize size = pDC->GetTextExtent(label.text);
    // Labels are right-aligned against labelX with one pixel to spare: at labelX 60 a text 30 wide
    // starts at 29. Its top lies 7 pixels above the level, so the row runs through the text.
    pDC->TextOut(labelX - size.cx - 1, label.level - 7, label.text);
  }
}

void DrawPriceScale(CDC* pDC, COLORREF labelColour, int n, int labelX, int top, int bottom, double minimum,
                    double maximum, BOOL showBottom, BOOL showTop, int decimals) {
  DrawAxisScale(pDC, labelColour, n, labelX, top, bottom, minimum, maximum, showBottom, showTop, decimals,
                kAxisPlain, 0);
}

// Returns the font that was selected before, which the caller must select again when done. Fonts
// are shared by height, and the face name is read once for all of them.
CFont* SelectChartFont(CDC* pDC, int height) {
  if (pDC == nullptr) return nullptr;
  ChartFonts& fonts = Fonts();
  if (!fonts.faceLoaded) {
    fonts.face = LoadChartString(IDS_CHART_FONT_FACE);
    fonts.faceLoaded = true;
  }
  // For a new height the lookup inserts a null entry; the reference then stores the new font
  // straight into the map.
  CFont*& font = fonts.byHeight[height];
  if (font == nullptr) {
    font = new CFont;
    font->CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, fonts.face);
  }
  return pDC->SelectObject(font);
}

namespace {

// Returns 0 and draws nothing when the pane is no taller than its strip, which tells
// DrawFramedAxis to leave out the labels too. With n at 0 or below, the frame alone is drawn and
// the result is still 1.
int DrawFrameAndRows(CDC* pDC, const CRect& pane, int strip, int n) {
  if (pDC == nullptr || pane.Height() <= strip) return 0;
  const COLORREF frame = ChartColor(16);
  pDC->Draw3dRect(&pane, frame, frame);
  DrawDottedRows(pDC, 1, frame, n, pane.left, pane.top + strip, pane.right, pane.bottom);
  return 1;
}

int DrawFramedAxis(CDC* pDC, const CRect& pane, int strip, int n, double minimum, double maximum, BOOL showBottom,
                   BOOL showTop, int decimals, int axisMode, double base) {
  if (!DrawFrameAndRows(pDC, pane, strip, n)) return 0;
  CFont* old = SelectChartFont(pDC, 12);
  pDC->SetBkColor(ChartColor(15));
  // The labels end at the pane's left edge and so stand outside the frame. They use the same n,
  // top and bottom as the dashed rows; changing one call alone would part the labels from their
  // rows.
  DrawAxisScale(pDC, ChartColor(25), n, pane.left, pane.top + strip, pane.bottom, minimum, maximum, showBottom,
                showTop, decimals, axisMode, base);
  pDC->SelectObject(old);
  return 1;
}

}  // namespace

int DrawPriceAxis(CDC* pDC, const CRect& pane, int strip, int n, double minimum, double maximum, BOOL showBottom,
                  BOOL showTop, int decimals, int axisMode, double base) {
  return DrawFramedAxis(pDC, pane, strip, n, minimum, maximum, showBottom, showTop, decimals, axisMode, base);
}

int DrawAxisBox(CDC* pDC, const CRect& pane, int strip, int n, double minimum, double maximum, BOOL showBottom,
                BOOL showTop, int decimals) {
  // Five rows crowd a sub-pane: it shows two.
  if (n == 5) n = 2;
  return DrawFramedAxis(pDC, pane, strip, n, minimum, maximum, showBottom, showTop, decimals, kAxisPlain, 0);
}

int DrawAxisBoxRows(CDC* pDC, const CRect& pane, int strip, int n) {
  // This must match the reduction in DrawAxisBox, or the rows drawn here would differ from those
  // drawn with labels.
  if (n == 5) n = 2;
  return DrawFrameAndRows(pDC, pane, strip, n);
}

void DrawTextAt(CDC* pDC, int x, int y, const char* text, UINT align, int fontHeight, COLORREF background,
                COLORREF colour) {
  if (pDC == nullptr || text == nullptr) return;
  CFont* oldFont = SelectChartFont(pDC, fontHeight);
  pDC->SetBkColor(background);
  pDC->SetTextColor(colour);
  // The align flags decide which point of the text x and y name, so they are set before the output
  // and restored for later callers.
  UINT oldAlign = pDC->SetTextAlign(align);
  pDC->TextOut(x, y, text, static_cast<int>(strlen(text)));
  pDC->SetTextAlign(oldAlign);
  pDC->SelectObject(oldFont);
}

int ClampRect(RECT* rect, const RECT* bound) {
  if (rect == nullptr || bound == nullptr) return 0;
  RECT r;
  // Rectangles that do not overlap give an empty result, and the return value is still 1. Callers
  // must test the rectangle itself, as DrawTitledBox does.
  if (!::IntersectRect(&r, rect, bound)) ::SetRectEmpty(&r);
  *rect = r;
  return 1;
}

// The clip shrinks the box itself rather than hiding part of it: a box from 0 to 100 cut at 60
// gets its right frame line there, and its text is centred around 30. The text uses the font
// already on the DC.
void DrawTitledBox(CDC* pDC, int left, int top, int right, int bottom, const char* text, COLORREF frame,
                   COLORREF colour, COLORREF background, const RECT* clip) {
  if (pDC == nullptr) return;
  CRect box(left, top, right, bottom);
  if (clip != nullptr) ClampRect(&box, clip);
  if (box.IsRectEmpty()) return;
  pDC->Draw3dRect(&box, frame, frame);
  pDC->SetTextColor(colour);
  pDC->SetBkColor(background);
  // DT_VCENTER works only together with DT_SINGLELINE, so a title stays on one line.
  if (text != nullptr) pDC->DrawText(text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawTitledBoxRes(CDC* pDC, int left, int top, int right, int bottom, UINT textId, COLORREF frame,
                      COLORREF colour, COLORREF background, const RECT* clip) {
  const CString text = LoadChartString(textId);
  DrawTitledBox(pDC, left, top, right, bottom, text, frame, colour, background, clip);
}
