// The quote servers of "%sZOLTServer.ini": section HQServer lists them as
// name=host:port1:port2 (port1 for the forex library, port2 for futures); a section
// named after each server holds its forex fallback addresses as "host:port=" lines.
// These read the sections as the profile functions deliver them: entries separated
// by zero bytes, ending at an empty entry or at the end of the buffer.
#pragma once

#include <cstddef>

#include "platform/classlib/base/ClassLib.h"

// The display names of HQServer's entries in file order; entries without "=" are
// skipped.
void ParseServerNames(const char* section, size_t size, CStringArray& names);

// Splits host:port1:port2; text that is not a number gives port 0.
void SplitServerAddress(const char* value, CString& host, int& port1, int& port2);

// The n-th (from 1) fallback address of a server's section. False when there is no
// such entry or its ":" is missing or first.
bool FindFallbackAddress(const char* section, size_t size, int n, CString& host, int& port);
