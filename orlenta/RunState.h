// The state a check's worker shares with the upgrade dialog. Every member is read
// and written atomically: the worker runs on its own thread.
#pragma once

#include <atomic>

enum UpgradeErrorCode {
  kErrNone = 0,
  kErrAdNoServer = 1,
  kErrAdMissing = 2,
  kErrMissing = 11,
  kErrStopped = 12,
  kErrChecksum = 13,
  kErrAdStoppedEarly = 100,
  kErrConnectOrRead = 101,
  kErrLocalWrite = 102,  // the staged copy could not be created or written
};

struct CRunState {
  // A worker is alive: set before it resumes, cleared only when it has posted its
  // end, so that no second worker can start while one winds down.
  std::atomic<int> running{0};
  // The user or the dialog asked the worker to end; every loop tests it.
  std::atomic<int> stopRequested{0};
  std::atomic<int> startupMode{1};
  std::atomic<int> newFiles{0};
  std::atomic<int> userStopped{0};
  std::atomic<int> errorCode{0};
  std::atomic<int> downloadFailed{0};
  std::atomic<int> installNow{0};
  // An install-only run found a needed file not staged: the set is not whole.
  std::atomic<int> incomplete{0};
  // A verified new copy of the upgrader itself is staged.
  std::atomic<int> selfUpdatePending{0};

  bool Stopped() const { return stopRequested.load() != 0; }
};
