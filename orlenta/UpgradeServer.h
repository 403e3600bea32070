// Upgrade and data servers: the URL entries of autoupdate.ini, parsed into records
// of fixed fields. An entry whose parts do not fit its fields is refused whole.
#pragma once

#include <vector>

#include "orlenta/ProfileReader.h"
#include "platform/classlib/base/String.h"

enum UpgradeServerType { kServerFtp = 0, kServerHttp = 1 };

struct UpgradeServer {
  int type = kServerFtp;
  char host[36] = {};
  int port = 0;
  char user[12] = {};
  char password[12] = {};
  char path[32] = {};  // below the server's root, without the leading "/"
};

enum UrlVerdict {
  kUrlAccepted,
  kUrlSkipped,  // empty, not a URL, or another protocol: not an entry for this check
  kUrlRefused,  // meant for this protocol but unusable: the reason says why
};

// protocol: "FTP" or "HTTP"; anonymousPassword: the FTP password of entries
// without credentials.
UrlVerdict ParseServerUrl(const char* text, const char* protocol, const char* anonymousPassword,
                          UpgradeServer& server, CString& reason);

// More entries than this are not read.
const int kMaxServerEntries = 100;

// [section] URLNum and URL1..URL<n>, in key order. Refused entries and a count
// beyond the limit are reported through log (one text each).
void ReadServerList(CProfileReader& ini, const char* section, const char* protocol, const char* anonymousPassword,
                    std::vector<UpgradeServer>& servers, std::vector<CString>& log);
