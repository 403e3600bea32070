// The system's private-profile functions behind CProfileReader.
#include <windows.h>

#include <vector>

#include "orlenta/ProfileReader.h"

namespace {

class CPrivateProfileReader : public CProfileReader {
 public:
  // The path reaches the system as given, and the system looks for a bare file name in the Windows
  // directory, so it needs a directory part.
  explicit CPrivateProfileReader(const char* path) : m_path(path) {}
  int GetInt(const char* section, const char* key, int def) override {
    return (int)::GetPrivateProfileIntA(section, key, def, m_path);
  }
  CString GetString(const char* section, const char* key, const char* def, int maxChars) override {
    std::vector<char> buf((size_t)maxChars + 1, 0);
    // The size passed counts the ending null, hence the extra byte; a longer value is cut.
    DWORD n = ::GetPrivateProfileStringA(section, key, def, buf.data(), (DWORD)buf.size(), m_path);
    return CString(buf.data(), (int)n);
  }

 private:
  CString m_path;
};

}  // namespace

// The caller owns the new reader and must delete it.
CProfileReader* NewPrivateProfileReader(const char* path) { return new CPrivateProfileReader(path); }
