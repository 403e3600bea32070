// CEditView: a view that is a multi-line edit control, with its own paged
// printing of its text.
#pragma once

#include <vector>

#include "platform/classlib/base/TextWrap.h"
#include "platform/classlib/win/Gdi.h"
#include "platform/classlib/win/View.h"

class CEditView : public CView {
  DECLARE_DYNCREATE(CEditView)
 public:
  CEditView();
  ~CEditView() override;

  // ---- the edit control ----
  void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
  void GetSel(int& nStart, int& nEnd) const;
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  BOOL IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
  void SetMargins(UINT nLeft, UINT nRight);
  void LineScroll(int nLines, int nChars = 0);
  int GetFirstVisibleLine() const;
  CString GetText() const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC*) override {}

  // ---- printing: the text in the view's font made to the printer's scale,
  // broken to the page's width (Text wrap), as many lines a page as fit ----
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  int GetPrintLinesPerPage() const { return m_nPrintLinesPerPage; }

  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnPaint() override;

 protected:
  CFont m_printerFont;
  CString m_strPrintText;
  std::vector<TextLineSpan> m_printLines;
  CRect m_rectPrintArea;
  int m_nPrintLineHeight;
  int m_nPrintLinesPerPage;
  DECLARE_MESSAGE_MAP()
};
