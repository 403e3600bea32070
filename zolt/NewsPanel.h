// The news bar's page: the title list on the left, the text of a title on the right.
#pragma once

#include "zolt/NewsListBox.h"

class CNewsPanel : public CWnd {
 public:
  BOOL Create(CWnd* pParent, const RECT& rect);
  CNewsListBox& GetList() { return m_list; }
  CEdit& GetEdit() { return m_edit; }

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;

 protected:
  CNewsListBox m_list;
  CEdit m_edit;
  DECLARE_MESSAGE_MAP()
};
