#pragma once

#include "platform/classlib/base/ClassLib.h"

// The process-wide security record whose day bars DJ overlays. The application
// owns the record and the feed behind it; indicators only point it at a code
// and ask for its day bars, so they stay free of the feed.
class IOverlayRecord {
 public:
  virtual ~IOverlayRecord() {}
  // Returns 1 when the record was re-initialised for the new code, 0 when it
  // already denoted that instrument (its data is then kept).
  virtual int SetCode(DWORD market, const CString& code) = 0;
  virtual int RequestKLineIfEmpty(int cycle, int history, int force) = 0;
};

// Null until the application installs its record; DJ then does nothing.
void SetOverlayRecord(IOverlayRecord* record);
IOverlayRecord* GetOverlayRecord();
