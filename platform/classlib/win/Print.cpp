/*
 * Obtains the device context of a print job and routes the job's document and page calls.
 * CPrintDialog::Run finds the context, through the system's dialog, from the default printer, or
 * in test mode from a queue of prepared answers. Contexts that record into a test metafile are
 * remembered in one shared set, and the job calls look there to decide between writing a comment
 * mark and calling the system. CPrintInfo owns a CPrintDialog, so the context lives as long as the
 * job's state unless AfxDeletePrintDC ends it through that dialog.
 */
#include "platform/classlib/win/Print.h"

#include <cstring>
#include <deque>
#include <set>

#include "platform/classlib/win/WinApp.h"

const char* const kNoPrinterMessage = "没有安装打印机，无法打印。";
const char* const kPrintStartFailedMessage = "打印作业无法开始。";

namespace {

// Shared by the whole program. Run takes one answer from the front for each dialog or default
// lookup, so answers are used in the order they were queued.
struct PrintTest {
  struct Answer {
    enum Kind { kMetafile, kSystem, kRefusing } kind;
    CString path;
  };
  std::deque<Answer> answers;
  int dialogs = 0;
  // Contexts that record into a test metafile; they are closed, not deleted.
  std::set<HDC> metafiles;
};
PrintTest& Test() {
  static PrintTest t;
  return t;
}

bool IsTestMetafile(HDC hDC) { return Test().metafiles.count(hDC) != 0; }

BOOL MarkJob(HDC hDC, const CString& text) {
  // The length leaves out the terminating null, so a reader of the metafile must go by the
  // comment's size and not look for an end mark.
  return ::GdiComment(hDC, (UINT)text.GetLength(), (const BYTE*)(LPCTSTR)text);
}

// A printer context from the device names and mode that a print dialog returned.
HDC CreateDCFromDeviceNames(HGLOBAL hDevNames, HGLOBAL hDevMode) {
  if (hDevNames == nullptr) return nullptr;
  const DEVNAMES* names = (const DEVNAMES*)::GlobalLock(hDevNames);
  if (names == nullptr) return nullptr;
  const char* base = (const char*)names;
  const DEVMODEA* mode = hDevMode != nullptr ? (const DEVMODEA*)::GlobalLock(hDevMode) : nullptr;
  // The offsets in DEVNAMES count characters from the start of the structure, which are bytes in
  // the ANSI form. A null mode leaves the driver at its own defaults. Both blocks stay locked
  // until the context exists, because the names and the mode point into them.
  HDC hDC = ::CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
  if (mode != nullptr) ::GlobalUnlock(hDevMode);
  ::GlobalUnlock(hDevNames);
  return hDC;
}

HWND DialogOwner(CWnd* pParent) {
  if (pParent != nullptr) return pParent->m_hWnd;
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr ? pMain->m_hWnd : ::GetActiveWindow();
}

}  // namespace

// ---------------------------------------------------------------- test mode

void AfxTestQueuePrintTarget(LPCTSTR lpszEmfPath) {
  Test().answers.push_back({lpszEmfPath != nullptr ? PrintTest::Answer::kMetafile : PrintTest::Answer::kSystem,
                            CString(lpszEmfPath)});
}

void AfxTestQueueRefusingPrinter() { Test().answers.push_back({PrintTest::Answer::kRefusing, CString()}); }

void AfxTestClearPrintTargets() {
  Test().answers.clear();
  Test().dialogs = 0;
}

int AfxTestPrintDialogCount() { return Test().dialogs; }

// ---------------------------------------------------------------- job calls

int AfxStartPrintDoc(HDC hDC, const DOCINFOA* pInfo) {
  if (IsTestMetafile(hDC)) {
    CString mark(kPrintMarkStartDoc);
    if (pInfo != nullptr && pInfo->lpszDocName != nullptr) mark += pInfo->lpszDocName;
    // StartDocA returns a job number above zero; 1 stands in for it here, so callers can test both
    // kinds of job alike.
    return MarkJob(hDC, mark) ? 1 : SP_ERROR;
  }
  return ::StartDocA(hDC, pInfo);
}

int AfxStartPrintPage(HDC hDC) {
  if (IsTestMetafile(hDC)) return MarkJob(hDC, kPrintMarkStartPage) ? 1 : SP_ERROR;
  return ::StartPage(hDC);
}

int AfxEndPrintPage(HDC hDC) {
  if (IsTestMetafile(hDC)) return MarkJob(hDC, kPrintMarkEndPage) ? 1 : SP_ERROR;
  return ::EndPage(hDC);
}

int AfxEndPrintDoc(HDC hDC) {
  if (IsTestMetafile(hDC)) return MarkJob(hDC, kPrintMarkEndDoc) ? 1 : SP_ERROR;
  return ::EndDoc(hDC);
}

int AfxAbortPrintDoc(HDC hDC) {
  if (IsTestMetafile(hDC)) return MarkJob(hDC, kPrintMarkAbortDoc) ? 1 : SP_ERROR;
  return ::AbortDoc(hDC);
}

void AfxDeletePrintDC(HDC hDC) {
  if (hDC == nullptr) return;
  if (IsTestMetafile(hDC)) {
    // Forgotten before it is closed: the system may reuse the handle's value for a later context,
    // which would then be taken for a test metafile.
    Test().metafiles.erase(hDC);
    HENHMETAFILE hEmf = ::CloseEnhMetaFile(hDC);
    if (hEmf != nullptr) ::DeleteEnhMetaFile(hEmf);  // the file stays
    return;
  }
  ::DeleteDC(hDC);
}

CRect AfxPrintPageRect(HDC hDC) {
  return CRect(0, 0, ::GetDeviceCaps(hDC, HORZRES), ::GetDeviceCaps(hDC, VERTRES));
}

// ---------------------------------------------------------------- CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_pd() {
  m_pParentWnd = pParentWnd;
  m_pd.lStructSize = sizeof(m_pd);
  // A setup-only dialog asks for no context, and Run counts it as a success without one.
  m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nCopies = 1;
  m_pd.nFromPage = m_pd.nToPage = 1;
  m_pd.nMinPage = 1;
  m_pd.nMaxPage = kPrintPagesUnknown;
}

CPrintDialog::~CPrintDialog() {
  AfxDeletePrintDC(m_pd.hDC);
  m_pd.hDC = nullptr;
}

BOOL CPrintDialog::Run(BOOL bDefaultOnly) {
  // The dialog can be run again, so the context of an earlier run is freed first and a failure
  // leaves m_pd.hDC null.
  AfxDeletePrintDC(m_pd.hDC);
  m_pd.hDC = nullptr;
  if (AfxIsTestMode()) {
    // Counted before the queue is looked at, so a request that cancels for want of an answer is
    // counted too.
    ++Test().dialogs;
    if (Test().answers.empty()) return FALSE;
    PrintTest::Answer answer = Test().answers.front();
    Test().answers.pop_front();
    if (answer.kind == PrintTest::Answer::kRefusing) {
      // The system starts no document on a memory context.
      m_pd.hDC = ::CreateCompatibleDC(nullptr);
      return m_pd.hDC != nullptr;
    }
    if (answer.kind == PrintTest::Answer::kMetafile) {
      // Recorded on the screen's measures; its frame is the whole page.
      HDC hScreen = ::GetDC(nullptr);
      // The sizes come in millimetres and the frame is in hundredths of one: a width of 320 mm
      // becomes 32000.
      CRect frame(0, 0, ::GetDeviceCaps(hScreen, HORZSIZE) * 100, ::GetDeviceCaps(hScreen, VERTSIZE) * 100);
      ::ReleaseDC(nullptr, hScreen);
      HDC hDC = ::CreateEnhMetaFileA(nullptr, answer.path, &frame, "ZOLT\0print\0");
      if (hDC == nullptr) return FALSE;
      Test().metafiles.insert(hDC);
      m_pd.hDC = hDC;
      return TRUE;
    }
    // The system's default printer, and never a dialog a test would wait on.
    bDefaultOnly = TRUE;
  }

  // The printer of the print setup, else the system's default; none at all
  // means there is nothing to print on.
  CWinApp* pApp = AfxGetApp();
  PRINTDLGA defaults = {};
  defaults.lStructSize = sizeof(defaults);
  // Without an application object there is nowhere to get a printer from, which is reported like a
  // missing printer.
  BOOL bHavePrinter = pApp != nullptr ? pApp->GetPrinterDeviceDefaults(&defaults) : FALSE;
  if (!bHavePrinter) {
    AfxMessageBox(kNoPrinterMessage, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (bDefaultOnly) {
    m_pd.hDC = CreateDCFromDeviceNames(defaults.hDevNames, defaults.hDevMode);
    if (m_pd.hDC == nullptr) AfxMessageBox(kNoPrinterMessage, MB_OK | MB_ICONEXCLAMATION);
    return m_pd.hDC != nullptr;
  }
  m_pd.hwndOwner = DialogOwner(m_pParentWnd);
  m_pd.hDevMode = defaults.hDevMode;
  m_pd.hDevNames = defaults.hDevNames;
  BOOL ok = ::PrintDlgA(&m_pd);
  // The dialog may hand back new handles in place of the application's.
  if (pApp != nullptr && (m_pd.hDevMode != nullptr || m_pd.hDevNames != nullptr)) {
    // Stored before the dialog's result is looked at, so that even after a cancel the application
    // does not keep handles the dialog has replaced.
    pApp->m_hDevMode = m_pd.hDevMode;
    pApp->m_hDevNames = m_pd.hDevNames;
  }
  if (!ok) {
    // The error code is zero when the user simply cancelled, so that case returns without a
    // message.
    DWORD error = ::CommDlgExtendedError();
    if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES)
      AfxMessageBox(kNoPrinterMessage, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // If the dialog returned no context of its own, one is made from the names and mode it chose. A
  // setup-only run does without.
  if (m_pd.hDC == nullptr && !(m_pd.Flags & PD_PRINTSETUP)) m_pd.hDC = CreateDCFromDeviceNames(m_pd.hDevNames, m_pd.hDevMode);
  return (m_pd.Flags & PD_PRINTSETUP) || m_pd.hDC != nullptr;
}

INT_PTR CPrintDialog::DoModal() { return Run(FALSE) ? IDOK : IDCANCEL; }

BOOL CPrintDialog::GetDefaults() { return Run(TRUE); }

// ---------------------------------------------------------------- CPrintInfo

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE)), m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE),
      m_nCurPage(1), m_nNumPreviewPages(1), m_lpUserData(nullptr) {
  SetMinPage(1);
  SetMaxPage(kPrintPagesUnknown);
}

// Deleting the dialog also frees the printer context, so nothing may draw on it after this object
// is gone.
CPrintInfo::~CPrintInfo() { delete m_pPD; }

UINT CPrintInfo::GetFromPage() const {
  // The dialog's page numbers count only when the user chose a range. With pages 3 to 5 chosen
  // this gives 3; otherwise the job starts at its minimum page, 1 unless a step changed it.
  return m_pPD->PrintRange() ? (UINT)m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const { return m_pPD->PrintRange() ? (UINT)m_pPD->m_pd.nToPage : GetMaxPage(); }
