#include "zolt/settings/ColorSchemeList.h"

namespace {

// The smallest stored scheme: an empty name (one length byte) and an empty
// colour array (a 16-bit count).
const int kMinStoredSchemeBytes = 3;

void StoreScheme(CArchive& ar, CColorScheme& scheme) {
  ar << scheme.m_strName;
  scheme.m_arrColors.Serialize(ar);
}

void LoadScheme(CArchive& ar, CColorScheme& scheme) {
  ar >> scheme.m_strName;
  scheme.m_arrColors.Serialize(ar);
}

}  // namespace

CColorSchemeList::CColorSchemeList() : m_nCurrent(0) {
  CColorScheme scheme;
  scheme.SetDefaults();
  m_arrSchemes.Add(scheme);
}

CColorSchemeList::~CColorSchemeList() = default;

void CColorSchemeList::ResetToBuiltIns() {
  m_arrSchemes.RemoveAll();
  m_nCurrent = 0;
  CColorScheme scheme;
  scheme.SetClassic();
  m_arrSchemes.Add(scheme);
  scheme.SetByzantine();
  m_arrSchemes.Add(scheme);
  scheme.SetGothic();
  m_arrSchemes.Add(scheme);
  scheme.SetBaroque();
  m_arrSchemes.Add(scheme);
}

COLORREF CColorSchemeList::GetColor(int nIndex) {
  if (m_nCurrent >= 0 && m_nCurrent < GetCount()) return m_arrSchemes[m_nCurrent].GetColor(nIndex);
  if (GetCount() == 0) {
    ResetToBuiltIns();
    if (m_nCurrent >= 0 && m_nCurrent < GetCount()) return m_arrSchemes[m_nCurrent].GetColor(nIndex);
    return 0xFFFFFF;
  }
  return m_arrSchemes[0].GetColor(nIndex);
}

void CColorSchemeList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nCurrent;
    ar << GetCount();
    for (int i = 0; i < GetCount(); ++i) StoreScheme(ar, m_arrSchemes[i]);
    return;
  }

  int nCurrent = 0;
  int nCount = 0;
  ar >> nCurrent;
  ar >> nCount;
  if (nCount < 0) AfxThrowArchiveException(CArchiveException::badIndex);
  ar.CheckRemaining(static_cast<ULONGLONG>(nCount) * kMinStoredSchemeBytes);

  // Schemes are read into a list of our own and taken over only once all of
  // them are in, so a file cut inside a scheme leaves the current list intact.
  CArray<CColorScheme, const CColorScheme&> arrLoaded;
  for (int i = 0; i < nCount; ++i) {
    CColorScheme scheme;
    LoadScheme(ar, scheme);
    arrLoaded.Add(scheme);
  }
  m_arrSchemes.Copy(arrLoaded);
  m_nCurrent = nCurrent;
}
