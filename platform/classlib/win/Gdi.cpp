/*
 * Does the GDI work that takes more than a single forwarded call: lookup of temporary wrappers,
 * deletion, font and bitmap creation, solid fills and window device contexts. Two static maps, one
 * for GDI objects and one for device contexts, give each foreign handle a single wrapper until
 * DeleteTempMap empties them. Owned handles leave their object through Detach, which keeps the
 * live counts in step and stops a base destructor from freeing them again.
 */
#include "platform/classlib/win/Gdi.h"

#include <unordered_map>
#include <vector>

#include "platform/classlib/win/Print.h"
#include "platform/classlib/win/Wnd.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)

long CGdiObject::s_nLive = 0;
long CDC::s_nLive = 0;

namespace {
std::unordered_map<HGDIOBJ, CGdiObject*>& GdiTemps() {
  static std::unordered_map<HGDIOBJ, CGdiObject*> map;
  return map;
}
std::unordered_map<HDC, CDC*>& DcTemps() {
  static std::unordered_map<HDC, CDC*> map;
  return map;
}
}  // namespace

HGDIOBJ CGdiObject::GetSafeHandle() const {
  const CGdiObject* self = this;
  // The empty asm hides from the optimiser that self is this; it could otherwise assume a non-null
  // pointer and drop the test below.
  asm("" : "+r"(self));
  return self == nullptr ? nullptr : self->m_hObject;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach runs first, so the object is empty even when the system refuses the deletion.
  return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h, CRuntimeClass*) {
  if (h == nullptr) return nullptr;
  auto& temps = GdiTemps();
  auto it = temps.find(h);
  if (it != temps.end()) return it->second;
  CGdiObject* p = new CGdiObject;
  // Set directly instead of through Attach, so that a borrowed handle is not counted as live.
  p->m_hObject = h;
  temps[h] = p;
  return p;
}

void CGdiObject::DeleteTempMap() {
  auto& temps = GdiTemps();
  for (auto& kv : temps) {
    kv.second->m_hObject = nullptr;  // the handle is not ours
    delete kv.second;
  }
  temps.clear();
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) { return Attach(::CreatePatternBrush((HBITMAP)pBitmap->m_hObject)); }

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONTA lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
  HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
  // The size is in tenths of a point, hence 72 * 10 = 720. For 120 (12 points) at 96 dpi, 120 * 96
  // / 720 = 16; the minus sign asks for character height, not cell height.
  lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
  if (pDC == nullptr) ::ReleaseDC(nullptr, hDC);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}
BOOL CBitmap::LoadFromFile(LPCTSTR lpszPath) {
  return Attach(::LoadImageA(nullptr, lpszPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
CSize CBitmap::GetBitmapDimension() const {
  BITMAP bm = {};
  if (m_hObject == nullptr || !GetBitmap(&bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

// ---- CDC ----

CDC::~CDC() {
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const {
  const CDC* self = this;
  asm("" : "+r"(self));
  return self == nullptr ? nullptr : self->m_hDC;
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}

int CDC::StartDoc(LPDOCINFOA di) { return AfxStartPrintDoc(m_hDC, di); }
int CDC::StartDoc(LPCTSTR lpszDocName) {
  DOCINFOA di = {};
  di.cbSize = sizeof(di);
  di.lpszDocName = lpszDocName;
  return AfxStartPrintDoc(m_hDC, &di);
}
int CDC::StartPage() { return AfxStartPrintPage(m_hDC); }
int CDC::EndPage() { return AfxEndPrintPage(m_hDC); }
int CDC::EndDoc() { return AfxEndPrintDoc(m_hDC); }
int CDC::AbortDoc() { return AfxAbortPrintDoc(m_hDC); }

CDC* CDC::FromHandle(HDC hDC) {
  if (hDC == nullptr) return nullptr;
  auto& temps = DcTemps();
  auto it = temps.find(hDC);
  if (it != temps.end()) return it->second;
  CDC* p = new CDC;
  // Unlike the GDI map, this counts the borrowed handle; DeleteTempMap balances it with Detach,
  // which also keeps the destructor from deleting a foreign DC.
  p->Attach(hDC);
  temps[hDC] = p;
  return p;
}

void CDC::DeleteTempMap() {
  auto& temps = DcTemps();
  for (auto& kv : temps) {
    kv.second->Detach();
    delete kv.second;
  }
  temps.clear();
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  // ETO_OPAQUE with no text paints the rectangle in the background colour, so no brush is needed.
  COLORREF old = ::SetBkColor(m_hDC, c);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  RECT r = {x, y, x + cx, y + cy};
  FillSolidRect(&r, c);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The two top-left lines stop one pixel short and leave the shared corners to the other colour:
  // with cx = 10 the top covers columns 0 to 8.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // A negative extent draws inward from the far edge: for x = 0 and cx = 10 the rectangle runs
  // from 10 back to 9, which is column 9.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already given the DC back; the object must be empty before ~CDC runs, or that
  // would call DeleteDC on it.
  Detach();
}

// A null window gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
