// Installing the staged files of the program index: every step is journalled, and
// a failure undoes the steps in reverse, so the installed tree is either the new
// one or, byte for byte, the one before.
#pragma once

#include <vector>

#include "orlenta/ProfileReader.h"
#include "platform/classlib/base/String.h"

// The file operations of an installation, so that tests can make one fail.
class CInstallFileSystem {
 public:
  virtual ~CInstallFileSystem() {}
  virtual bool Exists(const char* path);
  virtual bool IsReadOnly(const char* path);
  virtual bool Remove(const char* path);
  virtual bool Rename(const char* from, const char* to);
  virtual bool Copy(const char* from, const char* to);
  virtual bool MakeDirs(const char* path);
};

class CInstaller {
 public:
  // index: the staged UpdateFiles.ini. Paths are relative to the suite's working
  // directory ("../" the installed tree, "UPGRADE/" the staged one).
  CInstaller(CProfileReader& index, CInstallFileSystem& fs) : m_index(index), m_fs(fs) {}

  // 1 when every staged entry replaced its installed copy (the staged copies are
  // then deleted); 0 after a rollback, with the staged copies kept.
  int ReplaceStagedFiles();

 private:
  struct Planned {
    CString installed, staged, backup;
  };
  struct Done {
    CString installed, backup, oldBackup;
    bool movedOldBackup = false;  // a backup of an earlier installation was set aside
    bool hadOriginal = false;     // the installed copy was renamed to the backup
    bool copied = false;          // the installed path holds the new copy (or part of it)
  };
  bool Plan(std::vector<Planned>& plan);
  int Replace(const Planned& entry);
  void RollBack(size_t completed);

  CProfileReader& m_index;
  CInstallFileSystem& m_fs;
  std::vector<Done> m_journal;
};
