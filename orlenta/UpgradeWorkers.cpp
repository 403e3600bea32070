#include "orlenta/UpgradeWorkers.h"

#include <wininet.h>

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

class CFtpUpgradeRun : public CUpgradeRun {
 public:
  CFtpUpgradeRun(COrlentaDlg& dlg) : CUpgradeRun(dlg, dlg.m_state, dlg.m_runSettings), m_proxy(dlg.m_proxy) {}

 protected:
  void OpenSession() override { m_session = OpenSessionFor(m_host, m_proxy, "ftp", 10000, 10000); }

  void CloseSession() override {
    if (m_connection) ::InternetCloseHandle(m_connection);
    if (m_session) ::InternetCloseHandle(m_session);
    m_connection = m_session = nullptr;
  }

  bool FindIndexServer() override {
    for (const UpgradeServer& server : m_settings.servers) {
      if (m_state.Stopped()) {
        m_state.errorCode = kErrStopped;
        return false;
      }
      HINTERNET c = m_session ? ::InternetConnectA(m_session, server.host, (INTERNET_PORT)server.port, server.user,
                                                   server.password, INTERNET_SERVICE_FTP, 0, 0)
                              : nullptr;
      if (c == nullptr) continue;
      m_connection = c;
      ShowStatusF(m_host, 2, "连接【%s】服务器成功,\n\n正在获取升级文件信息，请稍候...", server.host);
      if (server.path[0] != '\0' && !::FtpSetCurrentDirectoryA(c, server.path)) {
        ShowStatusF(m_host, 2, "【%s】服务器上找不到升级文件(%s)！", server.host, server.path);
        m_state.errorCode = kErrMissing;
        return false;
      }
      if (!List(kIndexName, m_index)) {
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

  bool DownloadIndex(const CString& stagedPath) override { return Download(kIndexName, stagedPath); }

  void ShowIndexUnchanged(const CString& stagedPath) override {
    ShowStatusF(m_host, 2, "\n您计算机上的 %s 已经和服务器上一致！", (LPCTSTR)stagedPath);
  }

  bool DownloadFile(const CString& name, const CString& stagedPath) override { return Download(name, stagedPath); }

  bool LogsSelfStaged() const override { return true; }

 private:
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

  const ProxySettings& m_proxy;
  HINTERNET m_session = nullptr;
  HINTERNET m_connection = nullptr;
  WIN32_FIND_DATAA m_index = {};
};

// ---- HTTP ----

class CHttpUpgradeRun : public CUpgradeRun {
 public:
  CHttpUpgradeRun(COrlentaDlg& dlg) : CUpgradeRun(dlg, dlg.m_state, dlg.m_runSettings), m_proxy(dlg.m_proxy) {}

 protected:
  // The dialog's OpenHttpSession.
  void OpenSession() override { m_session = OpenSessionFor(m_host, m_proxy, "http", 5000, 0); }

  void CloseSession() override {
    if (m_indexRequest) ::InternetCloseHandle(m_indexRequest);
    if (m_session) ::InternetCloseHandle(m_session);
    m_indexRequest = m_session = nullptr;
  }

  bool FindIndexServer() override {
    for (const UpgradeServer& server : m_settings.servers) {
      if (m_state.Stopped()) break;
      HINTERNET request = OpenHttpUrl(UrlOf(server, kIndexName));
      if (request != nullptr) {
        m_server = &server;
        m_indexRequest = request;
        return true;
      }
    }
    if (m_state.Stopped()) {
      m_state.errorCode = kErrStopped;
      return false;
    }
    ShowStatusF(m_host, 2, "服务器没有您要下载的文件！");
    m_state.errorCode = kErrMissing;
    return false;
  }

  bool IndexRemoteTime(FileSeconds& seconds) override { return LastModified(m_indexRequest, seconds); }

  bool DownloadIndex(const CString& stagedPath) override {
    bool ok = HttpDownloadFile(m_indexRequest, stagedPath);
    ::InternetCloseHandle(m_indexRequest);
    m_indexRequest = nullptr;
    return ok;
  }

  void ShowIndexUnchanged(const CString& stagedPath) override {
    ShowStatusF(m_host, 2, "\n您的文件 %s 已经和服务器上一致！", (LPCTSTR)stagedPath);
    ::InternetCloseHandle(m_indexRequest);
    m_indexRequest = nullptr;
  }

  bool DownloadFile(const CString& name, const CString& stagedPath) override {
    HINTERNET request = OpenHttpUrl(UrlOf(*m_server, name));
    if (request == nullptr) {
      ShowStatusF(m_host, 2, "【%s】服务器没有您要下载的文件！", m_server->host);
      WriteUpdateLog("升级服务器上找不到 %s 文件，本次升级下载中止！", (LPCTSTR)name);
      m_state.errorCode = kErrMissing;
      return false;
    }
    bool ok = HttpDownloadFile(request, stagedPath);
    ::InternetCloseHandle(request);
    return ok;
  }

  bool LogsSelfStaged() const override { return false; }

 private:
  static CString UrlOf(const UpgradeServer& server, const char* name) {
    CString url;
    url.Format("http://%s:%d/%s/%s", server.host, server.port, server.path, name);
    return url;
  }

  static DWORD StatusOf(HINTERNET request) {
    DWORD status = 0, length = sizeof(status);
    if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
      return 0;
    return status;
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
  HINTERNET OpenHttpUrl(const CString& url) {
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

  bool HttpDownloadFile(HINTERNET request, const CString& local) {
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

  const ProxySettings& m_proxy;
  HINTERNET m_session = nullptr;
  HINTERNET m_indexRequest = nullptr;
  const UpgradeServer* m_server = nullptr;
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
