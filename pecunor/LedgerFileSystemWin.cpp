// The file operations that need the system, for Windows.
#include <windows.h>

#include "pecunor/LedgerStore.h"

bool ReplaceFileWith(const char* newFile, const char* target) {
  return ::MoveFileExA(newFile, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool FileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool CreateFolder(const char* path) {
  return ::CreateDirectoryA(path, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}
