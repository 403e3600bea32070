// Linked into every window test: a test binary still running shortly before
// CTest's timeout would be killed with nothing said but the test it was in. The
// watchdog says more first: where every thread of this process and of the
// programs it drives is waiting (Wine's debugger prints their stacks; tools/test
// names the frames of our own programs), then ends the process so the run goes
// on. The limit comes from ZOLT_TEST_WATCHDOG_SECONDS, which the build sets a
// little below the test's timeout.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

char g_test[256] = "(before the first test)";

class TestNames : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    snprintf(g_test, sizeof(g_test), "%s.%s", info.test_suite_name(), info.name());
  }
};

// A stack section of the debugger's output belongs to a program of ours, not to
// one of Wine's own services.
bool OursOrUnknown(const std::string& header) {
  size_t open = header.rfind('(');
  if (open == std::string::npos) return true;
  std::string path = header.substr(open + 1);
  for (char& c : path) c = (char)tolower((unsigned char)c);
  return path.compare(0, 11, "c:\\windows\\") != 0;
}

void PrintStacks() {
  char dir[MAX_PATH] = {0};
  GetTempPathA(MAX_PATH, dir);
  std::string file = std::string(dir) + "zolt-watchdog-" + std::to_string(GetCurrentProcessId()) + ".txt";
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE out = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = out;
  si.hStdError = out;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi = {};
  bool stuck = false;
  char cmd[] = "winedbg.exe --command \"bt all\"";
  if (CreateProcessA(nullptr, cmd, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    // The debugger can itself get stuck on a process Wine cannot stop; what it
    // printed by then is kept, and the binary still ends before CTest's timeout
    // (30 s after the watchdog), so the run reports this test rather than a kill.
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
      TerminateProcess(pi.hProcess, 1);
      stuck = true;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(out);
  FILE* f = fopen(file.c_str(), "rb");
  if (f == nullptr) return;
  char line[1024];
  bool keep = false;
  while (fgets(line, sizeof(line), f)) {
    if (strncmp(line, "Backtracing for thread", 22) == 0) keep = OursOrUnknown(line);
    // Frames and headers only: the debugger's own complaints say nothing of the test.
    bool frame = strncmp(line, "Backtrac", 8) == 0 || strncmp(line, "  ", 2) == 0 || strncmp(line, "=>", 2) == 0;
    if (keep && frame) fputs(line, stdout);
  }
  fclose(f);
  DeleteFileA(file.c_str());
  if (stuck) printf("watchdog: the debugger had not finished after 20 s; its stacks above are all it printed\n");
}

// The programs a test drives (a host, its Wine desktop) outlive a terminated
// test binary and keep its output open, so CTest would still wait for its
// timeout, and a rerun would meet them in the same folder: end them first,
// children before the binary, grandchildren through their parents' ids.
void EndDrivenPrograms() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  std::vector<PROCESSENTRY32> all;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) all.push_back(entry);
  CloseHandle(snapshot);
  std::vector<DWORD> driven = {GetCurrentProcessId()};
  for (size_t i = 0; i < driven.size(); ++i) {
    for (const PROCESSENTRY32& p : all) {
      if (p.th32ParentProcessID != driven[i] || p.th32ProcessID == driven[i]) continue;
      bool seen = false;
      for (DWORD id : driven) seen = seen || id == p.th32ProcessID;
      if (!seen) driven.push_back(p.th32ProcessID);
    }
  }
  for (size_t i = 1; i < driven.size(); ++i) {
    HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, driven[i]);
    if (h == nullptr) continue;
    TerminateProcess(h, 3);
    CloseHandle(h);
  }
  if (driven.size() > 1) printf("watchdog: ended %u program(s) the test had started\n", (unsigned)(driven.size() - 1));
}

DWORD WINAPI Watch(LPVOID limit) {
  DWORD seconds = (DWORD)(uintptr_t)limit;
  Sleep(seconds * 1000);
  printf("\nwatchdog: still running after %lu s, in %s; the stacks of its threads and of the programs it drives:\n",
         (unsigned long)seconds, g_test);
  fflush(stdout);
  PrintStacks();
  EndDrivenPrograms();
  printf("watchdog: ending the test binary\n");
  fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 3);
  return 0;
}

struct Start {
  Start() {
    const char* limit = getenv("ZOLT_TEST_WATCHDOG_SECONDS");
    long seconds = limit ? strtol(limit, nullptr, 10) : 0;
    if (seconds <= 0) return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestNames);
    HANDLE h = CreateThread(nullptr, 0, Watch, (LPVOID)(uintptr_t)seconds, 0, nullptr);
    if (h) CloseHandle(h);
  }
} g_start;

}  // namespace
