// A suite folder for Pecunor.dll in the host orlmain.exe under Wine, shared by
// the end-to-end tests of the ledger: the host started in a Wine desktop of its
// own, the probe, the log-in.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pecunor/LedgerBook.h"
#include "pecunor/LedgerText.h"
#include "pecunor/Password.h"
#include "pecunor/tests/SampleSuite.h"
#include "pecunor/tests/TransactionRecords.h"
#include "tests/support/WindowDriver.h"

namespace pecunortest {

// Ids of Pecunor's dialogs (pecunor/res/resource.h).
enum {
  kLoginAccounts = 6077, kPassword = 6024, kLoginNew = 6031, kAccountName = 6092, kAccountConfirm = 6097,
  kPromptPassword = 6053, kViewBox = 6005, kAdd = 6006, kModify = 6007, kDelete = 6008, kBackup = 6009,
  kRestore = 6010, kNetValue = 6011, kParameters = 6012, kTransList = 6014, kAccountList = 6015,
  kSummaryFirst = 6021, kSummarySecond = 6022, kRemark = 6029, kParamList = 6030, kParamAdd = 6031,
  kParamClose = 6042, kParamStore = 6043, kParamPrefix = 6145, kParamCategory = 6146, kParamCommission = 6147,
};

typedef std::vector<std::string> Texts;

// A suite folder: <suite>\Bin with the host, the plug-in and the pinyin library.
class Suite {
 public:
  explicit Suite(const std::string& name, const char* hostName = "orlmain.exe", bool withOrlmain = true)
      : m_root(WinPath(PECUNOR_SUITES_DIR) + "\\" + name), m_host(hostName) {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
    std::filesystem::create_directories(m_root + "\\Bin", ec);
    CopyFileA(WinPath(PECUNOR_DLL_PATH).c_str(), Bin("Pecunor.dll").c_str(), FALSE);
    CopyFileA(WinPath(LXDLL_PATH).c_str(), Bin("LXDLL.dll").c_str(), FALSE);
    if (withOrlmain) CopyFileA(WinPath(ORLMAIN_PATH).c_str(), Bin("orlmain.exe").c_str(), FALSE);
    if (m_host != "orlmain.exe") CopyFileA(WinPath(ORLMAIN_PATH).c_str(), Bin(m_host).c_str(), FALSE);
    EXPECT_TRUE(samplesuite::WriteMarketData(m_root));
    EXPECT_TRUE(samplesuite::WriteHostPrices(m_root + "\\Bin", samplesuite::kHostPrices));
  }
  ~Suite() { End(); }

  std::string Root() const { return m_root; }
  std::string Bin(const std::string& name) const { return m_root + "\\Bin\\" + name; }
  std::string Invest(const std::string& name) const { return m_root + "\\Invest\\" + name; }

  // The host, started from another folder (it works in its own), inside a Wine
  // desktop of its own that this thread joins: windows there are no X windows,
  // so showing and hiding them waits for no window manager.
  bool Start() {
    // A name of its own each time: a desktop whose programs ended is gone for good.
    static int count = 0;
    std::string desktop = "pecunor-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
    std::string cmd = "explorer.exe /desktop=" + desktop + ",1280x1024 \"" + Bin(m_host) + "\" /invest";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION explorer = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, m_root.c_str(), &si, &explorer))
      return false;
    CloseHandle(explorer.hThread);
    m_explorer = explorer.hProcess;
    HDESK desk = nullptr;
    WaitFor([&] { return (desk = OpenDesktopA(desktop.c_str(), 0, FALSE, GENERIC_ALL)) != nullptr; }, 20000);
    m_previousDesktop = GetThreadDesktop(GetCurrentThreadId());
    if (desk == nullptr || !SetThreadDesktop(desk)) return false;
    m_desktop = desk;
    HWND host = nullptr;
    WaitFor(
        [&] {
          host = FindWindowA(nullptr, "VanteloSelvane");
          return host != nullptr;
        },
        20000);
    if (host == nullptr) return false;
    m_pi.dwProcessId = PidOf(host);
    m_pi.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, m_pi.dwProcessId);
    return m_pi.hProcess != nullptr;
  }
  bool Running() const { return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT; }
  void End() {
    if (m_pi.hProcess == nullptr) return;
    if (Running()) {
      TerminateProcess(m_pi.hProcess, 99);
      WaitForSingleObject(m_pi.hProcess, 10000);
    }
    CloseHandle(m_pi.hProcess);
    m_pi = PROCESS_INFORMATION();
    if (m_explorer != nullptr) {
      // The desktop's own process, which this test started.
      TerminateProcess(m_explorer, 0);
      WaitForSingleObject(m_explorer, 10000);
      CloseHandle(m_explorer);
      m_explorer = nullptr;
    }
    if (m_desktop != nullptr) {
      SetThreadDesktop(m_previousDesktop);
      CloseDesktop(m_desktop);
      m_desktop = nullptr;
    }
  }
  DWORD Pid() const { return m_pi.dwProcessId; }
  std::string Probe(const std::string& requests = std::string()) const {
    return RunWindowProbe(m_pi.hProcess, WinPath(WINDOW_PROBE_PATH), requests);
  }
  ProbedList List(int id, const std::string& dialog = std::string()) const {
    return FindProbedList(Probe(), id, dialog);
  }

  // Logs in with the account of the list and the password; the ledger dialog.
  HWND LogIn(int account, const char* password) {
    HWND login = WaitForDialog(Pid(), "登录帐户");
    if (login == nullptr) return nullptr;
    ChooseComboItem(login, kLoginAccounts, account);
    SetControlText(login, kPassword, password);
    PressButton(login, IDOK);
    return WaitForDialog(Pid(), "个人理财");
  }

 private:
  std::string m_root, m_host;
  PROCESS_INFORMATION m_pi = {};
  HANDLE m_explorer = nullptr;
  HDESK m_desktop = nullptr, m_previousDesktop = nullptr;
};

inline Texts Row(const ProbedList& list, size_t i) { return i < list.rows.size() ? list.rows[i].texts : Texts(); }

// The view box's choice, as a user makes it.
inline void ChooseView(HWND ledger, int view) { ChooseComboItem(ledger, kViewBox, view); }

// Waits until the list shows the rows expected of it.
inline ProbedList WaitForRows(const Suite& suite, int id, size_t rows, const std::string& dialog = "个人理财") {
  ProbedList list;
  WaitFor([&] { return (list = suite.List(id, dialog)).rows.size() == rows; }, 10000);
  return list;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

// A ledger of one account, chosen at log-in, with these Shanghai stocks (code,
// name) and records (in the order given; their dates place them).
inline bool WriteOneAccountLedger(const std::string& root, const char* name, const char* password,
                                  const std::vector<std::pair<const char*, const char*>>& stocks,
                                  const std::vector<TransactionRecord>& records) {
  CLedgerBook book;
  for (const auto& s : stocks) {
    StockCurInfoEntry e;
    SetFixedText(e.code, s.first);
    SetFixedText(e.name, s.second);
    book.stocks.push_back(e);
  }
  CString stored;
  if (!HashPassword(password, stored)) return false;
  book.AddAccount(name, stored);
  for (const TransactionRecord& r : records) book.InsertRecord(*book.accounts[0], r);
  std::error_code ec;
  std::filesystem::create_directories(root + "\\Invest", ec);
  return WriteBytes(root + "\\Invest\\Transaction.vtl", SerializeTransactionFile(book.accounts, true)) &&
         WriteBytes(root + "\\Invest\\StockCurInfo.vtl", book.StockCurInfoBytes());
}

}  // namespace pecunortest
