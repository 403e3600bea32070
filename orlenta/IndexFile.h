// Index files: splitting entries into fields, the index's own checksum, the
// local paths of an entry, date macros and the path helpers the runs share.
#pragma once

#include <cstddef>
#include <string>

#include "platform/classlib/base/String.h"

// Copies the text up to the first delimiter (default blank, tab and line feed)
// into out (at most outSize - 1 bytes, cut between characters), trims blanks,
// tabs and line feeds from both ends and returns the position after the
// delimiter, or the terminating zero. A two-byte character is copied whole: its
// second byte is never a delimiter, and a lead byte at the very end is a byte of
// its own.
const char* NextToken(const char* input, char* out, size_t outSize, const char* delimiters = nullptr);
// The same, but a double quote toggles a quoted state in which delimiters are
// ordinary characters; the quotes are not copied.
const char* NextTokenQuoted(const char* input, char* out, size_t outSize, const char* delimiters = nullptr);

// The four comma-separated fields of a File<k> entry.
struct FileEntry {
  CString name;
  CString size;
  CString checksum;
  CString extra;
};
FileEntry SplitFileEntry(const char* text);

// The index's own check: the checksum text of everything from the first
// "[UPDATE]" to the end equals the declared [MAIN] CRC32. An index without
// "[UPDATE]" is summed whole with one zero byte appended.
bool IndexChecksumMatches(const std::string& wholeFile, const char* declared);

// Counts an index may give; a larger one makes the index unusable.
const int kMaxFileEntries = 4096;
const int kMaxCommands = 256;

// Where an entry's file lies: the installed copy "../" + the name after its first
// "/", the staged copy "UPGRADE/" + the same text. Names that would reach outside
// the suite root or the staging folder (absolute, a drive, "..", empty, over-long)
// are refused with a reason.
bool MapEntryPaths(const CString& name, CString& installed, CString& staged, CString& reason);

// One spelling of a local path for comparing two of them: "/" for "\" and lower
// case, as the file system ignores case.
std::string PathIdentity(const CString& path);

// prefix + the text of name after its first "/".
CString JoinAfterFirstSlash(const CString& name, const char* prefix);

// Replaces every "YYYY", then "YY", "MM" and "DD" with the date; the text stays
// within 255 bytes.
void ExpandDateMacros(CString& text, int year, int month, int day);

// The text up to and including the last "\" or "/"; empty without either.
CString DirOfPath(const CString& path);
// The text after the last separator; without the extension, cut at the first ".".
CString FileNameOfPath(const CString& path, bool withExtension);

// The longest path the helpers handle.
const int kMaxPathChars = 259;
