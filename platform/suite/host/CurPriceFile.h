// The host's price list: a text file beside orlmain.exe, one price a line as
// "<code> <price in yuan>" (for example "600000 12.345"), that tests and users
// rewrite while the host runs. Read with system calls only: another host that
// loads Pecunor maps orlmain.exe as a library without starting it, so no
// run-time library of the exe has been set up when its GetCurPrice runs.
#pragma once

#include <windows.h>

// The price of the code in thousandths of a yuan from the text, 0 when it has none.
unsigned int FindPriceInText(const char* text, DWORD size, const char* code);
