#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "zolt/settings/PathHelpers.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cstring>
#include <ctime>

TEST(PathHelpers, DirectoryOfPath) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {
      {"C:\\a\\b.exe", "C:\\a\\"},
      {"C:/a/b.exe", "C:/a\\"},
      {"b.exe", ""},
      {"", ""},
      {"C:\\b.exe", "C:\\"},
      {"\\\\srv\\share\\x.exe", "\\\\srv\\share\\"},
      {"C:\\a\\\\b.exe", "C:\\a\\"},          // the part already ends in a separator
      {"C:\\a/b\\c.exe", "C:\\a/b\\"},        // the last backslash wins over a later slash
      {"C:\\a\\b/c.exe", "C:\\a\\"},
      {"C:\\\xB1\x5C\\x.exe", "C:\\\xB1\x5C\\"},  // trail byte 0x5C is not a separator
      {"\xB1\x5C" "x.exe", ""},                  // nor is it one at the start
      {"C:\\\xB1\x2F" "x.exe", "C:\\"},          // nor a trail byte 0x2F
  };
  for (const Case& c : cases) EXPECT_STREQ(GetDirectoryOfPath(c.path), c.dir) << c.path;
  EXPECT_STREQ(GetDirectoryOfPath(nullptr), "");
}

namespace {
#ifndef _WIN32
// Backslashes to slashes, leaving GBK trail bytes alone.
std::string Native(std::string p) {
  for (size_t i = 0; i < p.size(); i++) {
    unsigned char c = (unsigned char)p[i];
    if (c >= 0x81 && c <= 0xFE && i + 1 < p.size()) {
      i++;
      continue;
    }
    if (p[i] == '\\') p[i] = '/';
  }
  return p;
}
#endif

bool IsDir(const std::string& p) {
#ifdef _WIN32
  DWORD a = GetFileAttributesA(p.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat st;
  return stat(Native(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

// Entries of a directory besides "." and "..".
int CountEntries(const std::string& dir) {
  int n = 0;
#ifdef _WIN32
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return -1;
  do {
    if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0) n++;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
#else
  DIR* d = opendir(Native(dir).c_str());
  if (d == nullptr) return -1;
  while (dirent* e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) n++;
  closedir(d);
#endif
  return n;
}

// A fresh directory for one test, as a path with backslashes.
std::string TempRoot(const char* name) {
#ifdef _WIN32
  char buf[MAX_PATH];
  GetTempPathA(MAX_PATH, buf);
  std::string root = std::string(buf) + name + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount());
#else
  std::string root = std::string("/tmp/") + name + std::to_string(getpid()) + "_" + std::to_string(time(nullptr));
  for (char& ch : root)
    if (ch == '/') ch = '\\';
#endif
  return root;
}
}  // namespace

TEST(PathHelpers, DirectoryChainStopsBeforeTheLastName) {
  std::string root = TempRoot("zoltchain");
  CreateDirectoryChain((root + "\\DATA\\sub\\file.F10").c_str());
  EXPECT_TRUE(IsDir(root + "\\DATA\\sub"));
  EXPECT_FALSE(IsDir(root + "\\DATA\\sub\\file.F10"));
  // A path ending in a backslash creates its last directory too; existing ones are fine.
  CreateDirectoryChain((root + "\\DATA\\more\\").c_str());
  EXPECT_TRUE(IsDir(root + "\\DATA\\more"));
}

TEST(PathHelpers, DirectoryChainSkipsTrailBytesThatLookLikeBackslashes) {
  std::string root = TempRoot("zoltgbk");
  // "\xB1\x5C" is one GBK character: one directory, not two.
  std::string gbk = root + "\\\xB1\x5C" "dir\\x.txt";
  CreateDirectoryChain(gbk.c_str());
  EXPECT_TRUE(IsDir(root + "\\\xB1\x5C" "dir"));
  EXPECT_EQ(CountEntries(root), 1);
}

TEST(PathHelpers, DirectoryChainStopsAtTheFirstFailure) {
  std::string root = TempRoot("zoltstop");
  CreateDirectoryChain((root + "\\").c_str());
  // A file in the way: nothing below it can be made, and nothing crashes.
  std::string file = root + "\\blocker";
#ifdef _WIN32
  FILE* f = fopen(file.c_str(), "w");
#else
  FILE* f = fopen(Native(file).c_str(), "w");
#endif
  ASSERT_NE(f, nullptr);
  fclose(f);
  CreateDirectoryChain((file + "\\a\\b\\").c_str());
  EXPECT_FALSE(IsDir(file + "\\a"));
}
