// Reading and writing the ledger's files. Every write goes to a temporary file
// beside the target that then replaces it, so a failed write leaves the old file
// whole. A file that was read only in part is kept: before the first write over
// it, the original is renamed beside it and the caller is told its new name.
#pragma once

#include <set>
#include <string>

#include "platform/classlib/base/String.h"

enum class FileRead { kMissing, kRead, kFailed };

// The whole file; a missing file is kMissing, any other failure kFailed.
FileRead ReadWholeFile(const char* path, std::string& bytes);
// Through path + ".new"; false when anything failed (the target is then untouched).
bool WriteFileReplacing(const char* path, const std::string& bytes);
// True when the file exists and can be opened for writing; it is neither created
// nor truncated.
bool CanOpenForWriting(const char* path);
bool FileExists(const char* path);
bool CreateFolder(const char* path);  // an existing folder is fine

class CLedgerStore {
 public:
  // Remembers that the file at path was read only in part.
  void MarkDamaged(const char* path) { m_damaged.insert(path); }
  bool IsDamaged(const char* path) const { return m_damaged.count(path) != 0; }
  // Writes the file (see above). keptAs receives the name under which a damaged
  // original was kept by this write, else stays empty.
  bool Write(const char* path, const std::string& bytes, CString* keptAs);

 private:
  std::set<std::string> m_damaged;
};

// The text that tells the user where a damaged file's original was kept.
CString KeptOriginalMessage(const char* path, const char* keptAs);

// Supplied by the platform: replaces target with newFile in one step.
bool ReplaceFileWith(const char* newFile, const char* target);
