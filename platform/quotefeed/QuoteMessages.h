// The window messages the two quote client libraries post (QuoteClient.h), named
// once from their numbers in FeedPayload.h. The terminal's main frame passes some
// of them on to its views unchanged.
#pragma once

#include <windows.h>

#include "platform/quotefeed/FeedPayload.h"

// MobrClient (foreign exchange)
const UINT WM_FOREX_REALTIME = WM_USER + feedpayload::kMsgForexRealtime;
const UINT WM_FOREX_CODELIST = WM_USER + feedpayload::kMsgForexCodeList;
const UINT WM_FOREX_SNAPSHOT = WM_USER + feedpayload::kMsgForexSnapshot;
const UINT WM_FOREX_TICKS = WM_USER + feedpayload::kMsgForexTicks;
const UINT WM_FOREX_MINUTES = WM_USER + feedpayload::kMsgForexMinutes;
const UINT WM_FOREX_KLINES = WM_USER + feedpayload::kMsgForexKLines;
const UINT WM_FOREX_IGNORED = WM_USER + feedpayload::kMsgForexIgnored;
const UINT WM_FOREX_LINKERROR = WM_USER + feedpayload::kMsgForexLinkError;
const UINT WM_FOREX_LOGINREFUSED = WM_USER + feedpayload::kMsgForexLoginRefused;
const UINT WM_INFO_TITLES = WM_USER + feedpayload::kMsgInfoTitles;
const UINT WM_INFO_CONTENT = WM_USER + feedpayload::kMsgInfoContent;
const UINT WM_PUSHED_MESSAGE = WM_USER + feedpayload::kMsgPushedMessage;
const UINT WM_NEWS_TITLES = WM_USER + feedpayload::kMsgNewsTitles;

// TuvaClientDll (futures)
const UINT WM_FUTURES_NAMETABLE1 = WM_USER + feedpayload::kMsgFuturesNameTable1;
const UINT WM_FUTURES_NAMETABLE2 = WM_USER + feedpayload::kMsgFuturesNameTable2;
const UINT WM_FUTURES_CODELIST = WM_USER + feedpayload::kMsgFuturesCodeList;
const UINT WM_FUTURES_TICKS = WM_USER + feedpayload::kMsgFuturesTicks;
const UINT WM_FUTURES_MINUTES = WM_USER + feedpayload::kMsgFuturesMinutes;
const UINT WM_FUTURES_KLINES = WM_USER + feedpayload::kMsgFuturesKLines;
const UINT WM_FUTURES_REALTIME = WM_USER + feedpayload::kMsgFuturesRealtime;
const UINT WM_FUTURES_ERROR = WM_USER + feedpayload::kMsgFuturesError;
const UINT WM_FUTURES_RESET = WM_USER + feedpayload::kMsgFuturesReset;
