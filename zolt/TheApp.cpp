// The one application object of ZOLT.exe: constructed before WinMain runs, it
// does the rest. Tests make their own and do not link this file.
#include "zolt/ZOLTApp.h"

CZOLTApp theApp;
