/*
 * Runs a program around one CWinApp object, which its constructor puts in g_pApp for the free
 * functions to find. AfxWinMain sets the start values, calls InitInstance and then Run, which
 * alternates idle work and message pumping until WM_QUIT leads to ExitInstance; the library
 * functions do the same without the loop. Settings go to the registry or an ini file, as
 * UsesIniProfile decides at each call. Message boxes end in AfxShowMessageBox, where test mode
 * answers instead of the user. The socket header stands first because windows.h would otherwise
 * bring in the older winsock.h, which clashes with it.
 */
#include <winsock2.h>

#include "platform/classlib/win/WinApp.h"

#include <commdlg.h>

#include <deque>

#include "platform/classlib/win/Gdi.h"
#include "platform/classlib/win/Menu.h"
#include "platform/classlib/win/Ole.h"

namespace {
// Null before the application object is constructed and after it is destroyed, so the functions
// here test it before use.
CWinApp* g_pApp = nullptr;
BOOL g_bControlContainer = FALSE;

// What test mode keeps between calls: answers are used up from the front, while recorded texts
// stay until they are cleared by a call of their own.
struct TestMode {
  BOOL on = FALSE;
  std::deque<int> answers;
  std::vector<CString> recorded;
  std::function<void(CWnd*)> modalHandler;
};
TestMode& Test() {
  // Built at the first call, so it is ready even for code that runs in constructors of other
  // static objects.
  static TestMode t;
  return t;
}

// The answer a user gives most often: the first button of the box's type.
int FirstButton(UINT nType) {
  switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}
}  // namespace

// ---- test mode ----

void AfxSetTestMode(BOOL bOn) {
  Test().on = bOn;
  // Switching off drops unused answers and the handler, so that they do not reach a later test;
  // the recorded messages stay readable.
  if (!bOn) {
    Test().answers.clear();
    Test().modalHandler = nullptr;
  }
}
BOOL AfxIsTestMode() { return Test().on; }
void AfxTestQueueAnswer(int nAnswer) { Test().answers.push_back(nAnswer); }
const std::vector<CString>& AfxTestRecordedMessages() { return Test().recorded; }
void AfxTestClearRecordedMessages() { Test().recorded.clear(); }
void AfxSetModalTestHandler(std::function<void(CWnd*)> handler) { Test().modalHandler = std::move(handler); }

BOOL AfxRunModalTestHandler(CWnd* pModal) {
  // FALSE tells the caller that nothing stood in for the modal window, because test mode is off or
  // no handler is set.
  if (!Test().on || !Test().modalHandler) return FALSE;
  Test().modalHandler(pModal);
  return TRUE;
}

int AfxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  if (Test().on) {
    Test().recorded.push_back(CString(lpszText));
    // An empty queue is no error. With IDNO queued once, a first MB_YESNO box returns IDNO and a
    // second one IDYES.
    if (Test().answers.empty()) return FirstButton(nType);
    int answer = Test().answers.front();
    Test().answers.pop_front();
    return answer;
  }
  return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nType);
}

// ---- application ----

CWinApp* AfxGetApp() { return g_pApp; }
CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }
// Gives an empty string rather than null, so callers can pass the result on as text without a
// test.
LPCTSTR AfxGetAppName() { return g_pApp && g_pApp->m_pszAppName ? g_pApp->m_pszAppName : ""; }

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_pszExeName(nullptr),
      m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL), m_pMainWnd(nullptr), m_msgCur(),
      m_hDevMode(nullptr), m_hDevNames(nullptr), m_nMaxMRU(0) {
  if (lpszAppName != nullptr) {
    m_strAppName = lpszAppName;
    // The pointer refers to the text held by m_strAppName, so a change of that string must be
    // followed by setting the pointer again, as TakeModuleName does.
    m_pszAppName = m_strAppName;
  }
  g_pApp = this;
}

CWinApp::~CWinApp() {
  if (m_hDevMode) ::GlobalFree(m_hDevMode);
  if (m_hDevNames) ::GlobalFree(m_hDevNames);
  // If another application object was constructed later, g_pApp belongs to that one and must stay.
  if (g_pApp == this) g_pApp = nullptr;
}

int CWinApp::ExitInstance() {
  // The limit is 0 unless LoadStdProfileSettings set one, so a program without a recent-file list
  // writes nothing here.
  if (m_nMaxMRU != 0) SaveStdProfileSettings();
  // After Run the last message read is WM_QUIT, whose wParam is the code given to PostQuitMessage.
  // If no message was ever read, m_msgCur is still zeroed and the result is 0.
  return (int)m_msgCur.wParam;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
  static POINT ptLast = {-1, -1};
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // Windows also posts mouse moves when the pointer has not moved, for example after a window
    // changed beneath it. Counting those would start the idle work again without any input.
    if (pMsg->pt.x == ptLast.x && pMsg->pt.y == ptLast.y) return FALSE;
    ptLast = pMsg->pt;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;  // the caret's system timer
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // Idle work has two rounds: count 0 refreshes the command states and asks for more, count 1
  // drops the temporary wrappers and returns FALSE, which lets Run wait for messages.
  if (lCount <= 0) {
    // Control bars refresh their command states when the program goes idle.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && m_pMainWnd->IsWindowVisible())
      m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    return TRUE;
  }
  if (lCount == 1) {
    // Temporary wrapper objects end here, so a pointer to one must not be stored for use after the
    // program has been idle.
    CWnd::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
    CMenu::DeleteTempMap();
  }
  return FALSE;
}

BOOL CWinApp::PumpMessage() {
  // FALSE means that WM_QUIT was read; it stays in m_msgCur, where ExitInstance takes the exit
  // code from it.
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  // A message that was taken here must not be dispatched as well, or one key press would act
  // twice.
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

int CWinApp::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    // Idle rounds run only while the queue is empty. PM_NOREMOVE leaves a message that arrives in
    // place for PumpMessage.
    while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      // Only a message that may have changed something starts the rounds again from 0. After any
      // other bIdle stays FALSE, and the loop goes back to waiting in PumpMessage.
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return AfxPreTranslateMessage(pMsg); }

BOOL AfxWalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  // The walk goes from the window that has the message up through its parents, so a control is
  // asked before the dialog or frame around it.
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    // Windows without a lasting C++ object have no PreTranslateMessage to ask and are stepped
    // over.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // Tested after the call, so the stop window itself is still asked. With a null stop the walk
    // ends at the topmost window.
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == nullptr) return FALSE;  // thread messages
  CWnd* pMainWnd = AfxGetMainWnd();
  HWND hWndStop = pMainWnd ? pMainWnd->m_hWnd : nullptr;
  if (AfxWalkPreTranslateTree(hWndStop, pMsg)) return TRUE;
  // Windows outside the main frame (modeless pop-ups) still get its accelerators.
  if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    CWnd* pTop = pWnd ? pWnd->GetTopLevelParent() : nullptr;
    if (pTop != nullptr && pTop->m_hWnd != pMainWnd->m_hWnd) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL AfxPumpMessage() {
  // With an application object the message is read into its m_msgCur and passes its
  // PreTranslateMessage; without one a local message takes the same steps.
  if (g_pApp != nullptr) return g_pApp->PumpMessage();
  MSG msg;
  if (!::GetMessageA(&msg, nullptr, 0, 0)) return FALSE;
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  HWND hOwner = nullptr;
  // The last active popup is the dialog open over the main window, if there is one, so the box is
  // owned by that dialog and not by the window behind it. A hidden main window leaves the box
  // without an owner.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && ::IsWindowVisible(m_pMainWnd->m_hWnd))
    hOwner = ::GetLastActivePopup(m_pMainWnd->m_hWnd);
  // An icon chosen by the caller is kept. Otherwise the buttons decide: MB_YESNO gets the question
  // mark, MB_OK the exclamation mark, and MB_RETRYCANCEL stays without one.
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
      case MB_YESNO:
      case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
      default: break;
    }
  }
  return AfxShowMessageBox(hOwner, lpszPrompt, AfxGetAppName(), nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  if (g_pApp != nullptr) return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return AfxShowMessageBox(nullptr, lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  // A help id of -1 means that none was given, and the prompt's own id takes its place.
  return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

BOOL AfxSocketInit(void* lpwsaData) {
  WSADATA data;
  // A caller that passes null does not want the details, but WSAStartup needs a place to write
  // them.
  WSADATA* p = lpwsaData ? (WSADATA*)lpwsaData : &data;
  if (::WSAStartup(MAKEWORD(1, 1), p) != 0) return FALSE;
  static bool registered = false;
  if (!registered) {
    registered = true;
    atexit([] { ::WSACleanup(); });
  }
  return TRUE;
}

// We host no OLE controls of our own; dialogs that would carry them simply
// know that containment is on.
void AfxEnableControlContainer() { g_bControlContainer = TRUE; }
BOOL AfxIsControlContainerEnabled() { return g_bControlContainer; }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

void CWinApp::OnAppExit() {
  // Sent as a close request rather than a destroy, so the main window's WM_CLOSE handling can
  // still ask the user or refuse.
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg) {
  // The system is asked only while no printer is known. Later calls hand out the same handles, not
  // copies: they stay with this object, whose destructor frees them, so the caller must not.
  if (m_hDevNames == nullptr) {
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    // This flag returns the default printer without showing a dialog, and it requires both handles
    // to be null on entry, as they are in the zeroed structure.
    pd.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlgA(&pd)) return FALSE;
    m_hDevMode = pd.hDevMode;
    m_hDevNames = pd.hDevNames;
  }
  pPrintDlg->hDevMode = m_hDevMode;
  pPrintDlg->hDevNames = m_hDevNames;
  return TRUE;
}

void CWinApp::OnFilePrintSetup() {
  PRINTDLGA pd = {};
  pd.lStructSize = sizeof(pd);
  pd.hwndOwner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  pd.Flags = PD_PRINTSETUP;
  pd.hDevMode = m_hDevMode;
  pd.hDevNames = m_hDevNames;
  // The dialog may replace the handles it was given, so both are taken back. After a cancel the
  // members keep their values.
  if (::PrintDlgA(&pd)) {
    m_hDevMode = pd.hDevMode;
    m_hDevNames = pd.hDevNames;
  }
}

// ---- profile ----

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey;
  m_pszRegistryKey = m_strRegistryKey;
  // Takes the application name as it is now, so a name set later does not move the settings.
  // AfxWinMain and AfxLibraryAttach have it ready before InitInstance runs.
  m_pszProfileName = m_pszAppName;
}

HKEY CWinApp::GetAppRegistryKey() {
  if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
  CString path;
  path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
  HKEY hKey = nullptr;
  DWORD disp;
  // This call opens the key or creates it, so even a first read leaves an empty key behind. The
  // caller closes the returned handle.
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        &hKey, &disp) != ERROR_SUCCESS)
    return nullptr;
  return hKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  HKEY hApp = GetAppRegistryKey();
  if (hApp == nullptr) return nullptr;
  HKEY hSection = nullptr;
  DWORD disp;
  ::RegCreateKeyExA(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &hSection,
                    &disp);
  ::RegCloseKey(hApp);
  // The application key was only a step on the way and is closed either way. hSection is still
  // null if the section could not be opened; otherwise the caller closes it.
  return hSection;
}

// Without a registry key the profile is the ini file m_pszProfileName names (a
// full path; a bare name would land in the Windows folder).
BOOL CWinApp::UsesIniProfile() const { return m_pszRegistryKey == nullptr && m_pszProfileName != nullptr; }

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (UsesIniProfile()) return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
  HKEY h = GetSectionKey(lpszSection);
  if (h == nullptr) return nDefault;
  DWORD value = 0, type = 0, size = sizeof(value);
  LONG rc = ::RegQueryValueExA(h, lpszEntry, nullptr, &type, (LPBYTE)&value, &size);
  ::RegCloseKey(h);
  // A value of another type counts as missing, and so does one longer than four bytes, because the
  // query fails. A negative default comes back as unsigned: -1 as 4294967295.
  return rc == ERROR_SUCCESS && type == REG_DWORD ? value : (UINT)nDefault;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (UsesIniProfile()) {
    // The longest number, -2147483648, takes 11 characters and the terminator, so 16 bytes are
    // enough.
    char text[16];
    wsprintfA(text, "%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
  }
  HKEY h = GetSectionKey(lpszSection);
  if (h == nullptr) return FALSE;
  DWORD value = (DWORD)nValue;
  LONG rc = ::RegSetValueExA(h, lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

// The ini reader cuts a value to its buffer without saying so: the buffer grows
// until the value fits.
static CString ReadIniString(LPCTSTR section, LPCTSTR entry, LPCTSTR def, LPCTSTR file) {
  for (DWORD size = 256;; size *= 4) {
    std::vector<char> buf(size, 0);
    DWORD n = ::GetPrivateProfileStringA(section, entry, def ? def : "", buf.data(), size, file);
    // A cut value shows as n equal to size - 1: 255 characters in 256 bytes lead to a second read
    // with 1024, while 254 are returned at once. At 1048576 bytes the text is returned as it is,
    // which ends the loop.
    if (n + 1 < size || size >= (1u << 20)) return CString(buf.data(), (int)n);
  }
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  if (UsesIniProfile()) return ReadIniString(lpszSection, lpszEntry, lpszDefault, m_pszProfileName);
  HKEY h = GetSectionKey(lpszSection);
  CString result(lpszDefault);
  if (h == nullptr) return result;
  DWORD type = 0, size = 0;
  // The first query passes no buffer and learns only type and size; a value that is not a plain
  // string leaves the default in place.
  if (::RegQueryValueExA(h, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // The registry may hold a string without its terminator. The extra zeroed byte ends the text
    // in that case too.
    std::vector<char> buf(size + 1, 0);
    if (::RegQueryValueExA(h, lpszEntry, nullptr, &type, (LPBYTE)buf.data(), &size) == ERROR_SUCCESS)
      result = buf.data();
  }
  ::RegCloseKey(h);
  return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  // A null entry removes the section, a null value the entry, as in the registry.
  if (UsesIniProfile()) return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
  HKEY h = GetSectionKey(lpszSection);
  if (h == nullptr) return FALSE;
  LONG rc;
  if (lpszEntry == nullptr) {
    rc = ::RegDeleteValueA(h, nullptr);
  } else if (lpszValue == nullptr) {
    rc = ::RegDeleteValueA(h, lpszEntry);
    // An entry that is already gone is the state the caller asked for, so this counts as success.
    if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
  } else {
    // The length includes the terminator: "abc" is stored as 4 bytes.
    rc = ::RegSetValueExA(h, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, lstrlenA(lpszValue) + 1);
  }
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

static const char kRecentFileSection[] = "Recent File List";

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  m_nMaxMRU = nMaxMRU;
  m_recentFiles.clear();
  // Entries count from File1. Empty ones are skipped, so File1 and File3 alone give a list of two
  // names. The profile must be chosen before this call, since the names are read at once.
  for (UINT i = 1; i <= nMaxMRU; i++) {
    CString entry;
    entry.Format("File%u", i);
    CString name = GetProfileString(kRecentFileSection, entry, "");
    if (!name.IsEmpty()) m_recentFiles.push_back(name);
  }
}

void CWinApp::SaveStdProfileSettings() {
  for (UINT i = 1; i <= m_nMaxMRU; i++) {
    CString entry;
    entry.Format("File%u", i);
    // Slots past the end of the list are deleted by the null value. With a limit of 4 and two
    // files, File3 and File4 are removed, or their old names would come back at the next start.
    WriteProfileString(kRecentFileSection, entry, i <= m_recentFiles.size() ? (LPCTSTR)m_recentFiles[i - 1] : nullptr);
  }
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (m_nMaxMRU == 0) return;
  for (size_t i = 0; i < m_recentFiles.size(); i++) {
    // Compared without regard to case, as Windows treats file names. Taking out the old place
    // first makes a file opened again move to the front instead of appearing twice.
    if (lstrcmpiA(m_recentFiles[i], lpszPathName) == 0) {
      m_recentFiles.erase(m_recentFiles.begin() + i);
      break;
    }
  }
  m_recentFiles.insert(m_recentFiles.begin(), CString(lpszPathName));
  // The newest name is at the front, so the cut drops the one unused for longest.
  if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
}

// ---- command line ----

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL) {
  if (bFlag) {
    if (lstrcmpiA(pszParam, "pt") == 0) {
      m_nShellCommand = FilePrintTo;
    } else if (lstrcmpiA(pszParam, "p") == 0) {
      m_nShellCommand = FilePrint;
    } else if (lstrcmpiA(pszParam, "dde") == 0) {
      m_nShellCommand = FileDDE;
    } else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0) {
      m_nShellCommand = AppUnregister;
    } else if (lstrcmpiA(pszParam, "Embedding") == 0) {
      m_bRunEmbedded = TRUE;
      m_bShowSplash = FALSE;
    } else if (lstrcmpiA(pszParam, "Automation") == 0) {
      m_bRunAutomated = TRUE;
      m_bShowSplash = FALSE;
    }
    // A flag that matches none of the names is passed over without an error, and a flag is never
    // taken for a file name.
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = pszParam;
    // A bare file name means open, but it must not undo a command given before it: with "/p a.txt"
    // the command stays FilePrint.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  } else if (m_nShellCommand == FilePrintTo) {
    // After /pt the names fill up in order: "/pt a.txt P D O" gives file a.txt, printer P, driver
    // D and port O. Anything further is ignored.
    if (m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
    else if (m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
    else if (m_strPortName.IsEmpty()) m_strPortName = pszParam;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  for (int i = 1; i < __argc; i++) {
    const char* p = __argv[i];
    BOOL bFlag = FALSE;
    // Either mark makes a flag and is removed, so ParseParam sees "p" for both -p and /p.
    if (*p == '-' || *p == '/') {
      bFlag = TRUE;
      ++p;
    }
    rCmdInfo.ParseParam(p, bFlag, i == __argc - 1);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // A handler mapped for ID_FILE_NEW goes first, and OnFileNew runs only if there was none.
      // Whether a main window exists afterwards decides if the start succeeded.
      if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::AppUnregister:
      return FALSE;  // nothing is registered, and the program ends as it would after unregistering
    default:
      return TRUE;
  }
}

// ---- entry ----

namespace {
BOOL g_bLibrary = FALSE;

}  // namespace

void CWinApp::TakeModuleName(HINSTANCE hInstance) {
  CWinApp* pApp = this;
  char path[MAX_PATH] = {0};
  ::GetModuleFileNameA(hInstance, path, MAX_PATH);
  char* base = path;
  // CharNextA steps over whole characters, because in double-byte code pages the second byte of
  // one can have the value of a backslash.
  for (char* p = path; *p; p = ::CharNextA(p))
    if (*p == '\\' || *p == '/') base = p + 1;
  pApp->m_strExeName = base;
  int dot = pApp->m_strExeName.ReverseFind('.');
  // "tool.exe" becomes "tool". A name whose only dot is its first character stays whole.
  if (dot > 0) pApp->m_strExeName = pApp->m_strExeName.Left(dot);
  pApp->m_pszExeName = pApp->m_strExeName;
  // A name given to the constructor wins; otherwise the string resource is used, and the module's
  // name if there is none.
  if (pApp->m_pszAppName == nullptr) {
    if (!pApp->m_strAppName.LoadString(AFX_IDS_APP_TITLE)) pApp->m_strAppName = pApp->m_strExeName;
    pApp->m_pszAppName = pApp->m_strAppName;
  }
}

BOOL AfxIsLibrary() { return g_bLibrary; }

BOOL AfxLibraryAttach(HINSTANCE hInstance) {
  g_bLibrary = TRUE;
  CWinApp* pApp = AfxGetApp();
  // A library without an application object has nothing to start and still counts as attached.
  if (pApp == nullptr) return TRUE;
  pApp->m_hInstance = hInstance;
  pApp->TakeModuleName(hInstance);
  if (!pApp->InitInstance()) {
    // A refused start is wound up here in the same order as in AfxLibraryDetach: first the
    // application, then the window support.
    pApp->ExitInstance();
    AfxTermWindows();
    return FALSE;
  }
  return TRUE;
}

void AfxLibraryDetach() {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) pApp->ExitInstance();
  AfxTermWindows();
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return -1;
  pApp->m_hInstance = hInstance;
  pApp->m_lpCmdLine = lpCmdLine;
  pApp->m_nCmdShow = nCmdShow;
  // Must come before InitInstance, where SetRegistryKey may take over the application name.
  pApp->TakeModuleName(hInstance);
  if (!pApp->InitInstance()) {
    // A window made before the start failed would otherwise remain, as no message loop will run to
    // close it.
    if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
    // A start that failed ends with a failure code whatever the exit processing says.
    int rc = pApp->ExitInstance();
    AfxOleTerm();
    return rc != 0 ? rc : 1;
  }
  // Run returns what ExitInstance gave, so ExitInstance is not called a second time here.
  int rc = pApp->Run();
  AfxOleTerm();
  return rc;
}
