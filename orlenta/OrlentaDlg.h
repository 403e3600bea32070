// The upgrade dialog: the program's only main window, usually hidden. It owns the
// run state, schedules the checks with two timers, starts one worker at a time,
// installs at the end of a run or leaves the files pending, starts the suite's
// main program and answers a second instance and other programs.
#pragma once

#include "orlenta/AdRun.h"
#include "orlenta/RunHost.h"
#include "orlenta/RunState.h"
#include "orlenta/UpgradeRun.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "platform/suite/TaskbarNotifier.h"

// What a worker needs of the proxy settings, copied when it starts.
struct ProxySettings {
  int useProxy = 0;
  CString server;
  int port = 0;
  CString user;
  CString password;
};

class COrlentaDlg : public CDialog, public CRunHost {
 public:
  COrlentaDlg();

  // ---- CRunHost, called from the worker's thread ----
  void ShowStatus(int line, const CString& text) override;
  void SetProgressRange(int upper) override;
  void SetProgressPos(int pos) override;
  void AddDownloaded(const CString& text) override;
  void Post(int runMessage, long param = 0) override;
  void Pause(int ms) override;
  CProfileReader* NewProfileReader(const char* path) override;

  // What the worker reads; set before it resumes, unchanged while it runs.
  CRunState m_state;
  RunSettings m_runSettings;
  AdRunSettings m_adSettings;
  ProxySettings m_proxy;

  // The process id of the first other process whose program file name is the
  // name (without regard to case); 0 when none.
  static DWORD FindProcessByName(const char* name);

 protected:
  BOOL OnInitDialog() override;
  void OnSysCommand(UINT nID, LPARAM lParam) override;
  void OnWindowPosChanging(WINDOWPOS* lpwndpos) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnCancel() override;
  void OnOK() override {}
  void OnShowLog();
  void OnCheckNow();
  void OnStop();
  void OnCloseButton();
  void OnCommSettings();
  LRESULT OnStartUpgradeCheck(WPARAM, LPARAM);
  LRESULT OnUpgradeRunDone(WPARAM, LPARAM);
  LRESULT OnNotifierText(WPARAM, LPARAM);
  LRESULT OnStartMainProgram(WPARAM, LPARAM);
  LRESULT OnSecondInstanceInteractive(WPARAM, LPARAM);
  LRESULT OnSecondInstanceQuiet(WPARAM, LPARAM);
  LRESULT OnStartAdCheck(WPARAM, LPARAM);
  LRESULT OnAdRunDone(WPARAM, LPARAM);
  LRESULT OnNotifierClick(WPARAM, LPARAM);
  LRESULT OnInstallNowRequest(WPARAM, LPARAM);
  LRESULT OnShowAndCheckRequest(WPARAM, LPARAM);

  void StartUpgradeCheck();
  void StartAdCheck();
  // Copies the proxy settings, marks a run under way and starts the worker.
  void StartWorker(LPTHREAD_START_ROUTINE worker);
  void Install();
  void InstallAdFiles(const char* stagedIndex);
  void ShowRoutine();
  void SetTimerMinutes(UINT_PTR id, int minutes);
  void SetTimerMs(UINT_PTR id, unsigned ms);
  void SetWorkerButtons(BOOL workerRunning);
  BOOL RunBeforeReplaceCommands();
  BOOL RunAfterReplaceCommands();
  BOOL RunFailureReplaceCommands();
  BOOL RunStagedCommands(const char* section);
  BOOL ReplaceStagedFiles();

  CListBox m_list;
  CProgressCtrl m_progress;
  HICON m_hIcon = nullptr;
  CTaskbarNotifier m_notifier;
  BOOL m_bFirstShowHidden = TRUE;
  BOOL m_bHidden = FALSE;
  DECLARE_MESSAGE_MAP()
};
