/*
 * Builds the replacement batch as text from a fixed list of lines whose gaps are filled, in order,
 * with lines that carry the caller's paths. Nothing is written or run here.
 */
#include "orlenta/SelfReplace.h"

namespace {

// A path as one argument of a batch line.
std::string Quoted(const std::string& path) {
  // Turns a%b into "a%%b", because a batch file reads a single percent sign as the start of a
  // variable.
  std::string out = "\"";
  for (char c : path) {
    out += c;
    if (c == '%') out += '%';
  }
  return out + "\"";
}

}  // namespace

std::string SelfReplaceBatch(const std::string& stagedCopy, const std::string& programFile,
                             const std::string& workingDir) {
  const std::string staged = Quoted(stagedCopy), program = Quoted(programFile);
  const char* lines[] = {
      "@echo off",
      "set n=0",
      ":retry",
      nullptr,  // the copy
      "if not errorlevel 1 goto copied",
      "set /a n=n+1",
      nullptr,  // the bound
      "ping -n 2 127.0.0.1 > nul",
      "goto retry",
      ":copied",
      nullptr,  // deleting the staged copy
      ":restart",
      nullptr,  // the working directory
      nullptr,  // the new upgrader
      "del \"%~f0\"",
  };
  // These entries must stay in the order of the nullptr gaps above. The empty quotes after start
  // are a window title; without them start would take the quoted program path as one.
  std::string variable[] = {
      "copy /Y " + staged + " " + program + " > nul 2> nul",
      "if %n% geq " + std::to_string(kSelfReplaceTries) + " goto restart",
      "del " + staged,
      "cd /d " + Quoted(workingDir),
      "start \"\" " + program + " -r",
  };
  std::string text;
  int next = 0;
  for (const char* line : lines) {
    text += line ? std::string(line) : variable[next++];
    text += "\r\n";
  }
  return text;
}
