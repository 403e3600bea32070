// Driving ZOLT.exe from outside, under Wine: its main frame and the suite folder
// the program is started from.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/WindowDriver.h"

bool IsMainFrame(HWND h);

// A suite folder as users install it: <suite>\ZOLT\ZOLT.exe with the two quote
// libraries and an empty DATA folder, and the face bitmaps in <suite>\face.
// Returns the program folder.
std::string LayOutSuite(const std::string& suite);

// Writes a file's bytes; false when it cannot be written.
bool WriteTextFile(const std::string& path, const std::string& text);

// A quote server of ZOLTServer.ini's [HQServer]: its name and its two ports on 127.0.0.1.
struct ServerEntry {
  std::string name;
  int forexPort, futuresPort;
};
// The program folder's two ini files: ZOLTServer.ini listing the servers in
// order, ZOLT.ini choosing line `selection` of them. False when one cannot be written.
bool WriteServerIni(const std::string& program, const std::vector<ServerEntry>& servers, int selection = 0);

// Starts <program>\ZOLT.exe with the program folder as its working folder.
PROCESS_INFORMATION StartZolt(const std::string& program);

// ZOLT.exe started from a program folder, up to the server selection it opens
// by itself after the start.
struct ZoltStart {
  PROCESS_INFORMATION pi = {};
  HWND main = nullptr, select = nullptr;
  // Empty once both windows came; else what did not.
  std::string failure;
};
// Waits up to 30 s for the main frame, then up to 10 s for the selection.
ZoltStart StartToServerSelection(const std::string& program);
// 登录 of the server selection clicked as a user clicks it; false when the
// terminal did not take the click within 5 s.
bool PressLogIn(HWND select);
// The ini files naming the quote server's two ok links as 本机主站, the start
// and 登录 pressed: what most tests of the running terminal begin with.
ZoltStart StartAndLogIn(const std::string& program);
bool Running(const PROCESS_INFORMATION& pi);
// Ends a copy still running and closes its handles.
void EndZolt(PROCESS_INFORMATION& pi);

// What the terminal's state dump says, by line kind (zolt/settings/StateDump.h).
struct TerminalState {
  bool read = false;
  int forexLinked = 0, futuresLinked = 0, commentary = 0, news = 0;
  std::vector<std::string> newsTitles;
  struct Row {
    std::string tag, name;
    double last = 0;
    int ticks = 0, minutes = 0;
  };
  std::map<std::string, Row> securities;  // by code
  int securityLines = 0;
};
TerminalState ParseStateDump(const std::string& text);
// Has the running terminal write its dump into <program>\DATA and returns its
// text; empty when the terminal did not answer within 5 s. Without titles the
// news list is counted only.
std::string RequestStateDump(HWND mainFrame, const std::string& program, bool titles = true);
// The dump parsed; not read when the terminal did not answer.
TerminalState DumpTerminal(HWND mainFrame, const std::string& program, bool titles = true);

// The message boxes the process shows, with their texts.
std::vector<std::pair<HWND, std::string>> MessageBoxes(DWORD pid);
// The first of them; its text in *text.
HWND FindMessageBox(DWORD pid, std::string* text);
