/*
 * Turns mouse positions into bar and price anchors and draws figures from them. Begin stores the
 * first anchor; Track takes the last XOR drawing off, moves an anchor and draws again; Draw maps
 * the anchors back to client points and passes them to DrawFigure. The owner must be set first,
 * since without it these calls return at once. The clip rectangle and colour are read at each
 * drawing, so they must stay unchanged between two XOR drawings for the second to cancel the
 * first.
 */
#include "charts/ChartTool.h"

#include <memory>

#include "charts/ChartSettings.h"
#include "platform/classlib/win/ClassLibWin.h"

namespace {

// The clip rectangle, a pen in the figure's colour and the colours of its
// texts and gaps on a DC while a figure is drawn.
class FigureInk {
 public:
  FigureInk(CDC* pDC, const CRect& clip, COLORREF colour, int penStyle = PS_SOLID)
      : m_pDC(pDC), m_pen(penStyle, 1, colour) {
    m_rgn.CreateRectRgnIndirect(&clip);
    m_pDC->SelectClipRgn(&m_rgn);
    m_pOldPen = m_pDC->SelectObject(&m_pen);
    m_oldText = m_pDC->SetTextColor(colour);
    // In XOR mode the gaps of a dashed pen are mixed with black, and a pixel XORed with 0 keeps
    // its value. In a normal paint the gaps take scheme colour 15.
    m_oldBack = m_pDC->SetBkColor(pDC->GetROP2() == R2_XORPEN ? RGB(0, 0, 0) : ChartColor(15));
    m_pOldBrush = m_pDC->SelectStockObject(NULL_BRUSH);
  }
  ~FigureInk() {
    // The old pen goes back here because this body runs before m_pen is destroyed, and a pen must
    // not be deleted while a DC holds it.
    m_pDC->SelectObject(m_pOldBrush);
    m_pDC->SetBkColor(m_oldBack);
    m_pDC->SetTextColor(m_oldText);
    m_pDC->SelectObject(m_pOldPen);
    m_pDC->SelectClipRgn(nullptr);
  }
  FigureInk(const FigureInk&) = delete;
  FigureInk& operator=(const FigureInk&) = delete;

 private:
  CDC* m_pDC;
  CRgn m_rgn;
  CPen m_pen;
  CPen* m_pOldPen;
  CGdiObject* m_pOldBrush;
  COLORREF m_oldText, m_oldBack;
};

void Line(CDC* pDC, const CPoint& a, const CPoint& b) {
  pDC->MoveTo(a.x, a.y);
  pDC->LineTo(b.x, b.y);
}

}  // namespace

CChartTool::CChartTool()
    : m_nBar1(-1), m_fPrice1(0), m_nBar2(-1), m_fPrice2(0), m_crColour(kColour), m_pOwner(nullptr) {}

CChartTool::~CChartTool() = default;

BOOL CChartTool::IsToolCommand(UINT commandId) {
  switch (commandId) {
    case kSegment:
    case kEighthLines:
    case kAngleFan:
    case kExtendedLine:
    case kEllipse:
    case kFibonacciLines:
    case kRectangle:
      return TRUE;
    default:
      return FALSE;
  }
}

// The caller owns the new figure and ends it with Destroy.
CChartTool* CChartTool::Create(UINT commandId) {
  switch (commandId) {
    case kSegment: return new CChartToolSegment;
    case kExtendedLine: return new CChartToolExtendedLine;
    case kEighthLines: return new CChartToolEighthLines;
    case kAngleFan: return new CChartToolAngleFan;
    case kFibonacciLines: return new CChartToolFibonacciLines;
    case kEllipse: return new CChartToolEllipse;
    case kRectangle: return new CChartToolRectangle;
    default: return nullptr;
  }
}

// The object must come from new, as in Create, and must not be touched after this call.
void CChartTool::Destroy() { delete this; }

void CChartTool::Draw(CDC* pDC) {
  if (pDC == nullptr || m_pOwner == nullptr) return;
  CPoint p1, p2;
  if (!m_pOwner->DataToScreen(m_nBar1, m_fPrice1, &p1) || !m_pOwner->DataToScreen(m_nBar2, m_fPrice2, &p2)) return;
  // The client points are compared, not the anchors: two prices that round to one pixel on the
  // same bar also draw nothing.
  if (NeedsTwoPoints() && p1 == p2) return;
  DrawFigure(pDC, p1, p2);
}

void CChartTool::DrawFigure(CDC*, const CPoint&, const CPoint&) {}

// A press beside the bars leaves the first anchor as it was, which is -1 on a new figure.
void CChartTool::Begin(int x, int y) {
  if (m_pOwner == nullptr) return;
  float price = 0;
  const int bar = m_pOwner->ScreenToData(x, y, &price);
  if (bar < 0) return;
  m_nBar1 = bar;
  m_fPrice1 = price;
}

void CChartTool::MoveAnchor(int bar, float price) {
  m_nBar2 = bar;
  m_fPrice2 = price;
}

// Beside the bars it returns before erasing, so the last figure stays on the screen and the anchor
// still matches it. The first move erases nothing, because the moving anchor is still -1.
void CChartTool::Track(int x, int y) {
  if (m_pOwner == nullptr || m_pOwner->GetToolWindow() == nullptr) return;
  float price = 0;
  const int bar = m_pOwner->ScreenToData(x, y, &price);
  if (bar < 0) return;
  CClientDC dc(m_pOwner->GetToolWindow());
  dc.SetROP2(R2_XORPEN);
  // The figure on the screen goes before the anchor moves; the new one is
  // drawn at once, so that every drawing in XOR is taken off by the next.
  if (MovingAnchorSet()) Draw(&dc);
  MoveAnchor(bar, price);
  Draw(&dc);
}

void CChartToolSegment::DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) {
  FigureInk ink(pDC, m_rcClip, m_crColour);
  Line(pDC, p1, p2);
}

void CChartToolExtendedLine::DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) {
  FigureInk ink(pDC, m_rcClip, m_crColour);
  Line(pDC, ToolEdgePoint(p2, p1, m_rcClip), ToolEdgePoint(p1, p2, m_rcClip));
}

void CChartToolEighthLines::DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) {
  for (int i = 0; i <= 8; ++i) {
    // The pen style is fixed when the ink is made, so each level gets its own: 0 and 8 solid, 1 to
    // 7 dashed.
    FigureInk ink(pDC, m_rcClip, m_crColour, i == 0 || i == 8 ? PS_SOLID : PS_DASH);
    const int y = ToolEighthLevel(p1.y, p2.y, i);
    Line(pDC, CPoint(m_rcClip.left, y), CPoint(m_rcClip.right, y));
  }
}

void CChartToolAngleFan::DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) {
  FigureInk ink(pDC, m_rcClip, m_crColour);
  for (int ray = 0; ray < kToolFanRays; ++ray) Line(pDC, p1, ToolFanRayEnd(p1, p2, m_rcClip, ray));
}

void CChartToolEllipse::DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) {
  FigureInk ink(pDC, m_rcClip, m_crColour);
  CRect box(p1.x, p1.y, p2.x, p2.y);
  // The user may drag up or left; this swaps the sides so that left and top are the smaller ones.
  box.NormalizeRect();
  pDC->Ellipse(&box);
}

void CChartToolRectangle::DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) {
  FigureInk ink(pDC, m_rcClip, m_crColour);
  // LineTo leaves out its end pixel, and the next side starts there. Each corner is thus drawn
  // once; in XOR a second drawing would remove it.
  pDC->MoveTo(p1.x, p1.y);
  pDC->LineTo(p2.x, p1.y);
  pDC->LineTo(p2.x, p2.y);
  pDC->LineTo(p1.x, p2.y);
  pDC->LineTo(p1.x, p1.y);
}

void CChartToolFibonacciLines::Draw(CDC* pDC) {
  // Like every figure, it cannot be placed while its anchor is not visible.
  if (pDC == nullptr || m_pOwner == nullptr || m_nBar1 < 0 || m_pOwner->BarCentreX(m_nBar1) < 0) return;
  FigureInk ink(pDC, m_rcClip, m_crColour);
  // With the anchor at bar 100 the lines fall on bars 100, 101, 102, 103, 105, 108 and so on;
  // those out of view are skipped.
  for (int offset : kToolFibonacciOffsets) {
    const int x = m_pOwner->BarCentreX(m_nBar1 + offset);
    if (x < 0) continue;
    Line(pDC, CPoint(x, m_rcClip.bottom), CPoint(x, m_rcClip.top));
  }
}

// The moving anchor counts as set from here on, so the first Track will erase. The figure must
// therefore already be on the screen, or that erasing would paint it.
void CChartToolFibonacciLines::Begin(int x, int y) {
  CChartTool::Begin(x, y);
  if (m_nBar1 < 0 || m_pOwner == nullptr || m_pOwner->GetToolWindow() == nullptr) return;
  CClientDC dc(m_pOwner->GetToolWindow());
  dc.SetROP2(R2_XORPEN);
  Draw(&dc);
}

void CChartToolFibonacciLines::MoveAnchor(int bar, float price) {
  m_nBar1 = bar;
  m_fPrice1 = price;
}
