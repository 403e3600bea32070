// LXDLL.dll: the suite's pinyin library, GetPY.
#include <windows.h>

#include "platform/suite/SuiteInterfaces.h"
#include "platform/suite/pinyin/PinyinInitials.h"

namespace {
// The caller copies the text at once; it stays valid until the next call.
char g_initials[256];
}  // namespace

extern "C" const char* SUITE_CALL GetPY(const char* text) {
  PinyinInitials(text, g_initials, sizeof(g_initials));
  return g_initials;
}
