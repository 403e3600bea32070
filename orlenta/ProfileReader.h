// Reading a private-profile (ini) file: the system's reader on Windows; tests
// bring their own.
#pragma once

#include "platform/classlib/base/String.h"

class CProfileReader {
 public:
  virtual ~CProfileReader() {}
  virtual int GetInt(const char* section, const char* key, int def) = 0;
  // At most maxChars bytes of the value, as the profile functions cut it.
  virtual CString GetString(const char* section, const char* key, const char* def, int maxChars) = 0;
};

// The system's private-profile functions over one file (Windows build).
CProfileReader* NewPrivateProfileReader(const char* path);
