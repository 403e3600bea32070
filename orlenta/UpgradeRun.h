// One check of the upgrade servers: fetch and verify the program index, stage and
// verify every file whose installed copy differs, look at the upgrader's own
// file, and post the end to the dialog, which decides whether to install. A run
// never touches the installed files. FTP and HTTP differ only in the transport
// steps, which the two workers (Windows) supply.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "orlenta/FileOps.h"
#include "orlenta/RunHost.h"
#include "orlenta/RunState.h"
#include "orlenta/UpgradeServer.h"

enum EntryNeed {
  kEntryCurrent,   // the installed copy has the entry's checksum
  kEntryStaged,    // the staged copy has it: the new version waits to be installed
  kEntryDownload,  // neither: the file must be fetched
};
// A missing (or unreadable) copy never has a checksum, not even "0".
EntryNeed DecideEntry(const char* installedPath, const char* stagedPath, const char* checksum);

struct RunSettings {
  std::vector<UpgradeServer> servers;
  int status = 0;  // [UPDATE] Status when the run starts
  // The running upgrader's own program file, which the self-replacement
  // overwrites; and the checksum of a copy whose replacement did not take, which
  // is not fetched or offered again.
  CString selfPath = "orlenta.exe";
  CString selfFailedCrc;
};

extern const char kStagingDir[];    // "UPGRADE"
extern const char kStagedIndex[];   // "UPGRADE/UpdateFiles.ini"
extern const char kIndexName[];     // "UpdateFiles.ini"
extern const char kSelfName[];      // "orlenta.exe"
extern const char kStagedSelf[];    // "UPGRADE//orlenta.exe"

class CUpgradeRun {
 public:
  CUpgradeRun(CRunHost& host, CRunState& state, const RunSettings& settings)
      : m_host(host), m_state(state), m_settings(settings) {}
  virtual ~CUpgradeRun() {}

  // The whole run; ends by posting kMsgUpgradeDone.
  void Execute();

 protected:
  // ---- the transport ----
  // Opens the session, showing the two "connecting" status lines.
  virtual void OpenSession() = 0;
  virtual void CloseSession() = 0;
  // Finds the first server that has the index and keeps it for the rest of the
  // run; false (errorCode and status line set) ends the run.
  virtual bool FindIndexServer() = 0;
  // The index's time on the server; false when the server gives none.
  virtual bool IndexRemoteTime(FileSeconds& seconds) = 0;
  virtual bool DownloadIndex(const CString& stagedPath) = 0;
  virtual void ShowIndexUnchanged(const CString& stagedPath) = 0;
  // Fetches name into the staged path; false with errorCode set (and its own
  // status text and log entry when the server lacks the file).
  virtual bool DownloadFile(const CString& name, const CString& stagedPath) = 0;
  // The FTP run logs a verified copy of the upgrader; the HTTP run does not.
  virtual bool LogsSelfStaged() const = 0;

  CRunHost& m_host;
  CRunState& m_state;
  const RunSettings& m_settings;

 private:
  bool FetchIndex();
  bool IndexValid();
  void CheckFiles(bool installOnly, bool& newFound);
  void CheckSelf();
};
