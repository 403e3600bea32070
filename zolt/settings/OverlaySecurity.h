// The process-wide security whose day bars the overlay indicator (DJ) asks for:
// the application creates the one object at start-up, installs it with
// SetOverlayRecord, and removes and destroys it at exit.
#pragma once

#include "indicators/OverlayRecord.h"
#include "market/Security.h"

class COverlaySecurity : public IOverlayRecord {
 public:
  int SetCode(DWORD market, const CString& code) override;
  int RequestKLineIfEmpty(int cycle, int history, int force) override;

  CSecurity& GetSecurity() { return m_security; }

 private:
  CSecurity m_security;
};
