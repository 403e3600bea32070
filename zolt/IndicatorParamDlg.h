// The modal dialog "技术指标参数设置": a tree of the basic indicators by
// category on the left, the page of the selected indicator on the right,
// editing the user's indicator set in place.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/IndicatorParamPage.h"

class CIndicatorParamDlg : public CDialog {
 public:
  // Where a page stands in the dialog's client area, in pixels.
  static constexpr int kPageLeft = 215;
  static constexpr int kPageTop = 23;

  explicit CIndicatorParamDlg(CWnd* pParent = nullptr);
  ~CIndicatorParamDlg() override;

  // The indicator selected when the dialog opens; before the modal run.
  void SetInitialIndicator(int indicatorId) { m_nInitialId = indicatorId; }

  CTreeCtrl& GetTree() { return m_tree; }
  // The open page, null when none.
  CIndicatorParamPage* GetPage() const { return m_pPage; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
  void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  void OnRestoreAllDefaults();

  // Stores the open page; FALSE (after telling the user) when it is refused.
  BOOL LeavePage();
  void DeletePage();

  CTreeCtrl m_tree;
  CIndicatorParamPage* m_pPage;
  CImageList m_imageList;
  int m_nInitialId;
  DECLARE_MESSAGE_MAP()
};
