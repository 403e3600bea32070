// The upgrade log ".\upgrade\update.log": one entry a line, each preceded by
// CR LF, as "MM/DD/YY HH:MM:SS| message".
#pragma once

#include <ctime>

#include "platform/classlib/base/String.h"

// The longest entry, date and time included.
const int kMaxLogEntry = 1023;

// "MM/DD/YY HH:MM:SS| " + message, cut to kMaxLogEntry bytes.
CString FormatLogEntry(const struct tm& when, const char* message);

// Appends an entry with the current local time; callable from any thread. The
// format is always a literal of ours; outside texts go in as arguments. Writers
// of this process take turns; while another process holds the file the writer
// retries for about a second before the entry is given up.
void WriteUpdateLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Deletes the log (at the start of every installation).
void DeleteUpdateLog();

// Where the log is written; tests point it elsewhere.
void SetUpdateLogPath(const char* path);
CString GetUpdateLogPath();
