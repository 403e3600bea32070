// The small animated picture beside the commentary notice (dialog 174).
#pragma once

#include "zolt/PictureStatic.h"

class CNoticeAnimDlg : public CDialog {
 public:
  CNoticeAnimDlg();
  BOOL Create(CWnd* pParent);
  CPictureStatic& GetPicture() { return m_picture; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnOK() override {}
  void OnCancel() override {}
  CPictureStatic m_picture;
  DECLARE_MESSAGE_MAP()
};

// Starts moving a pop-up as if its caption had been pressed.
void StartMovingPopup(HWND hWnd);
