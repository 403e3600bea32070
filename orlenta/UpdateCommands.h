// The update-command language of the index's command sections: one command a line,
// a verb and its arguments. Verbs this upgrader does not know do nothing.
#pragma once

#include "orlenta/ProfileReader.h"

// 1 when the command succeeded or is not one this upgrader carries out, else 0.
int RunUpdateCommand(const char* line);

// CMD1..CMD<MaxCmdNo> of the section, in order, stopping at the first that
// returns 0 (result 0); 1 otherwise, and for a missing or empty section. A count
// beyond the limit fails the section before any command runs.
int RunCommandSection(CProfileReader& index, const char* section);
