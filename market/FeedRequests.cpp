/*
 * Keeps the registered request sink in one file-local pointer; a later registration replaces it.
 */
#include "market/FeedRequests.h"

namespace {
IFeedRequests* g_feedRequests = nullptr;
}

void SetFeedRequests(IFeedRequests* requests) { g_feedRequests = requests; }
IFeedRequests* GetFeedRequests() { return g_feedRequests; }
