// The update-command language of the index's command sections: one command a
// line, a verb and its arguments split at blanks (an argument in double quotes may
// hold blanks). Verbs are compared with case; a verb this upgrader does not know
// does nothing.
//
// Every file, folder, pattern or program a command names must lie inside the
// suite root, the parent of the working directory: absolute paths, drives, a ".."
// that leaves the root, the root itself, empty and over-long arguments are refused
// with a log entry, and the command fails.
#pragma once

#include "orlenta/ProfileReader.h"
#include "platform/classlib/base/String.h"

// Starting and ending programs, so that tests can record them.
class CProcessControl {
 public:
  virtual ~CProcessControl() {}
  // Ends, with exit code 0, the first process whose program file name (without
  // folder) is fileName, without regard to case; never this process.
  virtual void Terminate(const char* fileName) = 0;
  // Starts program (a path inside the suite) with the command line, window shown,
  // without waiting.
  virtual void Start(const char* program, const char* commandLine) = 0;
};

// Where a command's path argument leads, relative to the working directory; with
// pattern, the last part may hold "*" and "?". False, with a reason for the log,
// when the path is not inside the suite root.
bool ResolveCommandPath(const char* argument, bool pattern, CString& path, CString& reason);

class CUpdateCommands {
 public:
  explicit CUpdateCommands(CProcessControl& processes) : m_processes(processes) {}

  // 1 when the command succeeded or is not one this upgrader carries out, else 0.
  int Run(const char* line);

  // CMD1..CMD<MaxCmdNo> of the section in order. With stopAtFailure the first
  // command that returns 0 ends the section with 0; otherwise every command runs
  // and the result is 1. 1 for a missing or empty section; a count beyond the
  // limit fails the section before any command runs.
  int RunSection(CProfileReader& index, const char* section, bool stopAtFailure = true);

  // The date the date macros of SetINIString stand for, as yyyymmdd; 0 for today.
  int date = 0;

 private:
  int IniVerb(const char* verb, const char* args);
  int SetIniString(const char* verb, const char* args);
  int ProcessVerb(const char* verb, const char* args);
  int BackupVerb(const char* verb, const char* args);
  int DeleteVerb(const char* verb, const char* args);

  CProcessControl& m_processes;
};
