/*
 * Runs a search on each change of the edit text and acts on the line picked from the results. Open
 * sets the first character, which triggers OnEditChange; that fills the list and stores each
 * candidate's data with its line, and Pick decodes this data. PreTranslateMessage routes keys
 * between edit and list, so typing and moving the selection work without changing focus by hand.
 */
#include "zolt/GenieDlg.h"

#include "market/SecurityList.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"

BEGIN_MESSAGE_MAP(CGenieDlg, CDialog)
  ON_EN_CHANGE(IDC_GENIE_EDIT, OnEditChange)
END_MESSAGE_MAP()

CGenieDlg::CGenieDlg() : CDialog(IDD_GENIE) {}

BOOL CGenieDlg::Create(CWnd* pParent) {
  if (!CDialog::Create(IDD_GENIE, pParent)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CGenieDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_wndEdit.SubclassDlgItem(IDC_GENIE_EDIT, this);
  m_wndList.SubclassDlgItem(IDC_GENIE_LIST, this);
  // Taken after the controls exist and before Open gives the window its fixed size.
  m_fit.Capture(m_hWnd);
  // FALSE keeps the dialog manager from setting the focus; Open does that.
  return FALSE;
}

void CGenieDlg::Open(UINT vk) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect rc;
  parent->GetClientRect(&rc);
  // In the parent's client coordinates: a client area of 800 by 600 puts the corner at 600, 388.
  SetWindowPos(&CWnd::wndTop, rc.right - kWidth, rc.bottom - kHeight, kWidth, kHeight, SWP_SHOWWINDOW);
  m_fit.Fit(m_hWnd);
  m_wndEdit.LimitText(10);
  char text[2] = {(char)GenieKeyToChar(vk), 0};
  m_wndEdit.SetWindowText(text);  // the change fills the list
  m_wndEdit.SetFocus();
  m_wndEdit.SetSel(1, 1);
}

void CGenieDlg::Hide() {
  // Checked before hiding, because hiding the window takes the focus away from it.
  HWND focus = ::GetFocus();
  bool hadFocus = focus != nullptr && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
  ShowWindow(SW_HIDE);
  // The keys go back to the view they came from.
  if (hadFocus) FocusActiveView();
}

void CGenieDlg::OnEditChange() {
  CString pattern;
  m_wndEdit.GetWindowText(pattern);
  const CSecurityList& master = GetSecurityList();
  // Drawing is off during the refill, so the list does not flicker as lines are added.
  m_wndList.SetRedraw(FALSE);
  m_wndList.ResetContent();
  m_wndList.InitStorage((int)master.GetSize() + kGenieIndicatorCount + kGenieShortcutCount, 32);
  FindGenieCandidates(pattern, master, m_found);
  for (int i : m_found.listed) {
    int line = m_wndList.AddString(m_found.texts[i]);
    if (line >= 0) m_wndList.SetItemData(line, m_found.data[i]);
  }
  m_wndList.SetRedraw(TRUE);
  m_wndList.Invalidate();
  m_wndList.SetSelection(0, TRUE);
}

// Acts on the selected line, if there is one, and hides in either case. Hide comes last, so the
// focus goes to the view that is active by then.
void CGenieDlg::Pick() {
  int sel = m_wndList.GetCurSel();
  if (sel >= 0) {
    GeniePick pick = DecodeGenieData((DWORD)m_wndList.GetItemData(sel));
    switch (pick.kind) {
      case GenieKind::kIndicator: SetChartIndicator(pick.value); break;
      case GenieKind::kShortcut: PostShortcutCommand(pick.value); break;
      case GenieKind::kSecurity: {
        // The master list may have been refilled since the search.
        if (pick.value >= (int)GetSecurityList().GetSize()) break;
        GetAppSettings().SelectSecurity(pick.value, 0);
        CZOLTDoc* doc = GetAppDocument();
        CView* active = doc != nullptr ? doc->GetActiveView() : nullptr;
        // A security opens in the real-time view when that is the active one, and otherwise as a
        // chart.
        if (IsViewOf(active, ZoltView::kRealTime))
          ShowRealTimeByIndex(pick.value);
        else
          ShowChartByIndex(pick.value);
        break;
      }
    }
  }
  Hide();
}

// Enter and Esc work wherever the focus is in the dialog. Paging and arrow keys are diverted to
// the list only while the edit has the focus.
BOOL CGenieDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const UINT key = (UINT)pMsg->wParam;
    if (key == VK_RETURN) {
      Pick();
      return TRUE;
    }
    if (key == VK_ESCAPE) {
      Hide();
      return TRUE;
    }
    const HWND focus = ::GetFocus();
    if (focus == m_wndEdit.m_hWnd) {
      switch (key) {
        case VK_PRIOR: m_wndList.PageUp(); return TRUE;
        case VK_NEXT: m_wndList.PageDown(); return TRUE;
        case VK_UP: m_wndList.LineUp(); return TRUE;
        case VK_DOWN: m_wndList.LineDown(); return TRUE;
        default: break;
      }
    }
    // A character typed while the list has the focus is appended to the edit, which then takes the
    // focus. With Ctrl held the key passes on as usual.
    if (IsGenieKey(key) && ::GetKeyState(VK_CONTROL) >= 0 && focus == m_wndList.m_hWnd) {
      CString text;
      m_wndEdit.GetWindowText(text);
      // Checked here because LimitText restricts only what the user types, not SetWindowText.
      if (text.GetLength() < 10) {
        text += (char)GenieKeyToChar(key);
        m_wndEdit.SetWindowText(text);
      }
      int end = text.GetLength();
      m_wndEdit.SetSel(end, end);  // scrolls the caret into view
      m_wndEdit.SetFocus();
      return TRUE;
    }
  }
  if (pMsg->message == WM_LBUTTONDBLCLK && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    Pick();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}
