// CFile: unbuffered binary file I/O. On Windows over CreateFile and a HANDLE,
// elsewhere over a POSIX file descriptor. Failures throw CFileException, except
// Open, which reports through its return value and the optional exception.
#pragma once

#include "platform/classlib/base/Exceptions.h"
#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

#ifdef _WIN32
  typedef HANDLE FileHandle;
#else
  typedef int FileHandle;
#endif
  static const FileHandle hFileNull;

  CFile();
  // Throws CFileException when the file cannot be opened.
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;  // closes without throwing

  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
  virtual UINT Read(void* lpBuf, UINT nCount);  // fewer bytes at end of file
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();  // closes, ignoring errors

  virtual CString GetFileName() const;  // name without the folder
  virtual CString GetFilePath() const { return m_strFileName; }
  virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }
  virtual BOOL IsOpen() const { return m_hFile != hFileNull; }

  static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
  static void Remove(LPCTSTR lpszFileName);

  FileHandle m_hFile;
  BOOL m_bCloseOnDelete;

 protected:
  CString m_strFileName;
};
