// The machine-level configuration: "%sZOLT.ini" (the chosen quote server and the
// proxy settings) and the server list of "%sZOLTServer.ini", "%s" being the
// program directory with its trailing backslash. Windows (profile functions and
// the per-user data protection of the proxy password).
#pragma once

#include "market/FeedAdapter.h"
#include "platform/classlib/base/ClassLib.h"

class CAppConfig : public IProxySource {
 public:
  CAppConfig();

  // Reads ZOLT.ini; a missing file, section or key keeps the default. Computes the
  // program directory first when it is still empty. Always succeeds.
  BOOL Load();
  CString GetHomeDir() const { return m_strHomeDir; }
  // For tests and tools: the directory (with its trailing backslash) to read from.
  void SetHomeDir(const char* dir) { m_strHomeDir = dir; }

  CString GetProxyUse() const { return m_strProxyUse; }
  CString GetProxyAddress() const { return m_strProxyAddress; }
  CString GetProxyPort() const { return m_strProxyPort; }
  CString GetProxyConfirm() const { return m_strProxyConfirm; }
  CString GetProxyUser() const { return m_strProxyUser; }
  CString GetProxyPass() const { return m_strProxyPass; }
  int GetServerSelection() const { return m_nServerSelection; }

  // Each writes its key to ZOLT.ini and then keeps the value.
  void SetServerSelection(int index);
  void SetProxyAddress(const char* value);
  void SetProxyUser(const char* value);
  void SetProxyPass(const char* value);  // stored protected for the current user
  void SetProxyConfirm(const char* value);
  void SetProxyPort(const char* value);
  void SetProxyUse(const char* value);

  ProxySettings GetProxySettings() override;

  // ZOLTServer.ini, read by the log-in dialogs.
  void ReadServerNames(CStringArray& names) const;
  // host:port1:port2 of a server of section HQServer.
  void ReadServerAddress(const char* name, CString& host, int& port1, int& port2) const;
  // The n-th (from 1) fallback address in the server's own section.
  bool ReadFallbackAddress(const char* name, int n, CString& host, int& port) const;

 private:
  CString IniPath() const;
  CString ServerIniPath() const;
  CString ReadText(const char* section, const char* key, const char* def) const;
  void WriteText(const char* section, const char* key, const char* value) const;

  CString m_strHomeDir;
  CString m_strProxyAddress;
  CString m_strProxyPort;
  CString m_strProxyUser;
  CString m_strProxyPass;
  CString m_strProxyConfirm;
  CString m_strProxyUse;
  int m_nServerSelection;
};

CAppConfig& GetAppConfig();
