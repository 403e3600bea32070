// A scratch suite folder for the ledger's native tests: <root>/Invest and the
// market folders under <root>/DATA, removed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <process.h>
#define PECUNOR_TEST_PID _getpid()
#else
#include <unistd.h>
#define PECUNOR_TEST_PID getpid()
#endif

#include "pecunor/LedgerPaths.h"

class ScratchSuite {
 public:
  ScratchSuite() {
    // The folder name joins the process id, suite and test name, so tests running in parallel do
    // not share one. current_test_info() is null outside a running test, so create this object in
    // a test body or fixture, not as a global.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_root = ::testing::TempDir() + "pecunor_" + std::to_string(PECUNOR_TEST_PID) + "_" + info->test_suite_name() +
             "_" + info->name();
    std::error_code ec;
    // Clears leftovers under the same name; the error code overload keeps a failure from throwing.
    std::filesystem::remove_all(m_root, ec);
    for (const char* d : {"/Invest", "/DATA/sznse/Day", "/DATA/SHase/Day"})
      std::filesystem::create_directories(m_root + d, ec);
  }
  ~ScratchSuite() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  CLedgerPaths Paths() const { return CLedgerPaths(m_root.c_str()); }
  std::string Path(const std::string& rel) const { return m_root + "/" + rel; }
  // The parent folder must already exist, since ofstream creates none.
  void Write(const std::string& rel, const std::string& bytes) const {
    std::ofstream out(Path(rel), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
  }
  // A missing file reads as an empty string; use Exists to tell the two apart.
  std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Path(rel)); }

 private:
  std::string m_root;
};

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Taken as unsigned, or bytes from 0x80 up could shift to a negative index.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

inline std::string Unhex(const std::string& hex) {
  std::string out;
  // An odd last digit is ignored, and stoi throws if a pair does not start with a hex digit.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
  return out;
}
