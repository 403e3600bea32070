// Window messages of the two quote client libraries, of the log-in dialogs and of
// the terminal's notifications to its views (which reuse the forex numbers).
#pragma once

#include <windows.h>

// MobrClient (foreign exchange)
const UINT WM_FOREX_REALTIME = WM_USER + 201;
const UINT WM_FOREX_CODELIST = WM_USER + 202;
const UINT WM_FOREX_SNAPSHOT = WM_USER + 203;
const UINT WM_FOREX_TICKS = WM_USER + 204;
const UINT WM_FOREX_MINUTES = WM_USER + 205;
const UINT WM_FOREX_KLINES = WM_USER + 206;
const UINT WM_FOREX_IGNORED = WM_USER + 208;
const UINT WM_FOREX_LINKERROR = WM_USER + 210;
const UINT WM_FOREX_LOGINREFUSED = WM_USER + 211;
const UINT WM_INFO_TITLES = WM_USER + 220;
const UINT WM_INFO_CONTENT = WM_USER + 221;
const UINT WM_PUSHED_MESSAGE = WM_USER + 222;
const UINT WM_NEWS_TITLES = WM_USER + 223;

// TuvaClientDll (futures)
const UINT WM_FUTURES_NAMETABLE1 = WM_USER + 62;
const UINT WM_FUTURES_NAMETABLE2 = WM_USER + 63;
const UINT WM_FUTURES_CODELIST = WM_USER + 64;
const UINT WM_FUTURES_TICKS = WM_USER + 65;
const UINT WM_FUTURES_MINUTES = WM_USER + 66;
const UINT WM_FUTURES_KLINES = WM_USER + 67;
const UINT WM_FUTURES_REALTIME = WM_USER + 69;
const UINT WM_FUTURES_ERROR = WM_USER + 90;
const UINT WM_FUTURES_RESET = WM_USER + 92;

// Log-in: the connect dialog's failure, the server selection's choice.
const UINT WM_LOGIN_FAILED = WM_USER + 207;
const UINT WM_SERVER_CHOSEN = WM_USER + 310;
