// The information titles of one security (dialog 173), which the charts fill and
// show when the user clicks an information marker; the chosen title's text opens
// in the information text dialog.
#pragma once

#include "market/InfoArray.h"
#include "platform/classlib/win/ClassLibWin.h"

class CInfoTextDlg;

class CInfoListDlg : public CDialog {
 public:
  // The markers that open the list: kind 1 from the K-line chart, 2 from the
  // minute chart (which places the list a little further up and left).
  enum { kKLineMarkers = 1, kMinuteMarkers = 2 };

  CInfoListDlg();
  BOOL Create(CWnd* pParent, CInfoTextDlg* pText);

  // What the list shows, set by the chart before it shows the dialog.
  void SetTitles(const CInfoArray& titles, const char* code, int kind);
  // Sets the titles and shows the list afresh, also when it is up already.
  void ShowTitles(const CInfoArray& titles, const char* code, int kind);

  const CInfoArray& GetTitles() const { return m_arrTitles; }
  const CString& GetCode() const { return m_strCode; }
  int GetKind() const { return m_nKind; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
  void OnDestroy() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSelChange();
  LRESULT OnClicked(WPARAM, LPARAM);
  void FillList();
  // Asks the feed for the selected title's text unless its file is there.
  void MakeTextPresent();
  void ShowText(BOOL bAlways);

  CInfoArray m_arrTitles;
  CString m_strCode;
  int m_nKind;
  CInfoTextDlg* m_pText;
  CBrush m_brush;
  DECLARE_MESSAGE_MAP()
};
