// Texts kept protected for the current Windows user (the system's per-user data
// protection), as stored passwords are kept in ini files.
#pragma once

#include <vector>

#include "platform/classlib/base/String.h"

// The stored form: the protected blob as upper-case hex text. When the system
// cannot protect the text nothing is stored (an empty text): a password is then
// asked for again rather than kept readable in a file.
CString ProtectText(const char* plain);
// The same with the protection call given: true and the blob, or false.
typedef bool (*ProtectCall)(const char* plain, std::vector<unsigned char>* blob);
CString ProtectTextWith(const char* plain, ProtectCall protect);
// The plain text of a stored value; a value that does not unprotect is taken as
// the plain text itself (files written before protection was used).
CString UnprotectText(const char* stored);
