// The print steps of views: preparing a job, printing its pages and the preview.
#include "platform/classlib/win/Document.h"
#include "platform/classlib/win/PrintPreview.h"
#include "platform/classlib/win/View.h"
#include "platform/classlib/win/WinApp.h"

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
  // With an unknown page count only page 1 goes on: m_nCurPage 1 gives TRUE, 2 gives FALSE, and
  // the loop in PrintJob stops before it starts a second page.
  if (pInfo != nullptr) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != kPrintPagesUnknown || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CPrintDialog* pDialog = pInfo->m_pPD;
  pDialog->m_pParentWnd = AfxGetMainWnd();
  BOOL ok = (pInfo->m_bDirect || pInfo->m_bPreview) ? pDialog->GetDefaults() : pDialog->DoModal() == IDOK;
  // Success needs both an accepted choice and a context, since PrintJob draws on what GetPrinterDC
  // returns.
  return ok && pDialog->GetPrinterDC() != nullptr;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

CString CView::GetPrintDocName() const {
  if (m_pDocument != nullptr && !m_pDocument->GetTitle().IsEmpty()) return m_pDocument->GetTitle();
  return CString(AfxGetAppName());
}

void CView::OnFilePrint() { PrintJob(FALSE); }
void CView::OnFilePrintDirect() { PrintJob(TRUE); }

void CView::PrintJob(BOOL bDirect) {
  CPrintInfo info;
  info.m_bDirect = bDirect;
  if (!OnPreparePrinting(&info)) return;
  HDC hDC = info.m_pPD->GetPrinterDC();
  if (hDC == nullptr) return;

  CDC dc;
  // dc only borrows the context for the job, so every way out from here on detaches it, after
  // OnEndPrinting has had its use of it.
  dc.Attach(hDC);
  dc.m_bPrinting = TRUE;
  OnBeginPrinting(&dc, &info);
  const UINT first = info.GetFromPage(), last = info.GetToPage();
  // A job without pages is never started; nothing reaches the printer.
  if (last < first) {
    OnEndPrinting(&dc, &info);
    dc.Detach();
    return;
  }
  if (dc.StartDoc(GetPrintDocName()) <= 0) {
    OnEndPrinting(&dc, &info);
    dc.Detach();  // the job's dialog frees the context
    AfxMessageBox(kPrintStartFailedMessage, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  BOOL failed = FALSE;
  for (info.m_nCurPage = first; info.m_nCurPage <= last; ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    // Asked before StartPage, so that a job which ends here does not feed an empty page.
    if (!info.m_bContinuePrinting) break;
    if (dc.StartPage() <= 0) {
      failed = TRUE;
      break;
    }
    // Some printers reset the context on a new page.
    OnPrepareDC(&dc, &info);
    // The page rectangle starts in device units and is converted with the mapping that OnPrepareDC
    // has just set, so these two steps must follow that call.
    info.m_rectDraw = AfxPrintPageRect(hDC);
    dc.DPtoLP(&info.m_rectDraw);
    OnPrint(&dc, &info);
    if (dc.EndPage() <= 0) {
      failed = TRUE;
      break;
    }
  }
  // Only a failed StartPage or EndPage drops the job. A loop left through m_bContinuePrinting is a
  // normal end, and the pages printed so far are completed by EndDoc.
  if (failed) {
    dc.AbortDoc();
  } else {
    dc.EndDoc();
  }
  OnEndPrinting(&dc, &info);
  dc.Detach();
}

void CView::OnFilePrintPreview() {
  CPrintInfo info;
  info.m_bPreview = TRUE;
  if (!OnPreparePrinting(&info)) return;
  CPrintPreviewWnd preview;
  preview.Render(this, &info);
  preview.Run();
}
