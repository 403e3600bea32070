// Driving ZOLT.exe from outside, under Wine: its main frame and the suite folder
// the program is started from.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/WindowDriver.h"

bool IsMainFrame(HWND h);

// A suite folder as users install it: <suite>\ZOLT\ZOLT.exe with the two quote
// libraries and an empty DATA folder, and the face bitmaps in <suite>\face.
// Returns the program folder.
std::string LayOutSuite(const std::string& suite);

// Starts <program>\ZOLT.exe with the program folder as its working folder.
PROCESS_INFORMATION StartZolt(const std::string& program);
bool Running(const PROCESS_INFORMATION& pi);
// Ends a copy still running and closes its handles.
void EndZolt(PROCESS_INFORMATION& pi);
