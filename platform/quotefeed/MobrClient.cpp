// MobrClient.dll: the foreign-exchange quote client library (see QuoteClient.h).
#include <windows.h>

#include "platform/quotefeed/FeedLink.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteClient.h"

namespace {

// The link is built by the first command that needs it, not when the DLL loads, and later commands
// share it.
CFeedLink& Link() {
  static CFeedLink link(true);
  return link;
}

}  // namespace

extern "C" int __cdecl GetFreInfo(int command, void* block) {
  using namespace feedpayload;
  switch (command) {
    case kForexConnect:
      return Link().Connect(block);
    case kForexPoll:
      return Link().Request(command, nullptr, 0);
    case kForexTicks:
    case kForexMinutes:
      // The call carries no length, so the size follows from the command alone and the block must
      // hold that many bytes.
      return Link().Request(command, block, kForexCodeRequestSize);
    case kForexKLines:
      return Link().Request(command, block, kForexKLineRequestSize);
    case kForexInfoList:
    case kForexInfoFile:
      return Link().Request(command, block, kForexInfoRequestSize);
    case kForexDisconnect:
      Link().Disconnect();
      return 1;
    case QUOTEFEED_CMD_BLOCKS_HELD:
      // With a null block nothing is written and the result is 0, which tells it apart from a
      // count of zero.
      if (block) *(int*)block = Link().BlocksHeld();
      return block ? 1 : 0;
    case QUOTEFEED_CMD_BLOCK_SIZE:
      if (!block) return 0;
      ((QuoteBlockQuery*)block)->size = (unsigned int)Link().BlockSize(((QuoteBlockQuery*)block)->address);
      return 1;
    default:
      return 0;
  }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    FeedLinkSetModule(instance);
    // Threads that start or exit no longer enter DllMain, which has no work for them.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
