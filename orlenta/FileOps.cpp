/*
 * Wraps file-system work in functions that report failure through their return value, with a
 * Windows or a POSIX body chosen at compile time. MakeDirs builds a path part by part through
 * MakeOneDir, and DeleteTree and RemoveFoundEntry call each other to empty a folder from the
 * bottom up. The cause of a failed system call stays in the system's own error value, so
 * LastFileError and LastErrorIsSharing must be asked right after the failure, before another call
 * overwrites it.
 */
#include "orlenta/FileOps.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <cstring>
#include <vector>

#include "orlenta/BoundedText.h"
#include "platform/classlib/base/File.h"

namespace {

#ifdef _WIN32
// FILETIME counts units of 100 ns from 1601; this is its value at the start of 1970.
const int64_t kEpochIn100ns = 116444736000000000LL;

FILETIME ToFileTime(FileSeconds seconds) {
  ULARGE_INTEGER v;
  v.QuadPart = (ULONGLONG)(seconds * 10000000LL + kEpochIn100ns);
  FILETIME ft;
  ft.dwLowDateTime = v.LowPart;
  ft.dwHighDateTime = v.HighPart;
  return ft;
}
#endif

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

}  // namespace

int LastFileError() {
#ifdef _WIN32
  return (int)::GetLastError();
#else
  return errno;
#endif
}

bool LastErrorIsSharing() {
#ifdef _WIN32
  DWORD e = ::GetLastError();
  return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
#else
  // The sharing case is told apart on Windows only; natively the answer is a constant false.
  return false;
#endif
}

bool FileExists(const char* path) {
  CFile file;
  // The directory test is needed because a POSIX open for reading can succeed on a folder.
  return file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary) != FALSE && !IsDirectory(path);
}

bool IsDirectory(const char* path) {
#ifdef _WIN32
  DWORD attr = ::GetFileAttributesA(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool IsExistingFile(const char* path) {
#ifdef _WIN32
  DWORD attr = ::GetFileAttributesA(path);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat st;
  // lstat looks at the link itself, so a link whose target is gone still counts as existing.
  return ::lstat(path, &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

bool IsReadOnlyFile(const char* path) {
#ifdef _WIN32
  DWORD attr = ::GetFileAttributesA(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY);
#else
  struct stat st;
  return ::stat(path, &st) == 0 && !(st.st_mode & S_IWUSR);
#endif
}

// An existing folder is a success, which lets MakeDirs pass over the part of a path that is
// already there.
static bool MakeOneDir(const std::string& dir, int* error) {
#ifdef _WIN32
  DWORD attr = ::GetFileAttributesA(dir.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES) {
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return true;
    ::SetLastError(ERROR_FILE_EXISTS);
    if (error) *error = ERROR_FILE_EXISTS;
    return false;
  }
  // Another process may make the folder after the test above; that still succeeds if what now
  // exists is a folder.
  if (::CreateDirectoryA(dir.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return IsDirectory(dir.c_str());
  if (error) *error = (int)::GetLastError();
  return false;
#else
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = EEXIST;
    // The caller gets the Windows number here, while errno keeps the native EEXIST.
    if (error) *error = 80;
    return false;
  }
  if (::mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && IsDirectory(dir.c_str()))) return true;
  if (error) *error = errno;
  return false;
#endif
}

// For "a/b/c" the loop makes "a" and "a/b", and the code after it makes "a/b/c". For "a/b/" the
// loop has already made everything. Folders made before a failure stay.
bool MakeDirs(const char* path, int* error) {
  std::string p(path);
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned char c = (unsigned char)p[i];
    // The second byte of a GBK pair can be 0x5C, the code of "\", and must not be taken for a
    // separator.
    if (IsGbkLead(c) && i + 1 < p.size()) {
      ++i;
      continue;
    }
    // A leading separator or a drive ("C:\") is not a directory to make; nor is ".."
    if (IsSeparator((char)c) && i > 0 && p[i - 1] != ':') {
      std::string dir = p.substr(0, i);
      // Such a prefix is passed over, not refused: "../data/x" makes "../data" and then
      // "../data/x".
      if (dir == "." || dir == ".." || (dir.size() >= 3 && dir.compare(dir.size() - 3, 3, "/..") == 0) ||
          (dir.size() >= 3 && dir.compare(dir.size() - 3, 3, "\\..") == 0))
        continue;
      if (!MakeOneDir(dir, error)) return false;
    }
  }
  if (!p.empty() && !IsSeparator(p.back())) return MakeOneDir(p, error);
  return true;
}

bool RemoveFile(const char* path) {
#ifdef _WIN32
  return ::DeleteFileA(path) != FALSE;
#else
  return ::unlink(path) == 0;
#endif
}

bool RenameFile(const char* from, const char* to) {
#ifdef _WIN32
  return ::MoveFileA(from, to) != FALSE;
#else
  struct stat st;
  // rename would replace an existing target, so this test supplies the refusal that MoveFileA
  // gives by itself.
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from, to) == 0;
#endif
}

bool CopyFileOver(const char* from, const char* to) {
#ifdef _WIN32
  return ::CopyFileA(from, to, FALSE) != FALSE;
#else
  int in = ::open(from, O_RDONLY);
  if (in < 0) return false;
  int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0) ok = false;
    if (n <= 0) break;
    // A short write counts as a failure and ends the copy; the partly written target stays in
    // place.
    if (::write(out, buf.data(), (size_t)n) != n) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // Some write errors are reported only at closing, so its result counts too.
  if (::close(out) != 0) ok = false;
  return ok;
#endif
}

bool GetFileWriteTime(const char* path, FileSeconds& seconds) {
#ifdef _WIN32
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  ULARGE_INTEGER v;
  v.LowPart = data.ftLastWriteTime.dwLowDateTime;
  v.HighPart = data.ftLastWriteTime.dwHighDateTime;
  // Fractions of a second are dropped, as in the POSIX body, so two times that differ by less than
  // a second can come out equal.
  seconds = ((int64_t)v.QuadPart - kEpochIn100ns) / 10000000LL;
  return true;
#else
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  seconds = (FileSeconds)st.st_mtime;
  return true;
#endif
}

bool SetFileWriteTime(const char* path, FileSeconds seconds) {
#ifdef _WIN32
  // The right to write attributes is enough for SetFileTime, and the shared access lets it work
  // beside other readers and writers that share the file.
  HANDLE h = ::CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME ft = ToFileTime(seconds);
  BOOL ok = ::SetFileTime(h, nullptr, nullptr, &ft);
  ::CloseHandle(h);
  return ok != FALSE;
#else
  struct timeval tv[2];
  // utimes sets both times, so the access time changes as well; on Windows the null arguments
  // leave it alone.
  tv[0].tv_sec = tv[1].tv_sec = (time_t)seconds;
  tv[0].tv_usec = tv[1].tv_usec = 0;
  return ::utimes(path, tv) == 0;
#endif
}

bool ReadWholeFile(const char* path, std::string& data) {
  // An earlier content is gone even when the open fails. After a read error data holds the bytes
  // read so far, so it may be used only when the result is true.
  data.clear();
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  try {
    char buf[1 << 14];
    for (;;) {
      UINT n = file.Read(buf, sizeof(buf));
      if (n == 0) break;
      data.append(buf, n);
    }
    return true;
  } catch (CFileException* e) {
    e->Delete();
    return false;
  }
}

// Neither call copies between volumes, so both paths must lie on the same one.
bool ReplaceFileWith(const char* from, const char* to) {
#ifdef _WIN32
  return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != FALSE;
#else
  return ::rename(from, to) == 0;
#endif
}

// The whole list is gathered before returning, so a caller can delete entries without disturbing a
// running search. A folder that cannot be opened and a pattern without matches both give an empty
// list.
std::vector<FoundEntry> FindEntries(const char* pattern) {
  std::vector<FoundEntry> found;
#ifdef _WIN32
  WIN32_FIND_DATAA data;
  HANDLE h = ::FindFirstFileA(pattern, &data);
  if (h == INVALID_HANDLE_VALUE) return found;
  do {
    if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
    FoundEntry entry;
    entry.name = data.cFileName;
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    found.push_back(entry);
  } while (::FindNextFileA(h, &data));
  ::FindClose(h);
#else
  std::string p(pattern);
  size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "." : p.substr(0, slash);
  std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
  // "*.*" finds every name, as the system's search does.
  if (mask == "*.*") mask = "*";
  // A pattern such as "/x*" leaves dir empty, which stands for the root.
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (d == nullptr) return found;
  while (struct dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (::fnmatch(mask.c_str(), e->d_name, 0) != 0) continue;
    std::string full = dir + "/" + e->d_name;
    struct stat st;
    // lstat describes the link, not its target, so a link to a folder is no directory here and is
    // later unlinked like a file. On Windows both flags can be set.
    if (::lstat(full.c_str(), &st) != 0) continue;
    FoundEntry entry;
    entry.name = e->d_name;
    entry.isLink = S_ISLNK(st.st_mode);
    entry.isDirectory = S_ISDIR(st.st_mode);
    found.push_back(entry);
  }
  ::closedir(d);
#endif
  return found;
}

static bool RemoveEmptyDir(const char* dir) {
#ifdef _WIN32
  return ::RemoveDirectoryA(dir) != FALSE;
#else
  return ::rmdir(dir) == 0;
#endif
}

bool RemoveFoundEntry(const char* path, const FoundEntry& entry) {
  // This case must come first: passed on to DeleteTree, a link to a folder would have its target's
  // contents deleted.
  if (entry.isLink && entry.isDirectory) return RemoveEmptyDir(path);
  if (entry.isDirectory) return DeleteTree(path);
  return RemoveFile(path);
}

bool DeleteTree(const char* dir) {
  bool ok = true;
  std::string base(dir);
  // The removal stands before "&& ok", so one failure does not keep the remaining entries from
  // being tried.
  for (const FoundEntry& entry : FindEntries((base + "/*.*").c_str()))
    ok = RemoveFoundEntry((base + "/" + entry.name).c_str(), entry) && ok;
  // The system removes only an empty folder, hence last; the result stays false after an earlier
  // failure.
  return RemoveEmptyDir(dir) && ok;
}
