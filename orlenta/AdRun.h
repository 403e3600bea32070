// One check of the data servers: the data index "ADFiles.ini" and the area's
// index ("<area>.ini") are fetched and verified, and every listed data file whose
// installed copy differs is staged and verified. The staged files are installed
// by InstallAdFiles when the run has ended, whatever its outcome. FTP and HTTP
// differ in the transport steps, which the two workers (Windows) supply.
#pragma once

#include <vector>

#include "orlenta/FileOps.h"
#include "orlenta/ProfileReader.h"
#include "orlenta/RunHost.h"
#include "orlenta/RunState.h"
#include "orlenta/UpdateCommands.h"
#include "orlenta/UpgradeServer.h"

extern const char kAdIndexName[];    // "ADFiles.ini"
extern const char kStagedAdIndex[];  // "UPGRADE/ADFiles.ini"

struct AdRunSettings {
  std::vector<UpgradeServer> servers;
  CString area;  // [SETTING] of kv.ini
  int date = 0;  // yyyymmdd for the date macros of the names; 0 for today
};

// The area's index file name ("上海.ini"); false when the area is not a plain
// file name (empty, a separator, a drive, wildcards, dots only, over-long).
bool AreaIndexName(const CString& area, CString& name);

class CAdRun {
 public:
  CAdRun(CRunHost& host, CRunState& state, const AdRunSettings& settings)
      : m_host(host), m_state(state), m_settings(settings) {}
  virtual ~CAdRun() {}

  // The whole run; ends by posting kMsgAdDone.
  void Execute();

 protected:
  // ---- the transport ----
  virtual void OpenSession() = 0;
  virtual void CloseSession() = 0;
  // Finds the server of the data index and keeps it; false ends the run with
  // errorCode and the status line set.
  virtual bool FindDataServer() = 0;
  // The area's index on the server found; false ends the run (errorCode set).
  virtual bool FindAreaIndex(const CString& name) = 0;
  // The time of the index last found; false when the server gives none.
  virtual bool IndexRemoteTime(FileSeconds& seconds) = 0;
  virtual bool DownloadIndex(const CString& stagedPath) = 0;
  virtual void ShowIndexUnchanged(const CString& stagedPath) = 0;
  // Fetches name into the staged path; false with errorCode set.
  virtual bool DownloadFile(const CString& name, const CString& stagedPath) = 0;
  // The HTTP run shows the installed copies that are current.
  virtual void ShowCurrent(const CString& installedPath) { (void)installedPath; }

  CRunHost& m_host;
  CRunState& m_state;
  const AdRunSettings& m_settings;

 private:
  // Fetches and verifies the index last found, then stages its files.
  void ProcessIndex(const CString& stagedIndex);
  bool IndexValid(const CString& stagedIndex);
  void CheckFiles(const CString& stagedIndex);
};

// Installs every data file of the staged index whose staged copy has the listed
// checksum, deleting the staged copy, and runs every command of the entry's
// section [File<k>]; a staged copy without the checksum is deleted, never
// installed, and its commands do not run.
void InstallAdFiles(CProfileReader& index, CUpdateCommands& commands, int date = 0);

// The date macros of a data file's name.
void ExpandNameDate(CString& name, int date);
