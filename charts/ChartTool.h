// CChartTool: a figure the user draws over the price pane of a K-line chart,
// anchored to (bar, price) pairs so that it follows the bars when the chart
// scrolls or zooms. While the mouse button is held the figure follows the
// mouse in XOR; finished figures are drawn after the chart at every paint.
#pragma once

#include "charts/ChartToolGeometry.h"
#include "platform/classlib/base/ClassLib.h"

class CDC;
class CWnd;

// The view a figure is drawn on: its window and the mapping of its chart.
class IChartToolOwner {
 public:
  virtual ~IChartToolOwner() {}
  virtual CWnd* GetToolWindow() = 0;
  // The client point of a bar and price; FALSE when the bar is not visible.
  virtual BOOL DataToScreen(int bar, float price, CPoint* point) = 0;
  // The bar under a client point (-1 beside the visible bars) and its price.
  virtual int ScreenToData(int x, int y, float* price) = 0;
  // The x of a bar's centre, -1 when the bar is not visible.
  virtual int BarCentreX(int bar) = 0;
};

class CChartTool {
 public:
  // The command ids that arm each figure.
  enum {
    kSegment = 32788,
    kEighthLines = 32790,
    kAngleFan = 32791,
    kExtendedLine = 32792,
    kEllipse = 32795,
    kFibonacciLines = 32796,
    kRectangle = 32797,
  };
  static constexpr COLORREF kColour = RGB(255, 0, 255);

  CChartTool();
  virtual ~CChartTool();
  CChartTool(const CChartTool&) = delete;
  CChartTool& operator=(const CChartTool&) = delete;

  // The figure a command arms; null for any other id.
  static CChartTool* Create(UINT commandId);
  static BOOL IsToolCommand(UINT commandId);

  virtual void Destroy();
  // The figure on a DC (XOR when the DC is in that drawing mode).
  virtual void Draw(CDC* pDC);
  // The mouse moved to a client point while the figure is being drawn.
  virtual void Track(int x, int y);
  // The button went down at a client point.
  virtual void Begin(int x, int y);

  void SetOwner(IChartToolOwner* owner) { m_pOwner = owner; }
  void SetClipRect(int left, int top, int right, int bottom) { m_rcClip.SetRect(left, top, right, bottom); }
  // The anchor the mouse moves has been placed: the figure can be drawn.
  virtual BOOL IsPlaced() const { return m_nBar1 >= 0 && m_nBar2 >= 0; }

  int m_nBar1;
  float m_fPrice1;
  int m_nBar2;
  float m_fPrice2;
  CRect m_rcClip;
  COLORREF m_crColour;
  IChartToolOwner* m_pOwner;

 protected:
  // The figure between two client points, with the clip, pen and colours
  // selected. Nothing in the base class.
  virtual void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2);
  // A figure that shows nothing when both anchors fall on one point.
  virtual BOOL NeedsTwoPoints() const { return TRUE; }
  // The anchor Track moves.
  virtual void MoveAnchor(int bar, float price);
  virtual BOOL MovingAnchorSet() const { return m_nBar2 >= 0; }
};

class CChartToolSegment : public CChartTool {
 protected:
  void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) override;
  BOOL NeedsTwoPoints() const override { return FALSE; }
};

class CChartToolExtendedLine : public CChartTool {
 protected:
  void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) override;
};

class CChartToolEighthLines : public CChartTool {
 protected:
  void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) override;
};

class CChartToolAngleFan : public CChartTool {
 protected:
  void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) override;
};

class CChartToolEllipse : public CChartTool {
 protected:
  void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) override;
};

class CChartToolRectangle : public CChartTool {
 protected:
  void DrawFigure(CDC* pDC, const CPoint& p1, const CPoint& p2) override;
};

// One anchor: vertical lines at Fibonacci bar offsets from it, over the
// visible bars only; drawn at once when it begins.
class CChartToolFibonacciLines : public CChartTool {
 public:
  void Draw(CDC* pDC) override;
  void Begin(int x, int y) override;
  BOOL IsPlaced() const override { return m_nBar1 >= 0; }

 protected:
  void MoveAnchor(int bar, float price) override;
  BOOL MovingAnchorSet() const override { return m_nBar1 >= 0; }
};
