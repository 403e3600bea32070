/*
 * Shows the system's open or save dialog and takes the chosen path apart. The constructor fills
 * m_ofn with pointers to the object's own buffers and strings, DoModal runs the dialog on it, and
 * the path getters work from the file name buffer afterwards. In test mode DoModal shows nothing:
 * it stores a record in a shared list and takes its answer from a queue in first-in, first-out
 * order.
 */
#include "platform/classlib/win/FileDialog.h"

#include <cstring>
#include <deque>

#include "platform/classlib/win/WinApp.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {
struct FileDialogTest {
  std::deque<CString> answers;
  std::vector<FileDialogRecord> recorded;
};
// Built on first use, so the queue and the records last from one dialog to the next for the whole
// run.
FileDialogTest& Test() {
  static FileDialogTest t;
  return t;
}

// "Inv|*.Inv||" -> "Inv\0*.Inv\0\0": the system's form, ended by two zero bytes.
CString SystemFilter(LPCTSTR lpszFilter) {
  CString filter(lpszFilter);
  if (filter.IsEmpty()) return filter;
  std::string s = filter.str();
  for (char& c : s)
    if (c == '|') c = '\0';
  // Added even if the input already ends in bars, so a filter without them is ended properly too.
  s.append(2, '\0');
  return CString(s.data(), (int)s.size());
}
}  // namespace

void AfxTestQueueFileDialogAnswer(LPCTSTR lpszPath) { Test().answers.push_back(CString(lpszPath)); }
const std::vector<FileDialogRecord>& AfxTestRecordedFileDialogs() { return Test().recorded; }
void AfxTestClearRecordedFileDialogs() { Test().recorded.clear(); }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFilter(SystemFilter(lpszFilter)),
      m_szFileName(), m_szFileTitle() {
  m_pParentWnd = pParentWnd;
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof(m_szFileName);
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
  // An empty extension or filter is passed as null, which tells the system that there is none.
  m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefExt;
  m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : (LPCTSTR)m_strFilter;
  if (lpszFileName != nullptr) lstrcpynA(m_szFileName, lpszFileName, sizeof(m_szFileName));
}

INT_PTR CFileDialog::DoModal() {
  if (AfxIsTestMode()) {
    FileDialogRecord r;
    r.bOpen = m_bOpenFileDialog;
    r.title = m_ofn.lpstrTitle;
    CString filter;
    // Walks the zero-ended pieces up to the empty one and puts the bars back: "Inv\0*.Inv\0\0" is
    // recorded as "Inv|*.Inv||".
    for (const char* p = m_ofn.lpstrFilter; p != nullptr && *p; p += strlen(p) + 1) {
      filter += p;
      filter += "|";
    }
    if (!filter.IsEmpty()) filter += "|";
    r.filter = filter;
    r.defExt = m_ofn.lpstrDefExt;
    r.fileName = m_szFileName;
    r.flags = m_ofn.Flags;
    Test().recorded.push_back(r);
    CString answer;
    if (!Test().answers.empty()) {
      answer = Test().answers.front();
      Test().answers.pop_front();
    }
    if (answer.IsEmpty()) return IDCANCEL;
    lstrcpynA(m_szFileName, answer, sizeof(m_szFileName));
    return IDOK;
  }
  // The owner is the given parent, else the main window, else the thread's active window.
  HWND hOwner = AfxHwndOf(m_pParentWnd);
  if (hOwner == nullptr && AfxGetMainWnd() != nullptr) hOwner = AfxGetMainWnd()->m_hWnd;
  if (hOwner == nullptr) hOwner = ::GetActiveWindow();
  m_ofn.hwndOwner = hOwner;
  m_ofn.hInstance = AfxGetInstanceHandle();
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  // The system returns zero for a cancelled dialog and for a failed one, so both give IDCANCEL.
  return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  int slash = path.ReverseFind('\\');
  int other = path.ReverseFind('/');
  // The later of the two separators counts; with neither, slash is -1 and Mid(0) returns the whole
  // path.
  if (other > slash) slash = other;
  return path.Mid(slash + 1);
}

// Only the last dot counts: "a.tar.gz" gives "gz" here and "a.tar" from GetFileTitle. A name
// without a dot gives an empty string.
CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  CString path = GetPathName();
  CString name = GetFileName();
  CString folder = path.Left(path.GetLength() - name.GetLength());
  // Drops the closing separator except at a root: "C:\a\b.txt" gives "C:\a", but "C:\b.txt" keeps
  // "C:\".
  if (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/") && folder.Right(2) != ":\\")
    folder = folder.Left(folder.GetLength() - 1);
  return folder;
}
