// 实时解盘 (dialog 176): the pushed commentary of the run, newest first; the line
// the user picks is copied into the edit below the list.
#pragma once

#include "market/FeedDecoders.h"
#include "platform/classlib/win/ClassLibWin.h"

class CCommentaryDlg : public CDialog {
 public:
  CCommentaryDlg(const CArray<PushedMessage, const PushedMessage&>& messages, CWnd* pParent);
  // "%m/%d %H:%M text", the line of one message.
  static CString LineOf(const PushedMessage& m);

 protected:
  BOOL OnInitDialog() override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  void OnSelChange();
  void FillList();
  const CArray<PushedMessage, const PushedMessage&>& m_messages;
  DECLARE_MESSAGE_MAP()
};
