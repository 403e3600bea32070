// An ini file edited as an array of lines: the ini verbs of the update commands
// read the whole file, change lines and write it back, leaving every other line
// byte for byte as it was.
//
// Line rules (after leading blanks and tabs are dropped):
//  - a comment starts with ";";
//  - a header starts with "["; it names the section between "[" and the first "]",
//    trimmed; a header ends the section before it;
//  - a key line holds "=": its key is the text before the first "=", trimmed.
// Names compare without regard to ASCII case, as the profile functions compare
// them, so an edit reaches the section and key that the suite's readers read.
#pragma once

#include <vector>

#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

class CIniFile : public CObject {
 public:
  CIniFile() {}
  // An opened file that was not saved is saved now (errors are lost; call Save).
  ~CIniFile() override;

  // Reads every line; FALSE when the file is missing, read-only or cannot be read.
  BOOL Open(const char* path);
  // Writes the lines back, each followed by CR LF, through a temporary file beside
  // it that then replaces the file; FALSE when that failed (the file is unchanged).
  BOOL Save();

  // The index in Lines() of the key's line in the first section of that name;
  // -1 when there is no such section, -2 when the section lacks the key.
  int FindKey(const char* section, const char* key) const;
  // The text after the first "=" of the key's line, untrimmed.
  BOOL GetValue(const char* section, const char* key, CString& value) const;
  BOOL DeleteKey(const char* section, const char* key);
  // Removes every section of that name, each header with the lines up to the next
  // header; FALSE when there is none.
  BOOL DeleteSection(const char* section);
  // Replaces the key's line, or adds key=value at the end of the section (just
  // before the next header), or adds the section at the end of the file.
  BOOL SetValue(const char* section, const char* key, const char* value);

  const std::vector<CString>& Lines() const { return m_lines; }
  // For tests and the benchmark: the lines of a text as Open reads them.
  void SetText(const std::string& text);
  std::string Text() const;

 private:
  // The index of the first header of the section, or -1.
  int FindHeader(const char* section, int from = 0) const;

  std::vector<CString> m_lines;
  BOOL m_bOpened = FALSE;
  BOOL m_bSaved = FALSE;
  CString m_strFileName;
};
