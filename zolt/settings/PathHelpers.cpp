#include "zolt/settings/PathHelpers.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace {
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

#ifndef _WIN32
// Natively (tests only) the paths we build still use backslashes; the POSIX
// calls get slashes in their place, trail bytes left as they are.
CString NativePath(const CString& path) {
  CString native = path;
  for (int i = 0; i < native.GetLength(); i++) {
    if (IsLeadByte((unsigned char)native[i]) && i + 1 < native.GetLength()) {
      i++;
      continue;
    }
    if (native[i] == '\\') native.SetAt(i, '/');
  }
  return native;
}
#endif

bool IsDirectory(const CString& path) {
#ifdef _WIN32
  DWORD attr = ::GetFileAttributesA(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat st;
  return ::stat(NativePath(path), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool MakeDirectory(const CString& path) {
#ifdef _WIN32
  return ::CreateDirectoryA(path, nullptr) != 0;
#else
  return ::mkdir(NativePath(path), 0777) == 0;
#endif
}
}  // namespace

CString GetDirectoryOfPath(LPCTSTR path) {
  if (path == nullptr) return CString();
  int lastBackslash = -1, lastSlash = -1;
  for (int i = 0; path[i] != 0; i++) {
    unsigned char c = (unsigned char)path[i];
    if (IsLeadByte(c) && path[i + 1] != 0) {
      i++;  // the trail byte may be 0x5C or 0x2F without being a separator
      continue;
    }
    if (c == '\\') lastBackslash = i;
    else if (c == '/') lastSlash = i;
  }
  int cut = lastBackslash >= 0 ? lastBackslash : lastSlash;
  if (cut < 0) return CString();
  // Does the part before the separator end in a separator of its own?
  bool endsInSeparator = false;
  for (int i = 0; i < cut; i++) {
    unsigned char c = (unsigned char)path[i];
    if (IsLeadByte(c) && i + 1 < cut) {
      i++;
      endsInSeparator = false;
      continue;
    }
    endsInSeparator = c == '\\' || c == '/';
  }
  CString dir(path, cut);
  if (!endsInSeparator) dir += '\\';
  return dir;
}

void CreateDirectoryChain(LPCTSTR path) {
  if (path == nullptr || path[0] == 0) return;
  for (int i = 1; path[i] != 0; i++) {
    unsigned char c = (unsigned char)path[i];
    if (IsLeadByte(c) && path[i + 1] != 0) {
      i++;
      continue;
    }
    if (c != '\\') continue;
    CString dir(path, i);
    if (IsDirectory(dir)) continue;
    if (!MakeDirectory(dir)) return;
  }
}
