// MobrClient.dll: the foreign-exchange quote client library (see QuoteClient.h).
#include <windows.h>

#include "platform/quotefeed/FeedLink.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteClient.h"

namespace {

CFeedLink& Link() {
  static CFeedLink link(true);
  return link;
}

}  // namespace

extern "C" int __cdecl GetFreInfo(int command, void* block) {
  using namespace feedpayload;
  switch (command) {
    case 0:
      return Link().Connect(block);
    case 1:
      return Link().Request(1, nullptr, 0);
    case 2:
    case 3:
      return Link().Request(command, block, kForexCodeRequestSize);
    case 4:
      return Link().Request(4, block, kForexKLineRequestSize);
    case 16:
    case 17:
      return Link().Request(command, block, kForexInfoRequestSize);
    case 0xFFFF:
      Link().Disconnect();
      return 1;
    case QUOTEFEED_CMD_BLOCKS_HELD:
      if (block) *(int*)block = Link().BlocksHeld();
      return block ? 1 : 0;
    default:
      return 0;
  }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    FeedLinkSetModule(instance);
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
