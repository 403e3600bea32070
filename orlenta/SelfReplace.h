// Replacing the upgrader's own program file, which cannot be overwritten while it
// runs: at exit it writes a batch that waits for the file to come free, copies
// the verified staged copy over it, and starts the new upgrader with "-r".
#pragma once

#include <string>

// The batch, lines ended by CR LF. It retries the copy a bounded number of times
// a second apart (the copy fails while the upgrader still runs), deletes the
// staged copy only after a copy that succeeded, starts the program with "-r" in
// the working directory either way, and deletes itself. Paths are absolute; they
// are quoted, and a "%" in them is doubled.
std::string SelfReplaceBatch(const std::string& stagedCopy, const std::string& programFile,
                             const std::string& workingDir);

// How often the batch tries the copy before it gives up.
const int kSelfReplaceTries = 10;
