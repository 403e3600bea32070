// The functions the suite's host program and its pinyin library export, as the
// plug-ins call them. One declaration for the exporters and their callers.
#pragma once

#ifdef _WIN32
#define SUITE_CALL __stdcall
#else
#define SUITE_CALL
#endif

// orlmain.exe: the current price of a code (the ledger's held form, "A..." for a
// Shanghai "0..." code) in thousandths of a yuan, 0 for none. shenzhen is 1 for
// a Shenzhen code, else 0.
typedef unsigned int(SUITE_CALL* GetCurPriceFunc)(const char* code, int shenzhen);

// LXDLL.dll: the upper-case pinyin initials of a GBK text; the text stays valid
// until the next call.
typedef const char*(SUITE_CALL* GetPYFunc)(const char* text);
