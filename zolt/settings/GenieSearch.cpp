/*
 * Builds each candidate line in a fixed order, indicators, shortcuts, then securities, and keeps
 * the matching ones in three parallel arrays. A second walk turns the match positions into the
 * display order. The top bits of a line's data word tell its kind, and DecodeGenieData takes them
 * off again.
 */
#include "zolt/settings/GenieSearch.h"

#include "indicators/IndicatorNames.h"

CString GenieLineText(const char* shortName, const char* longName) {
  CString text(shortName);
  while (text.GetLength() < 8) text += ' ';
  text += longName;
  return text;
}

namespace {

// The pattern must already be upper-case, since only the text is converted here. The three Adds
// belong together: one index must address the same candidate in all arrays.
void Consider(const CString& pattern, CString text, DWORD data, GenieCandidates& out) {
  text.MakeUpper();
  int position = -1;
  if (!pattern.IsEmpty()) {
    position = text.Find(pattern);
    if (position < 0) return;
  }
  out.texts.Add(text);
  out.data.Add(data);
  out.positions.Add(position);
}

}  // namespace

void FindGenieCandidates(const char* pattern, const CSecurityList& master, GenieCandidates& out) {
  CString upper(pattern != nullptr ? pattern : "");
  upper.MakeUpper();
  out.texts.RemoveAll();
  out.data.RemoveAll();
  out.positions.RemoveAll();
  out.listed.clear();
  // An upper bound on the kept lines, passed below as the growth step so that adding them need not
  // reallocate repeatedly.
  const INT_PTR room = (INT_PTR)master.GetSize() + kGenieIndicatorCount + kGenieShortcutCount;
  out.texts.SetSize(0, room);
  out.data.SetSize(0, room);
  out.positions.SetSize(0, room);

  for (int id = 1; id <= kGenieIndicatorCount; ++id)
    Consider(upper, GenieLineText(GetIndicatorShortName(id), GetIndicatorLongName(id)), kGenieIndicatorBit | (DWORD)id,
             out);
  for (int i = 1; i <= kGenieShortcutCount; ++i) Consider(upper, GetShortcutName(i), kGenieShortcutBit | (DWORD)i, out);
  const int count = (int)master.GetSize();
  for (int i = 0; i < count; ++i) {
    const CSecurity* s = master.GetAt(i);
    // A null entry is skipped but still uses up its index, so the data stays a valid index into
    // the master list.
    if (s != nullptr) Consider(upper, GenieLineText(s->GetShortName(), s->GetName()), (DWORD)i, out);
  }

  if (upper.IsEmpty()) return;
  // One walk sorts the kept lines into buckets by position, keeping candidate
  // order inside each: the passes over positions 0 to 5 in one go.
  std::vector<int> buckets[kGenieLastListedPosition + 1];
  // Matches at positions 3, 0, 7 and 0 are listed as candidates 1, 3, 0; the one at 7 is left out.
  for (INT_PTR i = 0; i < out.positions.GetSize(); ++i) {
    int p = out.positions[i];
    if (p >= 0 && p <= kGenieLastListedPosition) buckets[p].push_back((int)i);
  }
  for (const std::vector<int>& b : buckets) out.listed.insert(out.listed.end(), b.begin(), b.end());
}

// 0x80000005 gives indicator 5 and 0x40000002 gives shortcut 2; with neither bit set the value is
// a security index.
GeniePick DecodeGenieData(DWORD data) {
  if (data & kGenieIndicatorBit) return {GenieKind::kIndicator, (int)(data & ~kGenieIndicatorBit)};
  if (data & kGenieShortcutBit) return {GenieKind::kShortcut, (int)(data & ~kGenieShortcutBit)};
  return {GenieKind::kSecurity, (int)data};
}

int IsGenieKey(unsigned int vk) {
  return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x69) ? 1 : 0;
}

// Keypad 0x60 to 0x69 becomes 0x30 to 0x39, the characters '0' to '9'.
unsigned int GenieKeyToChar(unsigned int vk) { return vk >= 0x60 && vk <= 0x69 ? vk - 48 : vk; }
