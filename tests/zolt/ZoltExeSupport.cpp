#include "tests/zolt/ZoltExeSupport.h"

bool IsMainFrame(HWND h) { return ClassOf(h).rfind("Zolt:", 0) == 0 && GetWindow(h, GW_OWNER) == nullptr; }

std::string LayOutSuite(const std::string& suite) {
  std::string program = suite + "\\ZOLT";
  CreateDirectoryA(suite.c_str(), nullptr);
  CreateDirectoryA(program.c_str(), nullptr);
  CreateDirectoryA((program + "\\DATA").c_str(), nullptr);
  CreateDirectoryA((suite + "\\face").c_str(), nullptr);
  CopyFileA(WinPath(ZOLT_EXE_PATH).c_str(), (program + "\\ZOLT.exe").c_str(), FALSE);
  for (const char* dll : {"MobrClient.dll", "TuvaClientDll.dll"})
    CopyFileA((WinPath(ZOLT_BIN_DIR) + "\\" + dll).c_str(), (program + "\\" + dll).c_str(), FALSE);
  for (const char* face : {"left.bmp", "tback.bmp", "title.bmp", "tbutton.bmp", "JP.jpg", "ssjp1.gif"})
    CopyFileA((WinPath(ZOLT_FACE_DIR) + "\\" + face).c_str(), (suite + "\\face\\" + face).c_str(), FALSE);
  return program;
}

PROCESS_INFORMATION StartZolt(const std::string& program) {
  std::string exe = program + "\\ZOLT.exe";
  std::string cmd = "\"" + exe + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, program.c_str(), &si, &pi);
  return pi;
}

bool Running(const PROCESS_INFORMATION& pi) {
  return pi.hProcess != nullptr && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
}

void EndZolt(PROCESS_INFORMATION& pi) {
  if (pi.hProcess == nullptr) return;
  if (Running(pi)) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  pi = PROCESS_INFORMATION();
}
