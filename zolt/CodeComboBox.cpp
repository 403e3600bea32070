/*
 * A combo box that finds a security from typed text and opens its chart. Fill ties each line to an
 * index in the master security list; keys then arrive in PreTranslateMessage, which handles
 * typing, Enter and Escape itself and passes other messages to the base class. Searches go through
 * SelectTyped, which overwrites the edit text, so a caller that still needs what was typed saves
 * it first. m_bReplaceNextKey makes the next typed key start a new text, and m_bBusy keeps
 * notifications caused by opening or closing the list from running the selection handlers.
 */
#include "zolt/CodeComboBox.h"

#include "market/SecurityList.h"
#include "zolt/ViewAccess.h"
#include "zolt/settings/GenieSearch.h"

BEGIN_MESSAGE_MAP(CCodeComboBox, CGuiComboBoxExt)
  ON_CONTROL_REFLECT(CBN_EDITCHANGE, OnEditChange)
  ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
  ON_CONTROL_REFLECT(CBN_SELENDCANCEL, OnSelEndCancel)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusReflect)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CCodeComboBox::CCodeComboBox() : m_bReplaceNextKey(0), m_bNavigate(1), m_bBusy(0) {}
CCodeComboBox::~CCodeComboBox() {}

int CCodeComboBox::OnCreate(LPCREATESTRUCT lpcs) { return CGuiComboBoxExt::OnCreate(lpcs) == -1 ? -1 : 0; }

int CCodeComboBox::Fill(BOOL bNavigate, BOOL bShortNames) {
  const CSecurityList& master = GetSecurityList();
  ResetContent();
  m_bNavigate = bNavigate ? 1 : 0;
  const int count = (int)master.GetSize();
  SendMessage(CB_INITSTORAGE, bShortNames ? 2 * count : count, 32);
  // The item data holds the master index because a line's position need not match it: with short
  // names, the security at index 2 has two lines, both carrying 2. A null entry is skipped without
  // shifting the indexes after it.
  for (int i = 0; i < count; ++i) {
    const CSecurity* s = master.GetAt(i);
    if (s == nullptr) continue;
    int line = AddString(GenieLineText(s->GetCode(), s->GetName()));
    if (line >= 0) SetItemData(line, (DWORD_PTR)i);
    if (!bShortNames) continue;
    line = AddString(GenieLineText(s->GetShortName(), s->GetName()));
    if (line >= 0) SetItemData(line, (DWORD_PTR)i);
  }
  return 1;
}

CString CCodeComboBox::GetSelectedCode() const {
  int sel = GetCurSel();
  if (sel < 0) return CString();
  DWORD_PTR index = GetItemData(sel);
  const CSecurityList& master = GetSecurityList();
  // The comparison is unsigned, so the -1 of a failed GetItemData is rejected along with an index
  // past the end of a master list that has shrunk since Fill.
  if (index >= (DWORD_PTR)master.GetSize()) return CString();
  const CSecurity* s = master.GetAt((int)index);
  return s != nullptr ? CString(s->GetCode()) : CString();
}

CEdit* CCodeComboBox::GetEditCtrl() const {
  HWND edit = ::GetWindow(m_hWnd, GW_CHILD);
  return edit != nullptr ? (CEdit*)CWnd::FromHandle(edit) : nullptr;
}

CString CCodeComboBox::EditText() const {
  CString text;
  GetWindowText(text);
  return text;
}

int CCodeComboBox::SelectTyped() {
  // From the second line on, wrapping: the list's own prefix search, case blind.
  // No line starting with the text leaves none selected.
  int found = (int)SendMessage(CB_FINDSTRING, 0, (LPARAM)(LPCTSTR)EditText());
  m_bSettingText = TRUE;  // the line's text goes into the edit
  SetCurSel(found);
  m_bSettingText = FALSE;
  return found;
}

void CCodeComboBox::SetOwnText(LPCTSTR text) {
  m_bSettingText = TRUE;
  SetWindowText(text);
  m_bSettingText = FALSE;
}

BOOL CCodeComboBox::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const UINT key = (UINT)pMsg->wParam;
    if (IsGenieKey(key)) {
      TypeKey(key);
      return TRUE;
    }
    if (key == VK_RETURN) {
      m_bBusy = 1;
      m_bReplaceNextKey = 1;
      // Saved before the search: when no line matches, selecting -1 empties the edit, and
      // ShowChartByCode would get no text.
      CString typed = EditText();
      int found = SelectTyped();
      ShowDropDown(TRUE);
      if (m_bNavigate) {
        if (found >= 0)
          OpenLine(found);
        else
          ShowChartByCode(typed);
      }
      m_bBusy = 0;
      return TRUE;
    }
    // Escape closes the list and leaves the first match's text in the edit, but opens no chart.
    if (key == VK_ESCAPE) {
      m_bBusy = 1;
      m_bReplaceNextKey = 1;
      ShowDropDown(FALSE);
      SelectTyped();
      m_bBusy = 0;
      return TRUE;
    }
  }
  return CGuiComboBoxExt::PreTranslateMessage(pMsg);
}

void CCodeComboBox::TypeKey(UINT vk) {
  if (::GetKeyState(VK_CONTROL) < 0) return;
  const char ch[2] = {(char)GenieKeyToChar(vk), 0};
  if (m_bReplaceNextKey) {
    m_bReplaceNextKey = 0;
    SetOwnText(ch);
    SetEditSel(1, 1);
    AutoComplete();
    return;
  }
  CString text = EditText();
  DWORD sel = GetEditSel();
  int start = LOWORD(sel), end = HIWORD(sel);
  CEdit* edit = GetEditCtrl();
  // The key replaces the selected characters: with 6005 in the edit and 1 to 3 selected, typing 8
  // gives 685 and the caret goes to 2. Without an edit or a usable range, the key is appended to
  // the text.
  if (sel != (DWORD)CB_ERR && edit != nullptr && start <= end && end <= text.GetLength()) {
    m_bSettingText = TRUE;
    edit->ReplaceSel(ch);
    m_bSettingText = FALSE;
    SetEditSel(start + 1, start + 1);
  } else {
    SetOwnText(text + ch);
    SetEditSel(text.GetLength() + 1, text.GetLength() + 1);
  }
  AutoComplete();
}

void CCodeComboBox::AutoComplete() {
  DWORD sel = GetEditSel();
  CString typed = EditText();
  SelectTyped();
  ShowDropDown(TRUE);
  // Selecting a line put its text into the edit: what was typed comes back.
  SetOwnText(typed);
  // The whole text stays selected only when no earlier selection could be read; otherwise the
  // caret returns to where the typing left it.
  SetEditSel(0, -1);
  if (sel != (DWORD)CB_ERR) SetEditSel(LOWORD(sel), HIWORD(sel));
}

void CCodeComboBox::OnSelEndOk() {
  if (m_bBusy) return;
  m_bReplaceNextKey = 1;
  int sel = GetCurSel();
  if (sel < 0) return;
  // Selecting the line again puts its text into the edit before the chart opens.
  SetCurSel(sel);
  if (m_bNavigate) OpenLine(sel);
}

void CCodeComboBox::OpenLine(int line) {
  // The master list may have been refilled since the box was.
  DWORD_PTR index = GetItemData(line);
  if (index < (DWORD_PTR)GetSecurityList().GetSize()) ShowChartByIndex((int)index);
}

void CCodeComboBox::OnSelEndCancel() {
  if (m_bBusy) return;
  m_bBusy = 1;
  m_bReplaceNextKey = 1;
  ShowDropDown(FALSE);
  SelectTyped();
  m_bBusy = 0;
}
