// The file operations the runs and the installer share, on Windows through the
// system's calls and elsewhere through POSIX (for the native tests). Paths may use
// "/" or "\" on Windows; natively only "/".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/base/String.h"

// Seconds since 1970 (UTC) of a file's last write.
typedef int64_t FileSeconds;

// The file can be opened for reading.
bool FileExists(const char* path);
bool IsDirectory(const char* path);
// Something other than a folder exists at the path, readable or not.
bool IsExistingFile(const char* path);
// The file is marked read-only (natively: its owner may not write it).
bool IsReadOnlyFile(const char* path);
// Every missing directory of the path from the top down; a trailing separator is
// ignored and an empty path succeeds. A part that exists as a file fails with
// *error 80 (the system's file-exists error).
bool MakeDirs(const char* path, int* error = nullptr);
bool RemoveFile(const char* path);
// Fails when the target exists.
bool RenameFile(const char* from, const char* to);
// Replaces an existing target.
bool CopyFileOver(const char* from, const char* to);
bool GetFileWriteTime(const char* path, FileSeconds& seconds);
bool SetFileWriteTime(const char* path, FileSeconds seconds);
// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& data);
// The system's code of the last failure (0 when none is known).
int LastFileError();
// The last failure was another process holding the file.
bool LastErrorIsSharing();

// Moves from over to, replacing an existing to in one step.
bool ReplaceFileWith(const char* from, const char* to);

// What a search pattern ("dir/*.tmp") finds in its folder: names without the
// folder, "." and ".." left out.
struct FoundEntry {
  std::string name;
  bool isDirectory = false;
  // A symbolic link or reparse point: removed itself, never entered.
  bool isLink = false;
};
std::vector<FoundEntry> FindEntries(const char* pattern);
// Removes what FindEntries found at path: a link itself (whatever it points at
// stays), a folder as a tree, a file.
bool RemoveFoundEntry(const char* path, const FoundEntry& entry);
// Deletes a folder with everything below it, entering no link; false when
// something could not be deleted.
bool DeleteTree(const char* dir);
