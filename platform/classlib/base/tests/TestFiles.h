// Scratch files for the file and archive tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define ZOLT_TEST_PID _getpid()
#else
#include <unistd.h>
#define ZOLT_TEST_PID getpid()
#endif

typedef std::vector<unsigned char> Bytes;

// A fresh path in the test temporary folder, removed when the object goes. The
// process id keeps test runs of several trees at once apart.
class ScratchFile {
 public:
  explicit ScratchFile(const char* name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_path = ::testing::TempDir() + "classlib_" + std::to_string(ZOLT_TEST_PID) + "_" + info->test_suite_name() + "_" + info->name() + "_" + name;
    std::remove(m_path.c_str());
  }
  ~ScratchFile() { std::remove(m_path.c_str()); }
  const char* Path() const { return m_path.c_str(); }

  Bytes Read() const {
    std::ifstream in(m_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const Bytes& bytes) const { Write(bytes.data(), bytes.size()); }
  void Write(const unsigned char* data, size_t size) const {
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  std::string m_path;
};
