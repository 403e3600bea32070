/*
 * Moves staged files into the installed tree as one transaction. Plan checks the whole index
 * before anything is changed and keeps the entries whose staged copy exists. Replace then takes
 * them one by one, recording each completed step in m_journal, and on the first failure RollBack
 * reads that journal backwards. Set-aside backups are deleted only after the last entry has
 * succeeded, because a rollback needs them; the staged copies are kept until then for another
 * attempt.
 */
#include "orlenta/Installer.h"

#include <cstdio>
#include <set>
#include <string>

#include "orlenta/FileOps.h"
#include "orlenta/IndexFile.h"
#include "orlenta/UpdateLog.h"

bool CInstallFileSystem::Exists(const char* path) { return IsExistingFile(path); }
bool CInstallFileSystem::IsReadOnly(const char* path) { return IsReadOnlyFile(path); }
bool CInstallFileSystem::Remove(const char* path) { return RemoveFile(path); }
bool CInstallFileSystem::Rename(const char* from, const char* to) { return RenameFile(from, to); }
bool CInstallFileSystem::Copy(const char* from, const char* to) { return CopyFileOver(from, to); }
// The leading :: picks the free function; without it the member would call itself.
bool CInstallFileSystem::MakeDirs(const char* path) { return ::MakeDirs(path); }

bool CInstaller::Plan(std::vector<Planned>& plan) {
  // A missing or zero count gives an empty plan, which ReplaceStagedFiles reports as success.
  int count = m_index.GetInt("FILES", "MaxFileNo", 0);
  if (count > kMaxFileEntries) {
    WriteUpdateLog("升级配置文件的文件数%d超过上限%d，不能升级", count, kMaxFileEntries);
    return false;
  }
  std::set<std::string> seen;
  for (int k = 1; k <= count; ++k) {
    char key[16];
    std::snprintf(key, sizeof(key), "File%d", k);
    CString text = m_index.GetString("FILES", key, "", 254);
    // Gaps in the numbering are allowed: File3 is still read when File2 is absent.
    if (text.IsEmpty()) continue;
    FileEntry entry = SplitFileEntry(text);
    Planned p;
    CString reason;
    if (!MapEntryPaths(entry.name, p.installed, p.staged, reason)) {
      WriteUpdateLog("升级配置文件中的文件名 %s 无效（%s），不能升级", (LPCTSTR)entry.name, (LPCTSTR)reason);
      return false;
    }
    // A second entry for the same path would take the first entry's new copy for the original and
    // back that up in its place.
    if (!seen.insert(PathIdentity(p.installed)).second) {
      WriteUpdateLog("升级配置文件两次列出 %s，不能升级", (LPCTSTR)p.installed);
      return false;
    }
    if (!m_fs.Exists(p.staged)) continue;
    p.backup = p.installed + ".bak";
    plan.push_back(p);
  }
  return true;
}

int CInstaller::ReplaceStagedFiles() {
  m_journal.clear();
  std::vector<Planned> plan;
  if (!Plan(plan)) return 0;
  for (size_t k = 0; k < plan.size(); ++k) {
    if (!Replace(plan[k])) {
      // k counts the completed entries and is only logged. If the third entry fails, k is 2 while
      // the journal holds three records, the last one partly done.
      RollBack(k);
      return 0;
    }
  }
  for (const Planned& p : plan) m_fs.Remove(p.staged);
  for (const Done& step : m_journal)
    if (step.movedOldBackup) m_fs.Remove(step.oldBackup);
  m_journal.clear();
  return 1;
}

int CInstaller::Replace(const Planned& p) {
  // The record goes in before the first check, with its flags false, so an entry refused early has
  // nothing to undo. The reference stays valid because nothing more is pushed during this call.
  m_journal.push_back(Done());
  Done& step = m_journal.back();
  step.installed = p.installed;
  step.backup = p.backup;
  step.oldBackup = p.backup + ".old";
  // A file marked read-only is not to be changed. The rename to the backup would
  // sidestep the mark, and a process with administrator rights would not be
  // stopped by it at all: the mark itself decides.
  if (m_fs.Exists(p.installed) && m_fs.IsReadOnly(p.installed)) {
    WriteUpdateLog("替换 %s 失败", (LPCTSTR)p.installed);
    return 0;
  }
  if (m_fs.Exists(p.installed)) {
    // A backup left by an earlier installation is no copy of this one's files: it
    // is set aside, and comes back if this installation is undone.
    if (m_fs.Exists(p.backup)) {
      if (m_fs.Exists(step.oldBackup)) m_fs.Remove(step.oldBackup);
      if (!m_fs.Rename(p.backup, step.oldBackup)) {
        WriteUpdateLog("备份 %s 为 %s 失败", (LPCTSTR)p.installed, (LPCTSTR)p.backup);
        return 0;
      }
      step.movedOldBackup = true;
    }
    if (!m_fs.Rename(p.installed, p.backup)) {
      WriteUpdateLog("备份 %s 为 %s 失败", (LPCTSTR)p.installed, (LPCTSTR)p.backup);
      return 0;
    }
    step.hadOriginal = true;
    WriteUpdateLog("备份 %s 为 %s 成功", (LPCTSTR)p.installed, (LPCTSTR)p.backup);
  }
  m_fs.MakeDirs(DirOfPath(p.installed));
  // Set before the attempt: a copy that breaks off can leave part of a file, which must go before
  // the original can return.
  step.copied = true;
  if (!m_fs.Copy(p.staged, p.installed)) {
    WriteUpdateLog("替换 %s 失败", (LPCTSTR)p.installed);
    return 0;
  }
  WriteUpdateLog("替换 %s 成功", (LPCTSTR)p.installed);
  return 1;
}

void CInstaller::RollBack(size_t completed) {
  WriteUpdateLog("升级时发生错误，执行回滚操作(%d)", (int)completed);
  // The test compares i before lowering it, so three records are visited as 2, 1, 0 and an empty
  // journal runs no pass.
  for (size_t i = m_journal.size(); i-- > 0;) {
    const Done& step = m_journal[i];
    if (step.copied && m_fs.Exists(step.installed) && !m_fs.Remove(step.installed)) {
      WriteUpdateLog("恢复 %s 失败", (LPCTSTR)step.installed);
      // With the new copy still in place, the original is left under its backup name.
      continue;
    }
    if (step.hadOriginal) {
      if (m_fs.Rename(step.backup, step.installed)) WriteUpdateLog("恢复 %s", (LPCTSTR)step.installed);
      else WriteUpdateLog("恢复 %s 失败", (LPCTSTR)step.installed);
    } else if (step.copied) {
      WriteUpdateLog("删除新增文件 %s", (LPCTSTR)step.installed);
    }
    // If the original could not be renamed back, the backup name still holds it; the older backup
    // then stays set aside and does not overwrite it.
    if (step.movedOldBackup && !m_fs.Exists(step.backup)) m_fs.Rename(step.oldBackup, step.backup);
  }
  m_journal.clear();
}
