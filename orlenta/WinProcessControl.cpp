/*
 * Ends and launches programs by file name for the update commands. To end one, the process list is
 * searched for its id, which is then opened with the right to terminate only; launching goes
 * straight to CreateProcessA. Neither operation reports failure to its caller.
 */
#include "orlenta/WinProcessControl.h"

#include <tlhelp32.h>

DWORD CWinProcessControl::FindProcessByName(const char* fileName) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  DWORD found = 0;
  DWORD self = ::GetCurrentProcessId();
  for (BOOL more = ::Process32First(snapshot, &entry); more && !found; more = ::Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) continue;
    const char* file = entry.szExeFile;
    // CharNextA steps over whole double-byte characters, so a trail byte equal to a backslash is
    // not taken for a separator.
    for (const char* p = entry.szExeFile; *p; p = ::CharNextA(p))
      if (*p == '\\' || *p == '/') file = p + 1;
    if (::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, file, -1, fileName, -1) == CSTR_EQUAL)
      found = entry.th32ProcessID;
  }
  ::CloseHandle(snapshot);
  return found;
}

void CWinProcessControl::Terminate(const char* fileName) {
  DWORD id = FindProcessByName(fileName);
  if (id == 0) return;
  HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, id);
  if (process == nullptr) return;
  ::TerminateProcess(process, 0);
  ::CloseHandle(process);
}

void CWinProcessControl::Start(const char* program, const char* commandLine) {
  // CreateProcessA takes a writable command line, so it gets this copy's buffer.
  CString command(commandLine);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  if (::CreateProcessA(program, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
  }
  command.ReleaseBuffer();
}
