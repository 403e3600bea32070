#include "orlenta/UpdateCommands.h"

#include <cstdio>

#include "orlenta/IndexFile.h"
#include "orlenta/UpdateLog.h"

int RunUpdateCommand(const char* line) {
  if (line == nullptr) return 1;
  char verb[64];
  NextToken(line, verb, sizeof(verb), " ");
  // No verb is carried out yet: every command is one this upgrader does not know.
  return 1;
}

int RunCommandSection(CProfileReader& index, const char* section) {
  int count = index.GetInt(section, "MaxCmdNo", 0);
  if (count > kMaxCommands) {
    WriteUpdateLog("[%s] MaxCmdNo %d 超过上限%d，不执行", section, count, kMaxCommands);
    return 0;
  }
  for (int k = 1; k <= count; ++k) {
    char key[16];
    std::snprintf(key, sizeof(key), "CMD%d", k);
    CString command = index.GetString(section, key, "", 254);
    if (!RunUpdateCommand(command)) return 0;
  }
  return 1;
}
