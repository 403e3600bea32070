// CFileDialog: the common open and save dialogs. Test harnesses can switch on a
// test mode in which the dialog records what it would have shown and answers
// with a queued path at once.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "platform/classlib/win/Dialog.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // lpszFilter: "label|pattern|label|pattern||", as the class library takes it.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);

  INT_PTR DoModal() override;  // IDOK or IDCANCEL

  CString GetPathName() const { return CString(m_szFileName); }
  CString GetFileName() const;   // the name without the folder
  CString GetFileExt() const;    // the extension without the dot
  CString GetFileTitle() const;  // the name without the folder and extension
  CString GetFolderPath() const;

  OPENFILENAMEA m_ofn;
  BOOL m_bOpenFileDialog;

 private:
  CString m_strDefExt;
  CString m_strFilter;  // separators turned into zero bytes
  CString m_strTitle;
  char m_szFileName[4096];
  char m_szFileTitle[MAX_PATH];
};

// ---- test mode (with AfxSetTestMode) ----
// What a file dialog would have shown; filters keep their "|" form.
struct FileDialogRecord {
  BOOL bOpen;
  CString title;
  CString filter;
  CString defExt;
  CString fileName;  // the initial name
  DWORD flags;
};
// The next dialog answers with this path (IDOK), or with IDCANCEL for an empty one;
// without a queued answer it cancels.
void AfxTestQueueFileDialogAnswer(LPCTSTR lpszPath);
const std::vector<FileDialogRecord>& AfxTestRecordedFileDialogs();
void AfxTestClearRecordedFileDialogs();
