// The update commands' processes through the system's process list.
#pragma once

#include <windows.h>

#include "orlenta/UpdateCommands.h"

class CWinProcessControl : public CProcessControl {
 public:
  void Terminate(const char* fileName) override;
  void Start(const char* program, const char* commandLine) override;
  // The first process of the system's list whose program file name is fileName,
  // without regard to case, this process left out; 0 when none.
  static DWORD FindProcessByName(const char* fileName);
};
