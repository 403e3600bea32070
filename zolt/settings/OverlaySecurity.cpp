/*
 * Forwards each overlay call to the one security held inside, converting the plain market number
 * to MarketTag.
 */
#include "zolt/settings/OverlaySecurity.h"

int COverlaySecurity::SetCode(DWORD market, const CString& code) {
  return m_security.SetCode((MarketTag)market, code);
}

int COverlaySecurity::RequestKLineIfEmpty(int cycle, int history, int force) {
  return m_security.RequestKLineIfEmpty(cycle, history, force);
}
