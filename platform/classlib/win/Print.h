// Printing: the print dialog, the state of one print job, and the place every
// print job takes its device context and its document and page calls from.
//
// Test harnesses (AfxSetTestMode) queue what the next print dialog answers: an
// enhanced metafile that records the whole job (pages are marked by comments
// in it, see AfxTestReadPrintJob's caller in tests), or the system's own
// default printer looked up without any dialog (under Wine there is none).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "platform/classlib/win/Dialog.h"
#include "platform/classlib/win/Gdi.h"

// The standard print dialog. Without a printer it tells the user and answers
// IDCANCEL, so no command ever reports a print that did not happen.
class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  ~CPrintDialog() override;

  // IDOK with the chosen printer's context in m_pd.hDC, else IDCANCEL.
  INT_PTR DoModal() override;
  // The default printer's context without a dialog; FALSE (after telling the
  // user) when there is none.
  BOOL GetDefaults();
  // The context belongs to the dialog and is freed with it.
  HDC GetPrinterDC() const { return m_pd.hDC; }

  int GetCopies() const { return (m_pd.Flags & PD_USEDEVMODECOPIES) ? 1 : m_pd.nCopies; }
  BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }

  PRINTDLGA m_pd;

 private:
  // TRUE with m_pd.hDC set; FALSE after telling the user there is no printer,
  // or quietly when the user cancelled.
  BOOL Run(BOOL bDefaultOnly);
};

// The state of one print job as the view printing passes it to its steps.
class CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
  void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  UINT GetFromPage() const;
  UINT GetToPage() const;

  CPrintDialog* m_pPD;
  BOOL m_bDirect;            // the default printer, no dialog (command 57608)
  BOOL m_bPreview;           // pages drawn for the preview window
  BOOL m_bContinuePrinting;  // a step clears it to end the job after this page
  UINT m_nCurPage;
  UINT m_nNumPreviewPages;
  CString m_strPageDesc;
  LPVOID m_lpUserData;
  CRect m_rectDraw;  // the page's printable area in logical units, set before OnPrint
};

// What the user is told when there is no printer, and when a job cannot start.
extern const char* const kNoPrinterMessage;
extern const char* const kPrintStartFailedMessage;

// A page count no step has set: print until a step clears m_bContinuePrinting.
constexpr UINT kPrintPagesUnknown = 0xFFFF;

// ---- the document and page calls of every print job ----
// On a printer they are the system's; on a test metafile they mark the job in
// comments. The job's context is freed with AfxDeletePrintDC (a test metafile
// is closed into its file then).
int AfxStartPrintDoc(HDC hDC, const DOCINFOA* pInfo);
int AfxStartPrintPage(HDC hDC);
int AfxEndPrintPage(HDC hDC);
int AfxEndPrintDoc(HDC hDC);
int AfxAbortPrintDoc(HDC hDC);
void AfxDeletePrintDC(HDC hDC);
// The page's printable area in device units.
CRect AfxPrintPageRect(HDC hDC);

// ---- test mode (with AfxSetTestMode) ----
// The next print dialog (or default-printer lookup) answers with a context
// that records into this enhanced-metafile file; null: the system's default
// printer, looked up without a dialog. Without a queued answer it cancels.
void AfxTestQueuePrintTarget(LPCTSTR lpszEmfPath);
// The next print dialog answers with a context on which no job can start.
void AfxTestQueueRefusingPrinter();
// Forgets queued answers and what the dialogs recorded.
void AfxTestClearPrintTargets();
// How many print dialogs and default lookups were asked for since the clear.
int AfxTestPrintDialogCount();
// The comment texts that mark a recorded job, in the order they appear.
constexpr const char* kPrintMarkStartDoc = "ZoltPrint.StartDoc:";
constexpr const char* kPrintMarkStartPage = "ZoltPrint.StartPage";
constexpr const char* kPrintMarkEndPage = "ZoltPrint.EndPage";
constexpr const char* kPrintMarkEndDoc = "ZoltPrint.EndDoc";
constexpr const char* kPrintMarkAbortDoc = "ZoltPrint.AbortDoc";
