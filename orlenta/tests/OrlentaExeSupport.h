// Driving Orlenta.exe from outside, under Wine: a suite folder per test, the
// upgrade servers' folder and request log, and the dialog's controls.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/WindowDriver.h"

void WriteBytes(const std::string& path, const std::string& bytes);
void RemoveTree(const std::string& path);
// The checksum text of bytes.
std::string CrcText(const std::string& bytes);

// The port of a test server by its name in ORLENTA_SERVERS ("http-ok").
int ServerPort(const char* name);

// One server folder below the servers' root: what an upgrade server publishes.
class CServerTree {
 public:
  explicit CServerTree(const std::string& name);
  // A file by the name the index gives it ("pkg/a.dll").
  void File(const std::string& name, const std::string& bytes);
  // UpdateFiles.ini over the files given so far, with checksum overrides.
  void Index(const std::string& selfCrc, const std::map<std::string, std::string>& checksums = {},
             const std::string& indexCrc = "");
  // Any file of the folder, by its path below it.
  void Raw(const std::string& rel, const std::string& bytes) const;
  // An index file of that name: [MAIN] CRC32 over the body, which starts at "[UPDATE]".
  void Signed(const std::string& fileName, const std::string& body) const;
  // Sections the index carries after [FILES] (commands), as ini text.
  void Sections(const std::string& text) { sections_ = text; }
  // Extra entries named in the index without a file of their own.
  void ExtraEntry(const std::string& name, const std::string& checksum);
  // A fault of the servers for one of this folder's files (see upgrade_servers.py).
  void Fault(const std::string& name, const char* mode);
  std::string UrlPath() const { return name_; }
  std::string IndexText() const;
  const std::map<std::string, std::string>& Files() const { return files_; }

 private:
  std::string name_, dir_;
  std::map<std::string, std::string> files_;
  std::vector<std::pair<std::string, std::string>> extra_;
  std::string sections_;
};

// Every request the servers logged: "<kind> <port> <command> <path> <seconds>".
std::vector<std::string> ServerRequests();
int CountRequests(const std::string& fragment);
// When the first request holding the fragment came, in seconds since 1970; 0 if none.
double FirstRequestTime(const std::string& fragment);
// When a process was created, in the same seconds.
double ProcessStartTime(DWORD pid);

// A suite folder as the suite installs it: <root>\Bin holds orlenta.exe and
// orlmain.exe and is the working directory; installed files lie in <root>.
class CSuite {
 public:
  explicit CSuite(const std::string& name);
  std::string root, bin;
  void Write(const std::string& rel, const std::string& bytes) const;  // relative to root
  std::string Read(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  // Every file below root except the staging folder, as relative path -> bytes.
  std::map<std::string, std::string> Installed() const;
  void SetProfile(const char* section, const char* key, const char* value) const;
  int ProfileInt(const char* section, const char* key, int def) const;
  // autoupdate.ini with the [Server] URLs; minutes between checks.
  void SetServers(const std::vector<std::string>& urls, int delayMinutes = 1000) const;
  // [ADServer] of autoupdate.ini, after SetServers.
  void SetDataServers(const std::vector<std::string>& urls) const;
  std::string Log() const;
  // The staged files and index of a server tree, with [UPDATE] Status 1.
  void StageFrom(const CServerTree& tree) const;
};

// Orlenta.exe started in a suite.
class COrlenta {
 public:
  COrlenta(const CSuite& suite, const char* arguments);
  ~COrlenta();
  bool Running() const;
  DWORD ExitCode() const;
  // The upgrade dialog of this process, visible or not (null until it exists).
  HWND Dialog();
  bool WaitDialog(DWORD ms = 20000);
  std::string Text(int id);
  bool Enabled(int id);
  bool Visible();
  void Click(int id);
  // Status line 1 once a run has ended.
  bool WaitRunEnd(DWORD ms = 30000);
  void End();
  PROCESS_INFORMATION pi = {};

 private:
  HWND dlg_ = nullptr;
};

// A line of a list box of another process, in GBK.
std::string ListBoxLine(HWND list, int index);
// A top-level window of the process that passes the test, visible or not.
HWND FindWindowOf(DWORD pid, const std::function<bool(HWND)>& match, bool visibleOnly = true);
// The host program's window (title "VanteloSelvane") and ending it.
HWND MainProgramWindow();
void EndMainProgram();
// A message box of the process whose text holds the fragment; its OK or a button.
HWND FindMessageBox(DWORD pid, const std::string& fragment);
