// The class library's exceptions: thrown as heap pointers and caught by pointer,
//   try { ... } catch (CFileException* e) { ...; e->Delete(); }
// or through the TRY/CATCH macros, which delete the exception at the end of the
// handler unless it is rethrown with THROW_LAST().
#pragma once

#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

// Gives failures a common base class that can put itself into words, with file and archive errors
// adding a cause code and a file name. CFile shows the path: the code of a failed system call goes
// to ThrowOsError, or through OsErrorToException into the caller's own object when Open reports
// without throwing. A handler owns the pointer it catches; the macros pass that duty to a guard
// object declared at the top of the handler.
class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() = default;
  explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  // Frees the exception unless it was created not to be deleted.
  void Delete();
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
  CString GetErrorMessage() const;

 protected:
  // An exception object in static or local storage that may reach a handler has to be built with
  // FALSE, since Delete must not free it.
  BOOL m_bAutoDelete = TRUE;
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  using CException::GetErrorMessage;
  // Declaring this override would hide the base overload that returns a CString, hence the using
  // declaration before it.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  using CException::GetErrorMessage;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  using CException::GetErrorMessage;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  using CException::GetErrorMessage;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  // An lOsError of -1 stands for no system code, as when CFile::Open is given an empty name.
  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = NULL)
      : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}
  using CException::GetErrorMessage;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  // Cause for an operating-system error code (errno, or GetLastError on Windows).
  static int OsErrorToException(LONG lOsError);
  // Cause for a C run-time errno value.
  static int ErrnoToException(int nErrno);
  // CFile counts on this not returning: after a failed read the negative count would otherwise be
  // added to the total. Fetch the error code before any call that could overwrite it, as
  // CFile::Close does.
  static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  // The numbers are separate from those of CFileException: endOfFile is 3 here and 14 there, so
  // read a cause together with its class.
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = NULL)
      : m_cause(cause), m_strFileName(lpszArchiveName) {}
  using CException::GetErrorMessage;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = NULL);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = NULL);

// Deletes the caught exception when the handler ends, unless it is rethrown.
class CExceptionAutoDelete {
 public:
  explicit CExceptionAutoDelete(CException* e) : m_e(e) {}
  // Runs however the handler is left, be it by falling off the end, by return or by a new
  // exception.
  ~CExceptionAutoDelete() {
    if (m_e != NULL) m_e->Delete();
  }
  void Release() { m_e = NULL; }

 private:
  CExceptionAutoDelete(const CExceptionAutoDelete&) = delete;
  CExceptionAutoDelete& operator=(const CExceptionAutoDelete&) = delete;
  CException* m_e;
};

#define TRY try
// Leaves the handler's brace open for AND_CATCH or END_CATCH to close, which also ends the guard's
// scope.
#define CATCH(class_name, e) \
  catch (class_name * e) {   \
    CExceptionAutoDelete afxExceptionGuard_(e);
#define AND_CATCH(class_name, e) \
  }                              \
  catch (class_name * e) {       \
    CExceptionAutoDelete afxExceptionGuard_(e);
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL }
// The pointer's static type picks the handler: a CFileException thrown through a CException* is
// not caught by CATCH(CFileException, e).
#define THROW(e) throw e
// The guard must let go before the rethrow, or unwinding would delete the exception that the outer
// handler is about to receive. It compiles only where a CATCH guard is in scope.
#define THROW_LAST() (afxExceptionGuard_.Release(), throw)
