// CStdioFile: a CFile over a C stream, with line reading and writing. Text mode
// (the default unless typeBinary is given) writes lines ended by "\r\n" and
// reads them back without the line end, in both builds alike.
#pragma once

#include <cstdio>

#include "platform/classlib/base/File.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile() = default;
  CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);  // throws CFileException
  ~CStdioFile() override;

  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

  // Writes the text as it is; in text mode each '\n' becomes "\r\n".
  virtual void WriteString(LPCTSTR lpsz);
  // Up to nMax-1 bytes of one line, its '\n' included; NULL at end of file.
  virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  // One line without its line end; FALSE at end of file.
  virtual BOOL ReadString(CString& rString);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetLength() const override;
  ULONGLONG GetPosition() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;
  BOOL IsOpen() const override { return m_pStream != NULL; }

  FILE* m_pStream = NULL;

 private:
  BOOL m_bText = TRUE;
};
