// What a worker reaches of the upgrade dialog: its status lines, progress bar,
// list of downloaded files and message queue. The Windows dialog implements it;
// tests record.
#pragma once

#include "orlenta/ProfileReader.h"
#include "platform/classlib/base/String.h"

// Messages a worker posts to the dialog, as offsets from WM_USER.
enum RunMessage {
  kMsgUpgradeDone = 2,
  kMsgNotifierText = 3,  // param 1: no data server answered
  kMsgStartMainProgram = 4,
  kMsgAdDone = 12,
};

class CRunHost {
 public:
  virtual ~CRunHost() {}
  // Line 1 or 2; texts are at most 999 bytes (FormatStatus cuts them).
  virtual void ShowStatus(int line, const CString& text) = 0;
  virtual void SetProgressRange(int upper) = 0;
  virtual void SetProgressPos(int pos) = 0;
  // A line at the top of the list of downloaded files.
  virtual void AddDownloaded(const CString& text) = 0;
  virtual void Post(int runMessage, long param = 0) = 0;
  // The pause after every read of a transfer, which bounds the bandwidth a check
  // takes from the user.
  virtual void Pause(int ms) = 0;
  // A reader of an ini file given relative to the suite's working directory.
  virtual CProfileReader* NewProfileReader(const char* path) = 0;
};

const int kMaxStatusText = 999;

// Formats a status line (the format is ours, outside texts are arguments) and
// shows it.
void ShowStatusF(CRunHost& host, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
