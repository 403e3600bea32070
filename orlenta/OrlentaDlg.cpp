/*
 * Drives the upgrader from one dialog on the UI thread. Timers, buttons and messages start either
 * an upgrade run or a data-file run; StartWorker gives it to a thread that reports through the
 * worker's side below and ends with a done message. m_state.running admits one worker at a time
 * and stays set until the done handler clears it, so the settings handed to a run are not replaced
 * while it works. At the end of an upgrade run the outcome, startupMode and installNow decide
 * whether files are installed, left pending or the main program is started.
 */
#include "orlenta/OrlentaDlg.h"

#include <ctime>
#include <memory>

#include "orlenta/AdRun.h"
#include "orlenta/BoundedText.h"
#include "orlenta/CommSetDlg.h"
#include "orlenta/FileOps.h"
#include "orlenta/Installer.h"
#include "orlenta/OrlentaApp.h"
#include "orlenta/OrlentaMessages.h"
#include "orlenta/TimerScale.h"
#include "orlenta/UpdateCommands.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/UpgradeWorkers.h"
#include "orlenta/WinProcessControl.h"
#include "orlenta/res/resource.h"
#include "platform/classlib/win/DataProtection.h"

namespace {

const char kBrand[] = "Vantelo";
const char kMainProgram[] = "orlmain.exe";
const char kMainWindowTitle[] = "VanteloSelvane";
const char kStagedIndexPath[] = "upgrade\\updatefiles.ini";

// Minutes from autoupdate.ini: a check every 0 minutes would never stop.
int BoundedMinutes(int minutes) { return minutes < 1 ? 1 : minutes > 35000 ? 35000 : minutes; }

int Today() {
  time_t now = time(nullptr);
  struct tm local = *localtime(&now);
  // tm_year counts from 1900 and tm_mon from 0: the values 100, 2 and 5 give 20000000 + 300 + 5 =
  // 20000305. Dates in this form compare in order as plain integers.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Starts a program with its window shown and does not wait for it.
void StartShown(const char* commandLine, const char* directory) {
  // CreateProcess is given a writable command line, so it gets a copy and not the caller's
  // literal. Closing the two handles afterwards does not end the program.
  CString command(commandLine);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION pi = {};
  if (::CreateProcessA(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, directory, &si, &pi)) {
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
  }
  command.ReleaseBuffer();
}

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

}  // namespace

BEGIN_MESSAGE_MAP(COrlentaDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_SHOW_LOG, OnShowLog)
  ON_BN_CLICKED(IDC_CHECK_NOW, OnCheckNow)
  ON_BN_CLICKED(IDC_STOP, OnStop)
  ON_BN_CLICKED(IDCLOSE, OnCloseButton)
  ON_BN_CLICKED(IDC_COMM_SETTINGS, OnCommSettings)
  ON_MESSAGE(WM_ORL_UPGRADE_CHECK, OnStartUpgradeCheck)
  ON_MESSAGE(WM_ORL_UPGRADE_DONE, OnUpgradeRunDone)
  ON_MESSAGE(WM_ORL_NOTIFIER_TEXT, OnNotifierText)
  ON_MESSAGE(WM_ORL_START_MAIN, OnStartMainProgram)
  ON_MESSAGE(WM_ORL_SECOND_INTERACTIVE, OnSecondInstanceInteractive)
  ON_MESSAGE(WM_ORL_SECOND_QUIET, OnSecondInstanceQuiet)
  ON_MESSAGE(WM_ORL_AD_CHECK, OnStartAdCheck)
  ON_MESSAGE(WM_ORL_AD_DONE, OnAdRunDone)
  ON_MESSAGE(WM_ORL_NOTIFIER_CLICKED, OnNotifierClick)
  ON_MESSAGE(WM_ORL_INSTALL_NOW, OnInstallNowRequest)
  ON_MESSAGE(WM_ORL_SHOW_AND_CHECK, OnShowAndCheckRequest)
END_MESSAGE_MAP()

COrlentaDlg::COrlentaDlg() : CDialog(IDD_ORLENTA_DIALOG) {
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

// ---- the worker's side ----

void COrlentaDlg::ShowStatus(int line, const CString& text) {
  // Called from the worker, this sends to the UI thread and waits for it, as the progress and list
  // methods do. The UI thread must therefore never block until the worker ends, or both would
  // hang.
  CString cut = text.Left((int)GbkCutLength(text, (size_t)text.GetLength(), kMaxStatusText));
  ::SetDlgItemTextA(m_hWnd, line == 1 ? IDC_STATUS_LINE1 : IDC_STATUS_LINE2, cut);
}

void COrlentaDlg::SetProgressRange(int upper) {
  ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS, PBM_SETRANGE32, 0, upper);
}

void COrlentaDlg::SetProgressPos(int pos) { ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS, PBM_SETPOS, pos, 0); }

// Inserts at index 0, so the newest entry is on top.
void COrlentaDlg::AddDownloaded(const CString& text) {
  ::SendDlgItemMessageA(m_hWnd, IDC_DOWNLOADED, LB_INSERTSTRING, 0, (LPARAM)(LPCTSTR)text);
}

// Unlike the methods above, this does not wait for the UI thread. runMessage is an offset from
// WM_USER, not a complete message number.
void COrlentaDlg::Post(int runMessage, long param) { ::PostMessageA(m_hWnd, WM_USER + runMessage, 0, param); }

void COrlentaDlg::Pause(int ms) { ::Sleep(ScaledTimerMs((unsigned long long)ms)); }

// The caller owns the reader. Paths may come with forward slashes, as OnAdRunDone builds them, and
// are turned into full paths with backslashes.
CProfileReader* COrlentaDlg::NewProfileReader(const char* path) {
  CString relative(path);
  relative.Replace('/', '\\');
  return NewPrivateProfileReader(COrlentaApp::InWorkingDirectory(relative));
}

// ---- the dialog ----

BOOL COrlentaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  COrlentaApp& app = GetOrlentaApp();
  SetWindowText(kOrlentaTitle);
  CString about;
  if (about.LoadString(IDS_ABOUTBOX) && !about.IsEmpty()) {
    HMENU sys = ::GetSystemMenu(m_hWnd, FALSE);
    if (sys != nullptr) {
      ::AppendMenuA(sys, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuA(sys, MF_STRING, IDM_ABOUTBOX, about);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_list.SubclassDlgItem(IDC_DOWNLOADED, this);
  m_progress.SubclassDlgItem(IDC_PROGRESS, this);

  if (m_notifier.Create(this) && m_notifier.SetSkin(IDB_NOTIFIER_SKIN, 255, 0, 255)) {
    m_notifier.SetTextFont("Impact", 90, TN_TEXT_NORMAL, TN_TEXT_UNDERLINE);
    m_notifier.SetTextColor(RGB(255, 0, 0), RGB(255, 0, 0));
    // The rectangle is derived from the size of the skin, so it is set only once the skin has
    // loaded.
    RECT text = {10, 30, m_notifier.GetSkinWidth() - 10, m_notifier.GetSkinHeight() - 10};
    m_notifier.SetTextRect(text);
  }

  // Posted, so that it is handled after this method has returned and the dialog is set up;
  // OnSysCommand turns it into hiding.
  if (!app.m_cmdInfo.m_bInteractive) PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  // With startupMode at 0, a check that finds nothing does not launch the main program, and new
  // files are left pending unless installation is asked for.
  if (app.m_cmdInfo.m_bRestarted || app.m_cmdInfo.m_bInteractive) m_state.startupMode = 0;
  PostMessage(WM_ORL_UPGRADE_CHECK);
  // The first data-file check comes five minutes later, which leaves the single worker to the
  // upgrade check at the start.
  SetTimerMs(ORL_AD_TIMER, 300000);
  return TRUE;
}

void COrlentaDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of a system command itself, so they are masked off before the
  // comparison with SC_ values.
  UINT command = nID & 0xFFF0;
  BOOL wasHidden = m_bHidden;
  if (command == SC_MINIMIZE) {
    // Minimising and restoring do not reach the base class: the window is hidden altogether, not
    // reduced to a taskbar button.
    m_bHidden = TRUE;
  } else if (command == SC_RESTORE) {
    m_bHidden = FALSE;
  } else if (nID == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  } else {
    CDialog::OnSysCommand(nID, lParam);
    return;
  }
  // A repeated command changes nothing, so a second restore does not pull the window to the front
  // again.
  if (m_bHidden == wasHidden) return;
  if (m_bHidden) {
    ShowWindow(SW_HIDE);
    return;
  }
  ShowWindow(SW_SHOW);
  ShowWindow(SW_RESTORE);
  // The foreground window's thread lends its input so that ours may take the front.
  HWND front = ::GetForegroundWindow();
  DWORD frontThread = front ? ::GetWindowThreadProcessId(front, nullptr) : 0;
  DWORD ours = ::GetCurrentThreadId();
  // Attaching is skipped when there is no foreground window or when it belongs to this thread. The
  // result is kept so that only an attachment made here is undone.
  BOOL attached = frontThread != 0 && frontThread != ours && ::AttachThreadInput(frontThread, ours, TRUE);
  ::SetForegroundWindow(m_hWnd);
  ::SetFocus(m_hWnd);
  if (attached) ::AttachThreadInput(frontThread, ours, FALSE);
}

// A start without "-a" keeps the dialog invisible while it runs.
void COrlentaDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  if (m_bFirstShowHidden && !GetOrlentaApp().m_cmdInfo.m_bInteractive) lpwndpos->flags &= ~SWP_SHOWWINDOW;
  CDialog::OnWindowPosChanging(lpwndpos);
}

void COrlentaDlg::ShowRoutine() {
  // Must be cleared before ShowWindow: until then OnWindowPosChanging strips the show flag in a
  // quiet instance. m_bHidden follows, so that the next minimise counts as a change in
  // OnSysCommand.
  m_bFirstShowHidden = FALSE;
  m_bHidden = FALSE;
  ShowWindow(SW_SHOW);
  ShowWindow(SW_RESTORE);
  ::SetForegroundWindow(m_hWnd);
}

void COrlentaDlg::OnTimer(UINT_PTR nIDEvent) {
  // The timer repeats by itself; the check it asks for kills it first, and the check or the end of
  // its run decides when the next one is due.
  if (nIDEvent == ORL_UPGRADE_TIMER) PostMessage(WM_ORL_UPGRADE_CHECK);
  if (nIDEvent == ORL_AD_TIMER) PostMessage(WM_ORL_AD_CHECK);
  CDialog::OnTimer(nIDEvent);
}

void COrlentaDlg::SetTimerMs(UINT_PTR id, unsigned ms) { SetTimer(id, ScaledTimerMs(ms)); }

void COrlentaDlg::SetTimerMinutes(UINT_PTR id, int minutes) {
  // The upper bound keeps the product within a signed 32-bit count: 35000 minutes are
  // 2,100,000,000 ms, below 2,147,483,647. A setting of 0 becomes 1 minute, or 60,000 ms, before
  // scaling.
  SetTimer(id, ScaledTimerMs((unsigned long long)BoundedMinutes(minutes) * 60000ull));
}

void COrlentaDlg::OnCloseButton() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE); }

void COrlentaDlg::OnCancel() {
  // SetWorkerButtons disables this button during a run, so a disabled button means a worker still
  // holds a pointer to this dialog, which must not close under it.
  if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_CHECK_NOW))) return;
  if (AfxShowMessageBox(m_hWnd, "您确定要关闭在线升级？", kOrlentaTitle, MB_YESNO | MB_ICONQUESTION) == IDYES)
    EndDialog(IDCANCEL);
}

void COrlentaDlg::OnShowLog() { StartShown("notepad.exe .\\upgrade\\update.log", nullptr); }

// The values take effect at the next check, which reads the profile anew.
void COrlentaDlg::OnCommSettings() {
  COrlentaApp& app = GetOrlentaApp();
  CCommSetDlg dlg(this);
  dlg.m_nUseProxy = app.m_nUseProxy;
  dlg.m_strProxyServer = app.m_strProxyServer;
  dlg.m_nProxyPort = app.m_nProxyPort;
  // 0 stands for FTP and 1 for HTTP, here and in the assignment back after OK.
  dlg.m_nProtocol = app.m_strProtocol == "FTP" ? 0 : 1;
  dlg.m_strProxyUser = app.m_strProxyUser;
  dlg.m_strProxyPass = app.m_strProxyPass;
  if (dlg.DoModal() != IDOK) return;
  app.m_nUseProxy = dlg.m_nUseProxy;
  app.m_strProxyServer = dlg.m_strProxyServer;
  app.m_nProxyPort = dlg.m_nProxyPort;
  app.m_strProxyUser = dlg.m_strProxyUser;
  app.m_strProxyPass = dlg.m_strProxyPass;
  app.m_strProtocol = dlg.m_nProtocol == 1 ? "HTTP" : "FTP";
  app.WriteProfileString("SETTING", "Protocol", app.m_strProtocol);
  app.WriteProfileString("SETTING", "ProxyServer", app.m_strProxyServer);
  app.WriteProfileInt("SETTING", "UseProxy", app.m_nUseProxy);
  app.WriteProfileInt("SETTING", "ProxyPort", app.m_nProxyPort);
  app.WriteProfileString("SETTING", "ProxyUser", app.m_strProxyUser);
  // LoadSettings reverses this with UnprotectText; the two must change together.
  app.WriteProfileString("SETTING", "ProxyPass", ProtectText(app.m_strProxyPass));
}

// When the data-file check gets the worker, the upgrade check finds it busy and comes back after a
// minute. Without data servers the upgrade check starts at once.
void COrlentaDlg::OnCheckNow() {
  StartAdCheck();
  StartUpgradeCheck();
}

// The worker ends at its next test of the state; `running` stays set until it
// has posted its end, so nothing else starts meanwhile.
void COrlentaDlg::OnStop() {
  // The done handler clears stopRequested, while userStopped lasts until the next StartWorker;
  // that is how OnUpgradeRunDone still recognises a stop by the user.
  m_state.stopRequested = 1;
  m_state.userStopped = 1;
}

void COrlentaDlg::SetWorkerButtons(BOOL workerRunning) {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SHOW_LOG), !workerRunning);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CHECK_NOW), !workerRunning);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_STOP), workerRunning);
}

LRESULT COrlentaDlg::OnStartUpgradeCheck(WPARAM, LPARAM) {
  StartUpgradeCheck();
  return 0;
}

void COrlentaDlg::StartUpgradeCheck() {
  // A check started by hand replaces the scheduled one, so the two do not both fire.
  KillTimer(ORL_UPGRADE_TIMER);
  if (m_state.running.load()) {
    // A data-file run may hold the worker, so the check tries again in a minute.
    SetTimerMs(ORL_UPGRADE_TIMER, 60000);
    return;
  }
  COrlentaApp& app = GetOrlentaApp();
  app.LoadUpgradeServers();
  if (app.m_upgradeServers.empty()) {
    if (m_state.startupMode.load()) PostMessage(WM_ORL_START_MAIN);
    SetTimerMinutes(ORL_UPGRADE_TIMER, app.m_nDelay);
    return;
  }
  // A quiet start with nothing pending lets the main program go first and checks ten minutes
  // later. OnStartMainProgram clears startupMode, so the later check gets past this test. With
  // files pending, the run goes ahead now.
  if (app.m_nStatus != kStatusPending && m_state.startupMode.load() && !app.m_cmdInfo.m_bInteractive) {
    PostMessage(WM_ORL_START_MAIN);
    SetTimerMs(ORL_UPGRADE_TIMER, 600000);
    return;
  }
  m_runSettings.servers = app.m_upgradeServers;
  m_runSettings.status = app.m_nStatus;
  m_runSettings.selfPath = COrlentaApp::ProgramFile();
  m_runSettings.selfFailedCrc = app.m_strSelfFailedCrc;
  // The state is whole before the worker reads it.
  m_state.newFiles = 0;
  m_state.downloadFailed = 0;
  m_state.incomplete = 0;
  m_state.selfUpdatePending = 0;
  // The first server's type picks the worker for the whole run; the list is known not to be empty
  // here.
  StartWorker(m_runSettings.servers.front().type == kServerFtp ? FtpUpgradeThread : HttpUpgradeThread);
}

void COrlentaDlg::StartWorker(LPTHREAD_START_ROUTINE worker) {
  COrlentaApp& app = GetOrlentaApp();
  // The worker gets its own copy, because the settings button stays enabled during a run and the
  // settings dialog changes the application's strings.
  m_proxy.useProxy = app.m_nUseProxy;
  m_proxy.server = app.m_strProxyServer;
  m_proxy.port = app.m_nProxyPort;
  m_proxy.user = app.m_strProxyUser;
  m_proxy.password = app.m_strProxyPass;
  m_state.running = 1;
  m_state.stopRequested = 0;
  m_state.userStopped = 0;
  m_state.errorCode = 0;
  // The thread starts suspended so that its priority and the buttons are set before it works. The
  // dialog is passed by pointer and has to outlive the thread.
  HANDLE thread = ::CreateThread(nullptr, 0, worker, this, CREATE_SUSPENDED, nullptr);
  if (thread == nullptr) {
    // Left set, the flag would make each later check believe that a run is under way.
    m_state.running = 0;
    return;
  }
  ::SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
  SetWorkerButtons(TRUE);
  ::ResumeThread(thread);
  ::CloseHandle(thread);
}

LRESULT COrlentaDlg::OnUpgradeRunDone(WPARAM, LPARAM) {
  COrlentaApp& app = GetOrlentaApp();
  SetWorkerButtons(FALSE);
  SetProgressPos(0);
  m_state.running = 0;
  m_state.stopRequested = 0;
  m_notifier.Hide();
  ShowStatusF(*this, 1, "感谢您使用%s在线升级", kBrand);
  ShowStatus(2, "");
  // Carried over before any early return: ExitInstance looks at the application's flag, and the
  // one in m_state is cleared when the next upgrade run is prepared.
  if (m_state.selfUpdatePending.load()) app.m_bSelfUpdatePending = TRUE;

  // The outcomes are tested in order: a stop first, then a failed download, then an incomplete
  // set. Installation is reached only when all three are ruled out. After a stop by the user no
  // timer is set, so the next check has to be asked for.
  if (m_state.userStopped.load()) {
    ShowStatus(2, "\n本次升级中断！");
    return 0;
  }
  if (m_state.downloadFailed.load()) {
    if (m_state.errorCode.load() != kErrStopped) SetTimerMinutes(ORL_UPGRADE_TIMER, app.m_nDelay);
    WriteUpdateLog("本次下载发生错误！");
    // With nothing marked as pending, the next quiet start launches the main program at once and
    // does not wait for a run.
    app.WriteStatus(kStatusNothingPending);
    if (m_state.errorCode.load() == kErrConnectOrRead)
      ShowStatusF(*this, 2, "\n连接不上%s升级服务器，\n请检查您的网络或稍后再试！", kBrand);
    return 0;
  }
  if (m_state.newFiles.load() && m_state.incomplete.load()) {
    // A set that is not whole is never installed, not even when asked for at once:
    // a full check stages the rest first, at once when installation was asked for.
    if (m_state.installNow.load()) PostMessage(WM_ORL_UPGRADE_CHECK);
    else SetTimerMinutes(ORL_UPGRADE_TIMER, app.m_nDelay);
    return 0;
  }
  // The set is complete but nobody is waiting for it. The pending status makes the next quiet
  // start go through a run and install the files then.
  if (m_state.newFiles.load() && !m_state.startupMode.load() && !m_state.installNow.load()) {
    app.WriteStatus(kStatusPending);
    // The program ends so that the batch can replace it.
    if (app.m_bSelfUpdatePending) EndDialog(IDOK);
    return 0;
  }
  if (m_state.newFiles.load()) {
    m_state.startupMode = 0;
    Install();
    // Cleared only after Install: its message boxes let posted messages through, and
    // OnStartMainProgram must still see the flag then and hold the main program back.
    m_state.installNow = 0;
  } else if (m_state.startupMode.load()) {
    PostMessage(WM_ORL_START_MAIN);
  }
  SetTimerMinutes(ORL_UPGRADE_TIMER, app.m_nDelay);
  if (app.m_bSelfUpdatePending) EndDialog(IDOK);
  return 0;
}

// Runs the commands before, the replacement and the commands after in that order, and a failure in
// either of the first two leads to the failure commands. The status is written only on success, so
// a failed installation that was pending stays pending for the next quiet start. The result of the
// commands after the replacement is not looked at.
void COrlentaDlg::Install() {
  COrlentaApp& app = GetOrlentaApp();
  // Cleared first, so that the log the failure message points to starts with this installation.
  DeleteUpdateLog();
  if (!RunBeforeReplaceCommands()) {
    RunFailureReplaceCommands();
    AfxShowMessageBox(nullptr, "升级失败，可能无法正常使用！\n请重新尝试升级或下载最新的安装盘！", kOrlentaTitle,
                      MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
  } else if (!ReplaceStagedFiles()) {
    RunFailureReplaceCommands();
    AfxShowMessageBox(nullptr, "升级失败，请重新启动电脑后再进行升级！\n错误内容请查看升级日志", kOrlentaTitle,
                      MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
  } else {
    RunAfterReplaceCommands();
    app.WriteStatus(kStatusInstalled);
    app.WriteLastDate(Today());
  }
}

namespace {
std::unique_ptr<CProfileReader> StagedIndex() {
  return std::unique_ptr<CProfileReader>(NewPrivateProfileReader(COrlentaApp::InWorkingDirectory(kStagedIndexPath)));
}
}  // namespace

BOOL COrlentaDlg::RunStagedCommands(const char* section) {
  CWinProcessControl processes;
  CUpdateCommands commands(processes);
  // The temporary reader lives until the full expression ends, which covers the whole RunSection
  // call.
  return commands.RunSection(*StagedIndex(), section);
}

BOOL COrlentaDlg::RunBeforeReplaceCommands() { return RunStagedCommands("BEFOREREPLACECMD"); }
BOOL COrlentaDlg::RunAfterReplaceCommands() { return RunStagedCommands("AFTERREPLACECMD"); }
BOOL COrlentaDlg::RunFailureReplaceCommands() { return RunStagedCommands("FAILUREREPLACECMD"); }

BOOL COrlentaDlg::ReplaceStagedFiles() {
  std::unique_ptr<CProfileReader> index = StagedIndex();
  CInstallFileSystem fs;
  // The installer keeps references to the index and fs, so both are declared before it and outlive
  // it.
  CInstaller installer(*index, fs);
  return installer.ReplaceStagedFiles();
}

DWORD COrlentaDlg::FindProcessByName(const char* name) { return CWinProcessControl::FindProcessByName(name); }

LRESULT COrlentaDlg::OnStartMainProgram(WPARAM, LPARAM) {
  // Cleared even when nothing is launched below: the startup phase ends here either way.
  m_state.startupMode = 0;
  // An installation has been asked for, so the main program is not started ahead of it.
  if (m_state.installNow.load()) return 0;
  // Either sign is enough: a process of that name or a window with that title means that it is
  // already up.
  if (FindProcessByName(kMainProgram) != 0 || ::FindWindowA(nullptr, kMainWindowTitle) != nullptr) return 0;
  StartShown("./orlmain.exe", COrlentaApp::WorkingDirectory());
  return 0;
}

LRESULT COrlentaDlg::OnSecondInstanceInteractive(WPARAM, LPARAM) {
  ShowRoutine();
  m_state.startupMode = 0;
  m_state.installNow = 0;
  // From here on this instance behaves as if it had been started with "-a". A run under way is not
  // restarted; its end reads the new modes.
  GetOrlentaApp().m_cmdInfo.m_bInteractive = TRUE;
  if (!m_state.running.load()) StartUpgradeCheck();
  return 0;
}

LRESULT COrlentaDlg::OnSecondInstanceQuiet(WPARAM, LPARAM) {
  m_state.startupMode = 1;
  m_state.installNow = 0;
  GetOrlentaApp().m_cmdInfo.m_bInteractive = FALSE;
  // The main program does not wait for a run under way. Once OnStartMainProgram has cleared
  // startupMode, the end of that run leaves new files pending and does not install them.
  if (m_state.running.load()) PostMessage(WM_ORL_START_MAIN);
  else StartUpgradeCheck();
  return 0;
}

LRESULT COrlentaDlg::OnInstallNowRequest(WPARAM, LPARAM) {
  // Set before the check, and enough by itself when a run is under way: OnUpgradeRunDone sees it
  // and installs a complete set.
  m_state.installNow = 1;
  ShowRoutine();
  if (!m_state.running.load()) StartUpgradeCheck();
  return 0;
}

LRESULT COrlentaDlg::OnShowAndCheckRequest(WPARAM, LPARAM) {
  ShowRoutine();
  if (!m_state.running.load()) StartUpgradeCheck();
  return 0;
}

LRESULT COrlentaDlg::OnNotifierText(WPARAM, LPARAM lParam) {
  if (lParam == 1) m_notifier.Show("连接不上升级服务器，\n请检查您的网络连接", 500, 3000, 500, 1);
  return 0;
}

LRESULT COrlentaDlg::OnNotifierClick(WPARAM, LPARAM) {
  m_notifier.Hide();
  return 0;
}

LRESULT COrlentaDlg::OnStartAdCheck(WPARAM, LPARAM) {
  StartAdCheck();
  return 0;
}

void COrlentaDlg::StartAdCheck() {
  KillTimer(ORL_AD_TIMER);
  if (m_state.running.load()) {
    // The worker is busy, perhaps with an upgrade run, so the check comes back in two minutes.
    SetTimerMs(ORL_AD_TIMER, 120000);
    return;
  }
  COrlentaApp& app = GetOrlentaApp();
  app.LoadAdServers();
  if (app.m_dataServers.empty()) {
    SetTimerMinutes(ORL_AD_TIMER, app.m_nDataDelay);
    return;
  }
  m_adSettings.servers = app.m_dataServers;
  // OnAdRunDone takes the area from this copy, so it installs the index of the area the run was
  // started for.
  m_adSettings.area = app.m_strArea;
  StartWorker(m_adSettings.servers.front().type == kServerFtp ? FtpAdFilesThread : HttpAdFilesThread);
}

LRESULT COrlentaDlg::OnAdRunDone(WPARAM, LPARAM) {
  COrlentaApp& app = GetOrlentaApp();
  // Both indexes are installed while running is still set, so no new run can start in between. The
  // general index comes first, then that of the area if AreaIndexName yields a name.
  InstallAdFiles(kStagedAdIndex);
  CString areaIndex;
  if (AreaIndexName(m_adSettings.area, areaIndex)) InstallAdFiles("UPGRADE/" + areaIndex);
  SetWorkerButtons(FALSE);
  SetProgressPos(0);
  m_state.running = 0;
  m_state.stopRequested = 0;
  // The run that found no server has just raised the notifier to say so.
  if (m_state.errorCode.load() != kErrAdNoServer) m_notifier.Hide();
  // Reset only after the test above has read it.
  m_state.errorCode = 0;
  ShowStatusF(*this, 1, "感谢您使用%s在线升级！", kBrand);
  ShowStatus(2, "");
  SetTimerMinutes(ORL_AD_TIMER, app.m_nDataDelay);
  return 0;
}

void COrlentaDlg::InstallAdFiles(const char* stagedIndex) {
  // A run that staged no such index has nothing to install.
  if (!FileExists(stagedIndex)) return;
  std::unique_ptr<CProfileReader> index(NewProfileReader(stagedIndex));
  CWinProcessControl processes;
  CUpdateCommands commands(processes);
  ::InstallAdFiles(*index, commands);
}
