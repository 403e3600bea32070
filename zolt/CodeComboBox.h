// A drop-down combo box of the master list's securities that follows what is
// typed: the list selects the first line starting with the typed text and
// drops down, the edit keeps exactly what was typed; a pick can open the chart
// of the chosen security.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "platform/guikit/GuiKit.h"

class CCodeComboBox : public CGuiComboBoxExt {
 public:
  CCodeComboBox();
  ~CCodeComboBox() override;

  // Every security as its code (and, with short names, a second line as its
  // short name), padded to 8 characters, then its name; each line's data is
  // the security's index in the master list. Returns 1.
  int Fill(BOOL bNavigate, BOOL bShortNames);
  // The selected line's security code; "" without a selection or when the
  // index no longer lies in the master list.
  CString GetSelectedCode() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void AutoComplete();

 protected:
  void TypeKey(UINT vk);
  CString EditText() const;
  // The select-string search for the edit text, as Enter and Esc run it.
  int SelectTyped();
  // Text the box sets itself is no typing: it runs no completion.
  void SetOwnText(LPCTSTR text);
  void OnEditChange() {
    if (!m_bSettingText) AutoComplete();
  }
  // The chart of a line's security; nothing when it left the master list.
  void OpenLine(int line);
  void OnSelEndOk();
  void OnSelEndCancel();
  void OnKillFocusReflect() {}
  int OnCreate(LPCREATESTRUCT lpcs) override;
  CEdit* GetEditCtrl() const;

  int m_bReplaceNextKey;
  int m_bNavigate;
  int m_bBusy;
  BOOL m_bSettingText = FALSE;

  DECLARE_MESSAGE_MAP()
};
