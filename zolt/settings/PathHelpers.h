// Path helpers of the terminal: every path it builds starts with the directory of
// its program file. GBK-aware: a trail byte 0x5C ('\\') is not a separator.
#pragma once

#include "platform/classlib/base/ClassLib.h"

// The part of path before its last backslash (or, with none, its last slash),
// ending in a separator; "" for an empty path or one without separators.
CString GetDirectoryOfPath(LPCTSTR path);

// Creates each directory along path up to its last backslash, stopping at the
// first that cannot be created; the text after the last backslash is left alone.
void CreateDirectoryChain(LPCTSTR path);
