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
// Values and sections are read whole: the buffer starts at this and doubles while
// the profile call says the text did not fit (up to a bound no ini file of ours
// comes near).
const DWORD kFirstBuffer = 256;
const DWORD kLargestBuffer = 64u << 20;

// A value read whole; `def` when the key is missing. The call fills all but one
// byte of the buffer with a value that is cut.
CString ReadWholeString(const char* section, const char* key, const char* def, const char* path, bool secret = false) {
  std::vector<char> buf(kFirstBuffer);
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileStringA(section, key, def, buf.data(), (DWORD)buf.size(), path);
    if (n + 1 < buf.size() || buf.size() >= kLargestBuffer) break;
    if (secret) SecureZeroMemory(buf.data(), buf.size());
    buf.assign(buf.size() * 2, 0);
  }
  CString text(buf.data(), (int)n);
  if (secret) SecureZeroMemory(buf.data(), buf.size());
  return text;
}

// A section read whole, its entries separated by zero bytes; *size is the number
// of bytes filled. The call fills all but two bytes of the buffer with a section
// that is cut.
std::vector<char> ReadWholeSection(const char* section, const char* path, DWORD* size) {
  std::vector<char> buf(kFirstBuffer);
  for (;;) {
    *size = GetPrivateProfileSectionA(section, buf.data(), (DWORD)buf.size(), path);
    if (*size + 2 < buf.size() || buf.size() >= kLargestBuffer) return buf;
    buf.assign(buf.size() * 2, 0);
  }
}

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
  return ReadWholeString(section, key, def, IniPath());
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
  CString pass = ReadWholeString("Proxy", "Pass", "", IniPath(), true);
  if (!pass.IsEmpty()) {
    m_strProxyPass = UnprotectText(pass);
  } else {
    // No characters with a non-empty default: the key is there and empty, which
    // is what confirming the proxy dialog without authentication stores.
    char probe[2] = {0};
    if (GetPrivateProfileStringA("Proxy", "Pass", "-", probe, sizeof(probe), IniPath()) == 0) m_strProxyPass.Empty();
  }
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
  DWORD n = 0;
  std::vector<char> buf = ReadWholeSection(kServerSection, ServerIniPath(), &n);
  ParseServerNames(buf.data(), n, names);
}

void CAppConfig::ReadServerAddress(const char* name, CString& host, int& port1, int& port2) const {
  SplitServerAddress(ReadWholeString(kServerSection, name, "", ServerIniPath()), host, port1, port2);
}

bool CAppConfig::ReadFallbackAddress(const char* name, int n, CString& host, int& port) const {
  DWORD got = 0;
  std::vector<char> buf = ReadWholeSection(name, ServerIniPath(), &got);
  return FindFallbackAddress(buf.data(), got, n, host, port);
}

CAppConfig& GetAppConfig() {
  static CAppConfig config;
  return config;
}
