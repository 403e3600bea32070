/*
 * Lets the user walk a tree of indicators and edit the parameters of the selected one. Each
 * indicator's tree item carries its id; a selection change first runs LeavePage, which stores the
 * open page or vetoes the move, and then OnSelChanged builds the next page over the live indicator
 * set. Values therefore reach the set page by page, while OnOK writes the settings out and redraws
 * the views. m_pPage is either null or a page whose window was created.
 */
#include "zolt/IndicatorParamDlg.h"

#include "indicators/IndicatorNames.h"
#include "indicators/IndicatorTable.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"

namespace {
constexpr int kFirstBasic = kIndicatorMA;
constexpr int kLastBasic = kIndicatorARBR;
constexpr int kCategoryImage = 0;
constexpr int kIndicatorImage = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CIndicatorParamDlg, CDialog)
  ON_NOTIFY(TVN_SELCHANGINGA, IDC_PARAM_TREE, OnSelChanging)
  ON_NOTIFY(TVN_SELCHANGEDA, IDC_PARAM_TREE, OnSelChanged)
  ON_BN_CLICKED(IDC_PARAM_ALL_DEFAULTS, OnRestoreAllDefaults)
END_MESSAGE_MAP()

CIndicatorParamDlg::CIndicatorParamDlg(CWnd* pParent)
    : CDialog(IDD_INDICATOR_PARAMS, pParent), m_pPage(nullptr), m_nInitialId(0) {}

CIndicatorParamDlg::~CIndicatorParamDlg() { DeletePage(); }

void CIndicatorParamDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PARAM_TREE, m_tree);
}

BOOL CIndicatorParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_imageList.Create(IDB_INDICATOR_TREE, 16, 1, RGB(0, 255, 0));
  m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);

  HTREEITEM root = TVI_ROOT, initial = nullptr, bollRoot = nullptr;
  CString previous;
  for (int id = kFirstBasic; id <= kLastBasic; ++id) {
    CString category = GetIndicatorCategory(id);
    // An id with an empty category goes under the heading inserted last, or at the top level when
    // there is none yet.
    if (!category.IsEmpty() && category != previous)
      root = m_tree.InsertItem(category, kCategoryImage, kCategoryImage);
    previous = category;
    HTREEITEM item = m_tree.InsertItem(GetIndicatorFullName(id), kIndicatorImage, kIndicatorImage, root);
    m_tree.SetItemData(item, (DWORD_PTR)id);
    if (id == m_nInitialId) initial = item;
    if (id == kIndicatorBOLL) bollRoot = root;
  }
  // Selecting an item in code also sends TVN_SELCHANGED, so the first page opens from here.
  if (initial != nullptr) {
    HTREEITEM parent = m_tree.GetParentItem(initial);
    if (parent != nullptr) m_tree.Expand(parent, TVE_EXPAND);
    m_tree.SelectItem(initial);
  } else if (bollRoot != nullptr && bollRoot != TVI_ROOT) {
    m_tree.Expand(bollRoot, TVE_EXPAND);
    m_tree.SelectItem(m_tree.GetChildItem(bollRoot));
  }
  m_tree.SetFocus();
  return FALSE;  // the focus is set
}

BOOL CIndicatorParamDlg::LeavePage() {
  if (m_pPage == nullptr) return TRUE;
  if (!m_pPage->Exchange(TRUE)) {
    if (!m_pPage->RefusalShown()) AfxMessageBox(IDS_PARAM_INVALID, MB_ICONINFORMATION);
    return FALSE;
  }
  // IDOK runs the page's own OnOK synchronously, so the page is still alive for it and DeletePage
  // comes after.
  m_pPage->SendMessage(WM_COMMAND, IDOK, 0);
  DeletePage();
  return TRUE;
}

void CIndicatorParamDlg::DeletePage() {
  delete m_pPage;
  m_pPage = nullptr;
}

// A nonzero result makes the tree keep its present selection, so a refused page stays open with
// its text.
void CIndicatorParamDlg::OnSelChanging(NMHDR*, LRESULT* pResult) {
  *pResult = LeavePage() ? 0 : 1;
}

void CIndicatorParamDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const NMTREEVIEWA* nm = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
  const int id = (int)nm->itemNew.lParam;
  DeletePage();  // none is open here; a change that skipped the question leaves nothing behind
  CIndicatorParamPage* page = CIndicatorParamPage::New(id, GetAppSettings().GetIndicatorSet());
  if (page != nullptr) {
    if (page->Create(page->m_lpszTemplateName, this)) {
      ::SetWindowPos(page->m_hWnd, nullptr, kPageLeft, kPageTop, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      m_pPage = page;
    } else {
      delete page;
    }
  }
  m_tree.SetFocus();
}

void CIndicatorParamDlg::OnRestoreAllDefaults() {
  GetAppSettings().GetIndicatorSet().SetDefaultsAll();
  // Without this reload, leaving the page would store its old fields over the defaults.
  if (m_pPage != nullptr) m_pPage->Exchange(FALSE);
}

void CIndicatorParamDlg::OnOK() {
  if (!LeavePage()) return;
  GetAppSettings().Save();
  if (CZOLTDoc* doc = GetAppDocument()) doc->UpdateAllViews(nullptr);
  EndDialog(IDOK);
}

// Only the open page's edits are dropped; values stored by pages already left stay in the set.
void CIndicatorParamDlg::OnCancel() {
  DeletePage();
  CDialog::OnCancel();
}
