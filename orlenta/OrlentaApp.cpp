/*
 * Runs the process around one modal dialog. InitInstance derives the profile path, loads the
 * settings and servers, gives way to an instance already running and only then opens the dialog,
 * whose end is the end of the program. Settings have two layers, the profile's values over
 * defaults from kv.ini, and are read again at each server load, so a value that must last has to
 * be written to the profile. A running program cannot overwrite its own file: ExitInstance hands
 * that to a batch, and the start with "-r" that follows checks the result.
 */
#include "orlenta/OrlentaApp.h"

#include <memory>

#include "orlenta/Checksum.h"
#include "orlenta/FileOps.h"
#include "orlenta/OrlentaMessages.h"
#include "orlenta/OrlentaDlg.h"
#include "orlenta/SelfReplace.h"
#include "orlenta/UpdateLog.h"
#include "orlenta/res/resource.h"
#include "platform/classlib/win/DataProtection.h"

const char kOrlentaTitle[] = "Vantelo在线升级";

namespace {

COrlentaApp theApp;

const int kKvTextLimit = 127;

CString ReadKv(const CString& path, const char* section, const char* key, const char* def) {
  // A longer value is cut to 127 bytes, with the last byte kept for the terminator.
  char buf[kKvTextLimit + 1] = {};
  ::GetPrivateProfileStringA(section, key, def, buf, sizeof(buf), path);
  return CString(buf);
}

}  // namespace

COrlentaApp& GetOrlentaApp() { return theApp; }

// Flags other than these two, and file names, keep the meaning the base class gives them.
void COrlentaCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
  if (bFlag && lstrcmpiA(pszParam, "a") == 0) {
    m_bInteractive = TRUE;
  } else if (bFlag && lstrcmpiA(pszParam, "r") == 0) {
    m_bRestarted = TRUE;
  } else {
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
  }
}

COrlentaApp::COrlentaApp() : CWinApp("VtlUpdate") {}

CString COrlentaApp::WorkingDirectory() {
  char dir[MAX_PATH + 1] = {};
  ::GetCurrentDirectoryA(MAX_PATH, dir);
  return CString(dir);
}

// The full path matters to the profile functions: they look for a bare file name in the Windows
// directory, not in the current one.
CString COrlentaApp::InWorkingDirectory(const char* name) {
  CString path;
  path.Format("%s\\%s", (LPCTSTR)WorkingDirectory(), name);
  return path;
}

// A dialog titled as ours that holds our check button: a message box that shares
// the title is not the upgrader.
HWND FindRunningUpgrader() {
  // Carries the result out through the LPARAM, since a lambda that captured variables could not be
  // passed as a callback pointer. Hidden windows are enumerated too, so a quiet instance is found.
  struct Ctx {
    HWND found;
  } ctx = {nullptr};
  ::EnumWindows(
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        char title[64] = {};
        ::GetWindowTextA(h, title, sizeof(title));
        if (lstrcmpA(title, kOrlentaTitle) == 0 && ::GetDlgItem(h, IDC_CHECK_NOW) != nullptr) {
          ((Ctx*)l)->found = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

BOOL COrlentaApp::InitInstance() {
  ParseCommandLine(m_cmdInfo);
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);

  char module[MAX_PATH + 1] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  m_strProfilePath = module;
  int dot = m_strProfilePath.ReverseFind('.');
  int slash = m_strProfilePath.ReverseFind('\\');
  // A dot counts as the start of the extension only after the last backslash. "C:\app\orlenta.exe"
  // becomes "C:\app\orlenta.ini", while "C:\app.v2\orlenta" has its dot at 6 and its slash at 9
  // and just gains ".ini".
  if (dot > slash) m_strProfilePath = m_strProfilePath.Left(dot);
  m_strProfilePath += ".ini";
  // Must precede LoadUpgradeServers, whose profile calls read this file.
  m_pszProfileName = m_strProfilePath;

  BuildCrcTable();
  LoadUpgradeServers();

  // Asked before our own dialog exists, which the search would otherwise find. The message is
  // posted, so this process leaves without waiting for the other one.
  if (HWND running = FindRunningUpgrader()) {
    ::PostMessageA(running, m_cmdInfo.m_bInteractive ? WM_ORL_SECOND_INTERACTIVE : WM_ORL_SECOND_QUIET, 0, 0);
    return FALSE;
  }
  // Done before the dialog opens, because its first check hands the failed checksum on to the
  // worker.
  if (m_cmdInfo.m_bRestarted) CheckSelfReplacement();

  COrlentaDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // dlg is a local object, so the framework must not keep a pointer to it.
  m_pMainWnd = nullptr;
  m_upgradeServers.clear();
  m_dataServers.clear();
  // FALSE keeps the framework from entering a message loop of its own; DoModal has already run
  // one.
  return FALSE;
}

int COrlentaApp::ExitInstance() {
  // Set by the dialog when a run has staged a new copy of this program.
  if (m_bSelfUpdatePending) WriteSelfReplaceBatch();
  return CWinApp::ExitInstance();
}

CString COrlentaApp::ProgramFile() {
  char module[MAX_PATH + 1] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  return CString(module);
}

// The profile entry lets later starts know the checksum, as LoadSettings reads it back and each
// upgrade run receives it.
void COrlentaApp::MarkSelfReplacementFailed(const CString& stagedCrc) {
  WriteUpdateLog("替换 %s 失败", (LPCTSTR)ProgramFile());
  m_strSelfFailedCrc = stagedCrc;
  WriteProfileString("UPDATE", "SelfFailedCRC", stagedCrc);
}

// The batch lies in the user's temporary folder under a name of its own; it
// copies the staged copy the runs wrote over this very program file.
void COrlentaApp::WriteSelfReplaceBatch() {
  CString program = ProgramFile();
  CString staged = InWorkingDirectory("UPGRADE\\orlenta.exe");
  CString stagedCrc;
  if (!FileChecksum(staged, stagedCrc)) return;
  // A read-only program file cannot take the copy; the batch would only restart
  // the old program.
  if (IsReadOnlyFile(program)) {
    MarkSelfReplacementFailed(stagedCrc);
    return;
  }
  char temp[MAX_PATH + 1] = {};
  if (::GetTempPathA(MAX_PATH, temp) == 0) return;
  CString batch;
  // No separator after the first %s: GetTempPath returns a path that ends in a backslash.
  batch.Format("%sorlenta-upgrade-%lu-%lu.bat", temp, ::GetCurrentProcessId(), ::GetTickCount());
  // CREATE_NEW fails when the name is already taken, so an existing file is not written over.
  HANDLE file = ::CreateFileA(batch, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string text = SelfReplaceBatch(staged.str(), program.str(), WorkingDirectory().str());
  DWORD written = 0;
  // A short write counts as a failure too: a batch cut off midway must not be run.
  BOOL ok = ::WriteFile(file, text.data(), (DWORD)text.size(), &written, nullptr) && written == text.size();
  ::CloseHandle(file);
  if (!ok) {
    ::DeleteFileA(batch);
    return;
  }
  CString command;
  command.Format("cmd.exe /c \"%s\"", (LPCTSTR)batch);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi = {};
  // Created suspended, so that its priority is lowered before it executes anything. The command
  // line is passed as a writable buffer, which is why each way out releases it.
  if (!::CreateProcessA(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | IDLE_PRIORITY_CLASS,
                        nullptr, temp, &si, &pi)) {
    command.ReleaseBuffer();
    ::DeleteFileA(batch);
    return;
  }
  command.ReleaseBuffer();
  // This process finishes its exit ahead of the batch.
  ::SetThreadPriority(pi.hThread, THREAD_PRIORITY_IDLE);
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  ::CloseHandle(pi.hProcess);
  ::ResumeThread(pi.hThread);
  ::CloseHandle(pi.hThread);
}

// Started again by the batch: the staged copy is gone when the copy took.
void COrlentaApp::CheckSelfReplacement() {
  CString staged = InWorkingDirectory("UPGRADE\\orlenta.exe");
  CString stagedCrc, programCrc;
  if (!FileChecksum(staged, stagedCrc)) {
    WriteUpdateLog("替换 %s 成功", (LPCTSTR)ProgramFile());
    return;
  }
  // Equal checksums mean that the copy took and only the deletion of the staged file did not, so
  // that is made up for here.
  if (FileChecksum(ProgramFile(), programCrc) && programCrc == stagedCrc) {
    ::DeleteFileA(staged);
    return;
  }
  MarkSelfReplacementFailed(stagedCrc);
}

void COrlentaApp::BuildCrcTable() { ::BuildCrcTable(m_crcTable); }

uint32_t COrlentaApp::Crc32(const void* bytes, size_t length) const { return ::Crc32(bytes, length); }

void COrlentaApp::LoadSettings() {
  CString kv = InWorkingDirectory("kv.ini");
  int kvUseProxy = (int)::GetPrivateProfileIntA("Setting", "UseProxy", 0, kv);
  m_strArea = ReadKv(kv, "Setting", "area", "上海");
  CString kvProxyIp = ReadKv(kv, "Proxy", "ProxyIP", "");
  CString kvProxyUser = ReadKv(kv, "Proxy", "ProxyUsr", "");
  CString kvProxyPass = ReadKv(kv, "Proxy", "ProxyPwd", "");
  int kvProxyType = (int)::GetPrivateProfileIntA("Proxy", "ProxyType", 1, kv);
  int kvProxyPort = (int)::GetPrivateProfileIntA("Proxy", "ProxyPort", 0, kv);

  // Each kv.ini value is passed as the default, so it counts only when the profile lacks the key.
  m_nUseProxy = (int)GetProfileInt("SETTING", "UseProxy", kvUseProxy);
  m_strProxyServer = GetProfileString("SETTING", "ProxyServer", kvProxyIp);
  // The port from kv.ini is used only with proxy type 0. ProxyType=0 with ProxyPort=8080 gives
  // 8080; ProxyType=1 with the same port gives 21.
  m_nProxyPort = (int)GetProfileInt("SETTING", "ProxyPort", kvProxyType != 0 ? 21 : kvProxyPort);
  m_strProxyUser = GetProfileString("SETTING", "ProxyUser", kvProxyUser);
  // A key that is there, even empty, overrides kv.ini; one that is missing does not.
  const char kMissing[] = "\x01";
  CString stored = GetProfileString("SETTING", "ProxyPass", kMissing);
  // Only the profile's password is stored protected; the one from kv.ini is used as it stands.
  m_strProxyPass = stored == kMissing ? kvProxyPass : UnprotectText(stored);
  m_strProtocol = GetProfileString("SETTING", "Protocol", kvProxyType == 0 && kvUseProxy == 1 ? "HTTP" : "FTP");
  // The dialog compares with "FTP" exactly, so a profile entry "ftp" must be raised first.
  m_strProtocol.MakeUpper();
  m_strAnonymousPass = GetProfileString("SETTING", "AnonymousPass", "user@vtl.cn");
  m_nStatus = (int)GetProfileInt("UPDATE", "Status", 0);
  m_nLastDate = (int)GetProfileInt("UPDATE", "LastDate", 0);
  m_strSelfFailedCrc = GetProfileString("UPDATE", "SelfFailedCRC", "");
}

void COrlentaApp::ReadServers(const char* section, std::vector<UpgradeServer>& servers) {
  std::unique_ptr<CProfileReader> ini(NewPrivateProfileReader(InWorkingDirectory("autoupdate.ini")));
  std::vector<CString> refused;
  // Needs the protocol and the anonymous password, so LoadSettings has to run before this.
  ReadServerList(*ini, section, m_strProtocol, m_strAnonymousPass, servers, refused);
  for (const CString& line : refused) WriteUpdateLog("%s", (LPCTSTR)line);
}

void COrlentaApp::LoadUpgradeServers() {
  LoadSettings();
  // Taken as it stands; the dialog bounds the minutes when it sets the timer.
  m_nDelay = (int)::GetPrivateProfileIntA("Time", "Delay", 30, InWorkingDirectory("autoupdate.ini"));
  ReadServers("Server", m_upgradeServers);
}

void COrlentaApp::LoadAdServers() {
  LoadSettings();
  m_nDataDelay = (int)::GetPrivateProfileIntA("Time", "ADDelay", 15, InWorkingDirectory("autoupdate.ini"));
  ReadServers("ADServer", m_dataServers);
}

// Both copies are needed: the next LoadSettings overwrites m_nStatus with what the profile holds.
void COrlentaApp::WriteStatus(int status) {
  m_nStatus = status;
  WriteProfileInt("UPDATE", "Status", status);
}

void COrlentaApp::WriteLastDate(int yyyymmdd) {
  m_nLastDate = yyyymmdd;
  WriteProfileInt("UPDATE", "LastDate", yyyymmdd);
}
