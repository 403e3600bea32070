// The colour schemes of the user settings and which one is current.
#pragma once

#include "platform/classlib/base/ClassLib.h"
#include "zolt/settings/ColorScheme.h"

class CColorSchemeList : public CObject {
 public:
  // One unnamed scheme of the classic colours, current.
  CColorSchemeList();
  ~CColorSchemeList() override;

  void ResetToBuiltIns();

  // A current index outside the list falls back to the first scheme; an empty
  // list (a settings file may hold one) installs the built-ins first.
  COLORREF GetColor(int nIndex);

  // Current index, scheme count, then each scheme's name and colour array. A
  // load that fails leaves the list as it was.
  void Serialize(CArchive& ar) override;

  int GetCount() const { return static_cast<int>(m_arrSchemes.GetSize()); }
  const CColorScheme& GetAt(int nIndex) const { return m_arrSchemes[nIndex]; }
  int GetCurrent() const { return m_nCurrent; }

 private:
  CArray<CColorScheme, const CColorScheme&> m_arrSchemes;
  int m_nCurrent;
};
