/*
 * Moves scalars, raw bytes, text lines and counted strings between memory and a CFile through one
 * buffer. The three buffer pointers are shared by all paths: between current and max lies unread
 * data when loading and free space when storing. Scalars pass through ReadLE and WriteLE, which
 * check the direction and then refill or flush. Stored bytes reach the file when the buffer fills,
 * on Flush and on Close. After Close or Abort the file pointer is null, and further reads and
 * writes throw.
 */
#include "platform/classlib/base/Archive.h"

#include <climits>
#include <cstring>

namespace {
const UINT kMinBufSize = 16;  // room for the largest scalar
}

// A caller's buffer of fewer than 16 bytes is ignored and the archive allocates its own: nBufSize
// 8 gives an own buffer of 16. A caller's buffer that is used must outlive the archive.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode) {
  m_nBufSize = nBufSize < static_cast<int>(kMinBufSize) ? kMinBufSize : static_cast<UINT>(nBufSize);
  if (lpBuf != NULL && nBufSize >= static_cast<int>(kMinBufSize)) {
    m_lpBufStart = static_cast<BYTE*>(lpBuf);
  } else {
    m_ownBuf.resize(m_nBufSize);
    m_lpBufStart = m_ownBuf.data();
  }
  m_lpBufCur = m_lpBufStart;
  // Loading starts with an empty buffer; storing fills up to the end.
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
  if (pFile != NULL) m_strFileName = pFile->GetFilePath();
}

// After an explicit Close or Abort m_pFile is null and nothing is done here. An exception leaving
// a destructor would end the program, so it is freed instead.
CArchive::~CArchive() {
  if (m_pFile != NULL && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

void CArchive::ThrowEndOfFile() const {
  AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::CheckLoading() const {
  if (m_pFile == NULL) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::CheckStoring() const {
  if (m_pFile == NULL) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

// Slides the unread bytes to the start, then reads until enough are there. With a 16-byte buffer,
// 3 unread bytes and 8 wanted, the 3 move down and up to 13 more are requested.
void CArchive::FillBuffer(UINT nBytes) {
  UINT avail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
  if (avail >= nBytes) return;
  if (nBytes > m_nBufSize) ThrowEndOfFile();
  // The two ranges can overlap, which memcpy does not allow.
  if (avail > 0) std::memmove(m_lpBufStart, m_lpBufCur, avail);
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + avail;
  while (avail < nBytes) {
    UINT got = m_pFile->Read(m_lpBufMax, m_nBufSize - avail);
    if (got == 0) ThrowEndOfFile();
    avail += got;
    m_lpBufMax += got;
  }
}

// Builds the value from the highest byte down, so the host's byte order does not matter: bytes 34
// 12 give 0x12, then 0x1234.
ULONGLONG CArchive::ReadLE(int nBytes) {
  CheckLoading();
  FillBuffer(static_cast<UINT>(nBytes));
  ULONGLONG value = 0;
  for (int i = nBytes - 1; i >= 0; --i) value = (value << 8) | m_lpBufCur[i];
  m_lpBufCur += nBytes;
  return value;
}

CArchive& CArchive::WriteLE(ULONGLONG value, int nBytes) {
  CheckStoring();
  // A flushed buffer has room for at least 16 bytes, so the whole value fits without being split.
  if (m_lpBufMax - m_lpBufCur < nBytes) Flush();
  for (int i = 0; i < nBytes; ++i) {
    *m_lpBufCur++ = static_cast<BYTE>(value & 0xFF);
    value >>= 8;
  }
  return *this;
}

CArchive& CArchive::operator<<(float f) {
  DWORD bits;
  static_assert(sizeof bits == sizeof f, "float is 32 bits");
  std::memcpy(&bits, &f, sizeof bits);
  return WriteLE(bits, 4);
}

CArchive& CArchive::operator<<(double d) {
  ULONGLONG bits;
  static_assert(sizeof bits == sizeof d, "double is 64 bits");
  std::memcpy(&bits, &d, sizeof bits);
  return WriteLE(bits, 8);
}

CArchive& CArchive::operator>>(float& f) {
  DWORD bits = static_cast<DWORD>(ReadLE(4));
  std::memcpy(&f, &bits, sizeof f);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  ULONGLONG bits = ReadLE(8);
  std::memcpy(&d, &bits, sizeof d);
  return *this;
}

// Takes buffered bytes first and returns how many were delivered.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    UINT avail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (avail == 0) {
      UINT left = nMax - done;
      // The buffer is empty here, so bypassing it keeps the bytes in order. With 100 bytes
      // buffered in 4096 and 10000 wanted, 100 are copied and 9900 requested directly.
      if (left >= m_nBufSize) {
        // Large reads go straight to the caller's memory.
        UINT got = m_pFile->Read(out + done, left);
        done += got;
        break;
      }
      m_lpBufCur = m_lpBufMax = m_lpBufStart;
      UINT got = m_pFile->Read(m_lpBufStart, m_nBufSize);
      if (got == 0) break;
      m_lpBufMax += got;
      continue;
    }
    UINT n = avail < nMax - done ? avail : nMax - done;
    std::memcpy(out + done, m_lpBufCur, n);
    m_lpBufCur += n;
    done += n;
  }
  return done;
}

// A buffer that becomes exactly full is not flushed until more arrives.
void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  while (nMax > 0) {
    UINT space = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (space == 0) {
      Flush();
      continue;
    }
    UINT n = space < nMax ? space : nMax;
    std::memcpy(m_lpBufCur, in, n);
    m_lpBufCur += n;
    in += n;
    nMax -= n;
  }
}

void CArchive::Flush() {
  if (m_pFile == NULL) return;
  if (IsStoring()) {
    UINT n = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    // The buffer is emptied first, so that a failed write is not repeated by
    // the destructor's flush.
    m_lpBufCur = m_lpBufStart;
    if (n > 0) m_pFile->Write(m_lpBufStart, n);
  } else {
    // Give back what was read ahead, so that the file position is where the
    // archive's reader stands.
    LONGLONG unread = m_lpBufMax - m_lpBufCur;
    // After one 4096-byte fill of which 100 bytes were consumed, the seek is -3996 and the file
    // stands at 100.
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    if (unread > 0) m_pFile->Seek(-unread, CFile::current);
  }
}

// The file pointer is dropped even when the flush fails, so the destructor does not try again.
void CArchive::Close() {
  if (m_pFile == NULL) return;
  try {
    Flush();
  } catch (...) {
    m_pFile = NULL;
    throw;
  }
  m_pFile = NULL;
}

// When loading, the file position stays where the read-ahead left it; Flush is what gives it back.
void CArchive::Abort() {
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
  m_pFile = NULL;
}

// Adds no length, terminator or line end; the text must bring its own.
void CArchive::WriteString(LPCTSTR lpsz) {
  if (lpsz != NULL) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Refills the buffer itself because FillBuffer would throw at the end of the file. An empty line
// returns TRUE, and so does a last line without '\n'; FALSE means no byte was left.
BOOL CArchive::ReadString(CString& rString) {
  CheckLoading();
  rString.Empty();
  std::string line;
  bool any = false;
  for (;;) {
    if (m_lpBufCur == m_lpBufMax) {
      m_lpBufCur = m_lpBufMax = m_lpBufStart;
      UINT got = m_pFile->Read(m_lpBufStart, m_nBufSize);
      if (got == 0) break;
      m_lpBufMax += got;
    }
    any = true;
    char c = static_cast<char>(*m_lpBufCur++);
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  rString = CString(line);
  return any ? TRUE : FALSE;
}

// 65534 takes 2 bytes; 65535 equals the marker and takes 2 + 4; 0xFFFFFFFF takes 2 + 4 + 8.
void CArchive::WriteCount(DWORD_PTR dwCount) {
  ULONGLONG n = dwCount;
  if (n < 0xFFFF) {
    *this << static_cast<WORD>(n);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (n < 0xFFFFFFFFull) {
    WriteLE(n, 4);
    return;
  }
  WriteLE(0xFFFFFFFFull, 4);
  WriteLE(n, 8);
}

DWORD_PTR CArchive::ReadCount() {
  ULONGLONG n = ReadLE(2);
  if (n == 0xFFFF) {
    n = ReadLE(4);
    if (n == 0xFFFFFFFFull) n = ReadLE(8);
  }
  // Where DWORD_PTR is 32 bits, a larger count is refused instead of being truncated.
  if (n > static_cast<ULONGLONG>(static_cast<DWORD_PTR>(-1))) ThrowEndOfFile();
  return static_cast<DWORD_PTR>(n);
}

// The file position is already past the buffered bytes, so both parts are added. For a 5000-byte
// file with 100 bytes consumed from a 4096-byte fill: 3996 + 904 = 4900.
ULONGLONG CArchive::GetBytesRemaining() {
  CheckLoading();
  ULONGLONG buffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
  ULONGLONG length = m_pFile->GetLength();
  ULONGLONG position = m_pFile->GetPosition();
  return buffered + (length > position ? length - position : 0);
}

void CArchive::CheckRemaining(ULONGLONG nBytes) {
  // Answers from the buffer without asking the file. A storing archive falls through and throws in
  // GetBytesRemaining.
  if (nBytes <= static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur) && IsLoading()) return;
  if (nBytes > GetBytesRemaining()) ThrowEndOfFile();
}

void CArchive::CheckRemaining(ULONGLONG nCount, ULONGLONG nElementSize) {
  if (nElementSize == 0) nElementSize = 1;
  // Dividing avoids the overflow that nCount * nElementSize could have: with 100 bytes left and
  // size 8, 12 passes and 13 throws.
  if (nCount > GetBytesRemaining() / nElementSize) ThrowEndOfFile();
}

// An all-ones field announces a wider one: 300 becomes FF 2C 01. Length 0xFFFE would read back as
// the wide-character mark, so it moves on to the 32-bit form.
void AfxWriteStringLength(CArchive& ar, ULONGLONG nLength) {
  if (nLength < 255) {
    ar << static_cast<BYTE>(nLength);
    return;
  }
  ar << static_cast<BYTE>(0xFF);
  if (nLength < 0xFFFE) {
    ar << static_cast<WORD>(nLength);
    return;
  }
  ar << static_cast<WORD>(0xFFFF);
  if (nLength < 0xFFFFFFFFull) {
    ar << static_cast<unsigned int>(nLength);
    return;
  }
  ar << static_cast<unsigned int>(0xFFFFFFFFu);
  ar << nLength;
}

ULONGLONG AfxReadStringLength(CArchive& ar) {
  BYTE bLen;
  ar >> bLen;
  if (bLen < 0xFF) return bLen;
  WORD wLen;
  ar >> wLen;
  // 0xFFFE marks a wide-character string, which ANSI programs never write.
  if (wLen == 0xFFFE) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
  if (wLen < 0xFFFF) return wLen;
  unsigned int dwLen;
  ar >> dwLen;
  if (dwLen < 0xFFFFFFFFu) return dwLen;
  ULONGLONG qwLen;
  ar >> qwLen;
  return qwLen;
}

CArchive& CArchive::operator<<(const CString& s) {
  AfxWriteStringLength(*this, static_cast<ULONGLONG>(s.GetLength()));
  Write(s.GetString(), static_cast<UINT>(s.GetLength()));
  return *this;
}

// The length is checked before the string is allocated, and the text is built in a local, so s
// keeps its old value if reading fails.
CArchive& CArchive::operator>>(CString& s) {
  ULONGLONG len = AfxReadStringLength(*this);
  CheckRemaining(len);
  if (len > static_cast<ULONGLONG>(INT_MAX)) ThrowEndOfFile();
  CString text;
  char* p = text.GetBufferSetLength(static_cast<int>(len));
  UINT got = Read(p, static_cast<UINT>(len));
  if (got != len) ThrowEndOfFile();
  text.ReleaseBuffer(static_cast<int>(len));
  s = std::move(text);
  return *this;
}
