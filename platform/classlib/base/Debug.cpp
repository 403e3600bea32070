/*
 * Sends failed checks and trace text to stderr; the explicit flush comes first because abort need
 * not flush streams.
 */
#include "platform/classlib/base/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void AfxAssertFailedLine(const char* lpszFileName, int nLine) {
  std::fprintf(stderr, "ASSERT failed: %s(%d)\n", lpszFileName, nLine);
  std::fflush(stderr);
  std::abort();
}

void AfxTrace(const char* lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  std::vfprintf(stderr, lpszFormat, args);
  va_end(args);
}
