#include "orlenta/UpgradeWorkers.h"

#include <wininet.h>

#include "orlenta/AdRun.h"
#include "orlenta/BoundedText.h"
#include "orlenta/IndexFile.h"
#include "orlenta/OrlentaDlg.h"
#include "orlenta/Transfer.h"
#include "orlenta/UpdateLog.h"

namespace {

const char kAgent[] = "Vantelo";
const int64_t kEpochIn100ns = 116444736000000000LL;

FileSeconds SecondsOf(const FILETIME& utc) {
  ULARGE_INTEGER v;
  v.LowPart = utc.dwLowDateTime;
  v.HighPart = utc.dwHighDateTime;
  return ((int64_t)v.QuadPart - kEpochIn100ns) / 10000000LL;
}

// The library reads a listing's wall clock as local time and hands it over, as
// every WIN32_FIND_DATA time, in UTC.
FileSeconds SecondsOfListedTime(const FILETIME& listed) { return SecondsOf(listed); }

class CInternetSource : public CTransferSource {
 public:
  explicit CInternetSource(HINTERNET h) : m_h(h) {}
  bool Read(void* buffer, unsigned size, unsigned& got) override {
    DWORD n = 0;
    if (!::InternetReadFile(m_h, buffer, size, &n)) return false;
    got = n;
    return true;
  }

 private:
  HINTERNET m_h;
};

// A session named "Vantelo", through the named proxy "<scheme>://server:port" when
// the settings ask for one; the "connecting" status lines first.
HINTERNET OpenSessionFor(CRunHost& host, const ProxySettings& proxy, const char* scheme, DWORD connectTimeout,
                         DWORD receiveTimeout) {
  ShowStatusF(host, 1, "%s在线升级正在检查更新...", kAgent);
  ShowStatusF(host, 2, "正在连接%s升级服务器,\n\n请稍候...", kAgent);
  CString named;
  named.Format("%s://%s:%d", scheme, (LPCTSTR)proxy.server, proxy.port);
  HINTERNET session = proxy.useProxy == 1 ? ::InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PROXY, named, nullptr, 0)
                                          : ::InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session == nullptr) return nullptr;
  ::InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof(connectTimeout));
  if (receiveTimeout != 0)
    ::InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof(receiveTimeout));
  return session;
}

// ---- FTP ----

// One FTP session and its connection, shared by the upgrade and data runs.
class CFtpTransport {
 public:
  CFtpTransport(CRunHost& host, CRunState& state, const ProxySettings& proxy)
      : m_host(host), m_state(state), m_proxy(proxy) {}

  void Open() { m_session = OpenSessionFor(m_host, m_proxy, "ftp", 10000, 10000); }
  void Close() {
    if (m_connection) ::InternetCloseHandle(m_connection);
    if (m_session) ::InternetCloseHandle(m_session);
    m_connection = m_session = nullptr;
  }
  bool Connect(const UpgradeServer& server) {
    m_connection = m_session ? ::InternetConnectA(m_session, server.host, (INTERNET_PORT)server.port, server.user,
                                                  server.password, INTERNET_SERVICE_FTP, 0, 0)
                             : nullptr;
    return m_connection != nullptr;
  }
  bool ChangeDirectory(const char* path) { return ::FtpSetCurrentDirectoryA(m_connection, path) != FALSE; }

  bool List(const char* name, WIN32_FIND_DATAA& found) {
    HINTERNET find = ::FtpFindFirstFileA(m_connection, name, &found, INTERNET_FLAG_RELOAD, 0);
    if (find == nullptr) return false;
    ::InternetCloseHandle(find);
    return true;
  }

  bool Download(const CString& remote, const CString& local) {
    WIN32_FIND_DATAA listed;
    if (!List(remote, listed)) {
      ShowStatusF(m_host, 2, "升级服务器找不到 %s 文件！", (LPCTSTR)remote);
      WriteUpdateLog("升级服务器上找不到 %s 文件，本次升级下载失败！", (LPCTSTR)remote);
      m_state.errorCode = kErrMissing;
      return false;
    }
    FILETIME wallClock;
    SYSTEMTIME t;
    ::FileTimeToLocalFileTime(&listed.ftLastWriteTime, &wallClock);
    ::FileTimeToSystemTime(&wallClock, &t);
    long long size = ((long long)listed.nFileSizeHigh << 32) | listed.nFileSizeLow;
    ShowStatusF(m_host, 2, "正在下载......\n文 件 名：%s\n大    小：%lld\n修改时间：%04d-%02d-%02d %02d:%02d",
                listed.cFileName, size, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    HINTERNET file = ::FtpOpenFileA(m_connection, remote, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
    if (file == nullptr) {
      m_state.errorCode = kErrConnectOrRead;
      return false;
    }
    TransferInfo info;
    info.localPath = local;
    info.statusName = remote;
    info.progressName = listed.cFileName;
    info.expectedSize = size;
    info.percentDecimals = 0;
    info.hasRemoteTime = true;
    info.remoteTime = SecondsOfListedTime(listed.ftLastWriteTime);
    CInternetSource source(file);
    int ok = TransferFile(m_host, m_state, source, info);
    ::InternetCloseHandle(file);
    return ok != 0;
  }

 private:
  CRunHost& m_host;
  CRunState& m_state;
  const ProxySettings& m_proxy;
  HINTERNET m_session = nullptr;
  HINTERNET m_connection = nullptr;
};

class CFtpUpgradeRun : public CUpgradeRun {
 public:
  CFtpUpgradeRun(COrlentaDlg& dlg)
      : CUpgradeRun(dlg, dlg.m_state, dlg.m_runSettings), m_ftp(dlg, dlg.m_state, dlg.m_proxy) {}

 protected:
  void OpenSession() override { m_ftp.Open(); }
  void CloseSession() override { m_ftp.Close(); }

  bool FindIndexServer() override {
    for (const UpgradeServer& server : m_settings.servers) {
      if (m_state.Stopped()) {
        m_state.errorCode = kErrStopped;
        return false;
      }
      if (!m_ftp.Connect(server)) continue;
      ShowStatusF(m_host, 2, "连接【%s】服务器成功,\n\n正在获取升级文件信息，请稍候...", server.host);
      if (server.path[0] != '\0' && !m_ftp.ChangeDirectory(server.path)) {
        ShowStatusF(m_host, 2, "【%s】服务器上找不到升级文件(%s)！", server.host, server.path);
        m_state.errorCode = kErrMissing;
        return false;
      }
      if (!m_ftp.List(kIndexName, m_index)) {
        m_state.startupMode = 0;
        ShowStatusF(m_host, 2, "【%s】服务器上找不到升级文件！", server.host);
        m_state.errorCode = kErrMissing;
        return false;
      }
      return true;
    }
    if (m_state.Stopped()) {
      m_state.errorCode = kErrStopped;
      return false;
    }
    ShowStatusF(m_host, 2, "连接不上升级服务器，请检查您的网络连接");
    m_state.errorCode = kErrConnectOrRead;
    return false;
  }

  bool IndexRemoteTime(FileSeconds& seconds) override {
    seconds = SecondsOfListedTime(m_index.ftLastWriteTime);
    return true;
  }

  bool DownloadIndex(const CString& stagedPath) override { return m_ftp.Download(kIndexName, stagedPath); }

  void ShowIndexUnchanged(const CString& stagedPath) override {
    ShowStatusF(m_host, 2, "\n您计算机上的 %s 已经和服务器上一致！", (LPCTSTR)stagedPath);
  }

  bool DownloadFile(const CString& name, const CString& stagedPath) override { return m_ftp.Download(name, stagedPath); }

  bool LogsSelfStaged() const override { return true; }

 private:
  CFtpTransport m_ftp;
  WIN32_FIND_DATAA m_index = {};
};

class CFtpAdRun : public CAdRun {
 public:
  CFtpAdRun(COrlentaDlg& dlg) : CAdRun(dlg, dlg.m_state, dlg.m_adSettings), m_ftp(dlg, dlg.m_state, dlg.m_proxy) {}

 protected:
  void OpenSession() override { m_ftp.Open(); }
  void CloseSession() override { m_ftp.Close(); }

  bool FindDataServer() override {
    for (const UpgradeServer& server : m_settings.servers) {
      if (m_state.Stopped()) {
        m_state.errorCode = kErrAdStoppedEarly;
        return false;
      }
      if (!m_ftp.Connect(server)) continue;
      m_server = &server;
      ShowStatusF(m_host, 2, "连接【%s】服务器成功,\n\n正在获取配置文件信息，请稍候...", server.host);
      if ((server.path[0] != '\0' && !m_ftp.ChangeDirectory(server.path)) || !m_ftp.List(kAdIndexName, m_index)) {
        ShowStatusF(m_host, 2, "【%s】服务器没有您要下载的文件！", server.host);
        m_state.errorCode = kErrAdMissing;
        return false;
      }
      m_indexName = m_index.cFileName;
      return true;
    }
    if (m_state.Stopped()) {
      m_state.errorCode = kErrAdStoppedEarly;
      return false;
    }
    ShowStatusF(m_host, 2, "连接不上%s升级服务器，请检查您的网络连接", kAgent);
    m_host.Post(kMsgNotifierText, 1);
    m_state.errorCode = kErrAdNoServer;
    return false;
  }

  bool FindAreaIndex(const CString& name) override {
    if (!m_ftp.List(name, m_index)) {
      ShowStatusF(m_host, 2, "【%s】服务器没有您要下载的文件！", m_server->host);
      m_state.errorCode = kErrAdMissing;
      return false;
    }
    m_indexName = m_index.cFileName;
    return true;
  }

  bool IndexRemoteTime(FileSeconds& seconds) override {
    seconds = SecondsOfListedTime(m_index.ftLastWriteTime);
    return true;
  }

  bool DownloadIndex(const CString& stagedPath) override { return m_ftp.Download(m_indexName, stagedPath); }

  void ShowIndexUnchanged(const CString& stagedPath) override {
    ShowStatusF(m_host, 2, "\n您的文件 %s 已经和服务器上一致！", (LPCTSTR)stagedPath);
  }

  bool DownloadFile(const CString& name, const CString& stagedPath) override { return m_ftp.Download(name, stagedPath); }

 private:
  CFtpTransport m_ftp;
  const UpgradeServer* m_server = nullptr;
  WIN32_FIND_DATAA m_index = {};
  CString m_indexName;
};

// ---- HTTP ----

// One HTTP session, shared by the upgrade and data runs.
class CHttpTransport {
 public:
  CHttpTransport(CRunHost& host, CRunState& state, const ProxySettings& proxy)
      : m_host(host), m_state(state), m_proxy(proxy) {}

  // The dialog's OpenHttpSession.
  void Open() { m_session = OpenSessionFor(m_host, m_proxy, "http", 5000, 0); }
  void Close() {
    if (m_session) ::InternetCloseHandle(m_session);
    m_session = nullptr;
  }

  static CString UrlOf(const UpgradeServer& server, const char* name) {
    CString url;
    url.Format("http://%s:%d/%s/%s", server.host, server.port, server.path, name);
    return url;
  }

  // The header's text read as GMT; the library's own conversion to a system time
  // is not to be trusted with the time zone.
  static bool LastModified(HINTERNET request, FileSeconds& seconds) {
    char text[128] = {};
    DWORD length = sizeof(text) - 1;
    SYSTEMTIME st;
    if (request == nullptr || !::HttpQueryInfoA(request, HTTP_QUERY_LAST_MODIFIED, text, &length, nullptr) ||
        !::InternetTimeToSystemTimeA(text, &st, 0))
      return false;
    FILETIME ft;
    if (!::SystemTimeToFileTime(&st, &ft)) return false;
    seconds = SecondsOf(ft);
    return true;
  }

  // The open request when the server answered 200; a proxy that asks for
  // credentials gets them once.
  HINTERNET OpenUrl(const CString& url) {
    if (m_session == nullptr) return nullptr;
    HINTERNET request = ::InternetOpenUrlA(m_session, url, "Accept: */*\r\n\r\n", (DWORD)-1,
                                           INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    if (request == nullptr) return nullptr;
    DWORD status = StatusOf(request);
    if (status == HTTP_STATUS_PROXY_AUTH_REQ) {
      ::InternetSetOptionA(request, INTERNET_OPTION_PROXY_USERNAME, (void*)(LPCTSTR)m_proxy.user,
                           (DWORD)m_proxy.user.GetLength());
      ::InternetSetOptionA(request, INTERNET_OPTION_PROXY_PASSWORD, (void*)(LPCTSTR)m_proxy.password,
                           (DWORD)m_proxy.password.GetLength());
      status = ::HttpSendRequestA(request, nullptr, 0, nullptr, 0) ? StatusOf(request) : 0;
    }
    if (status == HTTP_STATUS_OK) return request;
    ::InternetCloseHandle(request);
    return nullptr;
  }

  bool Download(HINTERNET request, const CString& local) {
    TransferInfo info;
    info.localPath = local;
    info.statusName = local;
    info.progressName = FileNameOfPath(local, true);
    DWORD length = 0, size = sizeof(length);
    info.expectedSize = ::HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size,
                                         nullptr)
                            ? (long long)length
                            : -1;
    info.percentDecimals = 2;
    info.hasRemoteTime = LastModified(request, info.remoteTime);
    CInternetSource source(request);
    return TransferFile(m_host, m_state, source, info) != 0;
  }

 private:
  static DWORD StatusOf(HINTERNET request) {
    DWORD status = 0, length = sizeof(status);
    if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
      return 0;
    return status;
  }

  CRunHost& m_host;
  CRunState& m_state;
  const ProxySettings& m_proxy;
  HINTERNET m_session = nullptr;
};

// An index over HTTP: the first server whose URL of the index opens, the request
// kept open from finding it to reading it. The upgrade and data runs share it.
class CHttpIndex {
 public:
  CHttpIndex(CRunHost& host, CRunState& state, const ProxySettings& proxy) : http(host, state, proxy), m_host(host) {}
  ~CHttpIndex() { CloseRequest(); }

  void Close() {
    CloseRequest();
    http.Close();
  }
  // The first server of the list whose index opens; false when none does (or
  // the run was stopped), the status line and errorCode set.
  bool FindServer(const std::vector<UpgradeServer>& servers, const char* name, CRunState& state) {
    for (const UpgradeServer& candidate : servers) {
      if (state.Stopped()) break;
      if (Open(candidate, name)) {
        server = &candidate;
        return true;
      }
    }
    if (state.Stopped()) {
      state.errorCode = kErrStopped;
      return false;
    }
    ShowStatusF(m_host, 2, "服务器没有您要下载的文件！");
    state.errorCode = kErrMissing;
    return false;
  }
  bool Open(const UpgradeServer& on, const char* name) {
    CloseRequest();
    m_request = http.OpenUrl(CHttpTransport::UrlOf(on, name));
    return m_request != nullptr;
  }
  bool RemoteTime(FileSeconds& seconds) { return CHttpTransport::LastModified(m_request, seconds); }
  bool Download(const CString& stagedPath) {
    bool ok = http.Download(m_request, stagedPath);
    CloseRequest();
    return ok;
  }
  void ShowUnchanged(const CString& stagedPath) {
    ShowStatusF(m_host, 2, "\n您的文件 %s 已经和服务器上一致！", (LPCTSTR)stagedPath);
    CloseRequest();
  }
  // A file of the server found; false with the status line, errorCode and a log
  // entry (the upgrade run's says the run ends) when its URL does not open.
  bool DownloadFile(const CString& name, const CString& stagedPath, CRunState& state, bool upgradeRun) {
    HINTERNET request = http.OpenUrl(CHttpTransport::UrlOf(*server, name));
    if (request == nullptr) {
      ShowStatusF(m_host, 2, "【%s】服务器没有您要下载的文件！", server->host);
      if (upgradeRun) WriteUpdateLog("升级服务器上找不到 %s 文件，本次升级下载中止！", (LPCTSTR)name);
      else WriteUpdateLog("升级服务器上找不到 %s 文件！", (LPCTSTR)name);
      state.errorCode = kErrMissing;
      return false;
    }
    bool ok = http.Download(request, stagedPath);
    ::InternetCloseHandle(request);
    return ok;
  }

  CHttpTransport http;
  const UpgradeServer* server = nullptr;

 private:
  void CloseRequest() {
    if (m_request) ::InternetCloseHandle(m_request);
    m_request = nullptr;
  }
  CRunHost& m_host;
  HINTERNET m_request = nullptr;
};

class CHttpUpgradeRun : public CUpgradeRun {
 public:
  CHttpUpgradeRun(COrlentaDlg& dlg)
      : CUpgradeRun(dlg, dlg.m_state, dlg.m_runSettings), m_index(dlg, dlg.m_state, dlg.m_proxy) {}

 protected:
  void OpenSession() override { m_index.http.Open(); }
  void CloseSession() override { m_index.Close(); }
  bool FindIndexServer() override { return m_index.FindServer(m_settings.servers, kIndexName, m_state); }
  bool IndexRemoteTime(FileSeconds& seconds) override { return m_index.RemoteTime(seconds); }
  bool DownloadIndex(const CString& stagedPath) override { return m_index.Download(stagedPath); }
  void ShowIndexUnchanged(const CString& stagedPath) override { m_index.ShowUnchanged(stagedPath); }
  bool DownloadFile(const CString& name, const CString& stagedPath) override {
    return m_index.DownloadFile(name, stagedPath, m_state, true);
  }
  bool LogsSelfStaged() const override { return false; }

 private:
  CHttpIndex m_index;
};

class CHttpAdRun : public CAdRun {
 public:
  CHttpAdRun(COrlentaDlg& dlg) : CAdRun(dlg, dlg.m_state, dlg.m_adSettings), m_index(dlg, dlg.m_state, dlg.m_proxy) {}

 protected:
  void OpenSession() override { m_index.http.Open(); }
  void CloseSession() override { m_index.Close(); }
  bool FindDataServer() override { return m_index.FindServer(m_settings.servers, kAdIndexName, m_state); }
  bool FindAreaIndex(const CString& name) override {
    if (m_index.Open(*m_index.server, name)) return true;
    ShowStatusF(m_host, 2, "服务器没有您要下载的文件！");
    m_state.errorCode = kErrMissing;
    return false;
  }
  bool IndexRemoteTime(FileSeconds& seconds) override { return m_index.RemoteTime(seconds); }
  bool DownloadIndex(const CString& stagedPath) override { return m_index.Download(stagedPath); }
  void ShowIndexUnchanged(const CString& stagedPath) override { m_index.ShowUnchanged(stagedPath); }
  void ShowCurrent(const CString& installedPath) override {
    ShowStatusF(m_host, 2, "\n您计算机上的 %s 已经和服务器上一致！", (LPCTSTR)installedPath);
  }
  bool DownloadFile(const CString& name, const CString& stagedPath) override {
    if (m_index.DownloadFile(name, stagedPath, m_state, false)) return true;
    if (m_state.errorCode.load() == kErrMissing) {
      // A new session for the next file, as after any request that failed.
      m_index.Close();
      m_index.http.Open();
    }
    return false;
  }

 private:
  CHttpIndex m_index;
};

}  // namespace

DWORD WINAPI FtpUpgradeThread(LPVOID dialog) {
  CFtpUpgradeRun run(*(COrlentaDlg*)dialog);
  run.Execute();
  return 0;
}

DWORD WINAPI HttpUpgradeThread(LPVOID dialog) {
  CHttpUpgradeRun run(*(COrlentaDlg*)dialog);
  run.Execute();
  return 0;
}

DWORD WINAPI FtpAdFilesThread(LPVOID dialog) {
  CFtpAdRun run(*(COrlentaDlg*)dialog);
  run.Execute();
  return 0;
}

DWORD WINAPI HttpAdFilesThread(LPVOID dialog) {
  CHttpAdRun run(*(COrlentaDlg*)dialog);
  run.Execute();
  return 0;
}
