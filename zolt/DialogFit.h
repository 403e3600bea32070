// Keeps a modeless dialog's controls inside the size its owner gives it. A template
// is laid out in dialog units, which grow with the font's metrics; a dialog shown at
// a fixed pixel size scales the template's layout to its client area instead of
// cutting off what lies past its edges.
#pragma once

#include <windows.h>

#include <vector>

class CDialogFit {
 public:
  // The layout as the template made it; call once the controls exist.
  void Capture(HWND dlg);
  // Scales that layout to the dialog's client area as it is now.
  void Fit(HWND dlg) const;

 private:
  struct Item {
    HWND hwnd;
    RECT rc;  // in the dialog's client coordinates
  };
  std::vector<Item> m_items;
  SIZE m_designed = {0, 0};
};
