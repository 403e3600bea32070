#include "orlenta/UpgradeRun.h"

#include <cstdio>
#include <memory>

#include "orlenta/BoundedText.h"
#include "orlenta/Checksum.h"
#include "orlenta/IndexFile.h"
#include "orlenta/UpdateLog.h"

const char kStagingDir[] = "UPGRADE";
const char kStagedIndex[] = "UPGRADE/UpdateFiles.ini";
const char kIndexName[] = "UpdateFiles.ini";
const char kSelfName[] = "orlenta.exe";
const char kStagedSelf[] = "UPGRADE//orlenta.exe";

EntryNeed DecideEntry(const char* installedPath, const char* stagedPath, const char* checksum) {
  CString text;
  if (FileChecksum(installedPath, text) && text.Compare(checksum) == 0) return kEntryCurrent;
  if (FileChecksum(stagedPath, text) && text.Compare(checksum) == 0) return kEntryStaged;
  return kEntryDownload;
}

void CUpgradeRun::Execute() {
  if (!IsDirectory(kStagingDir)) MakeDirs(kStagingDir);
  const bool installOnly = m_settings.status == 1 && m_state.startupMode.load() == 1;
  bool session = false, reachedIndex = false, indexAvailable = false, newFound = false;
  if (installOnly) {
    reachedIndex = indexAvailable = true;
  } else {
    if (m_state.startupMode.load() == 1) m_host.Post(kMsgStartMainProgram);
    OpenSession();
    session = true;
    if (FindIndexServer()) {
      reachedIndex = true;
      indexAvailable = FetchIndex();
    }
  }
  if (reachedIndex) {
    if (indexAvailable && IndexValid()) {
      CheckFiles(installOnly, newFound);
      if (!installOnly && !m_state.Stopped()) CheckSelf();
    } else {
      m_state.errorCode = kErrChecksum;
    }
  }
  if (session) CloseSession();
  m_state.newFiles = newFound && !m_state.userStopped.load() ? 1 : 0;
  m_host.Post(kMsgUpgradeDone);
}

bool CUpgradeRun::FetchIndex() {
  FileSeconds remote = 0, staged = 0;
  bool hasRemote = IndexRemoteTime(remote);
  if (!GetFileWriteTime(kStagedIndex, staged) || !FileExists(kStagedIndex)) staged = 0;
  // Without a time from the server nothing says the staged copy is current.
  if (hasRemote && remote == staged) {
    ShowIndexUnchanged(kStagedIndex);
    return true;
  }
  return DownloadIndex(kStagedIndex);
}

bool CUpgradeRun::IndexValid() {
  std::string text;
  if (!ReadWholeFile(kStagedIndex, text)) return false;
  std::unique_ptr<CProfileReader> index(m_host.NewProfileReader(kStagedIndex));
  CString declared = index->GetString("MAIN", "CRC32", "", 19);
  if (IndexChecksumMatches(text, declared)) return true;
  WriteUpdateLog("升级配置文件CRC校验错误！");
  RemoveFile(kStagedIndex);
  return false;
}

void CUpgradeRun::CheckFiles(bool installOnly, bool& newFound) {
  ShowStatusF(m_host, 1, "正在检查最新文件...");
  std::unique_ptr<CProfileReader> index(m_host.NewProfileReader(kStagedIndex));
  int count = index->GetInt("FILES", "MaxFileNo", 0);
  if (count > kMaxFileEntries) {
    WriteUpdateLog("升级配置文件的文件数%d超过上限%d，本次升级下载失败！", count, kMaxFileEntries);
    m_state.errorCode = kErrChecksum;
    m_state.downloadFailed = 1;
    return;
  }
  std::set<std::string> seen;
  bool firstDownload = true;
  for (int k = 1; k <= count && !m_state.Stopped(); ++k) {
    char key[16];
    std::snprintf(key, sizeof(key), "File%d", k);
    CString text = index->GetString("FILES", key, "", 127);
    if (text.IsEmpty()) continue;
    FileEntry entry = SplitFileEntry(text);
    CString installed, staged, reason;
    if (!MapEntryPaths(entry.name, installed, staged, reason)) {
      WriteUpdateLog("升级配置文件中的文件名 %s 无效（%s），本次升级下载失败！", (LPCTSTR)entry.name,
                     (LPCTSTR)reason);
      m_state.errorCode = kErrChecksum;
      m_state.downloadFailed = 1;
      return;
    }
    if (!seen.insert(PathIdentity(installed)).second) {
      WriteUpdateLog("升级配置文件两次列出 %s，本次升级下载失败！", (LPCTSTR)installed);
      m_state.errorCode = kErrChecksum;
      m_state.downloadFailed = 1;
      return;
    }
    EntryNeed need = DecideEntry(installed, staged, entry.checksum);
    if (need == kEntryCurrent) {
      ShowStatusF(m_host, 2, "\n您计算机上的 %s 已经和服务器上一致！", (LPCTSTR)installed);
      continue;
    }
    newFound = true;
    if (need == kEntryStaged) continue;
    if (firstDownload) {
      firstDownload = false;
      if (installOnly) {
        if (m_state.startupMode.load() == 1) m_host.Post(kMsgStartMainProgram);
        m_state.errorCode = kErrChecksum;
        m_state.incomplete = 1;
        return;
      }
    }
    if (DownloadFile(entry.name, staged)) {
      CString got;
      if (FileChecksum(staged, got) && got.Compare(entry.checksum) == 0) continue;
      WriteUpdateLog("下载 %s 文件CRC校验错！", (LPCTSTR)staged);
      RemoveFile(staged);
      m_state.errorCode = kErrChecksum;
    }
    m_state.downloadFailed = 1;
    return;
  }
}

void CUpgradeRun::CheckSelf() {
  std::unique_ptr<CProfileReader> index(m_host.NewProfileReader(kStagedIndex));
  CString wanted = index->GetString("MAIN", "SelfCRC", "", 15);
  // An index without the sum publishes no copy of the upgrader.
  if (wanted.IsEmpty()) return;
  CString text;
  if (FileChecksum(m_settings.selfPath, text) && text == wanted) return;
  if (!m_settings.selfFailedCrc.IsEmpty() && wanted == m_settings.selfFailedCrc) return;
  if (FileChecksum(kStagedSelf, text) && text == wanted) {
    m_state.selfUpdatePending = 1;
    return;
  }
  if (!DownloadFile(kSelfName, kStagedSelf)) return;
  if (FileChecksum(kStagedSelf, text) && text == wanted) {
    if (LogsSelfStaged()) WriteUpdateLog("下载 %s 文件成功！", kStagedSelf);
    m_state.selfUpdatePending = 1;
    return;
  }
  WriteUpdateLog("下载 %s 文件CRC校验错！", kStagedSelf);
  RemoveFile(kStagedSelf);
}
