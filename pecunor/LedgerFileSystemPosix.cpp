// The file operations that need the system, for the native build.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "pecunor/LedgerStore.h"

bool ReplaceFileWith(const char* newFile, const char* target) { return std::rename(newFile, target) == 0; }

bool FileExists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

bool CreateFolder(const char* path) { return ::mkdir(path, 0777) == 0 || errno == EEXIST; }
