// Driving ZOLT.exe from outside, under Wine: paths, waits, window lookup and the
// suite folder the program is started from.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Build-tree paths are Linux paths; Wine sees them under Z:.
std::string WinPath(const char* unixPath);

// Polls every 50 ms; true as soon as done() holds, false once ms have passed.
bool WaitFor(const std::function<bool()>& done, DWORD ms);

std::string WindowText(HWND h);
std::string ClassOf(HWND h);
DWORD PidOf(HWND h);

// The first visible top-level window of the process that passes the test.
HWND FindTopWindow(DWORD pid, const std::function<bool(HWND)>& match);
bool IsMainFrame(HWND h);
bool IsDialog(HWND h);

// A visible dialog of the process, top-level or inside one of its windows, that
// holds a control with the id.
HWND FindDialogWithItem(DWORD pid, int itemId);

std::vector<std::string> ChildTexts(HWND parent);
std::string ReadFile(const std::string& path);

// The screen under the window, as a PNG file for people to look at.
bool SaveWindowPng(HWND h, const std::string& path);

// A suite folder as users install it: <suite>\ZOLT\ZOLT.exe with the two quote
// libraries and an empty DATA folder, and the face bitmaps in <suite>\face.
// Returns the program folder.
std::string LayOutSuite(const std::string& suite);

// Starts <program>\ZOLT.exe with the program folder as its working folder.
PROCESS_INFORMATION StartZolt(const std::string& program);
bool Running(const PROCESS_INFORMATION& pi);
// Ends a copy still running and closes its handles.
void EndZolt(PROCESS_INFORMATION& pi);
