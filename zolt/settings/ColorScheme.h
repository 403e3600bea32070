// A named set of colours addressed by slot number. Every colour the lists,
// charts and text view draw with comes from the current scheme.
#pragma once

#include "platform/classlib/base/ClassLib.h"

class CColorScheme {
 public:
  // Slots every built-in scheme fills; a stored scheme may hold more or fewer.
  static constexpr int kColorCount = 38;

  CColorScheme() = default;
  CColorScheme(const CColorScheme& other);
  CColorScheme& operator=(const CColorScheme& other);
  virtual ~CColorScheme() = default;

  // White for a slot the scheme does not hold, so a short scheme still draws.
  COLORREF GetColor(int nIndex) const;

  void SetDefaults();
  void SetClassic();
  void SetByzantine();
  void SetGothic();
  void SetBaroque();

  CString m_strName;
  CDWordArray m_arrColors;

 private:
  void SetBuiltIn(const char* pszName, const COLORREF* pColors);
};
