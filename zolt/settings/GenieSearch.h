// What the keyboard genie finds for a typed text: the candidates (the sixteen
// basic indicators, the twelve shortcuts, every security of the master list),
// each an upper-cased line, the data it stands for and where the text occurs
// in it; and the order in which the found lines are listed.
#pragma once

#include <vector>

#include "market/SecurityList.h"
#include "platform/classlib/base/ClassLib.h"

// Item data of a line: an indicator id with bit 31 set, a shortcut index with
// bit 30 set, otherwise the index of a security in the master list.
constexpr DWORD kGenieIndicatorBit = 0x80000000u;
constexpr DWORD kGenieShortcutBit = 0x40000000u;
constexpr int kGenieIndicatorCount = 16;
constexpr int kGenieShortcutCount = 12;
// Lines whose match starts later than this are found but not listed.
constexpr int kGenieLastListedPosition = 5;

struct GenieCandidates {
  // Parallel: the kept candidates of the last search, in candidate order.
  CStringArray texts;
  CDWordArray data;
  CArray<int, int> positions;
  // Indexes into the arrays above, in the order the list shows them.
  std::vector<int> listed;
};

// A line's text: the name padded with blanks to at least 8 characters, then
// the long name.
CString GenieLineText(const char* shortName, const char* longName);

// pattern: the edit's text as typed (upper-cased here). An empty pattern keeps
// every candidate at position -1 and lists none; otherwise only candidates
// holding the pattern are kept. A match counts only where a character starts,
// never inside a two-byte character.
void FindGenieCandidates(const char* pattern, const CSecurityList& master, GenieCandidates& out);

enum class GenieKind { kIndicator, kShortcut, kSecurity };
struct GeniePick {
  GenieKind kind;
  int value;  // indicator id, shortcut index or security index
};
GeniePick DecodeGenieData(DWORD data);

// The key classes shared by the frame, the genie and the code combo box: the
// digits, the letters and the keypad digits; the keypad's become their digits.
int IsGenieKey(unsigned int vk);
unsigned int GenieKeyToChar(unsigned int vk);
