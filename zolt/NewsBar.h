// 即时资讯: the docking bar at the bottom of the main frame that lists the news
// titles of the feed and shows the text of the one the user double-clicks.
#pragma once

#include "platform/guikit/GuiKit.h"
#include "zolt/NewsPanel.h"

class CNewsBar : public CGuiControlBar {
 public:
  // Rebuilds the title list from the master list's news array; titles of kind 'D'
  // stay in the array but are not listed.
  void RefillList();
  // Shows a news text.
  void SetText(LPCTSTR lpszText);
  CNewsPanel& GetPanel() { return m_panel; }
  CGuiWorkTab& GetTabs() { return m_tabs; }

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;

 protected:
  CGuiWorkTab m_tabs;
  CNewsPanel m_panel;
  DECLARE_MESSAGE_MAP()
};
