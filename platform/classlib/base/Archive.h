// CArchive: the class library's binary serialisation over a CFile, buffered
// (4096 bytes by default). Everything is little-endian: BYTE/char/bool 1 byte,
// WORD/short 2, int/LONG/DWORD/float 4, double/LONGLONG 8. Counts and strings
// have the class library's compact forms (WriteCount, CString).
//
// Reading past the end throws CArchiveException(endOfFile). A count or length
// that exceeds what is left of the file fails the same way before anything is
// allocated for it.
#pragma once

#include <vector>

#include "platform/classlib/base/Exceptions.h"
#include "platform/classlib/base/File.h"
#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
  // Flushes and closes a storing archive unless bNoFlushOnDelete; errors are
  // swallowed here, so call Close() to see them.
  ~CArchive();

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
  CFile* GetFile() const { return m_pFile; }

  // Read returns fewer bytes at the end of the file; the >> operators throw.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  void Close();  // flushes when storing; the file stays open
  void Abort();  // drops what is buffered

  // Lines of text, ended by "\r\n" on writing; ReadString drops the line end.
  void WriteString(LPCTSTR lpsz);
  BOOL ReadString(CString& rString);

  // 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();

  // Bytes still to be read, buffered or in the file (loading only).
  ULONGLONG GetBytesRemaining();
  // Throws endOfFile unless nBytes more can be read; for checking a count
  // (times the smallest element size) before allocating for it.
  void CheckRemaining(ULONGLONG nBytes);
  // The same for nCount elements of at least nElementSize bytes each.
  void CheckRemaining(ULONGLONG nCount, ULONGLONG nElementSize);

  CArchive& operator<<(BYTE by) { return WriteLE(by, 1); }
  CArchive& operator<<(char ch) { return WriteLE(static_cast<BYTE>(ch), 1); }
  CArchive& operator<<(signed char ch) { return WriteLE(static_cast<BYTE>(ch), 1); }
  CArchive& operator<<(bool b) { return WriteLE(b ? 1u : 0u, 1); }
  CArchive& operator<<(WORD w) { return WriteLE(w, 2); }
  CArchive& operator<<(short w) { return WriteLE(static_cast<WORD>(w), 2); }
  CArchive& operator<<(int i) { return WriteLE(static_cast<unsigned int>(i), 4); }
  CArchive& operator<<(unsigned int u) { return WriteLE(u, 4); }
#ifdef _WIN32
  CArchive& operator<<(LONG l) { return WriteLE(static_cast<DWORD>(l), 4); }
  CArchive& operator<<(DWORD dw) { return WriteLE(dw, 4); }
#endif
  CArchive& operator<<(LONGLONG ll) { return WriteLE(static_cast<ULONGLONG>(ll), 8); }
  CArchive& operator<<(ULONGLONG ull) { return WriteLE(ull, 8); }
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator<<(const CString& s);
  CArchive& operator<<(LPCTSTR psz) { return *this << CString(psz); }
  // Objects by pointer are not supported; without this a pointer would be
  // written silently as a bool.
  CArchive& operator<<(const void*) = delete;

  CArchive& operator>>(BYTE& by) { by = static_cast<BYTE>(ReadLE(1)); return *this; }
  CArchive& operator>>(char& ch) { ch = static_cast<char>(ReadLE(1)); return *this; }
  CArchive& operator>>(signed char& ch) { ch = static_cast<signed char>(ReadLE(1)); return *this; }
  CArchive& operator>>(bool& b) { b = ReadLE(1) != 0; return *this; }
  CArchive& operator>>(WORD& w) { w = static_cast<WORD>(ReadLE(2)); return *this; }
  CArchive& operator>>(short& w) { w = static_cast<short>(ReadLE(2)); return *this; }
  CArchive& operator>>(int& i) { i = static_cast<int>(static_cast<unsigned int>(ReadLE(4))); return *this; }
  CArchive& operator>>(unsigned int& u) { u = static_cast<unsigned int>(ReadLE(4)); return *this; }
#ifdef _WIN32
  CArchive& operator>>(LONG& l) { l = static_cast<LONG>(static_cast<DWORD>(ReadLE(4))); return *this; }
  CArchive& operator>>(DWORD& dw) { dw = static_cast<DWORD>(ReadLE(4)); return *this; }
#endif
  CArchive& operator>>(LONGLONG& ll) { ll = static_cast<LONGLONG>(ReadLE(8)); return *this; }
  CArchive& operator>>(ULONGLONG& ull) { ull = ReadLE(8); return *this; }
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(CString& s);

  // The archive's name in exceptions: the file's path.
  CString m_strFileName;

 private:
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  CArchive& WriteLE(ULONGLONG value, int nBytes);
  ULONGLONG ReadLE(int nBytes);
  // Makes at least nBytes available in the buffer or throws endOfFile.
  void FillBuffer(UINT nBytes);
  void CheckLoading() const;
  void CheckStoring() const;
  [[noreturn]] void ThrowEndOfFile() const;

  CFile* m_pFile;
  UINT m_nMode;
  UINT m_nBufSize;
  std::vector<BYTE> m_ownBuf;
  BYTE* m_lpBufStart;
  BYTE* m_lpBufCur;
  BYTE* m_lpBufMax;
  BOOL m_bClosed = FALSE;
};

// The string form alone: what CString's operators read and write.
void AfxWriteStringLength(CArchive& ar, ULONGLONG nLength);
ULONGLONG AfxReadStringLength(CArchive& ar);
