// A grid drawn into a 32-bit bitmap of its client size, with the colour of a
// cell as it shows.
#pragma once

#include "grid/GridCtrl.h"
#include "tests/support/TestTerminal.h"

class GridRendering : public zolttest::Rendering {
 public:
  explicit GridRendering(CGridCtrl& grid)
      : zolttest::Rendering(ClientWidth(grid), ClientHeight(grid), [&](CDC* dc) { grid.OnDraw(dc); }), m_grid(grid) {}
  // The colour at a cell's top left inside its edge: its background.
  COLORREF CellBackground(int row, int col) const {
    CRect r;
    if (!m_grid.GetCellRect(row, col, &r)) return 0xFFFFFFFF;
    return Pixel(r.left + 1, r.top + 1);
  }

 private:
  static int ClientWidth(CGridCtrl& grid) {
    CRect r;
    grid.GetClientRect(&r);
    return r.Width();
  }
  static int ClientHeight(CGridCtrl& grid) {
    CRect r;
    grid.GetClientRect(&r);
    return r.Height();
  }
  CGridCtrl& m_grid;
};
