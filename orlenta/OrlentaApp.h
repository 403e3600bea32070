// The upgrader's application object: command line, settings, server lists, the
// single instance, and the upgrade dialog run modally for the program's life.
#pragma once

#include <cstdint>
#include <vector>

#include "orlenta/UpgradeServer.h"
#include "platform/classlib/win/ClassLibWin.h"

class COrlentaCommandLineInfo : public CCommandLineInfo {
 public:
  // "-a": the user asked for a check; the window is shown.
  BOOL m_bInteractive = FALSE;
  // "-r": started again by the self-replacement.
  BOOL m_bRestarted = FALSE;
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;
};

enum UpdateStatus { kStatusNothingPending = 0, kStatusPending = 1, kStatusInstalled = 2 };

class COrlentaApp : public CWinApp {
 public:
  COrlentaApp();

  COrlentaCommandLineInfo m_cmdInfo;
  int m_nStatus = 0;
  int m_nLastDate = 0;
  int m_nUseProxy = 0;
  CString m_strProxyServer;
  int m_nProxyPort = 0;
  int m_nDelay = 30;      // minutes between upgrade checks
  int m_nDataDelay = 15;  // minutes between data-file checks
  CString m_strProxyUser;
  CString m_strProxyPass;
  CString m_strProtocol;  // "FTP" or "HTTP"
  CString m_strArea;
  uint32_t m_crcTable[256] = {};
  std::vector<UpgradeServer> m_upgradeServers;
  std::vector<UpgradeServer> m_dataServers;
  BOOL m_bSelfUpdatePending = FALSE;
  // The checksum of a staged copy of the upgrader whose replacement did not take.
  CString m_strSelfFailedCrc;
  // The password of FTP entries without credentials.
  CString m_strAnonymousPass;

  BOOL InitInstance() override;
  int ExitInstance() override;

  void LoadSettings();
  void LoadUpgradeServers();
  void LoadAdServers();
  void BuildCrcTable();
  uint32_t Crc32(const void* bytes, size_t length) const;

  // [UPDATE] of the profile.
  void WriteStatus(int status);
  void WriteLastDate(int yyyymmdd);

  // The suite's working directory (the process's current directory) and a file in it.
  static CString WorkingDirectory();
  static CString InWorkingDirectory(const char* name);
  // This program's own file, the one the self-replacement overwrites.
  static CString ProgramFile();

  // At exit with a verified copy of the upgrader staged.
  void WriteSelfReplaceBatch();
  // At a start with "-r": whether the copy took.
  void CheckSelfReplacement();

 private:
  void MarkSelfReplacementFailed(const CString& stagedCrc);
  void ReadServers(const char* section, std::vector<UpgradeServer>& servers);
  CString m_strProfilePath;
};

COrlentaApp& GetOrlentaApp();

// The title of the upgrade dialog, by which a second instance finds the first.
extern const char kOrlentaTitle[];
// The running upgrade dialog of another instance, or null.
HWND FindRunningUpgrader();
