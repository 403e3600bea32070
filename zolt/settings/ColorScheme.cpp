/*
 * Keeps four fixed colour tables and fills schemes from them. Each named setter hands its display
 * name and table to SetBuiltIn, which sizes the array through SetDefaults and then overwrites
 * every slot. Drawing code reads through GetColor, which checks the array's real length, so a
 * scheme loaded with another number of slots can be read too.
 */
#include "zolt/settings/ColorScheme.h"

namespace {

const COLORREF kWhite = 0xFFFFFF;

// Colour values in the platform's 0x00BBGGRR form, slot by slot.
const COLORREF kClassic[CColorScheme::kColorCount] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC08080,
    0xFFFFFF, 0xD7D4CE, 0x000000, 0x000000, 0xCC9999, 0x000000, 0x00FFFF, 0x000000,
    0x0000A8, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0xE9F3F7, 0x7F7F00, 0x808080,
    0x00FFFF, 0xFFFF00, 0xFFFFFF, 0x00FFFF, 0xFF54FF, 0xFF0000, 0x00FF00, 0xE9F3F7,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};
// Slots count from 0 along the rows of eight. Slot 12 here, 0xC08000, is blue 0xC0, green 0x80 and
// red 0.
const COLORREF kByzantine[CColorScheme::kColorCount] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xF1FAF8,
    0x000000, 0xF1FAF8, 0x000000, 0xF1FAF8, 0xC08000, 0xF1FAF8, 0x000000, 0xF1FAF8,
    0xC08000, 0x6200AA, 0x5A854E, 0x5A854E, 0x000000, 0x9CDFF7, 0xB5BEC6, 0xC6C3C6,
    0x88300F, 0x000000, 0xBC01BC, 0xB09842, 0x008000, 0x00FF00, 0x000080, 0x800000,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};
const COLORREF kGothic[CColorScheme::kColorCount] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFAFAFA,
    0x000000, 0xFAFAFA, 0x000000, 0xFAFAFA, 0xC08000, 0xFAFAFA, 0x000000, 0xFAFAFA,
    0xC08000, 0x6A02EA, 0x5E8A48, 0x5E8A48, 0x000000, 0x9CDFF7, 0xB5BEC6, 0xC6C3C6,
    0x000000, 0x000000, 0x0080FF, 0x9F983E, 0x008000, 0x00FF00, 0x000080, 0x800000,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};
const COLORREF kBaroque[CColorScheme::kColorCount] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x7B5300,
    0xFCC147, 0x7B5300, 0xFCC147, 0x7B5300, 0xC7C1A0, 0x7B5300, 0xFCC147, 0x7B5300,
    0xC7C1A0, 0xBF9DFF, 0xFFFF00, 0xFFFF00, 0xFCC147, 0x9CDFF7, 0xB5BEC6, 0xC6C3C6,
    0x00FFFF, 0xFCC147, 0x4AD7FF, 0xFFFFFF, 0x008000, 0x00FF00, 0xA00000, 0x800000,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};
}  // namespace

CColorScheme::CColorScheme(const CColorScheme& other) : m_strName(other.m_strName) {
  m_arrColors.Copy(other.m_arrColors);
}

CColorScheme& CColorScheme::operator=(const CColorScheme& other) {
  if (this != &other) {
    m_strName = other.m_strName;
    m_arrColors.Copy(other.m_arrColors);
  }
  return *this;
}

// The bound is the array's own size, not kColorCount, because a stored scheme may be shorter. With
// 38 colours, index 37 reads the last one, while -1 and 38 give white.
COLORREF CColorScheme::GetColor(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_arrColors.GetSize())) return kWhite;
  return m_arrColors[nIndex];
}

// Leaves m_strName as it is, so a fresh scheme filled this way stays unnamed.
void CColorScheme::SetDefaults() {
  m_arrColors.SetSize(kColorCount);
  for (int i = 0; i < kColorCount; ++i) m_arrColors[i] = kClassic[i];
}

// pColors must point to at least kColorCount values. SetDefaults comes first because it gives the
// array its size; on an empty scheme the indexed writes below would have no elements to write to.
// Name and colours are both replaced, so one object can be refilled for several built-ins in turn.
void CColorScheme::SetBuiltIn(const char* pszName, const COLORREF* pColors) {
  SetDefaults();
  m_strName = pszName;
  for (int i = 0; i < kColorCount; ++i) m_arrColors[i] = pColors[i];
}

void CColorScheme::SetClassic() { SetBuiltIn("传统式配色方案", kClassic); }
void CColorScheme::SetByzantine() { SetBuiltIn("拜占庭式配色方案", kByzantine); }
void CColorScheme::SetGothic() { SetBuiltIn("哥特式配色方案", kGothic); }
void CColorScheme::SetBaroque() { SetBuiltIn("巴洛克式配色方案", kBaroque); }
