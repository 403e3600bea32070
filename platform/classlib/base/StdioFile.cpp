#include "platform/classlib/base/StdioFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/types.h>
#include <unistd.h>
#endif

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

int SeekStream(FILE* f, LONGLONG off, int whence) {
#ifdef _WIN32
  return _fseeki64(f, off, whence);
#else
  return fseeko(f, static_cast<off_t>(off), whence);
#endif
}

LONGLONG TellStream(FILE* f) {
#ifdef _WIN32
  return _ftelli64(f);
#else
  return static_cast<LONGLONG>(ftello(f));
#endif
}

}  // namespace

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
  if (m_pStream != NULL && m_bCloseOnDelete) Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_pStream != NULL) Abort();
  m_strFileName = lpszFileName;
  if (lpszFileName == NULL || *lpszFileName == '\0') {
    if (pError != NULL) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = -1;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  // The C stream modes the class library chooses: create truncates ("w") or
  // appends ("a", with modeNoTruncate); write without create appends.
  std::string mode;
  if (nOpenFlags & modeCreate) {
    mode = (nOpenFlags & modeNoTruncate) ? "a" : "w";
  } else if (nOpenFlags & modeWrite) {
    mode = "a";
  } else {
    mode = "r";
  }
  if ((mode[0] == 'r' && (nOpenFlags & modeReadWrite)) || (mode[0] != 'r' && !(nOpenFlags & modeWrite))) {
    mode += '+';
  }
  m_bText = (nOpenFlags & typeBinary) ? FALSE : TRUE;
#ifdef _WIN32
  mode += m_bText ? 't' : 'b';
#endif
  errno = 0;
  FILE* f = std::fopen(lpszFileName, mode.c_str());
  if (f == NULL) {
    if (pError != NULL) {
      int err = errno;
      pError->m_lOsError = err;
      pError->m_cause = CFileException::ErrnoToException(err);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_pStream = f;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (lpsz == NULL) return;
#ifdef _WIN32
  if (std::fputs(lpsz, m_pStream) == EOF) AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
#else
  std::string text(lpsz);
  if (m_bText) {
    std::string crlf;
    crlf.reserve(text.size() + 16);
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    text.swap(crlf);
  }
  if (std::fwrite(text.data(), 1, text.size(), m_pStream) != text.size()) {
    AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
  }
#endif
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == NULL || nMax == 0) return NULL;
  if (std::fgets(lpsz, static_cast<int>(nMax), m_pStream) == NULL) {
    if (std::ferror(m_pStream)) {
      std::clearerr(m_pStream);
      AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
    }
    return NULL;
  }
  if (m_bText) {
    size_t n = std::strlen(lpsz);
    if (n >= 2 && lpsz[n - 2] == '\r' && lpsz[n - 1] == '\n') {
      lpsz[n - 2] = '\n';
      lpsz[n - 1] = '\0';
    }
  }
  return lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::string line;
  char buf[256];
  bool any = false;
  for (;;) {
    if (std::fgets(buf, sizeof buf, m_pStream) == NULL) {
      if (std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
      }
      break;
    }
    any = true;
    size_t n = std::strlen(buf);
    line.append(buf, n);
    if (n > 0 && buf[n - 1] == '\n') break;
  }
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    if (m_bText && !line.empty() && line.back() == '\r') line.pop_back();
  }
  rString = CString(line);
  return any ? TRUE : FALSE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
  if (n < nCount && std::ferror(m_pStream)) {
    std::clearerr(m_pStream);
    AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
  }
  return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount) {
    AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
  }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
  if (SeekStream(m_pStream, lOff, whence) != 0) {
    AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  }
  return static_cast<ULONGLONG>(TellStream(m_pStream));
}

ULONGLONG CStdioFile::GetPosition() const {
  LONGLONG pos = TellStream(m_pStream);
  if (pos < 0) AfxThrowFileException(CFileException::invalidFile, errno, m_strFileName);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::GetLength() const {
  LONGLONG pos = TellStream(m_pStream);
  if (pos < 0 || SeekStream(m_pStream, 0, SEEK_END) != 0) {
    AfxThrowFileException(CFileException::invalidFile, errno, m_strFileName);
  }
  LONGLONG len = TellStream(m_pStream);
  SeekStream(m_pStream, pos, SEEK_SET);
  return static_cast<ULONGLONG>(len < 0 ? 0 : len);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  std::fflush(m_pStream);
#ifdef _WIN32
  if (_chsize_s(_fileno(m_pStream), static_cast<__int64>(dwNewLen)) != 0) {
#else
  if (::ftruncate(fileno(m_pStream), static_cast<off_t>(dwNewLen)) != 0) {
#endif
    AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
  }
}

void CStdioFile::Flush() {
  if (m_pStream != NULL && std::fflush(m_pStream) != 0) {
    AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
  }
}

void CStdioFile::Close() {
  int r = 0;
  if (m_pStream != NULL) r = std::fclose(m_pStream);
  m_pStream = NULL;
  m_bCloseOnDelete = FALSE;
  if (r != 0) AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
}

void CStdioFile::Abort() {
  if (m_pStream != NULL) std::fclose(m_pStream);
  m_pStream = NULL;
  m_bCloseOnDelete = FALSE;
}
