#include <windows.h>

#include "zolt/AppConfig.h"

#include <cstring>
#include <vector>

#include "platform/classlib/win/DataProtection.h"
#include "zolt/settings/ServerList.h"

namespace {

const char* const kIni = "ZOLT.ini";
const char* const kServerIni = "ZOLTServer.ini";
const char* const kServerSection = "HQServer";
const DWORD kTextBuffer = 255;
// A protected password as hex text is several hundred bytes long.
const DWORD kPassBuffer = 4096;
const DWORD kSectionBuffer = 2048;

// The program directory with its trailing backslash; a GBK trail byte of 0x5C is
// not a separator.
CString ProgramDirectory() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  int cut = -1;
  for (int i = 0; path[i]; ++i) {
    unsigned char c = (unsigned char)path[i];
    if (c >= 0x81 && c <= 0xFE && path[i + 1]) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') cut = i;
  }
  return CString(path, cut + 1);
}

}  // namespace

CAppConfig::CAppConfig()
    : m_strProxyUser("0"),
      m_strProxyPass("0"),
      m_strProxyConfirm("0"),
      m_strProxyUse("0"),
      m_nServerSelection(0) {}

CString CAppConfig::IniPath() const { return m_strHomeDir + kIni; }
CString CAppConfig::ServerIniPath() const { return m_strHomeDir + kServerIni; }

CString CAppConfig::ReadText(const char* section, const char* key, const char* def) const {
  char buf[kTextBuffer] = {};
  GetPrivateProfileStringA(section, key, def, buf, kTextBuffer, IniPath());
  return CString(buf);
}

void CAppConfig::WriteText(const char* section, const char* key, const char* value) const {
  WritePrivateProfileStringA(section, key, value, IniPath());
}

BOOL CAppConfig::Load() {
  if (m_strHomeDir.IsEmpty()) m_strHomeDir = ProgramDirectory();
  m_strProxyAddress = ReadText("Proxy", "Address", m_strProxyAddress);
  m_strProxyPort = ReadText("Proxy", "Port", m_strProxyPort);
  m_strProxyUser = ReadText("Proxy", "User", m_strProxyUser);
  m_strProxyConfirm = ReadText("Proxy", "Confirm", m_strProxyConfirm);
  m_strProxyUse = ReadText("Proxy", "Use", m_strProxyUse);
  std::vector<char> pass(kPassBuffer);
  DWORD n = GetPrivateProfileStringA("Proxy", "Pass", "", pass.data(), kPassBuffer, IniPath());
  if (n > 0) {
    m_strProxyPass = UnprotectText(pass.data());
  } else if (GetPrivateProfileStringA("Proxy", "Pass", "-", pass.data(), kPassBuffer, IniPath()) == 0) {
    // No characters with a non-empty default: the key is there and empty, which
    // is what confirming the proxy dialog without authentication stores.
    m_strProxyPass.Empty();
  }
  SecureZeroMemory(pass.data(), pass.size());
  m_nServerSelection = (int)GetPrivateProfileIntA("Server", "SvrSel", m_nServerSelection, IniPath());
  return TRUE;
}

void CAppConfig::SetServerSelection(int index) {
  CString v;
  v.Format("%d", index);
  WriteText("Server", "SvrSel", v);
  m_nServerSelection = index;
}

void CAppConfig::SetProxyAddress(const char* value) {
  WriteText("Proxy", "Address", value);
  m_strProxyAddress = value;
}
void CAppConfig::SetProxyUser(const char* value) {
  WriteText("Proxy", "User", value);
  m_strProxyUser = value;
}
void CAppConfig::SetProxyPass(const char* value) {
  CString plain(value);
  WriteText("Proxy", "Pass", plain.IsEmpty() ? CString() : ProtectText(plain));
  m_strProxyPass = plain;
}
void CAppConfig::SetProxyConfirm(const char* value) {
  WriteText("Proxy", "Confirm", value);
  m_strProxyConfirm = value;
}
void CAppConfig::SetProxyPort(const char* value) {
  WriteText("Proxy", "Port", value);
  m_strProxyPort = value;
}
void CAppConfig::SetProxyUse(const char* value) {
  WriteText("Proxy", "Use", value);
  m_strProxyUse = value;
}

ProxySettings CAppConfig::GetProxySettings() {
  return ProxySettings{m_strProxyAddress, m_strProxyPort, m_strProxyUse,
                       m_strProxyConfirm, m_strProxyUser, m_strProxyPass};
}

void CAppConfig::ReadServerNames(CStringArray& names) const {
  std::vector<char> buf(kSectionBuffer);
  DWORD n = GetPrivateProfileSectionA(kServerSection, buf.data(), kSectionBuffer, ServerIniPath());
  ParseServerNames(buf.data(), n, names);
}

void CAppConfig::ReadServerAddress(const char* name, CString& host, int& port1, int& port2) const {
  char buf[kTextBuffer] = {};
  GetPrivateProfileStringA(kServerSection, name, "", buf, kTextBuffer, ServerIniPath());
  SplitServerAddress(buf, host, port1, port2);
}

bool CAppConfig::ReadFallbackAddress(const char* name, int n, CString& host, int& port) const {
  std::vector<char> buf(kSectionBuffer);
  DWORD got = GetPrivateProfileSectionA(name, buf.data(), kSectionBuffer, ServerIniPath());
  return FindFallbackAddress(buf.data(), got, n, host, port);
}

CAppConfig& GetAppConfig() {
  static CAppConfig config;
  return config;
}
