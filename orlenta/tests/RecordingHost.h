// A run host for tests: records what a worker shows and posts.
#pragma once

#include <string>
#include <vector>

#include "orlenta/RunHost.h"
#include "orlenta/tests/TestTree.h"

// Takes the place of a real run host by keeping what it is told in public members for the test to
// read, with pauses added up instead of slept.
class CRecordingHost : public CRunHost {
 public:
  void ShowStatus(int line, const CString& text) override {
    (line == 1 ? line1 : line2).push_back(text.str());
  }
  void SetProgressRange(int upper) override { progressUpper = upper; }
  void SetProgressPos(int pos) override { progressPos = pos; }
  // Newest first, unlike the status lists, which grow at the end.
  void AddDownloaded(const CString& text) override { downloaded.insert(downloaded.begin(), text.str()); }
  void Post(int message, long param = 0) override {
    // Both lists grow together, so params[i] belongs to posted[i].
    posted.push_back(message);
    params.push_back(param);
  }
  void Pause(int ms) override { paused += ms; }
  CProfileReader* NewProfileReader(const char* path) override { return CIniTextReader::FromFile(path); }

  std::vector<std::string> line1, line2, downloaded;
  std::vector<int> posted;
  std::vector<long> params;
  int progressUpper = -1, progressPos = -1, paused = 0;
};
