#include "orlenta/UpdateLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "orlenta/BoundedText.h"
#include "orlenta/FileOps.h"
#include "platform/classlib/base/File.h"

namespace {

std::mutex& LogLock() {
  static std::mutex lock;
  return lock;
}

CString& LogPath() {
#ifdef _WIN32
  static CString path(".\\upgrade\\update.log");
#else
  static CString path("./upgrade/update.log");
#endif
  return path;
}

const int kOpenAttempts = 50;
const int kRetryMs = 20;

}  // namespace

void SetUpdateLogPath(const char* path) {
  std::lock_guard<std::mutex> hold(LogLock());
  LogPath() = path;
}

CString GetUpdateLogPath() {
  std::lock_guard<std::mutex> hold(LogLock());
  return LogPath();
}

CString FormatLogEntry(const struct tm& when, const char* message) {
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%02d/%02d/%02d %02d:%02d:%02d| ", (when.tm_mon + 1) % 100, when.tm_mday % 100,
                when.tm_year % 100, when.tm_hour % 100, when.tm_min % 100, when.tm_sec % 100);
  return FormatBounded(kMaxLogEntry, "%s%s", stamp, message);
}

void WriteUpdateLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString message = FormatBoundedV(kMaxLogEntry, format, args);
  va_end(args);

  std::lock_guard<std::mutex> hold(LogLock());
  time_t now = time(nullptr);
  struct tm local = *localtime(&now);  // the lock also guards localtime's buffer
  CString entry = "\r\n" + FormatLogEntry(local, message);
  CFile file;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (file.Open(LogPath(), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                 CFile::shareExclusive | CFile::modeNoInherit | CFile::typeBinary))
      break;
    if (!LastErrorIsSharing()) break;  // a missing folder will not appear by waiting
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
  if (!file.IsOpen()) return;
  try {
    file.SeekToEnd();
    file.Write((LPCTSTR)entry, (UINT)entry.GetLength());
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    file.Abort();
  }
}

void DeleteUpdateLog() {
  std::lock_guard<std::mutex> hold(LogLock());
  RemoveFile(LogPath());
}
