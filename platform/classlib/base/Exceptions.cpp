/*
 * Supplies the exceptions' message texts, the mapping from system error codes to file causes, and
 * the functions that throw. Exceptions are thrown as pointers to heap objects, so a handler that
 * does not rethrow ends with Delete. The derived classes' GetErrorMessage methods choose a text,
 * to which file and archive errors add the file name, and CopyMessage puts it into the caller's
 * buffer. A system error passes through OsErrorToException, then AfxThrowFileException, which
 * receives both the cause and the raw code.
 */
#include "platform/classlib/base/Exceptions.h"

#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Copies as much as fits and terminates it; FALSE means there was no buffer to write to.
// Truncation is not reported.
BOOL CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  if (pnHelpContext != NULL) *pnHelpContext = 0;
  if (lpszError == NULL || nMaxError == 0) return FALSE;
  size_t n = static_cast<size_t>(text.GetLength());
  if (n >= nMaxError) n = nMaxError - 1;
  // Never cut a two-byte character in half.
  size_t safe = 0;
  // Walks from the start because a GBK trail byte can look like a lead byte, so the cut cannot be
  // judged from the end. For three two-byte characters and a buffer of 6, n is 5; safe reaches 4
  // and stops, since 4 + 2 exceeds 5.
  while (safe < n) {
    size_t len = IsGbkLeadByte(static_cast<unsigned char>(text[static_cast<int>(safe)])) ? 2 : 1;
    if (safe + len > n) break;
    safe += len;
  }
  std::memcpy(lpszError, text.GetString(), safe);
  lpszError[safe] = '\0';
  return TRUE;
}

// Without a file name the text stands alone, with no trailing colon.
CString WithFileName(const char* what, const CString& fileName) {
  if (fileName.IsEmpty()) return CString(what);
  CString s;
  s.Format("%s: %s", what, fileName.GetString());
  return s;
}

}  // namespace

// Objects without the flag stay with their owner. The caller must treat the pointer as gone in
// either case.
void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

// The base class has no text: it leaves an empty string and returns FALSE, which the CString form
// turns into an empty result.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != NULL) *pnHelpContext = 0;
  if (lpszError != NULL && nMaxError > 0) lpszError[0] = '\0';
  return FALSE;
}

CString CException::GetErrorMessage() const {
  // Longer messages are cut to 511 bytes or fewer, at a whole character.
  char buf[512];
  if (!GetErrorMessage(buf, sizeof buf, NULL)) return CString();
  return CString(buf);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  return CopyMessage("内存不足。", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                             PUINT pnHelpContext) const {
  return CopyMessage("不支持该操作。", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                           PUINT pnHelpContext) const {
  return CopyMessage("参数错误。", lpszError, nMaxError, pnHelpContext);
}

BOOL CResourceException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  return CopyMessage("资源不足或找不到资源。", lpszError, nMaxError, pnHelpContext);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // Indexed by m_cause, so the order must follow the cause enumeration from none to endOfFile.
  static const char* const kTexts[] = {
      "没有错误",         "访问文件时出错",   "找不到文件",   "路径无效",
      "打开的文件过多",   "拒绝访问",         "文件无效",     "不能删除当前目录",
      "目录已满",         "文件定位出错",     "硬件读写错误", "共享冲突",
      "锁定冲突",         "磁盘已满",         "超出文件末尾"};
  // A cause outside the table falls back to the general text instead of reading past the array.
  int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
  return CopyMessage(WithFileName(kTexts[cause], m_strFileName), lpszError, nMaxError, pnHelpContext);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  static const char* const kTexts[] = {"没有错误",       "读写存档时出错", "存档只能读取",
                                       "超出存档末尾",   "存档只能写入",   "存档格式错误",
                                       "存档中的类无效", "存档版本不符"};
  // The same fallback; badSchema must remain the last cause, matching the last text.
  int cause = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
  return CopyMessage(WithFileName(kTexts[cause], m_strFileName), lpszError, nMaxError, pnHelpContext);
}

// Expects a Windows error code in the Windows build and an errno value elsewhere. Codes without an
// entry become genericException.
int CFileException::OsErrorToException(LONG lOsError) {
#ifdef _WIN32
  switch (lOsError) {
    case 0: return none;
    case 2: return fileNotFound;           // ERROR_FILE_NOT_FOUND
    case 3: return badPath;                // ERROR_PATH_NOT_FOUND
    case 4: return tooManyOpenFiles;       // ERROR_TOO_MANY_OPEN_FILES
    case 5: return accessDenied;           // ERROR_ACCESS_DENIED
    case 6: return invalidFile;            // ERROR_INVALID_HANDLE
    case 15: return badPath;               // ERROR_INVALID_DRIVE
    case 16: return removeCurrentDir;      // ERROR_CURRENT_DIRECTORY
    case 19: return accessDenied;          // ERROR_WRITE_PROTECT
    case 32: return sharingViolation;      // ERROR_SHARING_VIOLATION
    case 33: return lockViolation;         // ERROR_LOCK_VIOLATION
    case 38: return endOfFile;             // ERROR_HANDLE_EOF
    case 39: return diskFull;              // ERROR_HANDLE_DISK_FULL
    case 53: return badPath;               // ERROR_BAD_NETPATH
    // An existing file counts as accessDenied, as EEXIST does below, so both platforms report the
    // same cause.
    case 80: return accessDenied;          // ERROR_FILE_EXISTS
    case 112: return diskFull;             // ERROR_DISK_FULL
    case 123: return badPath;              // ERROR_INVALID_NAME
    case 131: return badSeek;              // ERROR_NEGATIVE_SEEK
    case 161: return badPath;              // ERROR_BAD_PATHNAME
    case 183: return accessDenied;         // ERROR_ALREADY_EXISTS
    case 206: return badPath;              // ERROR_FILENAME_EXCED_RANGE
    default: return genericException;
  }
#else
  return ErrnoToException(static_cast<int>(lOsError));
#endif
}

// Several errno values share one cause, so the cause alone does not identify the error.
int CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EINVAL: return badSeek;
    default: return genericException;
  }
}

// Passes the raw code along with the cause, since the mapping loses detail.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}
