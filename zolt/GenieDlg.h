// The keyboard genie (dialog 141): a small window at the bottom right of the
// main frame that opens on a typed letter or digit, lists the indicators,
// shortcuts and securities holding what has been typed, and opens the pick.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/DialogFit.h"
#include "zolt/GenieListBox.h"
#include "zolt/settings/GenieSearch.h"

class CGenieDlg : public CDialog {
 public:
  CGenieDlg();
  // The window, hidden, as a child of the frame.
  BOOL Create(CWnd* pParent);
  // Shown at the parent's bottom right with the typed key's character in its
  // edit, the caret after it, the edit focused.
  void Open(UINT vk);
  void Hide();

  CEdit& GetEdit() { return m_wndEdit; }
  CGenieListBox& GetList() { return m_wndList; }
  const GenieCandidates& GetCandidates() const { return m_found; }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 212;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnEditChange();
  // Opens the selected line's indicator, shortcut or security, then hides.
  void Pick();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { Hide(); }

  CEdit m_wndEdit;
  CGenieListBox m_wndList;
  GenieCandidates m_found;
  CDialogFit m_fit;

  DECLARE_MESSAGE_MAP()
};
