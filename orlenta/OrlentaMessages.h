// The window messages of the upgrade dialog: from its timers and workers, from a
// second instance, and from other programs of the suite.
#pragma once

#include <windows.h>

#define WM_ORL_UPGRADE_CHECK (WM_USER + 1)        // timer 1025, the dialog itself
#define WM_ORL_UPGRADE_DONE (WM_USER + 2)         // the upgrade worker at its end
#define WM_ORL_NOTIFIER_TEXT (WM_USER + 3)        // lParam 1: no data server answered
#define WM_ORL_START_MAIN (WM_USER + 4)           // start the suite's main program
#define WM_ORL_SECOND_INTERACTIVE (WM_USER + 5)   // a second instance started with "-a"
#define WM_ORL_SECOND_QUIET (WM_USER + 6)         // a second instance started without it
#define WM_ORL_AD_CHECK (WM_USER + 11)            // timer 1035
#define WM_ORL_AD_DONE (WM_USER + 12)             // the data-file worker at its end
#define WM_ORL_NOTIFIER_CLICKED (WM_USER + 123)   // the notifier, on a click
#define WM_ORL_INSTALL_NOW (WM_USER + 918)        // another program: install at once
#define WM_ORL_SHOW_AND_CHECK (WM_USER + 919)     // another program: show and check

#define ORL_UPGRADE_TIMER 1025
#define ORL_AD_TIMER 1035
