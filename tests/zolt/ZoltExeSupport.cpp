/*
 * Lays out a suite folder, starts ZOLT.exe from it and observes the process through its windows
 * and its state dump. StartAndLogIn chains the usual path: ports, ini files, start, server
 * selection, button click. A start reports its outcome in ZoltStart::failure, and the process
 * handles stay with the caller until EndZolt. DumpTerminal goes the other way, asking the running
 * program for a text file and parsing it into a TerminalState.
 */
#include "tests/zolt/ZoltExeSupport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/QuoteServerPorts.h"
#include "zolt/res/resource.h"
#include "zolt/settings/StateDump.h"

// rfind with position 0 is a prefix test on the class name. The owner check rules out owned
// windows such as popups.
bool IsMainFrame(HWND h) { return ClassOf(h).rfind("Zolt:", 0) == 0 && GetWindow(h, GW_OWNER) == nullptr; }

// CreateDirectoryA makes one level at a time, so parents come first. Folders already there are
// kept with their contents, while FALSE lets the copies overwrite older files.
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

bool WriteTextFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so the file is closed even after a short write; it also reports errors
  // that surface only when the buffer is flushed.
  return std::fclose(f) == 0 && written;
}

bool WriteServerIni(const std::string& program, const std::vector<ServerEntry>& servers, int selection) {
  std::string lines = "[HQServer]\r\n";
  for (const ServerEntry& s : servers)
    lines += s.name + "=127.0.0.1:" + std::to_string(s.forexPort) + ":" + std::to_string(s.futuresPort) + "\r\n";
  return WriteTextFile(program + "\\ZOLTServer.ini", lines) &&
         WriteTextFile(program + "\\ZOLT.ini", "[Server]\r\nSvrSel=" + std::to_string(selection) + "\r\n");
}

PROCESS_INFORMATION StartZolt(const std::string& program) {
  std::string exe = program + "\\ZOLT.exe";
  // Quoted so that a path with spaces stays one argument. If the start fails, pi stays zeroed, and
  // callers test hProcess for that.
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
    // TerminateProcess only begins the ending, so this waits for the process to be gone.
    WaitForSingleObject(pi.hProcess, 10000);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // Clearing the handles makes a second call return at once.
  pi = PROCESS_INFORMATION();
}

ZoltStart StartToServerSelection(const std::string& program) {
  ZoltStart z;
  z.pi = StartZolt(program);
  // The first step that fails ends the chain. The process may still be running then, so EndZolt is
  // needed on failure too.
  if (z.pi.hProcess == nullptr) {
    z.failure = "ZOLT.exe did not start";
  } else if (!WaitFor([&] { return (z.main = FindTopWindow(z.pi.dwProcessId, IsMainFrame)) != nullptr; }, 30000)) {
    z.failure = "no main window";
  } else if (!WaitFor([&] { return (z.select = FindDialogWithItem(z.pi.dwProcessId, IDC_LOGIN)) != nullptr; },
                      10000)) {
    z.failure = "no server selection";
  }
  return z;
}

bool PressLogIn(HWND select) {
  DWORD_PTR r = 0;
  return SendMessageTimeoutA(GetDlgItem(select, IDC_LOGIN), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &r) != 0;
}

ZoltStart StartAndLogIn(const std::string& program) {
  const int forex = zolttest::QuoteServerPort("forex-ok"), futures = zolttest::QuoteServerPort("futures-ok");
  ZoltStart z;
  if (forex == 0 || futures == 0) {
    z.failure = "no quote server ports (QUOTEFEED_PORTS)";
  } else if (!WriteServerIni(program, {{"本机主站", forex, futures}})) {
    z.failure = "the ini files not written";
  } else {
    z = StartToServerSelection(program);
    if (z.failure.empty() && !PressLogIn(z.select)) z.failure = "登录 not pressed";
  }
  return z;
}

namespace {

// Empty fields between tabs are kept, but one after a trailing tab is dropped; an empty line gives
// no fields.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

}  // namespace

TerminalState ParseStateDump(const std::string& text) {
  TerminalState s;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.empty()) continue;
    // Each kind needs its exact field count, and other lines are skipped. Only a links line sets
    // read.
    if (f[0] == "links" && f.size() == 3) {
      s.read = true;
      s.forexLinked = std::atoi(f[1].c_str());
      s.futuresLinked = std::atoi(f[2].c_str());
    } else if (f[0] == "commentary" && f.size() == 2) {
      s.commentary = std::atoi(f[1].c_str());
    } else if (f[0] == "news" && f.size() == 2) {
      s.news = std::atoi(f[1].c_str());
    } else if (f[0] == "title" && f.size() == 3) {
      s.newsTitles.push_back(f[2]);
    } else if (f[0] == "security" && f.size() == 10) {
      TerminalState::Row& r = s.securities[f[2]];
      r.tag = f[1];
      r.name = f[3];
      r.last = std::atof(f[4].c_str());
      r.ticks = std::atoi(f[6].c_str());
      r.minutes = std::atoi(f[7].c_str());
      // Counts lines, not codes: two lines with the same code leave one row, holding the later
      // values, but add 2 here.
      ++s.securityLines;
    }
  }
  return s;
}

std::string RequestStateDump(HWND mainFrame, const std::string& program, bool titles) {
  std::string path = program + "\\" + kStateDumpFile;
  // Removes an earlier dump so that it cannot pass for the new answer.
  DeleteFileA(path.c_str());
  DWORD_PTR written = 0;
  // Registering the same name in both processes yields the same message number.
  static const UINT message = RegisterWindowMessageA(kStateDumpMessageName);
  WPARAM how = titles ? 0 : kStateDumpWithoutTitles;
  // Both are required: the send returned in time, and the window answered 1.
  if (!SendMessageTimeoutA(mainFrame, message, how, 0, SMTO_ABORTIFHUNG, 5000, &written) || written != 1)
    return std::string();
  return ReadFile(path);
}

TerminalState DumpTerminal(HWND mainFrame, const std::string& program, bool titles) {
  std::string text = RequestStateDump(mainFrame, program, titles);
  return text.empty() ? TerminalState() : ParseStateDump(text);
}

std::vector<std::pair<HWND, std::string>> MessageBoxes(DWORD pid) {
  std::vector<std::pair<HWND, std::string>> boxes;
  FindTopWindow(pid, [&](HWND h) {
    char buf[512] = {0};
    // 0xFFFF is the control id of a message box's text. The callback returns false even on a
    // match, so the search goes on and collects further boxes.
    if (IsDialog(h) && GetDlgItemTextA(h, 0xFFFF, buf, sizeof buf) > 0) boxes.push_back({h, buf});
    return false;
  });
  return boxes;
}

HWND FindMessageBox(DWORD pid, std::string* text) {
  std::vector<std::pair<HWND, std::string>> boxes = MessageBoxes(pid);
  // With no box, *text is left untouched.
  if (boxes.empty()) return nullptr;
  *text = boxes.front().second;
  return boxes.front().first;
}
