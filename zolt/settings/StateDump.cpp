/*
 * Turns the security list, the main frame's figures and a grid into tab-separated text for outside
 * tests. FormatStateDump writes the frame's lines first, then the news, then one line per security
 * through AppendSecurity. Free texts pass through OneLine, or through Field when they come from
 * fixed-size buffers, so a stray tab or line break cannot split a record. The functions only read
 * what they are given and return the text; writing it to a file is left to the caller.
 */
#include "zolt/settings/StateDump.h"

#include <cstdio>

namespace {

// GBK trail bytes start at 0x40, so a tab or line break is never half a character.
std::string OneLine(const char* text) {
  std::string s = text != nullptr ? text : "";
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

// Titles and names come from the feed: bounded by their field even when the feed
// left them unterminated.
std::string Field(const char* text, size_t size) {
  size_t n = 0;
  while (n < size && text[n] != '\0') ++n;
  // The copy ends in a terminator even when the field did not, and OneLine relies on one.
  return OneLine(std::string(text, n).c_str());
}

void AppendSecurity(std::string& out, const CSecurity& s) {
  char last[32];
  std::snprintf(last, sizeof last, "%.4f", (double)s.GetQuote().last);
  out += "security\t" + MarketTagText(s.GetMarket()) + "\t" + OneLine(s.GetCode()) + "\t" +
         OneLine(s.GetName()) + "\t" + last + "\t";
  // Cycles count from 1, and the comma goes before every count but the first, so the column holds
  // kCycleCount numbers even when the bar arrays are empty.
  for (int cycle = 1; cycle <= kCycleCount; ++cycle) {
    if (cycle > 1) out += ",";
    out += std::to_string(s.GetKLine(cycle).GetSize());
  }
  out += "\t" + std::to_string(s.GetTickArray().GetSize()) + "\t" + std::to_string(s.GetMinuteArray().GetSize()) +
         "\t" + std::to_string(s.GetInfoArray(2).GetSize()) + "\t" + std::to_string(s.GetInfoArray(0).GetSize()) +
         "\n";
}

}  // namespace

std::string MarketTagText(MarketTag tag) {
  std::string text;
  // Takes the highest byte first, so 0x4A5A5748 gives "JZWH". One byte outside 0x21 to 0x7E, a
  // space included, discards the whole text.
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = (char)((tag >> shift) & 0xFF);
    if (c < 0x21 || c > 0x7E) return "????";
    text += c;
  }
  return text;
}

std::string FormatStateDump(const CSecurityList& list, const StateDumpFrame& frame, bool titles) {
  std::string out = "links\t" + std::to_string(frame.forexLinked ? 1 : 0) + "\t" +
                    std::to_string(frame.futuresLinked ? 1 : 0) + "\n";
  out += "commentary\t" + std::to_string(frame.commentaryCount) + "\n";
  for (const auto& c : frame.commentary) out += "pushed\t" + std::to_string(c.first) + "\t" + OneLine(c.second.c_str()) + "\n";
  out += "custom\t" + std::to_string(frame.customCodes.size()) + "\n";
  for (const std::string& code : frame.customCodes) out += "code\t" + OneLine(code.c_str()) + "\n";
  const CInfoArray& news = list.GetNewsArray();
  out += "news\t" + std::to_string(news.GetSize()) + "\n";
  // Without titles the loop ends before its first pass, while the count above still tells the real
  // size of the list.
  for (int i = 0; titles && i < news.GetSize(); ++i) {
    const InfoRecord& r = *news.ElementAt(i);
    // The kind is a single character, so it gets a terminator here; a zero kind becomes an empty
    // column.
    char kind[2] = {r.kind, '\0'};
    out += "title\t" + OneLine(kind) + "\t" + Field(r.title, sizeof r.title) + "\n";
  }
  int count = (int)list.GetSize();
  out += "securities\t" + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) AppendSecurity(out, *list.GetAt(i));
  return out;
}

std::string FormatGridDump(const char* name, const CGridModel& grid) {
  const std::string tag = OneLine(name);
  std::string out = "grid\t" + tag + "\t" + std::to_string(grid.GetRowCount()) + "\t" +
                    std::to_string(grid.GetColumnCount()) + "\n";
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    out += "cells\t" + tag + "\t" + std::to_string(row);
    for (int col = 0; col < grid.GetColumnCount(); ++col) out += "\t" + OneLine(grid.GetItemText(row, col));
    out += "\n";
  }
  return out;
}
