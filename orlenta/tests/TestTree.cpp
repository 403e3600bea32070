/*
 * Gives tests a temporary suite folder, an ini reader that works on text in memory, and index text
 * with a matching checksum. A TestTree makes its Bin folder the current directory, so relative
 * paths given to its methods start there. That directory belongs to the whole process, so nested
 * trees must end in reverse order.
 */
#include "orlenta/tests/TestTree.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orlenta/Checksum.h"

namespace fs = std::filesystem;

namespace {
// Changes only A to Z, whatever the locale; names are lowered both when stored and when looked up.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}
std::string Strip(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

TestTree::TestTree() {
  static std::atomic<int> counter{0};
  std::ostringstream name;
  name << "orlenta-tree-" << std::rand() << "-" << counter++;
  fs::path base = fs::temp_directory_path() / name.str();
  // std::rand repeats its sequence unless seeded, so an earlier run may have left a folder of this
  // name.
  fs::remove_all(base);
  fs::create_directories(base / "Bin" / "UPGRADE");
  root = base.string();
  saved_ = fs::current_path().string();
  fs::current_path(base / "Bin");
}

TestTree::~TestTree() {
  std::error_code ec;
  // Leaves the folder first, as Windows does not remove a current directory.
  fs::current_path(saved_, ec);
  fs::permissions(root, fs::perms::all, fs::perm_options::add, ec);
  // Each folder gets its rights back before the iterator steps into it.
  for (auto& e : fs::recursive_directory_iterator(root, ec))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

void TestTree::Write(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  // A bare file name has no parent folder to create.
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

// A missing file reads as empty; Exists tells the two apart.
std::string TestTree::Read(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TestTree::Exists(const std::string& path) const { return fs::exists(path); }

// Keys are relative to the given folder and use forward slashes; empty folders leave no trace.
std::map<std::string, std::string> TestTree::Snapshot(const std::string& below) const {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(below)) {
    if (!e.is_regular_file()) continue;
    std::string rel = e.path().lexically_relative(below).generic_string();
    files[rel] = Read(e.path().string());
  }
  return files;
}

CIniTextReader::CIniTextReader(const std::string& text) {
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Strip(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t end = line.find(']');
      // For "[MAIN]" the bracket is at 5, so four characters are taken; without a closing bracket
      // the rest of the line is the name.
      section = Lower(Strip(line.substr(1, end == std::string::npos ? std::string::npos : end - 1)));
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Lower(Strip(line.substr(0, eq)));
    auto& keys = m_values[section];
    // The first of several equal keys in a section wins.
    if (!keys.count(key)) keys[key] = Strip(line.substr(eq + 1));
  }
}

// The caller owns the reader. A missing file gives one without values, which answers with the
// defaults.
CIniTextReader* CIniTextReader::FromFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return new CIniTextReader(s.str());
}

int CIniTextReader::GetInt(const char* section, const char* key, int def) {
  auto s = m_values.find(Lower(section));
  if (s == m_values.end()) return def;
  auto k = s->second.find(Lower(key));
  if (k == s->second.end()) return def;
  // The default covers only a missing key: "12x" gives 12 and "abc" gives 0.
  return std::atoi(k->second.c_str());
}

CString CIniTextReader::GetString(const char* section, const char* key, const char* def, int maxChars) {
  std::string value = def;
  auto s = m_values.find(Lower(section));
  if (s != m_values.end()) {
    auto k = s->second.find(Lower(key));
    if (k != s->second.end()) value = k->second;
  }
  // The limit cuts the default too.
  if ((int)value.size() > maxChars) value.resize((size_t)maxChars);
  return CString(value);
}

std::string CrcOf(const std::string& bytes) {
  return std::string((LPCTSTR)ChecksumText(Crc32(bytes.data(), bytes.size())));
}

// The checksum covers the body alone, not mainExtra, which must end with a line break if it is not
// empty.
std::string SignedIndex(const std::string& mainExtra, const std::string& body) {
  return "[MAIN]\r\nCRC32=" + CrcOf(body) + "\r\n" + mainExtra + body;
}
