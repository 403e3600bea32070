// Decoding of the quote libraries' message blocks into the master security list.
// Portable: the main frame's handlers call these, then write the texts to files and
// notify the views. Each decoder is given every block with its size and checks it
// against the message's layout for the counts it carries before reading anything
// (the libraries check the same before they post, so a block that fails here did
// not come from them); texts are read bounded by their field and their block.
#pragma once

#include <cstdint>
#include <vector>

#include "market/InfoArray.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/FeedMessageCheck.h"

using feedpayload::Part;

// The two link flags of the main frame.
struct FeedLinkFlags {
  int forex = 0;
  int futures = 0;
};

// Largest entry counts accepted from a block; anything larger is taken as a broken
// block and ignored whole.
const uint32_t kMaxFeedEntries = 65535;

// Every decoder returns -1 when the message is ignored whole (a block that does not
// fit its layout, a null block, a count of 0 where nothing is to happen, a count
// beyond kMaxFeedEntries): the handler then notifies nobody. Otherwise it returns the number of records it updated (codes not in the
// master list drop their data) and the handler notifies the views.

// ---- foreign exchange ----

// WM_USER+202. Returns 1 when both code lists are now in (post WM_USER+202 to the
// connect dialog), 0 when only this one is, -1 for a null block.
int DecodeForexCodeList(CSecurityList& list, const Part& block, FeedLinkFlags& flags);
// WM_USER+203.
int DecodeForexSnapshot(CSecurityList& list, const Part& block);
// WM_USER+201 (block = wParam, count = lParam).
int DecodeForexRealtime(CSecurityList& list, const Part& block, int32_t count);
// The codes of a WM_USER+201 block's entries, in block order, for the views that
// show the records just updated. The views are given only blocks the main frame
// has decoded, so the count is the one checked there; a null block or a count
// below 1 or beyond kMaxFeedEntries gives none.
std::vector<CString> ReadForexRealtimeCodes(const uint8_t* block, int32_t count);
// WM_USER+204, +205, +206 (block = wParam, param = lParam).
int DecodeForexTicks(CSecurityList& list, const Part& block, const Part& param);
int DecodeForexMinutes(CSecurityList& list, const Part& block, const Part& param);
int DecodeForexKLines(CSecurityList& list, const Part& block, const Part& param);
// WM_USER+220.
int DecodeInfoTitles(CSecurityList& list, const Part& block, const Part& param);
// WM_USER+223: news titles into the list's news array.
int DecodeNewsTitles(CSecurityList& list, const Part& block, const Part& param);

// WM_USER+221: what to do with one information text.
struct InfoContentAction {
  enum { kNone, kNews, kF10, kInfoFiles } what = kNone;
  bool valid = false;          // false: null blocks, nothing at all is done
  char code[16] = {};          // code text ("%d")
  uint32_t id = 0;
  uint32_t kind = 0;
  const uint8_t* text = nullptr;
  uint32_t length = 0;  // the text's own length, which is its block's size
  std::vector<uint16_t> fileIds;  // kInfoFiles: one file per matching title
  bool isNews = false;            // code 9999, kind 5: also written to Econ and shown
};
InfoContentAction DecodeInfoContent(CSecurityList& list, const Part& text, const Part& param);

// WM_USER+222: one pushed commentary.
struct PushedMessage {
  int32_t time;
  int32_t shown;
  char text[256];
};
// Returns false for blocks that do not fit. The text keeps at most 255 of its bytes.
bool DecodePushedMessage(const Part& text, const Part& param, PushedMessage& out);
// Appends a commentary, keeping only the newest `limit` (the oldest go first).
const int kMaxPushedMessages = 1000;
void KeepPushedMessage(CArray<PushedMessage, const PushedMessage&>& messages, const PushedMessage& m,
                       int limit = kMaxPushedMessages);

// ---- futures ----

// The commodity-name table of the last WM_USER+63, kept until the next code list.
struct FuturesNameTable {
  std::vector<uint8_t> bytes;
  int count = 0;
  void Clear() {
    bytes.clear();
    count = 0;
  }
};
void StoreFuturesNameTable(FuturesNameTable& table, const Part& block, int32_t length);
// The record's name: the table's name of the code's letter prefix, then the code
// from its first digit; empty when the table has no such prefix.
void FuturesNameFromTable(const FuturesNameTable& table, const char* code, char* name, size_t size);
int FindFirstDigit(const char* code);

// WM_USER+64. Returns 1 when both code lists are now in, 0 when only this one is,
// -1 when ignored. The name tables are discarded afterwards.
int DecodeFuturesCodeList(CSecurityList& list, const Part& block, const Part& param, FuturesNameTable& names,
                          FeedLinkFlags& flags);
// WM_USER+65, +66, +67 (block = wParam, param = lParam).
int DecodeFuturesTicks(CSecurityList& list, const Part& block, const Part& param);
int DecodeFuturesMinutes(CSecurityList& list, const Part& block, const Part& param);
int DecodeFuturesKLines(CSecurityList& list, const Part& block, const Part& param);
// WM_USER+69 (block = wParam, count = lParam).
int DecodeFuturesRealtime(CSecurityList& list, const Part& block, int32_t count);
// The codes of a WM_USER+69 block's entries, as ReadForexRealtimeCodes; each is
// read within its eight-byte field.
std::vector<CString> ReadFuturesRealtimeCodes(const uint8_t* block, int32_t count);

// Link messages.
const char* ForexLinkErrorText();             // WM_USER+210 with wParam 0
const char* FuturesErrorText(uint32_t code);  // WM_USER+90; null for code 0
