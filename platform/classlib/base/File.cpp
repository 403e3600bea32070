#include "platform/classlib/base/File.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

IMPLEMENT_DYNAMIC(CFile, CObject)

#ifdef _WIN32
const CFile::FileHandle CFile::hFileNull = INVALID_HANDLE_VALUE;
#define ZOLT_LAST_OS_ERROR static_cast<LONG>(::GetLastError())
#else
const CFile::FileHandle CFile::hFileNull = -1;
#define ZOLT_LAST_OS_ERROR static_cast<LONG>(errno)
#endif

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != hFileNull) Abort();
  m_strFileName = lpszFileName;
  if (lpszFileName == NULL || *lpszFileName == '\0') {
    if (pError != NULL) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = -1;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  const UINT access = nOpenFlags & 3;
#ifdef _WIN32
  DWORD dwAccess = access == modeRead ? GENERIC_READ
                   : access == modeWrite ? GENERIC_WRITE
                                         : GENERIC_READ | GENERIC_WRITE;
  DWORD dwShare;
  switch (nOpenFlags & 0x70) {
    case shareExclusive: dwShare = 0; break;
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    default: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
  }
  DWORD dwCreate;
  if (nOpenFlags & modeCreate) {
    dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  } else {
    dwCreate = OPEN_EXISTING;
  }
  SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
  HANDLE h = ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreate, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) {
#else
  int flags = access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR;
  if (nOpenFlags & modeCreate) {
    flags |= O_CREAT;
    if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  if (nOpenFlags & modeNoInherit) flags |= O_CLOEXEC;
  int h = ::open(lpszFileName, flags, 0644);
  if (h < 0) {
#endif
    if (pError != NULL) {
      LONG err = ZOLT_LAST_OS_ERROR;
      pError->m_lOsError = err;
      pError->m_cause = CFileException::OsErrorToException(err);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  char* p = static_cast<char*>(lpBuf);
  UINT total = 0;
  while (total < nCount) {
#ifdef _WIN32
    DWORD got = 0;
    if (!::ReadFile(m_hFile, p + total, nCount - total, &got, NULL)) {
      CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
    }
#else
    ssize_t got = ::read(m_hFile, p + total, nCount - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
    }
#endif
    if (got == 0) break;
    total += static_cast<UINT>(got);
  }
  return total;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  const char* p = static_cast<const char*>(lpBuf);
  UINT total = 0;
  while (total < nCount) {
#ifdef _WIN32
    DWORD put = 0;
    if (!::WriteFile(m_hFile, p + total, nCount - total, &put, NULL)) {
      CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
    }
#else
    ssize_t put = ::write(m_hFile, p + total, nCount - total);
    if (put < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
    }
#endif
    if (put == 0) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    total += static_cast<UINT>(put);
  }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
#ifdef _WIN32
  LARGE_INTEGER dist, pos;
  dist.QuadPart = lOff;
  DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
  if (!::SetFilePointerEx(m_hFile, dist, &pos, method)) {
    CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
  }
  return static_cast<ULONGLONG>(pos.QuadPart);
#else
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
  if (pos < 0) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
  return static_cast<ULONGLONG>(pos);
#endif
}

ULONGLONG CFile::GetPosition() const { return const_cast<CFile*>(this)->Seek(0, current); }

ULONGLONG CFile::GetLength() const {
#ifdef _WIN32
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(m_hFile, &size)) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
  return static_cast<ULONGLONG>(size.QuadPart);
#else
  struct stat st;
  if (::fstat(m_hFile, &st) != 0) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
  return static_cast<ULONGLONG>(st.st_size);
#endif
}

void CFile::SetLength(ULONGLONG dwNewLen) {
#ifdef _WIN32
  ULONGLONG pos = GetPosition();
  Seek(static_cast<LONGLONG>(dwNewLen), begin);
  if (!::SetEndOfFile(m_hFile)) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
  Seek(static_cast<LONGLONG>(pos < dwNewLen ? pos : dwNewLen), begin);
#else
  if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0) {
    CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
  }
#endif
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
#ifdef _WIN32
  if (!::FlushFileBuffers(m_hFile)) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, m_strFileName);
#endif
  // Writes go straight to the descriptor: nothing is held back natively.
}

void CFile::Close() {
  bool ok = true;
  LONG err = 0;
  if (m_hFile != hFileNull) {
#ifdef _WIN32
    ok = ::CloseHandle(m_hFile) != FALSE;
#else
    ok = ::close(m_hFile) == 0;
#endif
    if (!ok) err = ZOLT_LAST_OS_ERROR;
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  if (!ok) CFileException::ThrowOsError(err, m_strFileName);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) {
#ifdef _WIN32
    ::CloseHandle(m_hFile);
#else
    ::close(m_hFile);
#endif
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const {
  int cut = -1;
  const CString& path = m_strFileName;
  for (int i = 0; i < path.GetLength();) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsGbkLeadByte(c) && i + 1 < path.GetLength()) {
      i += 2;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') cut = i;
    ++i;
  }
  return path.Mid(cut + 1);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
#ifdef _WIN32
  if (!::MoveFileA(lpszOldName, lpszNewName)) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, lpszOldName);
#else
  // Like MoveFile, an existing target is not replaced.
  if (::access(lpszNewName, F_OK) == 0) AfxThrowFileException(CFileException::accessDenied, EEXIST, lpszOldName);
  if (std::rename(lpszOldName, lpszNewName) != 0) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, lpszOldName);
#endif
}

void CFile::Remove(LPCTSTR lpszFileName) {
#ifdef _WIN32
  if (!::DeleteFileA(lpszFileName)) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, lpszFileName);
#else
  if (::unlink(lpszFileName) != 0) CFileException::ThrowOsError(ZOLT_LAST_OS_ERROR, lpszFileName);
#endif
}
