// The application object, its message loop, message boxes and the command line.
#pragma once

#include <functional>
#include <vector>

#include "platform/classlib/win/Wnd.h"

// Standard command ids of the class library.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP 0xE146
#define ID_NEXT_PANE 0xE150
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001

class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
  CCommandLineInfo();
  ~CCommandLineInfo() override {}
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
  BOOL m_bShowSplash;
  BOOL m_bRunEmbedded;
  BOOL m_bRunAutomated;
  int m_nShellCommand;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
};

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  LPCTSTR m_pszAppName;
  LPCTSTR m_pszRegistryKey;
  LPCTSTR m_pszProfileName;
  LPCTSTR m_pszExeName;
  HINSTANCE m_hInstance;
  LPTSTR m_lpCmdLine;
  int m_nCmdShow;
  CWnd* m_pMainWnd;
  MSG m_msgCur;

  virtual BOOL InitInstance() { return TRUE; }
  // Also runs when InitInstance failed.
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  CWnd* GetMainWnd() { return m_pMainWnd; }

  // The profile: in the registry under HKCU\Software\<key>\<application name>
  // once SetRegistryKey was called; otherwise the ini file m_pszProfileName names
  // (the application keeps that text alive).
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  const std::vector<CString>& GetRecentFiles() const { return m_recentFiles; }

  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // The standard actions; documents come without templates here, so opening or
  // printing a named file fails.
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  virtual void OnFileNew() {}
  virtual class CDocument* OpenDocumentFile(LPCTSTR) { return nullptr; }

  void OnFilePrintSetup();
  void OnAppExit();
  BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
  HGLOBAL m_hDevMode;
  HGLOBAL m_hDevNames;

  HICON LoadIcon(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }

 protected:
  CString m_strAppName;
  CString m_strRegistryKey;
  CString m_strExeName;
  UINT m_nMaxMRU;
  std::vector<CString> m_recentFiles;
  BOOL UsesIniProfile() const;
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);

  // The program's or library's file name, and the application name when none was given.
  void TakeModuleName(HINSTANCE hInstance);
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
  friend BOOL AfxLibraryAttach(HINSTANCE);
  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// ---- library mode: the application object of a plug-in library ----
// The library's DllMain (classlib_libmain) calls these: the object takes the
// library's instance and name, InitInstance runs when the library is loaded (a
// failure refuses the load) and ExitInstance when it is unloaded. There is no
// message loop of its own: modal dialogs run their loops on the host's thread.
BOOL AfxLibraryAttach(HINSTANCE hInstance);
void AfxLibraryDetach();
BOOL AfxIsLibrary();

// One message through PreTranslateMessage (target window, then each parent up to
// the main window), then translated and dispatched. FALSE on WM_QUIT.
BOOL AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* pMsg);
BOOL AfxWalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
int AfxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

BOOL AfxSocketInit(void* lpwsaData = nullptr);
void AfxEnableControlContainer();
BOOL AfxIsControlContainerEnabled();

// ---- test mode: switched on by test harnesses only, never by users ----
// Message boxes record their text and answer at once (the queued answer, else the
// first button of their type); modal loops run the handler once they are idle.
void AfxSetTestMode(BOOL bOn);
BOOL AfxIsTestMode();
void AfxTestQueueAnswer(int nAnswer);
const std::vector<CString>& AfxTestRecordedMessages();
void AfxTestClearRecordedMessages();
void AfxSetModalTestHandler(std::function<void(CWnd* pModal)> handler);
// Runs the handler for a modal window that has become idle; TRUE when one ran.
BOOL AfxRunModalTestHandler(CWnd* pModal);
