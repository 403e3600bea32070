// Texts kept protected for the current Windows user (the system's per-user data
// protection), as stored passwords are kept in ini files.
#pragma once

#include "platform/classlib/base/String.h"

// The stored form: the protected blob as upper-case hex text (the plain text
// itself when the system cannot protect it).
CString ProtectText(const char* plain);
// The plain text of a stored value; a value that does not unprotect is taken as
// the plain text itself (files written before protection was used).
CString UnprotectText(const char* stored);
