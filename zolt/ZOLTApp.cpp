#include "zolt/ZOLTApp.h"

#include "market/MarketTag.h"
#include "market/SecurityList.h"
#include "zolt/AppConfig.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/OverlaySecurity.h"
#include "zolt/views/SListView.h"

namespace {
class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
}  // namespace

BEGIN_MESSAGE_MAP(CZOLTApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT_ZOLT, OnAppAbout)
  ON_COMMAND(ID_FOREX_QUOTES, OnForexQuotes)
  ON_COMMAND(ID_SHANGHAI_FUTURES, OnShanghaiFutures)
  ON_COMMAND(ID_DALIAN_FUTURES, OnDalianFutures)
  ON_COMMAND(ID_ZHENGZHOU_FUTURES, OnZhengzhouFutures)
  ON_COMMAND(ID_CUSTOM_GROUP, OnCustomGroup)
  ON_COMMAND(ID_HISTORY_LIST, OnHistoryList)
  ON_UPDATE_COMMAND_UI(ID_HISTORY_LIST, OnUpdateHistoryList)
  ON_COMMAND(ID_F10_TEXT, OnF10Text)
  ON_UPDATE_COMMAND_UI(ID_F10_TEXT, OnUpdateF10Text)
  ON_COMMAND(ID_DOLLAR_INDEX, OnDollarIndex)
  ON_COMMAND(ID_MULTI_VIEW, OnMultiView)
  ON_COMMAND(ID_PRINT_SETUP, OnPrintSetup)
END_MESSAGE_MAP()

CZOLTApp::CZOLTApp() : m_pDocument(nullptr), m_hInstanceMutex(nullptr), m_pOverlayRecord(nullptr) {}

CZOLTDoc* CZOLTApp::CreateDocument() {
  CObject* pObject = RUNTIME_CLASS(CZOLTDoc)->CreateObject();
  CZOLTDoc* pDoc = pObject != nullptr ? DYNAMIC_DOWNCAST(CZOLTDoc, pObject) : nullptr;
  if (pDoc == nullptr || !pDoc->OnNewDocument()) {
    delete pObject;
    return nullptr;
  }
  return pDoc;
}

BOOL CZOLTApp::InitInstance() {
  // The overlay indicator's record lives for the whole run, from before anything
  // can ask for it until exit, also when start-up fails.
  if (m_pOverlayRecord == nullptr) {
    m_pOverlayRecord = new COverlaySecurity;
    SetOverlayRecord(m_pOverlayRecord);
  }
  // The outside quote libraries use sockets; the terminal opens none itself.
  if (!AfxSocketInit()) {
    AfxMessageBox(IDS_SOCKETS_INIT_FAILED);
    return FALSE;
  }
  AfxEnableControlContainer();
  // The grids' clipboard and drag and drop; the clipboard is flushed when OLE
  // ends after the message loop, so copied text outlives the program.
  AfxOleInit();
  // A missing or unreadable settings file, or a missing ini file, leaves the defaults.
  GetAppSettings().Load();
  GetAppConfig().Load();
  SetRegistryKey("VTL ZOLT");
  LoadStdProfileSettings(4);

  CZOLTDoc* pDoc = CreateDocument();
  if (pDoc == nullptr) {
    AfxMessageBox(IDS_START_FAILED, MB_ICONINFORMATION);
    return FALSE;
  }
  pDoc->m_bAutoDelete = FALSE;
  CString title;
  title.LoadString(IDS_APP_TITLE);
  pDoc->SetTitle(title);
  m_pDocument = pDoc;

  // A frame that fails to load has deleted itself.
  CMainFrame* pFrame = new CMainFrame;
  if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
    AfxMessageBox(IDS_START_FAILED, MB_ICONINFORMATION);
    delete m_pDocument;
    m_pDocument = nullptr;
    return FALSE;
  }
  m_pMainWnd = pFrame;

  m_hInstanceMutex = ::CreateMutexA(nullptr, FALSE, "ZOLTINSTANCE");
  if (m_hInstanceMutex != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS) {
    // The hidden frame's timers would open the server selection behind the message.
    pFrame->KillTimer(1);
    pFrame->KillTimer(2);
    AfxMessageBox("Vantelo外汇、期货程序已经在运行！");
    return FALSE;
  }

  m_pDocument->ShowView(RUNTIME_CLASS(CSListView));

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!ProcessShellCommand(cmdInfo)) return FALSE;

  pFrame->ShowWindow(SW_SHOWMAXIMIZED);
  pFrame->UpdateWindow();
  return TRUE;
}

int CZOLTApp::ExitInstance() {
  GetFeedAdapter().Disconnect();
  if (m_pDocument != nullptr) {
    m_pDocument->OnCloseDocument();
    delete m_pDocument;
    m_pDocument = nullptr;
  }
  if (m_hInstanceMutex != nullptr) {
    ::CloseHandle(m_hInstanceMutex);
    m_hInstanceMutex = nullptr;
  }
  if (m_pOverlayRecord != nullptr) {
    SetOverlayRecord(nullptr);
    delete m_pOverlayRecord;
    m_pOverlayRecord = nullptr;
  }
  return CWinApp::ExitInstance();
}

void CZOLTApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

void CZOLTApp::ShowQuoteGroup(MarketTag group) {
  if (m_pDocument == nullptr) return;
  m_pDocument->ShowView(RUNTIME_CLASS(CSListView));
  // The list rebuilds its rows only in the active frame, which ShowView has just made it.
  if (CSListView* pList = GetQuoteListView()) pList->SelectGroup(group);
}

void CZOLTApp::OnForexQuotes() { ShowQuoteGroup(kMarketJZWH); }
void CZOLTApp::OnShanghaiFutures() { ShowQuoteGroup(kMarketSHQH); }
void CZOLTApp::OnDalianFutures() { ShowQuoteGroup(kMarketDLQH); }
void CZOLTApp::OnZhengzhouFutures() { ShowQuoteGroup(kMarketZZQH); }
void CZOLTApp::OnCustomGroup() { ShowQuoteGroup(kMarketSELF); }

void CZOLTApp::OnHistoryList() {
  if (m_pDocument != nullptr) m_pDocument->ShowView(GetViewClass(ZoltView::kHistoryList));
}

void CZOLTApp::OnUpdateHistoryList(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_pDocument != nullptr && IsViewOf(m_pDocument->GetActiveView(), ZoltView::kHistoryList));
}

void CZOLTApp::OnF10Text() {
  if (m_pDocument != nullptr) m_pDocument->ShowView(GetViewClass(ZoltView::kF10));
}

void CZOLTApp::OnUpdateF10Text(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_pDocument != nullptr && IsViewOf(m_pDocument->GetActiveView(), ZoltView::kF10));
}

void CZOLTApp::OnDollarIndex() { ShowRealTimeByCode("1414"); }

void CZOLTApp::OnMultiView() {
  if (m_pDocument != nullptr) m_pDocument->ShowView(GetViewClass(ZoltView::kMulti));
}

void CZOLTApp::OnPrintSetup() { OnFilePrintSetup(); }
