// A suite folder in the temporary directory for one test: <root>/Bin is the
// working directory (as the suite starts the upgrader), <root>/Bin/UPGRADE the
// staging folder. Files are written and read byte for byte.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "orlenta/ProfileReader.h"

class TestTree {
 public:
  TestTree();   // creates the tree and enters <root>/Bin
  ~TestTree();  // leaves it and removes it

  // Paths relative to <root>/Bin ("../a/b.dll", "UPGRADE/a/b.dll").
  void Write(const std::string& path, const std::string& bytes);
  std::string Read(const std::string& path) const;
  bool Exists(const std::string& path) const;
  // Every file below <root>, as relative path -> bytes, for before/after checks.
  std::map<std::string, std::string> Snapshot(const std::string& below = "..") const;

  std::string root;
 private:
  std::string saved_;
};

// A private-profile reader over ini text, as the system's reader treats it:
// names compare without case, blanks around keys and values are dropped, a value
// is cut to its limit.
class CIniTextReader : public CProfileReader {
 public:
  explicit CIniTextReader(const std::string& text);
  static CIniTextReader* FromFile(const char* path);
  int GetInt(const char* section, const char* key, int def) override;
  CString GetString(const char* section, const char* key, const char* def, int maxChars) override;

 private:
  std::map<std::string, std::map<std::string, std::string>> m_values;
};

// The text of an index with its [MAIN] CRC32 right; body starts at "[UPDATE]".
std::string SignedIndex(const std::string& mainExtra, const std::string& body);
// The checksum text of bytes.
std::string CrcOf(const std::string& bytes);
