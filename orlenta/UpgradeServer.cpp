#include "orlenta/UpgradeServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orlenta/BoundedText.h"

namespace {

bool CopyField(char* field, size_t size, const CString& text) {
  if ((size_t)text.GetLength() >= size) return false;
  std::memcpy(field, (LPCTSTR)text, (size_t)text.GetLength() + 1);
  return true;
}

bool AllDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

UrlVerdict ParseServerUrl(const char* text, const char* protocol, const char* anonymousPassword,
                          UpgradeServer& server, CString& reason) {
  server = UpgradeServer();
  CString url(text);
  url.Trim(" \t");
  if (url.IsEmpty()) return kUrlSkipped;
  int sep = url.Find("://");
  if (sep < 0) return kUrlSkipped;
  CString scheme = url.Left(sep);
  CString upper = scheme;
  upper.MakeUpper();
  if (upper.Compare(protocol) != 0) return kUrlSkipped;
  CString lower = scheme;
  lower.MakeLower();
  if (lower == "ftp") server.type = kServerFtp;
  else if (lower == "http") server.type = kServerHttp;
  else return kUrlSkipped;
  CString rest = url.Mid(sep + 3);

  CString path;
  int slash = rest.Find('/');
  if (slash >= 0) {
    path = rest.Mid(slash + 1);
    rest = rest.Left(slash);
  }

  CString user, password;
  int at = rest.ReverseFind('@');
  if (at >= 0) {
    int colon = rest.Find(':');
    if (colon < 1 || colon > at - 2) {
      reason = "用户名或密码为空";
      return kUrlRefused;
    }
    user = rest.Left(colon);
    password = rest.Mid(colon + 1, at - colon - 1);
    rest = rest.Mid(at + 1);
  } else if (server.type == kServerFtp) {
    user = "anonymous";
    password = anonymousPassword;
  }

  CString portText;
  int colon = rest.ReverseFind(':');
  if (colon >= 0) {
    portText = rest.Mid(colon + 1);
    rest = rest.Left(colon);
  }
  if (portText.IsEmpty()) {
    server.port = server.type == kServerFtp ? 21 : 80;
  } else {
    long port = AllDigits(portText) && portText.GetLength() <= 5 ? std::strtol(portText, nullptr, 10) : 0;
    if (port < 1 || port > 65535) {
      reason = "端口不在1-65535之间";
      return kUrlRefused;
    }
    server.port = (int)port;
  }
  if (rest.IsEmpty()) {
    reason = "没有主机名";
    return kUrlRefused;
  }
  if (!CopyField(server.host, sizeof(server.host), rest)) {
    reason = "主机名超过35个字符";
    return kUrlRefused;
  }
  if (!CopyField(server.user, sizeof(server.user), user) ||
      !CopyField(server.password, sizeof(server.password), password)) {
    reason = "用户名或密码超过11个字符";
    return kUrlRefused;
  }
  if (!CopyField(server.path, sizeof(server.path), path)) {
    reason = "路径超过31个字符";
    return kUrlRefused;
  }
  return kUrlAccepted;
}

void ReadServerList(CProfileReader& ini, const char* section, const char* protocol, const char* anonymousPassword,
                    std::vector<UpgradeServer>& servers, std::vector<CString>& log) {
  servers.clear();
  int count = ini.GetInt(section, "URLNum", 0);
  if (count > kMaxServerEntries) {
    log.push_back(FormatBounded(1000, "autoupdate.ini [%s] URLNum %d 超过上限，只读前%d个", section, count,
                                kMaxServerEntries));
    count = kMaxServerEntries;
  }
  for (int i = 1; i <= count; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "URL%d", i);
    CString text = ini.GetString(section, key, "", 127);
    UpgradeServer server;
    CString reason;
    UrlVerdict verdict = ParseServerUrl(text, protocol, anonymousPassword, server, reason);
    if (verdict == kUrlAccepted) servers.push_back(server);
    // The text may hold a password: the log names the key, not the entry.
    if (verdict == kUrlRefused)
      log.push_back(FormatBounded(1000, "autoupdate.ini [%s] %s 无效（%s），已跳过", section, key, (LPCTSTR)reason));
  }
}
