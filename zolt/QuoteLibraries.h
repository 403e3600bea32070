// The terminal's link to its two quote client libraries (MobrClient.dll and
// TuvaClientDll.dll, bound at link time): the process-wide feed adapter, which
// calls them with the configuration's proxy settings and is the market model's
// request sink from its first use.
#pragma once

#include "market/FeedAdapter.h"

IQuoteLibraries* GetSystemQuoteLibraries();
CFeedAdapter& GetFeedAdapter();
