/*
 * Downloads files listed in index files into a staging directory and, in a separate step, installs
 * those whose checksum matches. Execute handles the common index first and then the one named
 * after the configured area, unless the run was stopped. For each index, ProcessIndex refreshes
 * the staged copy, IndexValid checks it and CheckFiles fetches the entries that need it.
 * InstallAdFiles later relies on the staged files alone and checks them again.
 */
#include "orlenta/AdRun.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "orlenta/BoundedText.h"
#include "orlenta/Checksum.h"
#include "orlenta/IndexFile.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/UpgradeRun.h"

const char kAdIndexName[] = "ADFiles.ini";
const char kStagedAdIndex[] = "UPGRADE/ADFiles.ini";

// The date is a decimal yyyymmdd, so 20051018 splits into 2005, 10 and 18; 0 means today in local
// time.
void ExpandNameDate(CString& name, int date) {
  if (date == 0) {
    time_t now = time(nullptr);
    struct tm local = *localtime(&now);
    date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  }
  ExpandDateMacros(name, date / 10000, date / 100 % 100, date % 100);
}

bool AreaIndexName(const CString& area, CString& name) {
  std::string text = area.str();
  if (text.empty() || text.size() > 64) return false;
  bool dotsOnly = true;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = (unsigned char)text[i];
    // The second byte of a GBK character can equal a backslash or a bar, so the pair is skipped
    // whole and not tested as ASCII.
    if (IsGbkLead(c) && i + 1 < text.size()) {
      ++i;
      dotsOnly = false;
      continue;
    }
    if (c < 0x20 || std::string("/\\:*?\"<>|").find((char)c) != std::string::npos) return false;
    if (c != '.' && c != ' ') dotsOnly = false;
  }
  // A name made only of dots and spaces, such as "..", is refused; name is left unchanged on every
  // failure.
  if (dotsOnly) return false;
  name = area + ".ini";
  return true;
}

void CAdRun::Execute() {
  if (!IsDirectory(kStagingDir)) MakeDirs(kStagingDir);
  OpenSession();
  if (FindDataServer()) {
    ProcessIndex(kStagedAdIndex);
    CString areaIndex;
    if (m_state.Stopped()) {
    } else if (!AreaIndexName(m_settings.area, areaIndex)) {
      WriteUpdateLog("地区名 %s 不能用作文件名，不检查地区文件", (LPCTSTR)m_settings.area);
    } else if (FindAreaIndex(areaIndex)) {
      ProcessIndex(CString(kStagingDir) + "/" + areaIndex);
    }
  }
  // Reached even when no server was found, so the host always gets the closing message.
  CloseSession();
  m_host.Post(kMsgAdDone);
}

void CAdRun::ProcessIndex(const CString& stagedIndex) {
  FileSeconds remote = 0, staged = 0;
  bool hasRemote = IndexRemoteTime(remote);
  // A missing staged index counts as time 0, which forces a download unless the server reports 0
  // as well.
  if (!GetFileWriteTime(stagedIndex, staged) || !FileExists(stagedIndex)) staged = 0;
  if (hasRemote && remote == staged) ShowIndexUnchanged(stagedIndex);
  else if (!DownloadIndex(stagedIndex)) return;
  // An unchanged index is still worked through, because files from an earlier stopped run may be
  // missing.
  if (IndexValid(stagedIndex)) CheckFiles(stagedIndex);
}

bool CAdRun::IndexValid(const CString& stagedIndex) {
  std::string text;
  if (!ReadWholeFile(stagedIndex, text)) return false;
  std::unique_ptr<CProfileReader> index(m_host.NewProfileReader(stagedIndex));
  CString declared = index->GetString("MAIN", "CRC32", "", 19);
  if (IndexChecksumMatches(text, declared)) return true;
  WriteUpdateLog("升级配置文件CRC校验错误！");
  // If the bad copy stayed, its time could match the server's on the next run and it would not be
  // fetched again.
  RemoveFile(stagedIndex);
  return false;
}

void CAdRun::CheckFiles(const CString& stagedIndex) {
  ShowStatusF(m_host, 1, "正在检查最新文件...");
  std::unique_ptr<CProfileReader> index(m_host.NewProfileReader(stagedIndex));
  int count = index->GetInt("FILES", "MaxFileNo", 0);
  if (count > kMaxFileEntries) {
    WriteUpdateLog("升级配置文件的文件数%d超过上限%d，不下载", count, kMaxFileEntries);
    return;
  }
  for (int k = 1; k <= count && !m_state.Stopped(); ++k) {
    char key[16];
    std::snprintf(key, sizeof(key), "File%d", k);
    CString text = index->GetString("FILES", key, "", 127);
    if (text.IsEmpty()) continue;
    FileEntry entry = SplitFileEntry(text);
    // The macros are expanded before the paths are mapped, so the name check sees the final name.
    ExpandNameDate(entry.name, m_settings.date);
    CString installed, staged, reason;
    if (!MapEntryPaths(entry.name, installed, staged, reason)) {
      WriteUpdateLog("数据文件名 %s 无效（%s），不下载", (LPCTSTR)entry.name, (LPCTSTR)reason);
      continue;
    }
    EntryNeed need = DecideEntry(installed, staged, entry.checksum);
    if (need == kEntryCurrent) ShowCurrent(installed);
    if (need != kEntryDownload) continue;
    if (!DownloadFile(entry.name, staged)) continue;
    CString got;
    if (FileChecksum(staged, got) && got.Compare(entry.checksum) == 0) continue;
    WriteUpdateLog("下载 %s 文件CRC校验错！", (LPCTSTR)staged);
    // A bad download is removed and recorded in errorCode, but the loop goes on with the remaining
    // entries.
    RemoveFile(staged);
    m_state.errorCode = kErrChecksum;
  }
}

// The date must be the one used for the download; otherwise the expanded names differ and the
// staged files are not found.
void InstallAdFiles(CProfileReader& index, CUpdateCommands& commands, int date) {
  int count = index.GetInt("FILES", "MaxFileNo", 0);
  if (count > kMaxFileEntries) return;
  for (int k = 1; k <= count; ++k) {
    char key[16];
    std::snprintf(key, sizeof(key), "File%d", k);
    CString text = index.GetString("FILES", key, "", 254);
    if (text.IsEmpty()) continue;
    FileEntry entry = SplitFileEntry(text);
    ExpandNameDate(entry.name, date);
    CString installed, staged, reason;
    if (!MapEntryPaths(entry.name, installed, staged, reason) || !IsExistingFile(staged)) continue;
    CString got;
    // Only a verified copy is installed; anything else staged is stale or partial.
    bool verified = FileChecksum(staged, got) && got.Compare(entry.checksum) == 0;
    if (verified) {
      MakeDirs(DirOfPath(installed));
      CopyFileOver(staged, installed);
    }
    // The staged copy is removed whether it matched or not, so a later call finds nothing to
    // install for this entry.
    RemoveFile(staged);
    // The entry's key, such as File3, also names the section to run, and only a verified file gets
    // that far.
    if (verified) commands.RunSection(index, key, false);
  }
}
