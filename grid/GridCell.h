// The cells of the grid control: their addresses, ranges and the cell record.
#pragma once

#include <cstring>

#include "platform/classlib/base/ClassLib.h"

// The font description a cell carries. On Windows it is the platform's own
// LOGFONT, handed straight to font creation; elsewhere a record of the same
// fields, so the model can be tested without the platform.
#ifdef _WIN32
typedef LOGFONTA GRIDLOGFONT;
#else
struct GRIDLOGFONT {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[32];
};
#endif

// Text-drawing flags of a cell (the platform's DrawText flags).
constexpr UINT kGridAlignCenter = 0x01;
constexpr UINT kGridAlignRight = 0x02;
constexpr UINT kGridVCenter = 0x04;
constexpr UINT kGridSingleLine = 0x20;
constexpr UINT kGridFormatCentered = kGridAlignCenter | kGridVCenter | kGridSingleLine;  // 37
constexpr UINT kGridFormatRight = kGridAlignRight | kGridVCenter | kGridSingleLine;      // 38

// Cell state bits.
constexpr UINT GVIS_FOCUSED = 0x01;
constexpr UINT GVIS_SELECTED = 0x02;
constexpr UINT GVIS_DROPHILITED = 0x04;
constexpr UINT GVIS_READONLY = 0x08;
constexpr UINT GVIS_MODIFIED = 0x20;

// A colour that stands for the grid's own default colour.
constexpr COLORREF CLR_DEFAULT_GRID = 0xFF000000;

// Masks of CGridModel::GetItem.
constexpr UINT GVIF_TEXT = 0x01;
constexpr UINT GVIF_PARAM = 0x04;
constexpr UINT GVIF_STATE = 0x08;
constexpr UINT GVIF_BKCLR = 0x10;
constexpr UINT GVIF_FGCLR = 0x20;
constexpr UINT GVIF_FORMAT = 0x40;
constexpr UINT GVIF_FONT = 0x80;

struct CellId {
  int row;
  int col;
  explicit CellId(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CellId& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CellId& o) const { return !(*this == o); }
};

class CellRange {
 public:
  CellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
      : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol) {}

  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }
  // Valid in itself; the grid also checks the maxima against its counts.
  bool IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  bool InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  bool InRange(const CellId& cell) const { return InRange(cell.row, cell.col); }
  int Count() const { return IsValid() ? (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1) : 0; }
  bool operator==(const CellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow &&
           m_nMaxCol == o.m_nMaxCol;
  }
  bool operator!=(const CellRange& o) const { return !(*this == o); }

  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMinRow(int n) { m_nMinRow = n; }
  void SetMinCol(int n) { m_nMinCol = n; }
  void SetMaxRow(int n) { m_nMaxRow = n; }
  void SetMaxCol(int n) { m_nMaxCol = n; }

 private:
  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};

class CGridCell : public CObject {
 public:
  CGridCell() : state(0), nFormat(0), crBkClr(CLR_DEFAULT_GRID), crFgClr(CLR_DEFAULT_GRID), lParam(0) {
    memset(&lfFont, 0, sizeof(lfFont));
  }

  UINT state;
  UINT nFormat;
  CString szText;
  COLORREF crBkClr;
  COLORREF crFgClr;
  GRIDLOGFONT lfFont;
  LPARAM lParam;
};

// The copy of a cell that CGridModel::GetItem fills by mask.
struct GV_ITEM {
  int row;
  int col;
  UINT mask;
  UINT state;
  UINT nFormat;
  CString szText;
  COLORREF crBkClr;
  COLORREF crFgClr;
  GRIDLOGFONT lfFont;
  LPARAM lParam;
};
