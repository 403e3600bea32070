/*
 * Copies a source into a ".part" file chunk by chunk, then puts that file in place of the staged
 * copy once its size has been checked and it has closed. The stop flag in the shared state is
 * tested before each read, and the host gets progress and a pause after each chunk. A failure
 * after the open removes the temporary file and leaves its code in the state for the dialog's side
 * to read.
 */
#include "orlenta/Transfer.h"

#include <climits>

#include "orlenta/BoundedText.h"
#include "orlenta/IndexFile.h"
#include "orlenta/UpdateLog.h"
#include "platform/classlib/base/File.h"

void ShowStatusF(CRunHost& host, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString text = FormatBoundedV(kMaxStatusText, format, args);
  va_end(args);
  host.ShowStatus(line, text);
}

namespace {

// The progress bar takes an int, so a size beyond INT_MAX stays at INT_MAX.
int ClampToInt(long long v) { return v > INT_MAX ? INT_MAX : v < 0 ? 0 : (int)v; }

// The file is closed before it is removed, since Windows does not delete a file that is open
// without delete sharing.
int Fail(CRunState& state, CFile& file, const CString& temp, int code) {
  file.Abort();
  RemoveFile(temp);
  state.errorCode = code;
  return 0;
}

}  // namespace

int TransferFile(CRunHost& host, CRunState& state, CTransferSource& source, const TransferInfo& info) {
  const CString temp = info.localPath + ".part";
  MakeDirs(DirOfPath(info.localPath));
  CFile file;
  if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::modeNoInherit |
                           CFile::typeBinary)) {
    WriteUpdateLog("无法创建文件 %s，下载失败", (LPCTSTR)temp);
    state.errorCode = kErrLocalWrite;
    return 0;
  }
  ShowStatusF(host, 1, "正在下载 %s", (LPCTSTR)info.statusName);
  // An unknown or zero size gets a range of 1, so the bar never has an empty range.
  host.SetProgressRange(ClampToInt(info.expectedSize > 0 ? info.expectedSize : 1));

  long long total = 0;
  char buffer[kTransferChunk];
  bool complete = false;
  while (!state.Stopped()) {
    unsigned got = 0;
    if (!source.Read(buffer, kTransferChunk, got)) return Fail(state, file, temp, kErrConnectOrRead);
    if (got == 0) {
      complete = true;
      break;
    }
    try {
      file.Write(buffer, got);
    } catch (CFileException* e) {
      e->Delete();
      WriteUpdateLog("写入文件 %s 失败，下载失败", (LPCTSTR)temp);
      return Fail(state, file, temp, kErrLocalWrite);
    }
    total += got;
    // With 512 of 2048 bytes this gives 25; an unknown or zero size shows 100, which avoids the
    // division.
    double percent = info.expectedSize > 0 ? (double)total * 100.0 / (double)info.expectedSize : 100.0;
    if (info.percentDecimals == 0)
      ShowStatusF(host, 2, "正在下载\n%s\n总共：%lld字节\n已下载：%lld字节(%.0f%%)", (LPCTSTR)info.progressName,
                  info.expectedSize < 0 ? 0LL : info.expectedSize, total, percent);
    else
      ShowStatusF(host, 2, "正在下载\n%s\n总共：%lld字节\n已下载：%lld字节(%.2f%%)", (LPCTSTR)info.progressName,
                  info.expectedSize < 0 ? 0LL : info.expectedSize, total, percent);
    host.SetProgressPos(ClampToInt(total));
    // 256 bytes per 10 ms holds a transfer to about 25 KB a second.
    host.Pause(kTransferPauseMs);
  }
  // Only a read of zero bytes marks the end, so a stop just before that read discards the file
  // even if all its bytes arrived.
  if (!complete) return Fail(state, file, temp, kErrStopped);
  // With the size unknown (-1), an early end cannot be told from a whole file and is accepted.
  if (info.expectedSize >= 0 && total != info.expectedSize) {
    WriteUpdateLog("下载 %s 不完整：收到%lld字节，应有%lld字节", (LPCTSTR)info.statusName, total, info.expectedSize);
    return Fail(state, file, temp, kErrConnectOrRead);
  }
  try {
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    WriteUpdateLog("写入文件 %s 失败，下载失败", (LPCTSTR)temp);
    return Fail(state, file, temp, kErrLocalWrite);
  }
  // The old copy survives every failure up to this point; a failed rename below leaves neither
  // copy.
  if (FileExists(info.localPath) && !RemoveFile(info.localPath)) {
    WriteUpdateLog("无法替换文件 %s，下载失败", (LPCTSTR)info.localPath);
    RemoveFile(temp);
    state.errorCode = kErrLocalWrite;
    return 0;
  }
  if (!RenameFile(temp, info.localPath)) {
    WriteUpdateLog("无法替换文件 %s，下载失败", (LPCTSTR)info.localPath);
    RemoveFile(temp);
    state.errorCode = kErrLocalWrite;
    return 0;
  }
  if (info.hasRemoteTime) SetFileWriteTime(info.localPath, info.remoteTime);
  ShowStatusF(host, 1, "下载 %s成功", (LPCTSTR)info.statusName);
  host.AddDownloaded(FormatBounded(kMaxStatusText, "下载 %s成功", (LPCTSTR)info.statusName));
  state.errorCode = kErrNone;
  return 1;
}
