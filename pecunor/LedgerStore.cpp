/*
 * Reads ledger files whole and replaces them so that the target holds either the old or the new
 * contents. Reading does not mark damage by itself: the caller reports a partly read path with
 * MarkDamaged, and the next Write to it moves the original aside first. Failures come back as
 * return values, with exceptions caught and deleted here.
 */
#include "pecunor/LedgerStore.h"

#include "platform/classlib/base/File.h"

FileRead ReadWholeFile(const char* path, std::string& bytes) {
  bytes.clear();
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error))
    return error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath
               ? FileRead::kMissing
               : FileRead::kFailed;
  try {
    ULONGLONG length = file.GetLength();
    if (length > 0x40000000) return FileRead::kFailed;  // no ledger file is a gigabyte
    bytes.resize((size_t)length);
    // An empty file skips the read and counts as kRead. After a short read the bytes obtained stay
    // in the string, although the result is kFailed.
    UINT got = length ? file.Read(&bytes[0], (UINT)length) : 0;
    if (got != length) {
      bytes.resize(got);
      return FileRead::kFailed;
    }
  } catch (CException* e) {
    e->Delete();
    return FileRead::kFailed;
  }
  return FileRead::kRead;
}

bool WriteFileReplacing(const char* path, const std::string& bytes) {
  CString temp = CString(path) + ".new";
  {
    CFile file;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
      return false;
    try {
      if (!bytes.empty()) file.Write(bytes.data(), (UINT)bytes.size());
      // Flushing and closing inside the try lets a late write error surface before the target is
      // replaced.
      file.Flush();
      file.Close();
    } catch (CException* e) {
      e->Delete();
      // Closes the handle without throwing, so the temporary file can be removed.
      file.Abort();
      try {
        CFile::Remove(temp);
      } catch (CException* e2) {
        e2->Delete();
      }
      return false;
    }
  }
  if (ReplaceFileWith(temp, path)) return true;
  try {
    CFile::Remove(temp);
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}

bool CanOpenForWriting(const char* path) {
  CFile file;
  return file.Open(path, CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary) != FALSE;
}

bool CLedgerStore::Write(const char* path, const std::string& bytes, CString* keptAs) {
  if (keptAs) keptAs->Empty();
  if (IsDamaged(path) && FileExists(path)) {
    // A name that is not taken yet: the first kept copy stays where it is.
    for (int n = 1; n < 1000; n++) {
      CString name;
      if (n == 1) name.Format("%s.damaged", path);
      else name.Format("%s.damaged%d", path, n);
      // Tries "x.damaged", then "x.damaged2" and so on up to 999.
      if (FileExists(name)) continue;
      try {
        CFile::Rename(path, name);
      } catch (CException* e) {
        e->Delete();
        return false;  // the original could not be kept: nothing is written over it
      }
      if (keptAs) *keptAs = name;
      break;
    }
    // Still present means no name was free, so the write is refused.
    if (FileExists(path)) return false;
  }
  if (!WriteFileReplacing(path, bytes)) return false;
  // The mark goes only after success. If the replacement fails after the rename, the mark stays,
  // but with no file at the path the next attempt skips the renaming.
  m_damaged.erase(path);
  return true;
}

CString KeptOriginalMessage(const char* path, const char* keptAs) {
  CString text;
  text.Format("%s could not be read whole; the original file is kept as %s", path, keptAs);
  return text;
}
