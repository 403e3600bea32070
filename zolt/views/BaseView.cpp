#include "zolt/views/BaseView.h"

#include <new>
#include <vector>

#include "market/Security.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/settings/AppSettings.h"

IMPLEMENT_DYNCREATE(CBaseView, CEditView)

BEGIN_MESSAGE_MAP(CBaseView, CEditView)
  ON_WM_CREATE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(EN_CHANGE, OnEditChange)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
  ON_MESSAGE(WM_INFO_CONTENT, OnInfoContent)
END_MESSAGE_MAP()

namespace {

const int kColorTextBackground = 13;
const int kColorText = 14;
const int kMargin = 20;
// The kind of text the feed serves as F10.
const int kF10Kind = 4;

// One brush of the text background for every paint of the view, made again
// when the colour changes and freed when the program ends.
HBRUSH BackgroundBrush(COLORREF colour) {
  struct Brush {
    HBRUSH handle = nullptr;
    COLORREF colour = 0;
    ~Brush() {
      if (handle != nullptr) ::DeleteObject(handle);
    }
  };
  static Brush brush;
  if (brush.handle == nullptr || brush.colour != colour) {
    if (brush.handle != nullptr) ::DeleteObject(brush.handle);
    brush.handle = ::CreateSolidBrush(colour);
    brush.colour = colour;
  }
  return brush.handle;
}

// The whole file, or "" when it cannot be read; the text ends at its first
// zero byte, as a zero-terminated buffer of it does.
CString ReadTextFile(const CString& path) {
  HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return CString();
  CString text;
  DWORD high = 0;
  const DWORD size = ::GetFileSize(h, &high);
  if (size != INVALID_FILE_SIZE && high == 0) {
    try {
      std::vector<char> buffer((size_t)size + 1, '\0');
      DWORD read = 0;
      if (::ReadFile(h, buffer.data(), size, &read, nullptr)) {
        buffer[read] = '\0';
        text = buffer.data();
      }
    } catch (const std::bad_alloc&) {
      text.Empty();  // too large to hold: the header alone
    }
  }
  ::CloseHandle(h);
  return text;
}

}  // namespace

CBaseView::CBaseView() = default;
CBaseView::~CBaseView() = default;

CString CBaseView::MakeHeader(const char* shortName, const char* name) {
  return CString(shortName) + name + "\r\n\r\n ";
}

int CBaseView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CEditView::OnCreate(lpcs) == -1) return -1;
  SetReadOnly(TRUE);
  SetMargins(kMargin, kMargin);
  LOGFONTA lf;
  GetAppSettings().GetFixedFont(lf);
  SetViewFont(lf);
  return 0;
}

void CBaseView::SetViewFont(const LOGFONTA& lf) {
  m_font.DeleteObject();
  LOGFONTA use = lf;
  // A record of zero bytes stands for the system's fixed font.
  if (use.lfFaceName[0] == '\0' && use.lfHeight == 0 && use.lfWeight == 0)
    ::GetObjectA(::GetStockObject(ANSI_FIXED_FONT), sizeof(use), &use);
  m_font.CreateFontIndirect(&use);
  SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_font, TRUE);
  // A new font gives the control margins of its own; the view keeps its own.
  SetMargins(kMargin, kMargin);
}

// A read-only edit asks for its colours as a static control does; both forms
// get the scheme's text colours.
HBRUSH CBaseView::CtlColor(CDC* pDC, UINT) {
  CAppSettings& settings = GetAppSettings();
  const COLORREF background = settings.GetColor(kColorTextBackground);
  pDC->SetBkColor(background);
  pDC->SetTextColor(settings.GetColor(kColorText));
  return BackgroundBrush(background);
}

LRESULT CBaseView::OnInfoContent(WPARAM, LPARAM) {
  OnUpdate(nullptr, kHintText, nullptr);
  return 0;
}

void CBaseView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  CEditView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (!bActivate) return;
  CSecurity current;
  if (!GetAppSettings().GetCurrentSecurity(&current)) return;
  // The feed serves texts of foreign exchange only.
  if (IsForexMarket(current.GetMarket())) GetFeedAdapter().RequestInfoFile(current.GetCode(), kF10Kind, 0);
  OnUpdate(nullptr, kHintText, nullptr);
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr) pFrame->RedrawWindow();
}

void CBaseView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  if (lHint == kHintText) LoadText();
}

void CBaseView::LoadText() {
  if (IsWindowVisible()) SetFocus();
  CSecurity current;
  if (!GetAppSettings().GetCurrentSecurity(&current)) return;
  CString path;
  path.Format("%sDATA\\%s.F10", (LPCTSTR)GetAppSettings().GetHomeDir(), current.GetCode());
  const CString text = ReadTextFile(path);
  const CString header = MakeHeader(current.GetShortName(), current.GetName());
  SetWindowText(header);
  // The file's text goes before the header's last blank. Positions count the
  // control's own characters, which need not be bytes: the end is asked for.
  int start = 0, end = 0;
  SetSel(0, -1, TRUE);
  GetSel(start, end);
  SetSel(end - 1, end - 1, TRUE);
  if (!text.IsEmpty()) ReplaceSel(text);
  SetSel(0, 0);
  LineScroll(-GetFirstVisibleLine());
}

BOOL CBaseView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) ActivateView(ZoltView::kRealTime);
  return CEditView::PreTranslateMessage(pMsg);
}
