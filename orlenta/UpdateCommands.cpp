/*
 * Carries out one-line commands from an update index: ini edits, starting and ending processes,
 * backups and deletions. RunSection reads CMD1, CMD2 and so on in order and passes each to Run,
 * which picks the method by the verb. File arguments go through ResolveCommandPath, which keeps
 * them below the suite root, the parent of the working directory. A result of 0 means refused or
 * failed and is logged; 1 lets the section go on, but does not prove that the command changed
 * anything.
 */
#include "orlenta/UpdateCommands.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "orlenta/BoundedText.h"
#include "orlenta/FileOps.h"
#include "orlenta/IndexFile.h"
#include "orlenta/IniFile.h"
#include "orlenta/UpdateLog.h"
#include "platform/classlib/base/File.h"

namespace {

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

// The longest argument of each kind a command may give.
const size_t kIniArgument = 127;
const size_t kIfWord = 15;
const size_t kProcessName = 63;
const size_t kCommandLine = 127;
const size_t kPathArgument = 63;

// One argument; false when it is longer than its limit (it is never cut, so a
// cut can neither widen a pattern nor name another file).
bool TakeArgument(const char*& p, size_t limit, CString& out, bool quoted = true) {
  // The buffer is much larger than any limit, so an overlong argument still measures as too long.
  char buf[512];
  p = quoted ? NextTokenQuoted(p, buf, sizeof(buf), " ") : NextToken(p, buf, sizeof(buf), " ");
  out = buf;
  return std::strlen(buf) <= limit;
}

bool HasWildcard(const std::string& part) { return part.find_first_of("*?") != std::string::npos; }

int Refuse(const char* verb, const char* args, const char* reason) {
  WriteUpdateLog("%s %s 被拒绝：%s", verb, args, reason);
  return 0;
}

// 0 stands for today in local time; otherwise 20240315 splits into 2024, 3 and 15.
void TodayParts(int yyyymmdd, int& year, int& month, int& day) {
  if (yyyymmdd == 0) {
    time_t now = time(nullptr);
    struct tm local = *localtime(&now);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
  } else {
    year = yyyymmdd / 10000;
    month = yyyymmdd / 100 % 100;
    day = yyyymmdd % 100;
  }
}

// modeCreate empties a file that exists, so callers must first check that there is none.
bool CreateEmptyFile(const char* path) {
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  file.Close();
  return true;
}

}  // namespace

// Keeps the parts of the path as a stack that starts in the working directory. "..\bin\x.exe" pops
// the working directory, pushes two parts and comes out unchanged; "..\..\x" is refused because
// the second ".." finds the stack empty. The path and reason are each set only on their own
// outcome.
bool ResolveCommandPath(const char* argument, bool pattern, CString& path, CString& reason) {
  std::string text(argument);
  if (text.empty()) {
    reason = "路径为空";
    return false;
  }
  if (text[0] == '/' || text[0] == '\\') {
    reason = "不能使用绝对路径";
    return false;
  }
  // Parts below the suite root; the working directory is one of them.
  std::vector<std::string> parts(1, std::string());
  std::string part;
  // The loop runs one step past the end and supplies a separator there, so the last part is
  // handled like the others.
  for (size_t i = 0; i <= text.size(); ++i) {
    unsigned char c = i < text.size() ? (unsigned char)text[i] : '/';
    // The second byte of a GBK character can equal a backslash or "|", so both bytes are taken
    // together before the tests below.
    if (IsGbkLead(c) && i + 1 < text.size()) {
      part.append(text, i, 2);
      ++i;
      continue;
    }
    // This refuses drive letters and also the name:stream form, which would reach an alternate
    // data stream.
    if (c == ':') {
      reason = "不能使用盘符";
      return false;
    }
    if (c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') {
      reason = "路径含有不能用于文件名的字符";
      return false;
    }
    if (c != '/' && c != '\\') {
      part.push_back((char)c);
      continue;
    }
    bool last = i == text.size();
    // Empty and "." parts are skipped, so "a//b" and "a/./b" both mean "a/b".
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      if (parts.empty()) {
        reason = "路径超出程序目录";
        return false;
      }
      parts.pop_back();
    } else if (part.back() == '.' || part.back() == ' ') {
      // The system drops trailing dots and blanks, so "... " could name "..".
      reason = "文件名不能以点或空格结尾";
      return false;
    } else if (HasWildcard(part) && !(pattern && last)) {
      reason = "通配符只能用于最后一级";
      return false;
    } else {
      parts.push_back(part);
    }
    part.clear();
  }
  if (parts.empty()) {
    reason = "不能指向程序目录本身";
    return false;
  }
  // The working directory itself is the empty first part.
  bool inWorkingDir = parts[0].empty();
  // Pushed parts are never empty, so an empty first part can only be the starting one. If it was
  // popped, the path leaves the working directory and needs the leading "..".
  std::string out = inWorkingDir ? std::string() : std::string("..") + kSeparator;
  for (size_t i = inWorkingDir ? 1 : 0; i < parts.size(); ++i) {
    if (!out.empty() && out.back() != kSeparator) out += kSeparator;
    out += parts[i];
  }
  // "." and "a\.." both end here: the working directory itself is allowed, unlike the suite root.
  if (out.empty()) out = ".";
  // The margin leaves room for the ".bak" that BackupVerb appends.
  if (out.size() > (size_t)kMaxPathChars - 8) {
    reason = "路径过长";
    return false;
  }
  path = CString(out.c_str(), (int)out.size());
  return true;
}

// Verbs are matched with regard to case. An unknown one counts as success, so it does not stop a
// section that ends at the first failure.
int CUpdateCommands::Run(const char* line) {
  if (line == nullptr) return 1;
  char verb[64];
  const char* args = NextToken(line, verb, sizeof(verb), " ");
  if (std::strcmp(verb, "DelINIKey") == 0 || std::strcmp(verb, "DelINISection") == 0) return IniVerb(verb, args);
  if (std::strcmp(verb, "SetINIString") == 0) return SetIniString(verb, args);
  if (std::strcmp(verb, "TerminateProcess") == 0 || std::strcmp(verb, "CreateProcess") == 0)
    return ProcessVerb(verb, args);
  if (std::strcmp(verb, "Backup") == 0 || std::strcmp(verb, "Restore") == 0) return BackupVerb(verb, args);
  if (std::strcmp(verb, "DelDir") == 0 || std::strcmp(verb, "DelFile") == 0 || std::strcmp(verb, "EmptyDir") == 0)
    return DeleteVerb(verb, args);
  return 1;
}

// DelINIKey may end in "IF value": the key then goes only if its present value equals that text
// exactly. A condition that is not met still returns 1. Any other word in place of IF is ignored
// and the key is deleted unconditionally.
int CUpdateCommands::IniVerb(const char* verb, const char* args) {
  bool deleteKey = std::strcmp(verb, "DelINIKey") == 0;
  const char* p = args;
  CString file, section, key, ifWord, value;
  if (!TakeArgument(p, kIniArgument, file) || !TakeArgument(p, kIniArgument, section))
    return Refuse(verb, args, "参数过长");
  if (deleteKey) {
    if (!TakeArgument(p, kIniArgument, key) || !TakeArgument(p, kIfWord, ifWord, false) ||
        !TakeArgument(p, kIniArgument, value, false))
      return Refuse(verb, args, "参数过长");
  }
  CString path, reason;
  if (!ResolveCommandPath(file, false, path, reason)) return Refuse(verb, args, reason);
  CIniFile ini;
  if (!ini.Open(path)) {
    WriteUpdateLog("%s %s 失败", verb, args);
    return 0;
  }
  if (deleteKey) {
    CString current;
    bool condition = ifWord == "IF";
    if (!condition || (ini.GetValue(section, key, current) && current == value)) ini.DeleteKey(section, key);
  } else {
    ini.DeleteSection(section);
  }
  if (!ini.Save()) {
    WriteUpdateLog("%s %s 失败", verb, args);
    return 0;
  }
  WriteUpdateLog(deleteKey ? "%s %s 成功" : "%s %s 完成", verb, args);
  return 1;
}

int CUpdateCommands::SetIniString(const char* verb, const char* args) {
  CString expanded(args);
  int year, month, day;
  // Dates are expanded before the line is split, so a macro may stand in any argument, and the
  // length limits apply to the expanded text.
  TodayParts(date, year, month, day);
  ExpandDateMacros(expanded, year, month, day);
  const char* p = expanded;
  CString file, section, key, value;
  if (!TakeArgument(p, kIniArgument, file) || !TakeArgument(p, kIniArgument, section) ||
      !TakeArgument(p, kIniArgument, key) || !TakeArgument(p, kIniArgument, value))
    return Refuse(verb, expanded, "参数过长");
  CString path, reason;
  if (!ResolveCommandPath(file, false, path, reason)) return Refuse(verb, expanded, reason);
  // The value is not tested here, so a key can be set to an empty text.
  if (section.IsEmpty() || key.IsEmpty()) return Refuse(verb, expanded, "节名或键名为空");
  CIniFile ini;
  if ((!IsExistingFile(path) && !CreateEmptyFile(path)) || !ini.Open(path)) {
    WriteUpdateLog("%s %s 失败", verb, (LPCTSTR)expanded);
    return 0;
  }
  ini.SetValue(section, key, value);
  if (!ini.Save()) {
    WriteUpdateLog("%s %s 失败", verb, (LPCTSTR)expanded);
    return 0;
  }
  WriteUpdateLog("%s %s 成功", verb, (LPCTSTR)expanded);
  return 1;
}

// What Terminate and Start achieve is not examined: once the arguments pass, the command is logged
// as done and returns 1.
int CUpdateCommands::ProcessVerb(const char* verb, const char* args) {
  const char* p = args;
  CString first;
  if (std::strcmp(verb, "TerminateProcess") == 0) {
    if (!TakeArgument(p, kProcessName, first)) return Refuse(verb, args, "参数过长");
    if (first.IsEmpty() || first.FindOneOf("/\\:") >= 0) return Refuse(verb, args, "程序名必须是文件名");
    m_processes.Terminate(first);
  } else {
    if (std::strlen(args) > kCommandLine) return Refuse(verb, args, "参数过长");
    // The result can be ignored, because the whole rest of the line was just held to the same
    // limit.
    TakeArgument(p, kCommandLine, first);
    CString program, reason;
    if (!ResolveCommandPath(first, false, program, reason)) return Refuse(verb, args, reason);
    CString commandLine;
    // The resolved program is quoted so that blanks in its path do not split it; the remaining
    // arguments follow unparsed.
    commandLine.Format("\"%s\"%s%s", (LPCTSTR)program, *p ? " " : "", p);
    m_processes.Start(program, commandLine);
  }
  WriteUpdateLog("%s %s 完成", verb, args);
  return 1;
}

int CUpdateCommands::BackupVerb(const char* verb, const char* args) {
  const char* p = args;
  CString file, path, reason;
  if (!TakeArgument(p, kPathArgument, file)) return Refuse(verb, args, "参数过长");
  if (!ResolveCommandPath(file, false, path, reason)) return Refuse(verb, args, reason);
  CString backup = path + ".bak";
  if (std::strcmp(verb, "Backup") == 0) {
    // The old backup goes first, so that a failed copy does not leave an outdated one for a later
    // Restore to bring back.
    RemoveFile(backup);
    if (!CopyFileOver(path, backup)) {
      WriteUpdateLog("%s %s 失败，错误：%d", verb, args, LastFileError());
      return 0;
    }
    WriteUpdateLog("%s %s 完成", verb, args);
    return 1;
  }
  if (!FileExists(backup)) {
    WriteUpdateLog("%s %s 失败，没有备份文件", verb, args);
    return 0;
  }
  // The backup is kept after a restore, so Restore can be repeated.
  if (!CopyFileOver(backup, path)) {
    WriteUpdateLog("%s %s 失败，错误：%d", verb, args, LastFileError());
    return 0;
  }
  WriteUpdateLog("%s %s 成功！", verb, args);
  return 1;
}

int CUpdateCommands::DeleteVerb(const char* verb, const char* args) {
  bool tree = std::strcmp(verb, "DelDir") == 0;
  const char* p = args;
  CString target, path, reason;
  if (!TakeArgument(p, kPathArgument, target)) return Refuse(verb, args, "参数过长");
  // Wildcards are allowed for DelFile and EmptyDir but not for DelDir.
  if (!ResolveCommandPath(target, !tree, path, reason)) return Refuse(verb, args, reason);
  bool files = std::strcmp(verb, "DelFile") == 0;
  CString dir = DirOfPath(path);
  for (const FoundEntry& entry : FindEntries(path)) {
    // Entries carry bare names, so the folder is put back in front: for "tmp\*.log", the match
    // "a.log" becomes "tmp\a.log". DelFile skips folders, while EmptyDir takes every match.
    CString found = dir + CString(entry.name.c_str());
    // DelDir names one folder; a link in its place is removed, never entered.
    if (tree ? (entry.isDirectory || entry.isLink) : files ? !entry.isDirectory : true)
      RemoveFoundEntry(found, entry);
  }
  return 1;
}

// A missing count means no commands and success; a count above the limit runs none of them instead
// of the first few. If CMD2 of three fails, stopAtFailure returns 0 before CMD3; without it CMD3
// still runs and the result is 1.
int CUpdateCommands::RunSection(CProfileReader& index, const char* section, bool stopAtFailure) {
  int count = index.GetInt(section, "MaxCmdNo", 0);
  if (count > kMaxCommands) {
    WriteUpdateLog("[%s] MaxCmdNo %d 超过上限%d，不执行", section, count, kMaxCommands);
    return 0;
  }
  for (int k = 1; k <= count; ++k) {
    char key[16];
    std::snprintf(key, sizeof(key), "CMD%d", k);
    CString command = index.GetString(section, key, "", 254);
    if (!Run(command) && stopAtFailure) return 0;
  }
  return 1;
}
