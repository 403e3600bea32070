// One download into a staged copy: 256-byte reads with progress, into a temporary
// file that replaces the staged copy only when the transfer is complete.
#pragma once

#include "orlenta/FileOps.h"
#include "orlenta/RunHost.h"
#include "orlenta/RunState.h"

class CTransferSource {
 public:
  virtual ~CTransferSource() {}
  // false when the read failed; got 0 is the end of the file.
  virtual bool Read(void* buffer, unsigned size, unsigned& got) = 0;
};

struct TransferInfo {
  CString localPath;      // the staged copy
  CString statusName;     // named on status line 1 and in the list of downloads
  CString progressName;   // named in the progress text of status line 2
  long long expectedSize = -1;  // from the listing or Content-Length; -1 unknown
  int percentDecimals = 0;
  bool hasRemoteTime = false;
  FileSeconds remoteTime = 0;  // given to the staged copy
};

// 1 when the file arrived whole (errorCode 0); else 0 with errorCode set and no
// partial file left: 12 stopped, 101 a failed or short read, 102 the staged copy
// could not be written.
int TransferFile(CRunHost& host, CRunState& state, CTransferSource& source, const TransferInfo& info);

const unsigned kTransferChunk = 256;
const int kTransferPauseMs = 10;
