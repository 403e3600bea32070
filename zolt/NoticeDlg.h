// The notice of pushed commentary (dialog 175): a picture, the text, and the
// clickable texts 全部 (the commentary list) and 关闭. It hides itself, with the
// animated picture beside it, 5 seconds after it was shown or last refreshed.
#pragma once

#include "zolt/PictureStatic.h"

class CNoticeAnimDlg;

class CNoticeDlg : public CDialog {
 public:
  CNoticeDlg();
  BOOL Create(CWnd* pParent, CNoticeAnimDlg* pAnim);

  void SetText(const CString& text) { m_strText = text; }
  const CString& GetText() const { return m_strText; }
  CPictureStatic& GetPicture() { return m_picture; }
  // A notice that is up shows the text it holds now and stays up 5 seconds from now.
  void Refresh();
  // Hides this notice and the animated picture.
  void HideNotice();
  static constexpr unsigned kShowMs = 5000;
  static constexpr UINT_PTR kHideTimer = 1;
  // The spot at the top right that closes the notice, in client coordinates.
  static CRect CloseSpot() { return CRect(320, 10, 330, 20); }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
  void OnDestroy() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnAll();
  void OnClose();

  CPictureStatic m_picture;
  CNoticeAnimDlg* m_pAnim;
  CString m_strText;
  CBrush m_brText;
  CBrush m_brButtons;
  DECLARE_MESSAGE_MAP()
};
