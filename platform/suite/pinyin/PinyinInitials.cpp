/*
 * Reduces double-byte text to upper-case initials. PinyinInitials walks the bytes and hands each
 * pair to PinyinInitialOf, which searches code ranges for level 1 and indexes a letter string for
 * level 2. A zero from it drops the character from the result.
 */
#include "platform/suite/pinyin/PinyinInitials.h"

namespace {
// The first code of each letter in level 1, which GB2312 orders by pinyin
// (no character there begins with I, U or V).
struct Range {
  unsigned short first;
  char letter;
};
const Range kLevel1[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
const unsigned short kLevel1End = 0xD7F9;

const char kLevel2[] =
#include "platform/suite/pinyin/Level2Initials.inc"
    ;
static_assert(sizeof(kLevel2) == 32 * 94 + 1, "one letter per level-2 character");
}  // namespace

char PinyinInitialOf(unsigned char lead, unsigned char trail) {
  if (trail < 0xA1 || trail > 0xFE) return 0;
  unsigned short code = (unsigned short)((lead << 8) | trail);
  if (code >= kLevel1[0].first && code <= kLevel1End) {
    char letter = 0;
    // The ranges ascend and the last one not above the code wins: 0xB0C6 passes A and B but not C,
    // giving B.
    for (const Range& r : kLevel1)
      if (code >= r.first) letter = r.letter;
    return letter;
  }
  if (lead >= 0xD8 && lead <= 0xF7) {
    // Rows hold 94 letters, so 0xD9A2 reads index 1 * 94 + 1 = 95.
    char letter = kLevel2[(lead - 0xD8) * 94 + (trail - 0xA1)];
    return letter == ' ' ? 0 : letter;
  }
  return 0;
}

size_t PinyinInitials(const char* text, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return 0;
  size_t n = 0;
  const unsigned char* p = (const unsigned char*)(text ? text : "");
  while (*p != 0 && n + 1 < outSize) {
    if (*p >= 0x81 && *p <= 0xFE) {
      // A lead byte at the end has no partner; stepping two bytes would skip the closing zero.
      if (p[1] == 0) break;
      char letter = PinyinInitialOf(p[0], p[1]);
      if (letter) out[n++] = letter;
      p += 2;
      continue;
    }
    if (*p >= 'a' && *p <= 'z') out[n++] = (char)(*p - 'a' + 'A');
    else if ((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) out[n++] = (char)*p;
    p++;
  }
  out[n] = 0;
  return n;
}
