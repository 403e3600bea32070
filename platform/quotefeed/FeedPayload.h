// Layouts of the blocks that the two quote client libraries hand to the terminal with
// their window messages. The quote server builds them, the libraries pass them on
// unchanged, and the terminal's decoders read them: one writer/reader pair per
// layout, field by field, little-endian, packed. Texts read out of a block are
// bounded by their field and always terminated (each char array has one byte more
// than its field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace feedpayload {

typedef std::vector<uint8_t> Bytes;

// ---- foreign exchange (MobrClient), message numbers relative to WM_USER ----
enum ForexMessage {
  kMsgForexRealtime = 201,
  kMsgForexCodeList = 202,
  kMsgForexSnapshot = 203,
  kMsgForexTicks = 204,
  kMsgForexMinutes = 205,
  kMsgForexKLines = 206,
  kMsgForexIgnored = 208,
  kMsgForexLinkError = 210,
  kMsgForexLoginRefused = 211,
  kMsgInfoTitles = 220,
  kMsgInfoContent = 221,
  kMsgPushedMessage = 222,
  kMsgNewsTitles = 223,
};

// wParam of kMsgForexLinkError.
enum ForexLinkError {
  kForexLinkLost = 0,           // after the log-in
  kForexServerUnreachable = 1,  // refused, silent or lost before the log-in was answered
  kForexProxyFailed = 2,        // the proxy could not be reached or did not open the tunnel
  kForexProxyAuthFailed = 3,    // the proxy refused the user name and password
};

// ---- futures (TuvaClientDll) ----
enum FuturesMessage {
  kMsgFuturesNameTable1 = 62,
  kMsgFuturesNameTable2 = 63,
  kMsgFuturesCodeList = 64,
  kMsgFuturesTicks = 65,
  kMsgFuturesMinutes = 66,
  kMsgFuturesKLines = 67,
  kMsgFuturesRealtime = 69,
  kMsgFuturesError = 90,
  kMsgFuturesReset = 92,
};

// wParam of kMsgFuturesError.
enum FuturesLinkError {
  kFuturesProxyFailed = 1,
  kFuturesProxyAuthFailed = 2,
  kFuturesServerUnreachable = 3,
  kFuturesLinkLost = 4,  // after the log-in; kMsgFuturesReset follows
  kFuturesLoginRefused = 5,
};

// WM_USER+202, lParam: header, then entries.
const size_t kForexCodeListHeaderSize = 6;
const size_t kForexCodeEntrySize = 36;
struct ForexCodeListHeader {
  uint32_t feedTime;
  uint32_t count;  // 16-bit on the wire
};
struct ForexCodeEntry {
  uint32_t code;  // 16-bit on the wire
  char shortName[11];
  char name[25];
};
void WriteForexCodeListHeader(uint8_t* p, const ForexCodeListHeader& h);
ForexCodeListHeader ReadForexCodeListHeader(const uint8_t* p);
void WriteForexCodeEntry(uint8_t* p, const ForexCodeEntry& e);
ForexCodeEntry ReadForexCodeEntry(const uint8_t* p);
Bytes BuildForexCodeList(uint32_t feedTime, const std::vector<ForexCodeEntry>& entries);

// WM_USER+203, lParam: 16-bit count, then entries of a code and six prices.
const size_t kForexSnapshotHeaderSize = 2;
const size_t kForexSnapshotEntrySize = 26;
struct ForexSnapshotEntry {
  uint32_t code;
  int32_t price[6];  // open/previous close, last, high, low, bid, ask (x10000)
};
void WriteForexSnapshotEntry(uint8_t* p, const ForexSnapshotEntry& e);
ForexSnapshotEntry ReadForexSnapshotEntry(const uint8_t* p);
Bytes BuildForexSnapshot(const std::vector<ForexSnapshotEntry>& entries);

// WM_USER+201, wParam: 32-bit time, then entries; lParam is the entry count.
const size_t kForexRealtimeHeaderSize = 4;
const size_t kForexRealtimeEntrySize = 10;
struct ForexRealtimeEntry {
  uint32_t code;
  int32_t bid;
  int32_t ask;
};
void WriteForexRealtimeEntry(uint8_t* p, const ForexRealtimeEntry& e);
ForexRealtimeEntry ReadForexRealtimeEntry(const uint8_t* p);
Bytes BuildForexRealtime(uint32_t time, const std::vector<ForexRealtimeEntry>& entries);

// WM_USER+204, wParam: 32-bit count, then pairs of time and price; lParam: 16-bit code.
const size_t kForexTicksHeaderSize = 4;
const size_t kForexTickEntrySize = 8;
const size_t kForexCodeBlockSize = 2;
struct ForexTickEntry {
  uint32_t time;
  int32_t price;
};
void WriteForexTickEntry(uint8_t* p, const ForexTickEntry& e);
ForexTickEntry ReadForexTickEntry(const uint8_t* p);
Bytes BuildForexTicks(const std::vector<ForexTickEntry>& entries);
Bytes BuildForexCodeBlock(uint32_t code);

// WM_USER+205, wParam: start time, 16-bit count, unsigned 32-bit prices; lParam: code.
const size_t kForexMinutesHeaderSize = 6;
const size_t kForexMinuteEntrySize = 4;
Bytes BuildForexMinutes(uint32_t startTime, const std::vector<uint32_t>& prices);

// WM_USER+206, wParam: 32-bit count, then bars; lParam: 16-bit code, 16-bit period.
const size_t kForexKLinesHeaderSize = 4;
const size_t kForexKLineEntrySize = 20;
const size_t kForexKLineParamSize = 4;
struct ForexKLineEntry {
  int32_t time;
  int32_t open, close, high, low;
};
void WriteForexKLineEntry(uint8_t* p, const ForexKLineEntry& e);
ForexKLineEntry ReadForexKLineEntry(const uint8_t* p);
Bytes BuildForexKLines(const std::vector<ForexKLineEntry>& entries);
Bytes BuildForexKLineParam(uint32_t code, uint32_t period);

// WM_USER+220, lParam: code, kind, four bytes not read, count. Kind 1 entries (110
// bytes) start at wParam; kind 2 entries (112 bytes) start at wParam + 4.
const size_t kInfoTitlesParamSize = 12;
const size_t kInfoTitleKind1EntrySize = 110;
const size_t kInfoTitleKind2Offset = 4;
const size_t kInfoTitleKind2EntrySize = 112;
const size_t kInfoTitleSize = 100;
struct InfoTitlesParam {
  uint32_t code;
  uint32_t kind;
  uint32_t count;
};
struct InfoTitleEntry {
  uint32_t dateOrValue;  // kind 1: YYYYMMDD; kind 2: MMDDhhmm
  uint32_t id;
  char title[kInfoTitleSize + 1];
};
void WriteInfoTitlesParam(uint8_t* p, const InfoTitlesParam& h);
InfoTitlesParam ReadInfoTitlesParam(const uint8_t* p);
void WriteInfoTitleKind1(uint8_t* p, const InfoTitleEntry& e);
InfoTitleEntry ReadInfoTitleKind1(const uint8_t* p);
void WriteInfoTitleKind2(uint8_t* p, const InfoTitleEntry& e);
InfoTitleEntry ReadInfoTitleKind2(const uint8_t* p);
Bytes BuildInfoTitles(uint32_t kind, const std::vector<InfoTitleEntry>& entries);

// WM_USER+221, wParam: the text; lParam: code, kind, 32-bit id, 32-bit length.
const size_t kInfoContentParamSize = 12;
struct InfoContentParam {
  uint32_t code;
  uint32_t kind;
  uint32_t id;
  uint32_t length;
};
void WriteInfoContentParam(uint8_t* p, const InfoContentParam& h);
InfoContentParam ReadInfoContentParam(const uint8_t* p);

// WM_USER+222, wParam: the text; lParam: 32-bit time, 32-bit length.
const size_t kPushedMessageParamSize = 8;
struct PushedMessageParam {
  uint32_t time;
  uint32_t length;
};
void WritePushedMessageParam(uint8_t* p, const PushedMessageParam& h);
PushedMessageParam ReadPushedMessageParam(const uint8_t* p);

// WM_USER+223, lParam: 32-bit count; wParam: entries of 110 bytes.
const size_t kNewsTitleEntrySize = 110;
struct NewsTitleEntry {
  char kind;
  char subKind;
  uint32_t date;
  uint32_t id;
  char title[kInfoTitleSize + 1];
};
void WriteNewsTitleEntry(uint8_t* p, const NewsTitleEntry& e);
NewsTitleEntry ReadNewsTitleEntry(const uint8_t* p);
Bytes BuildNewsTitles(const std::vector<NewsTitleEntry>& entries);
Bytes BuildU32Block(uint32_t value);

// WM_USER+63, wParam: 8-byte entries of a commodity prefix and name; lParam: length.
const size_t kNameTableEntrySize = 8;
struct NameTableEntry {
  char prefix[4];
  char name[6];
};
void WriteNameTableEntry(uint8_t* p, const NameTableEntry& e);
NameTableEntry ReadNameTableEntry(const uint8_t* p);
Bytes BuildNameTable(const std::vector<NameTableEntry>& entries);

// WM_USER+64, lParam: 32-bit value not used, 32-bit count; wParam: 57-byte entries.
const size_t kFuturesCodeListParamSize = 8;
const size_t kFuturesCodeEntrySize = 57;
const size_t kFuturesCodeSize = 8;
struct FuturesCodeEntry {
  char code[kFuturesCodeSize + 1];
  char exchange;  // 'A' Shanghai, 'B' Zhengzhou, 'C' Dalian
  uint32_t multiplier, open, high, low, bid, ask, bidVolume, askVolume, last;  // 16-bit
  uint32_t volume, openInterest, amount;                                      // 32-bit
  uint32_t settlement, prevSettlement, histHigh, histLow, upperLimit, lowerLimit;  // 16-bit
};
void WriteFuturesCodeEntry(uint8_t* p, const FuturesCodeEntry& e);
FuturesCodeEntry ReadFuturesCodeEntry(const uint8_t* p);
Bytes BuildFuturesCodeList(const std::vector<FuturesCodeEntry>& entries);
Bytes BuildFuturesCodeListParam(uint32_t count);

// WM_USER+65 and +66, lParam: 8-byte code, 32-bit count.
const size_t kFuturesSeriesParamSize = 12;
struct FuturesSeriesParam {
  char code[kFuturesCodeSize + 1];
  uint32_t count;
};
void WriteFuturesSeriesParam(uint8_t* p, const FuturesSeriesParam& h);
FuturesSeriesParam ReadFuturesSeriesParam(const uint8_t* p);

const size_t kFuturesTickEntrySize = 22;
struct FuturesTickEntry {
  uint32_t time;
  uint32_t bid, ask, price;  // 16-bit
  uint32_t openInterest, volume, amount;
};
void WriteFuturesTickEntry(uint8_t* p, const FuturesTickEntry& e);
FuturesTickEntry ReadFuturesTickEntry(const uint8_t* p);
Bytes BuildFuturesTicks(const std::vector<FuturesTickEntry>& entries);

const size_t kFuturesMinuteEntrySize = 10;
struct FuturesMinuteEntry {
  uint32_t time;
  uint32_t price;  // 16-bit
  uint32_t volume;
};
void WriteFuturesMinuteEntry(uint8_t* p, const FuturesMinuteEntry& e);
FuturesMinuteEntry ReadFuturesMinuteEntry(const uint8_t* p);
Bytes BuildFuturesMinutes(const std::vector<FuturesMinuteEntry>& entries);

// WM_USER+67, lParam (15 bytes): code, 8-bit period, five bytes not read, 8-bit count.
const size_t kFuturesKLineParamSize = 15;
const size_t kFuturesKLineEntrySize = 24;
struct FuturesKLineParam {
  char code[kFuturesCodeSize + 1];
  uint32_t period;
  uint32_t count;
};
void WriteFuturesKLineParam(uint8_t* p, const FuturesKLineParam& h);
FuturesKLineParam ReadFuturesKLineParam(const uint8_t* p);
struct FuturesKLineEntry {
  uint32_t time;
  uint32_t open, close, high, low;  // 16-bit
  uint32_t volume, amount, openInterest;
};
void WriteFuturesKLineEntry(uint8_t* p, const FuturesKLineEntry& e);
FuturesKLineEntry ReadFuturesKLineEntry(const uint8_t* p);
Bytes BuildFuturesKLines(const std::vector<FuturesKLineEntry>& entries);

// WM_USER+69, wParam: 36-byte entries; lParam is the entry count.
const size_t kFuturesRealtimeEntrySize = 36;
struct FuturesRealtimeEntry {
  char code[kFuturesCodeSize + 1];
  uint32_t time;
  uint32_t bid, ask, bidVolume, askVolume, last, settlement;  // 16-bit
  uint32_t openInterest, volume, amount;
};
void WriteFuturesRealtimeEntry(uint8_t* p, const FuturesRealtimeEntry& e);
FuturesRealtimeEntry ReadFuturesRealtimeEntry(const uint8_t* p);
Bytes BuildFuturesRealtime(const std::vector<FuturesRealtimeEntry>& entries);

// Request blocks that the terminal passes to the libraries (the libraries forward them
// to the server unchanged).
const size_t kForexCodeRequestSize = 2;    // commands 2, 3
const size_t kForexKLineRequestSize = 12;  // command 4
const size_t kForexInfoRequestSize = 8;    // commands 16, 17
const size_t kFuturesCodeRequestSize = 8;  // commands 127, 128
const size_t kFuturesKLineRequestSize = 14;  // command 129

struct ForexKLineRequest {
  uint32_t code, period, count;
  int32_t startTime;
};
void WriteForexKLineRequest(uint8_t* p, const ForexKLineRequest& r);
ForexKLineRequest ReadForexKLineRequest(const uint8_t* p);
struct ForexInfoRequest {
  uint32_t code, kind, value;  // value: date (command 16) or id (command 17)
};
void WriteForexInfoRequest(uint8_t* p, const ForexInfoRequest& r);
ForexInfoRequest ReadForexInfoRequest(const uint8_t* p);
struct FuturesKLineRequest {
  char code[kFuturesCodeSize + 1];
  uint32_t period, count;
  int32_t startTime;
};
void WriteFuturesKLineRequest(uint8_t* p, const FuturesKLineRequest& r);
FuturesKLineRequest ReadFuturesKLineRequest(const uint8_t* p);

// The 344-byte connect record passed to both libraries' connect commands.
const size_t kConnectBlockSize = 344;
struct ConnectFields {
  char serverHost[64];
  int32_t serverPort;
  char proxyHost[64];
  int32_t proxyPort;
  uint32_t proxyKind;  // 0 none, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 HTTP1.1
  uint32_t proxyAuth;
  char proxyUser[100];
  char proxyPass[100];
  uint32_t window;
};
void WriteConnectBlock(uint8_t* p, const ConnectFields& c);
ConnectFields ReadConnectBlock(const uint8_t* p);

}  // namespace feedpayload
