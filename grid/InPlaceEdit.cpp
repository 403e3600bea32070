/*
 * Runs one cell edit from its opening key to the reported text. The constructor creates the
 * window, loads the text, takes the focus and, for some opening keys, sends the key on as WM_CHAR.
 * Ending keys store themselves in m_nLastChar and hand the focus to the parent; the loss of focus
 * then calls EndEdit, which notifies the parent and posts WM_CLOSE. The object must be on the
 * heap, because PostNcDestroy deletes it.
 */
#include "grid/InPlaceEdit.h"

#include <algorithm>

#include "grid/GridCtrl.h"

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_SYSCHAR()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           LPCTSTR lpszText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(lpszText), m_nLastChar(0),
      m_bExitOnArrows(nFirstChar != VK_LBUTTON), m_bEnding(FALSE), m_Rect(rect) {
  DWORD style = WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | dwStyle;
  if (!Create(style, rect, pParent, nID)) return;
  SetFont(pParent->GetFont());
  SetWindowText(m_sInitText);
  SetFocus();
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetSel(m_sInitText.GetLength(), m_sInitText.GetLength());
      return;
    case VK_BACK:
      SetSel(m_sInitText.GetLength(), m_sInitText.GetLength());
      break;
    case VK_TAB:
    case VK_SPACE:
      SetSel(0, -1);
      return;
    default:
      SetSel(0, -1);
      break;
  }
  // The key that opened the editor is its first input.
  SendMessage(WM_CHAR, nFirstChar);
}

void CInPlaceEdit::PostNcDestroy() { delete this; }

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  EndEdit();
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT, UINT) {
  const bool arrows = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_UP ||
                      nChar == VK_RIGHT || nChar == VK_DOWN;
  if (arrows && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
    // Stored before SetFocus, which runs OnKillFocus and so EndEdit before it returns.
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  Default();
}

void CInPlaceEdit::OnChar(UINT nChar, UINT, UINT) {
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  if (nChar == VK_ESCAPE) {
    // EndEdit reads the window text, so putting the first text back makes Escape report it
    // unchanged.
    SetWindowText(m_sInitText);
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  Default();
  FitText();
}

void CInPlaceEdit::OnSysChar(UINT, UINT, UINT) {}

// Makes Tab, Enter and Escape reach OnChar even inside a dialog.
UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::FitText() {
  CString text;
  GetWindowText(text);
  text += "  ";
  CClientDC dc(this);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, (HGDIOBJ)SendMessage(WM_GETFONT));
  CSize size = dc.GetTextExtent(text);
  ::SelectObject(dc.m_hDC, old);
  CRect client;
  GetClientRect(&client);
  if (size.cx <= client.Width()) return;
  CRect parent;
  GetParent()->GetClientRect(&parent);
  // Adds only the shortfall, which keeps the border's share: an 80 wide box with a 78 wide client
  // and 100 of text becomes 102, unless the parent's right edge comes first.
  int width = std::min(m_Rect.Width() + size.cx - client.Width(), (int)parent.right - m_Rect.left);
  if (width <= m_Rect.Width()) return;
  m_Rect.right = m_Rect.left + width;
  SetWindowPos(nullptr, 0, 0, m_Rect.Width(), m_Rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CInPlaceEdit::EndEdit() {
  // The focus may go again before the posted close arrives; the text is still sent only once.
  if (m_bEnding) return;
  m_bEnding = TRUE;
  CString text;
  GetWindowText(text);
  GV_DISPINFO dispinfo;
  dispinfo.hdr.hwndFrom = m_hWnd;
  dispinfo.hdr.idFrom = GetDlgCtrlID();
  dispinfo.hdr.code = GVN_ENDLABELEDIT;
  dispinfo.item.mask = GVIF_TEXT | GVIF_PARAM;
  dispinfo.item.row = m_nRow;
  dispinfo.item.col = m_nColumn;
  dispinfo.item.szText = text;
  dispinfo.item.lParam = (LPARAM)m_nLastChar;
  CWnd* pOwner = GetParent();
  if (pOwner != nullptr) pOwner->SendMessage(WM_NOTIFY, GetDlgCtrlID(), (LPARAM)&dispinfo);
  // Posted, not sent, since handlers of this object may still be on the stack.
  PostMessage(WM_CLOSE);
}
