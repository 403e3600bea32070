// A plug-in library built on the class library, loaded by the library-mode test.
#include "platform/classlib/win/tests/TestPlugin.h"

#include "platform/classlib/win/ClassLibWin.h"
#include "platform/classlib/win/tests/TestResources.h"

namespace {
BOOL g_initRan = FALSE;

class CPluginApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    g_initRan = TRUE;
    return TRUE;
  }
};
// Constructed while the library loads, before a caller can reach PluginReportOf.
CPluginApp thePluginApp;

class CPluginDlg : public CDialog {
 public:
  CPluginDlg() : CDialog(IDD_TEST_PLUGIN) {}
  CListCtrl m_list;
  // These results are kept in members because the window is gone when DoModal returns and the
  // report is filled.
  BOOL m_listWorks = FALSE;
  HWND m_owner = nullptr;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_TEST_PLUGIN_LIST, this);
    m_list.InsertColumn(0, "帐户列表", LVCFMT_LEFT, 100);
    m_listWorks = m_list.InsertItem(0, "甲") == 0 && m_list.GetItemText(0, 0) == "甲";
    m_owner = ::GetWindow(m_hWnd, GW_OWNER);
    // Posted, not sent, so the dialog closes from its own modal loop after OnInitDialog has
    // returned, and no user is needed.
    PostMessage(WM_COMMAND, IDOK);
    return TRUE;
  }
};
}  // namespace

extern "C" __declspec(dllexport) void __cdecl PluginReportOf(PluginReport* r) {
  r->instance = AfxGetInstanceHandle();
  r->resources = AfxGetResourceHandle();
  r->appInstance = AfxGetApp() ? AfxGetApp()->m_hInstance : nullptr;
  r->initInstanceRan = g_initRan;
  // lstrcpynA counts the terminator, so a longer name is cut to 63 characters in the 64-byte
  // field.
  lstrcpynA(r->appName, AfxGetAppName(), sizeof(r->appName));
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
  lstrcpynA(r->className, cls, sizeof(r->className));
  WNDCLASSA wc;
  r->classUnderLibrary = ::GetClassInfoA(AfxGetInstanceHandle(), cls, &wc);
  CString s;
  s.LoadString(IDS_TEST_PLUGIN);
  lstrcpynA(r->loadedString, s, sizeof(r->loadedString));
  CImageList images;
  // -1 marks a list that could not be created, apart from one that holds no images.
  r->imageCount = images.Create(IDB_TEST_TICKS, 16, 1, RGB(0, 0, 0)) ? images.GetImageCount() : -1;
  CPluginDlg dlg;
  r->modalResult = dlg.DoModal();
  r->listInTemplate = dlg.m_listWorks;
  r->modalOwner = dlg.m_owner;
}
