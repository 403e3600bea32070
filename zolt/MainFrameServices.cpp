// The main frame's smaller services: the pop-ups over the views, the announcement
// of pushed commentary and its list, the custom group's commands, and saving the
// active view as a picture, the quote list's columns.
#include <cstdio>
#include <vector>

#include "market/GroupStore.h"
#include "market/Security.h"
#include "platform/imaging/BmpFile.h"
#include "zolt/ColumnsDlg.h"
#include "zolt/CommentaryDlg.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/CommentaryNotice.h"
#include "zolt/views/MultiView.h"
#include "zolt/views/SListView.h"

namespace {

// The pixels of a rectangle of a window's client area, the children's included;
// null for an empty rectangle or when the bitmap cannot be had.
HBITMAP CopyDCToBitmap(HWND hWnd, const RECT& rc) {
  int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (cx <= 0 || cy <= 0) return nullptr;
  // Without DCX_USESTYLE the frame's clipping of its children does not apply: the
  // views inside it are what the picture is of.
  HDC hdc = ::GetDCEx(hWnd, nullptr, DCX_CACHE);
  if (hdc == nullptr) return nullptr;
  HDC mem = ::CreateCompatibleDC(hdc);
  HBITMAP hbm = mem != nullptr ? ::CreateCompatibleBitmap(hdc, cx, cy) : nullptr;
  if (hbm != nullptr) {
    HGDIOBJ old = ::SelectObject(mem, hbm);
    ::BitBlt(mem, 0, 0, cx, cy, hdc, rc.left, rc.top, SRCCOPY);
    ::SelectObject(mem, old);
  }
  if (mem != nullptr) ::DeleteDC(mem);
  ::ReleaseDC(hWnd, hdc);
  return hbm;
}

// Writes the bitmap at the display's depth (1, 4, 8 or 24 bits) with the colour
// table that depths up to 8 need; a file that cannot be created is skipped.
void SaveBitmapToFile(HBITMAP hbm, LPCTSTR path) {
  BITMAP bm;
  if (!::GetObjectA(hbm, sizeof bm, &bm)) return;
  HDC screen = ::GetDC(nullptr);
  int depth = bmp::DepthForDisplay(::GetDeviceCaps(screen, PLANES) * ::GetDeviceCaps(screen, BITSPIXEL));
  uint32_t colours = bmp::ColourCount(depth);
  uint32_t imageSize = bmp::ImageSize(bm.bmWidth, bm.bmHeight, depth);
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD), 0);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi->bmiHeader.biWidth = bm.bmWidth;
  bmi->bmiHeader.biHeight = bm.bmHeight;
  bmi->bmiHeader.biPlanes = 1;
  bmi->bmiHeader.biBitCount = (WORD)depth;
  bmi->bmiHeader.biCompression = BI_RGB;
  std::vector<uint8_t> pixels(imageSize);
  int rows = ::GetDIBits(screen, hbm, 0, (UINT)bm.bmHeight, pixels.data(), bmi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != bm.bmHeight) return;
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  std::vector<uint8_t> headers = bmp::Headers(bm.bmWidth, bm.bmHeight, depth);
  std::fwrite(headers.data(), 1, headers.size(), f);
  if (colours) std::fwrite(bmi->bmiColors, sizeof(RGBQUAD), colours, f);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
}

}  // namespace

// ---- the pop-ups ----

BOOL CMainFrame::CreatePopupDialogs() {
  if (!m_wndInfoTextDlg.Create(this) || !m_wndInfoListDlg.Create(this, &m_wndInfoTextDlg) ||
      !m_wndNoticeAnimDlg.Create(this) || !m_wndNoticeDlg.Create(this, &m_wndNoticeAnimDlg))
    return FALSE;
  for (CWnd* p : {(CWnd*)&m_wndInfoListDlg, (CWnd*)&m_wndInfoTextDlg, (CWnd*)&m_wndNoticeDlg,
                  (CWnd*)&m_wndNoticeAnimDlg})
    p->ShowWindow(SW_HIDE);
  return TRUE;
}

void CMainFrame::DestroyPopupDialogs() {
  for (CWnd* p : {(CWnd*)&m_wndInfoListDlg, (CWnd*)&m_wndInfoTextDlg, (CWnd*)&m_wndNoticeDlg,
                  (CWnd*)&m_wndNoticeAnimDlg})
    if (p->m_hWnd != nullptr) p->DestroyWindow();
}

void CMainFrame::HidePopups() {
  for (CWnd* p : {(CWnd*)&m_wndInfoListDlg, (CWnd*)&m_wndInfoTextDlg})
    if (p->m_hWnd != nullptr) p->ShowWindow(SW_HIDE);
  if (m_wndNoticeDlg.m_hWnd != nullptr) m_wndNoticeDlg.HideNotice();
}

// ---- pushed commentary ----

void CMainFrame::AnnounceCommentary() {
  std::string text = ComposeCommentaryNotice(m_arrPushed.GetData(), (int)m_arrPushed.GetSize());
  if (text.empty() || m_wndNoticeDlg.m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  m_wndNoticeDlg.SetText(text.c_str());
  if (!IsPopupUp(m_wndNoticeAnimDlg)) {
    m_wndNoticeAnimDlg.SetWindowPos(&CWnd::wndTop, rc.right - 480, rc.bottom - 125, 97, 98, SWP_NOACTIVATE);
    m_wndNoticeAnimDlg.ShowWindow(SW_SHOWNA);
  }
  if (IsPopupUp(m_wndNoticeDlg)) {
    // Shown already: no WM_SHOWWINDOW comes, so the notice takes the text here.
    m_wndNoticeDlg.Refresh();
    return;
  }
  m_wndNoticeDlg.SetWindowPos(&CWnd::wndTop, rc.right - 360, rc.bottom - 250, 333, 221, SWP_NOACTIVATE);
  m_wndNoticeDlg.ShowWindow(SW_SHOWNA);
}

void CMainFrame::OnLiveCommentary() {
  CCommentaryDlg dlg(m_arrPushed, this);
  dlg.DoModal();
}

// ---- the custom group ----

void CMainFrame::OnAddToCustom() {
  CSecurity current;
  if (!GetAppSettings().GetCurrentSecurity(&current)) return;
  CStringArray codes;
  codes.Add(current.GetCode());
  GetGroupStore().AddCodes(kCustomGroupName, codes);
}

void CMainFrame::OnRemoveFromCustom() {
  CSecurity current;
  if (!GetAppSettings().GetCurrentSecurity(&current)) return;
  if (GetGroupStore().RemoveCode(kCustomGroupName, current.GetCode())) return;
  CString text;
  text.Format("<%s> 不在自选分组中", current.GetName());
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// ---- saving the active view as a picture ----

void CMainFrame::OnSavePicture() {
  CZOLTDoc* doc = GetAppDocument();
  CView* view = doc != nullptr ? doc->GetActiveView() : nullptr;
  if (view == nullptr || !::IsWindow(view->GetSafeHwnd())) return;
  // The view's own rectangle in the frame, copied before the dialog covers it.
  CRect rc;
  view->GetClientRect(&rc);
  view->MapWindowPoints(this, &rc);
  HBITMAP hbm = CopyDCToBitmap(m_hWnd, rc);
  if (hbm == nullptr) return;
  CFileDialog dlg(FALSE, "bmp", "*.bmp", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "位图文件(*.bmp)|*.bmp||", this);
  dlg.m_ofn.lpstrTitle = "保存为位图";
  if (dlg.DoModal() == IDOK) SaveBitmapToFile(hbm, dlg.GetPathName());
  ::DeleteObject(hbm);
}

// ---- quote-list columns ----

void CMainFrame::OnListColumns() {
  CColumnsDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  if (CSListView* list = GetQuoteListView()) list->SetupColumns();
  // The multi-window view's list is a quote list of its own, not the document's.
  if (auto* multi = dynamic_cast<CMultiView*>(GetMultiView()))
    if (CSListView* pane = multi->GetListPane()) pane->SetupColumns();
}
