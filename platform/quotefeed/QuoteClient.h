// The two quote client libraries: MobrClient.dll (foreign exchange, GetFreInfo) and
// TuvaClientDll.dll (futures, QhInterface).
//
// Calling convention: int __cdecl F(int command, void* block); the block is read
// during the call only (the connect record is copied, bounded, when the call
// enters). Every call returns at once; each library runs its link to the quote
// server on a thread of its own and reports through window messages posted to the
// window named in the connect record.
//
// Commands of GetFreInfo (MobrClient):
//   0       connect; block = the 344-byte connect record. Returns 1 when the link was
//           started. Success and failure are reported by messages: the code list
//           (WM_USER+202) ends a successful log-in; WM_USER+210 with wParam 1 says the
//           server could not be reached (refused, silent past the time-out, or lost
//           before the log-in was answered), with 2 that the proxy failed and with 3
//           that the proxy refused the user name and password (see Proxy below);
//           WM_USER+211 says the log-in was refused.
//   1       snapshot: the server answers with WM_USER+203. Asked before the link is
//           up, the request waits for the log-in.
//   2, 3, 4 ticks, minutes, bars of one security (WM_USER+204, +205, +206).
//   16, 17  information titles (WM_USER+220) and one text (WM_USER+221).
//   0xFFFF  disconnect (no message follows).
//   0x7F00  test aid: writes the number of blocks still held into the int at block.
//   0x7F01  the size of a block the library handed over and still holds: block is
//           a QuoteBlockQuery; its size is set to the number of bytes of the
//           parameter's block that starts at `address`, 0 for any other address.
// The server also sends on its own: the news titles (WM_USER+223), the live stream
// (WM_USER+201) and pushed commentary (WM_USER+222). A link lost after the log-in
// posts WM_USER+210 with wParam 0.
//
// Commands of QhInterface (TuvaClientDll):
//   120     connect; block = the connect record (a failure posts WM_USER+90 with 3,
//           or with 1 or 2 for the proxy's failures, see Proxy below).
//   123     the two name tables (WM_USER+62, +63).
//   124     the code list (WM_USER+64).
//   125     starts the live stream (WM_USER+69).
//           123 to 125 are normally issued right after 120; they wait for the log-in.
//   127, 128, 129  ticks, minutes, bars (WM_USER+65, +66, +67).
//   121     disconnect (no message follows).
//   0x7F00, 0x7F01  as for GetFreInfo.
// A refused log-in posts WM_USER+90 with 5; a link lost after the log-in posts
// WM_USER+90 with 4 and then WM_USER+92.
//
// What is handed over: only the messages listed above, each only when its blocks
// fit its layout for the counts they carry (FeedMessageCheck.h). A parameter whose
// form is a block is a pointer to the bytes that came (null for an empty block),
// never a number from the server; one whose form is a number is that number. A
// frame that does not fit (or any other message number) is not posted: the
// library closes the link as if the server had dropped it, with the one message
// that says so (WM_USER+210 with 0, or WM_USER+90 with 4 and WM_USER+92).
//
// Flow: a link stops reading from the server while more than 64 of its messages
// are posted and not yet retrieved by the window's thread, or its blocks still
// held pass 32 MiB; TCP then holds the server back until the terminal catches up.
// A block that cannot be allocated closes the link the same way.
//
// Blocks: every wParam/lParam pointer stays valid and unchanged until the terminal's
// window and the windows it re-posts the same message to (on the same thread) have
// handled it. The library learns this by watching the window thread's message
// retrieval (a WH_GETMESSAGE hook): once a data message has been dispatched, a
// private marker message is posted behind whatever its handler posted; when the
// marker is retrieved, those re-posts have been handled too and the block is freed.
// A disconnect frees nothing that is still queued. With the environment variable
// QUOTEFEED_POISON=1 released blocks are filled with 0xDD and kept (up to a bound),
// so a late read shows in tests.
//
// Time-outs: the TCP connect and the server's answer to the log-in are each waited
// for at most 5000 ms (QUOTEFEED_TIMEOUT_MS overrides), so a silent server ends in
// the connect-failed messages.
//
// Proxy: a record whose proxy kind is 1 to 4 (SOCKS4, SOCKS4A, SOCKS5, HTTP1.1) and
// that names a proxy host and port is connected through that proxy: its handshake,
// with the user name and password when authentication is asked for, within the
// same time-out; any other record connects directly. A proxy that cannot be
// reached, goes silent, answers out of its protocol or refuses the tunnel posts
// WM_USER+210 with 2 (forex) or WM_USER+90 with 1 (futures); one that refuses the
// credentials, WM_USER+210 with 3 or WM_USER+90 with 2. A proxy that says the
// server behind it could not be reached (HTTP 502 or 504, SOCKS5 3 to 6) counts as
// the server's failure (WM_USER+210 with 1, WM_USER+90 with 3).
//
// Wire protocol to the quote server (TCP, little-endian). Every frame has a 24-byte
// header {+0 magic "QFD1"; +4 16-bit type; +6 16-bit code; +8 32-bit length of part
// W; +12 32-bit length of part L; +16 32-bit value W; +20 32-bit value L} followed by
// part W and part L (each at most 8 MiB; anything else ends the link).
//   client HELLO (1): code = protocol version 1, W = product tag "MOBR" or "TUVA".
//   server WELCOME (2) or REFUSED (3), no parts.
//   client REQUEST (4): code = the library command, W = the command's block as the
//          terminal passed it (2, 8, 12 or 14 bytes, or none).
//   server MESSAGE (5): code = window message number less WM_USER; W and L are the
//          exact wParam and lParam blocks of that message; an empty part means the
//          parameter is the value W / value L itself (a count, a length or 0).
//   client BYE (6): sent before the library closes the link.
#pragma once

// The commands above, by name.
enum FeedCommand {
  kForexConnect = 0,
  kForexPoll = 1,
  kForexTicks = 2,
  kForexMinutes = 3,
  kForexKLines = 4,
  kForexInfoList = 16,
  kForexInfoFile = 17,
  kForexDisconnect = 0xFFFF,
  kFuturesConnect = 120,
  kFuturesDisconnect = 121,
  kFuturesNameTables = 123,
  kFuturesCodeList = 124,
  kFuturesStream = 125,
  kFuturesTicks = 127,
  kFuturesMinutes = 128,
  kFuturesKLines = 129,
};

#define QUOTEFEED_CMD_BLOCKS_HELD 0x7F00
#define QUOTEFEED_CMD_BLOCK_SIZE 0x7F01

// The block of command 0x7F01.
struct QuoteBlockQuery {
  const void* address;
  unsigned int size;
};

#ifdef _WIN32
// Exported undecorated through MobrClient.def and TuvaClientDll.def.
extern "C" {
int __cdecl GetFreInfo(int command, void* block);
int __cdecl QhInterface(int command, void* block);
}
#endif
