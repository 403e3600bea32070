/*
 * Stops the build if these types lose their Win32 sizes.
 */
#include "platform/classlib/base/WinTypes.h"

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WORD) == 2, "Win32 sizes");
