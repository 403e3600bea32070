// GDI objects and device contexts: owners of their handles, thin over the calls.
#pragma once

#include <windows.h>

#include "platform/classlib/base/ClassLib.h"

class CWnd;

// Owns one GDI handle: the destructor deletes whatever is still attached. The derived classes
// below add creation calls and typed conversions but no data, so ownership and counting stay here.
class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  CGdiObject() : m_hObject(nullptr) {}
  // A pen, brush, font or bitmap should be selected out of its device context before this runs;
  // the system may refuse to delete one still in use.
  ~CGdiObject() override { DeleteObject(); }
  HGDIOBJ m_hObject;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const;
  // Takes ownership. Call it on an empty object, since an earlier handle would be overwritten
  // without being deleted or uncounted. A null handle, the sign of a failed creation call, changes
  // nothing and gives FALSE, so the creation methods can pass their result straight in.
  BOOL Attach(HGDIOBJ h) {
    if (h == nullptr) return FALSE;
    m_hObject = h;
    ++s_nLive;
    return TRUE;
  }
  // Hands ownership to the caller without deleting. The count falls only when there was a handle,
  // so a second call changes nothing and returns null.
  HGDIOBJ Detach() {
    HGDIOBJ h = m_hObject;
    if (h != nullptr) --s_nLive;
    m_hObject = nullptr;
    return h;
  }
  // The handles objects of this layer hold now (temporary objects over other
  // owners' handles not counted). The system's own count is not available
  // everywhere; a leak shows here as growth.
  static long GetLiveObjectCount() { return s_nLive; }
  BOOL DeleteObject();
  int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
  // Stock objects are counted like created ones; the later DeleteObject does them no harm, as the
  // system keeps them.
  BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
  // A temporary object over a handle owned elsewhere; it dies at idle time.
  static CGdiObject* FromHandle(HGDIOBJ h, CRuntimeClass* = nullptr);
  static void DeleteTempMap();

 private:
  static long s_nLive;
  // Copying is barred because two objects holding one handle would both delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() {}
  CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
  }
  operator HPEN() const { return (HPEN)m_hObject; }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() {}
  explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
  BOOL CreatePatternBrush(class CBitmap* pBitmap);
  BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
  operator HBRUSH() const { return (HBRUSH)m_hObject; }
  static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
  }
  // nPointSize is in tenths of a point, so 90 means 9 points; without pDC the screen's resolution
  // is used.
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, class CDC* pDC = nullptr);
  int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
  operator HFONT() const { return (HFONT)m_hObject; }
  static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  BOOL LoadBitmap(UINT nIDResource);
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  // From a .bmp file; a missing or unreadable file leaves the object empty.
  BOOL LoadFromFile(LPCTSTR lpszPath);
  // The colour format comes from pDC. A fresh memory DC holds a 1 by 1 monochrome bitmap, so pass
  // the target window's DC to get a colour bitmap.
  BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
  CSize GetBitmapDimension() const;
  operator HBITMAP() const { return (HBITMAP)m_hObject; }
  static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  // The right and bottom edges lie outside the region: (0, 0, 10, 10) holds x from 0 to 9.
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
  BOOL CreatePolygonRgn(const POINT* pts, int n, int mode) { return Attach(::CreatePolygonRgn(pts, n, mode)); }
  // Writes into this object's region, which must already exist, for example from CreateRectRgn(0,
  // 0, 0, 0). b may be null for RGN_COPY, which uses only a. The result is the kind of region
  // produced, or ERROR.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)a->m_hObject, b ? (HRGN)b->m_hObject : nullptr, mode);
  }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
  operator HRGN() const { return (HRGN)m_hObject; }
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)
 public:
  BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
  operator HPALETTE() const { return (HPALETTE)m_hObject; }
};

// A device context with one handle for output and one for attribute queries. Attach sets both to
// the same DC; drawing and setters use m_hDC, while colour and mode queries, coordinate
// conversions and text measurement use m_hAttribDC. The destructor calls DeleteDC, so a DC that
// has to be released in another way must be detached first, as the window classes below do.
class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  CDC() : m_hDC(nullptr), m_hAttribDC(nullptr) {}
  ~CDC() override;
  HDC m_hDC;
  HDC m_hAttribDC;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const;
  BOOL Attach(HDC hDC) {
    if (hDC == nullptr) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    ++s_nLive;
    return TRUE;
  }
  HDC Detach() {
    HDC h = m_hDC;
    if (h != nullptr) --s_nLive;
    m_hDC = m_hAttribDC = nullptr;
    return h;
  }
  // The device contexts objects of this layer hold now (created or borrowed).
  static long GetLiveObjectCount() { return s_nLive; }
  BOOL DeleteDC();
  static CDC* FromHandle(HDC hDC);
  static void DeleteTempMap();

  // A null pDC gives a memory DC compatible with the screen. Select a bitmap into it before
  // drawing, and select the old one back before that bitmap is deleted.
  BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
  BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const DEVMODEA* init) {
    return Attach(::CreateDCA(driver, device, output, init));
  }
  int SaveDC() { return ::SaveDC(m_hDC); }
  // A negative n counts back from the latest save, so -1 undoes the last SaveDC. A positive n is a
  // value SaveDC returned; saves made after it are dropped too.
  BOOL RestoreDC(int n) { return ::RestoreDC(m_hDC, n); }
  int GetDeviceCaps(int n) const { return ::GetDeviceCaps(m_hAttribDC, n); }
  BOOL IsPrinting() const { return m_bPrinting; }
  BOOL m_bPrinting = FALSE;

  // Selection returns the previous object as a temporary.
  CPen* SelectObject(CPen* p) { return static_cast<CPen*>(SelectGdiObject(p)); }
  CBrush* SelectObject(CBrush* p) { return static_cast<CBrush*>(SelectGdiObject(p)); }
  CFont* SelectObject(CFont* p) { return static_cast<CFont*>(SelectGdiObject(p)); }
  CBitmap* SelectObject(CBitmap* p) { return static_cast<CBitmap*>(SelectGdiObject(p)); }
  CGdiObject* SelectObject(CGdiObject* p) { return SelectGdiObject(p); }
  // For a region the call returns its complexity as a number, not a previous handle, hence the
  // int. The system clips with a copy, so p may be deleted afterwards.
  int SelectObject(CRgn* p) { return (int)(INT_PTR)::SelectObject(m_hDC, p->m_hObject); }
  CGdiObject* SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
  }
  CPalette* SelectPalette(CPalette* p, BOOL bForceBackground) {
    return static_cast<CPalette*>(CGdiObject::FromHandle(::SelectPalette(m_hDC, *p, bForceBackground)));
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }

  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  int SetBkMode(int n) { return ::SetBkMode(m_hDC, n); }
  int SetROP2(int n) { return ::SetROP2(m_hDC, n); }
  int GetROP2() const { return ::GetROP2(m_hAttribDC); }
  UINT SetTextAlign(UINT n) { return ::SetTextAlign(m_hDC, n); }
  int SetMapMode(int n) { return ::SetMapMode(m_hDC, n); }
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  // Extents take effect only in MM_ISOTROPIC and MM_ANISOTROPIC; in MM_ISOTROPIC set the window
  // extent before the viewport extent.
  CSize SetWindowExt(int cx, int cy) {
    SIZE s;
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
  }
  // With a window extent of 100, a viewport extent of 200 and both origins at 0, logical x = 30
  // lands on device x = 60.
  CSize SetViewportExt(int cx, int cy) {
    SIZE s;
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
  }
  CPoint SetWindowOrg(int x, int y) {
    POINT p;
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
  }
  CPoint SetViewportOrg(int x, int y) {
    POINT p;
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
  }
  void DPtoLP(LPPOINT p, int n = 1) const { ::DPtoLP(m_hAttribDC, p, n); }
  // A RECT is laid out like two POINTs, (left, top) and (right, bottom), so a count of 2 converts
  // both corners.
  void DPtoLP(LPRECT r) const { ::DPtoLP(m_hAttribDC, (LPPOINT)r, 2); }
  void LPtoDP(LPPOINT p, int n = 1) const { ::LPtoDP(m_hAttribDC, p, n); }
  void LPtoDP(LPRECT r) const { ::LPtoDP(m_hAttribDC, (LPPOINT)r, 2); }
  int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
  // Can only shrink the clip area; SelectClipRgn(nullptr) or RestoreDC widens it again.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int SelectClipRgn(CRgn* p) { return ::SelectClipRgn(m_hDC, p ? (HRGN)p->m_hObject : nullptr); }

  CPoint MoveTo(int x, int y) {
    POINT p;
    ::MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
  }
  CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
  BOOL Polyline(const POINT* p, int n) { return ::Polyline(m_hDC, p, n); }
  BOOL Polygon(const POINT* p, int n) { return ::Polygon(m_hDC, p, n); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  // The first two points bound the ellipse; the last two only give the directions from its centre
  // in which the arc starts and ends.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  void FillRect(LPCRECT r, CBrush* b) { ::FillRect(m_hDC, r, (HBRUSH)b->m_hObject); }
  void FrameRect(LPCRECT r, CBrush* b) { ::FrameRect(m_hDC, r, (HBRUSH)b->m_hObject); }
  void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
  void FillSolidRect(LPCRECT r, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  void Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // Drawn by XOR, so a second call with the same rectangle erases it.
  void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
  BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
  BOOL DrawIcon(int x, int y, HICON h) { return ::DrawIcon(m_hDC, x, y, h); }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  // A null pSrc suits only raster operations that use no source, such as BLACKNESS or PATCOPY.
  BOOL BitBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : nullptr, xSrc, ySrc, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : nullptr, xSrc, ySrc, wSrc, hSrc, rop);
  }

  BOOL TextOut(int x, int y, LPCTSTR s, int n) { return ::TextOutA(m_hDC, x, y, s, n); }
  BOOL TextOut(int x, int y, const CString& s) { return ::TextOutA(m_hDC, x, y, s, s.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT opt, LPCRECT r, LPCTSTR s, UINT n, const INT* dx) {
    return ::ExtTextOutA(m_hDC, x, y, opt, r, s, n, dx);
  }
  int DrawText(LPCTSTR s, int n, LPRECT r, UINT fmt) { return ::DrawTextA(m_hDC, s, n, r, fmt); }
  int DrawText(const CString& s, LPRECT r, UINT fmt) { return ::DrawTextA(m_hDC, s, s.GetLength(), r, fmt); }
  CSize GetTextExtent(LPCTSTR s, int n) const {
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, s, n, &sz);
    return CSize(sz);
  }
  CSize GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
  BOOL GetTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetricsA(m_hAttribDC, tm); }

  // Print jobs (Print.h): a printer's own calls, or the marks of a test metafile.
  int StartDoc(LPDOCINFOA di);
  int StartDoc(LPCTSTR lpszDocName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

 protected:
  // Wraps the previously selected handle through the temporary map, so the result is not the CPen
  // or CBrush that owns it, though the handle is the same. Passing it back restores the old
  // selection; do so before idle time clears the map.
  CGdiObject* SelectGdiObject(CGdiObject* p) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, p ? p->m_hObject : nullptr));
  }

 private:
  static long s_nLive;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
};

// For use while handling WM_PAINT: BeginPaint validates the update region, and without that the
// message would keep coming.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // Filled by BeginPaint and handed back to EndPaint; rcPaint holds the area to redraw.
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

// Covers the whole window with its frame and title, so the origin is the window's upper left
// corner, not the client area's.
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
