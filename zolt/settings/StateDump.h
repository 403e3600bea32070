// A plain-text picture of the terminal's state for tests that drive ZOLT.exe from
// outside: they send the registered message and read the file it writes. Nothing
// in it is secret (no proxy settings), and users never see it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "grid/GridModel.h"
#include "market/SecurityList.h"

struct StateDumpFrame {
  int forexLinked;
  int futuresLinked;
  int commentaryCount;
  // Each commentary's shown flag and text, in arrival order.
  std::vector<std::pair<int, std::string>> commentary = {};
  // The codes of the custom group, in its order.
  std::vector<std::string> customCodes = {};
};

// Lines, tab-separated:
//   links <forex> <futures>
//   commentary <count>, then one "pushed <shown> <text>" line per commentary
//   custom <count>, then one "code <code>" line per code of the custom group
//   news <count>, then one "title <kind> <title>" line per news title (none when
//            `titles` is false: the news list can be long)
//   securities <count>, then one line per record of the list:
//   security <tag> <code> <name> <last> <bars of cycles 1..12, comma-separated>
//            <ticks> <minutes> <kind-2 titles> <other titles>
// Tabs and line breaks inside texts become spaces, so every line stays one record.
// The main frame adds "view <kind of the active view>", "current <code>" of
// the current security when there is one, "indicators <main chart's ids>
// <sub-charts' ids>" (comma-separated), the cells of its list views
// (FormatGridDump), once the minute chart exists "realtime <mode> <cursor>
// <first trade shown> <code>" of its first pane, and while the K-line view
// exists "graph <cycle> <style> <axis mode> <bar step> <first visible> <last
// visible> <cursor> <panel shown> <armed tool> <tools> <code>".
std::string FormatStateDump(const CSecurityList& list, const StateDumpFrame& frame, bool titles = true);

// The cells of one grid, for tests that read a list view of the running
// program: "grid <name> <rows> <columns>", then per row
// "cells <name> <row> <the row's texts, tab-separated>".
std::string FormatGridDump(const char* name, const CGridModel& grid);

// The market tag as its four letters ("JZWH"); "????" for a tag that is not
// four printable letters.
std::string MarketTagText(MarketTag tag);

// Relative to the program directory: tests find the file without being told.
constexpr const char* kStateDumpFile = "DATA\\StateDump.txt";

// The registered window message the main frame answers by writing the file; the
// reply is 1 when the file was written. A wParam of kStateDumpWithoutTitles leaves
// the news titles out. Tests register the same name.
constexpr const char* kStateDumpMessageName = "Zolt.StateDump";
constexpr unsigned int kStateDumpWithoutTitles = 1;
unsigned int StateDumpMessage();  // Windows only
