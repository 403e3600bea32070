// ZOLT.exe under Wine against a hostile quote server (the quote server's hostile
// ports, driven through its control port): after a real log-in the server sends
// every frame that does not fit its message, frames as large as their counts
// allow, 3,000 link errors and live quotes as fast as the socket takes
// them. Throughout, the terminal must stay up, answer WM_NULL within a second,
// keep its memory under a bound, show at most one error box per link, and write
// no byte that did not come from the server.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/quotefeed/server/HostileFrames.h"
#include "platform/quotefeed/server/MarketSim.h"
#include "tests/support/ControlPort.h"
#include "tests/support/QuoteServerPorts.h"
#include "tests/zolt/ZoltExeSupport.h"
#include "zolt/res/resource.h"
#include "zolt/settings/StateDump.h"

namespace {

const char kForexLost[] = "网络异常中断，请重新连接!";
const char kFuturesLost[] = "网络异常中断！";
// The terminal's private memory may not pass this, whatever the server sends.
const SIZE_T kMemoryBound = 128u << 20;
// The suite floods for a few seconds; ZOLT_HOSTILE_FLOOD_SECONDS asks for a
// longer run (60 for the minute the terminal must stand).
int FloodSeconds() {
  const char* v = std::getenv("ZOLT_HOSTILE_FLOOD_SECONDS");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 10;
}

int Port(const char* name) { return zolttest::QuoteServerPort(name); }

std::string Order(const std::string& line) { return zolttest::QuoteServerOrder(line); }

int OrderCount(const std::string& line) {
  std::string r = Order(line);
  return r.compare(0, 3, "ok ") == 0 ? std::atoi(r.c_str() + 3) : -1;
}

// Watches the terminal from another thread the whole time: WM_NULL answered
// within a second, the process alive, its peak private memory.
class CWatchdog {
 public:
  void Start(HWND main, HANDLE process) {
    m_main = main;
    m_process = process;
    m_thread = std::thread([this] { Run(); });
  }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  ~CWatchdog() { Stop(); }
  void SetPhase(const std::string& phase) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_phase = phase;
  }
  std::vector<std::string> Faults() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_faults;
  }
  SIZE_T PeakMemory() const { return m_peak; }
  DWORD SlowestMs() const { return m_slowest; }

 private:
  void Run() {
    while (!m_stop) {
      DWORD start = GetTickCount();
      DWORD_PTR r = 0;
      bool answered = SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &r) != 0;
      DWORD took = GetTickCount() - start;
      m_slowest = std::max(m_slowest.load(), took);
      PROCESS_MEMORY_COUNTERS_EX pmc = {};
      pmc.cb = sizeof pmc;
      BOOL got = GetProcessMemoryInfo(m_process, (PROCESS_MEMORY_COUNTERS*)&pmc, sizeof pmc);
      // The private bytes (Wine gives them as the page file usage only).
      if (got) m_peak = std::max(m_peak.load(), pmc.PagefileUsage);
      bool alive = WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
      if (!answered || !alive) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_faults.push_back(m_phase + (alive ? ": WM_NULL not answered within 1 s" : ": the process ended"));
        if (!alive) return;
      }
      Sleep(100);
    }
  }

  HWND m_main = nullptr;
  HANDLE m_process = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::string m_phase = "start";
  std::vector<std::string> m_faults;
  std::atomic<SIZE_T> m_peak{0};
  std::atomic<DWORD> m_slowest{0};
};

class ZoltExeHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Port("control-ok"), 0) << "QUOTEFEED_PORTS";
    m_program = LayOutSuite(WinPath(ZOLT_SUITE_DIR));
    DeleteFileA((m_program + "\\VTLZOLT").c_str());
    ClearData(m_program + "\\DATA");
    ASSERT_TRUE(WriteServerIni(m_program, {{"恶意主站", Port("forex-hostile"), Port("futures-hostile")}}));
    UnmanageZoltWindows();
    m_pi = StartZolt(m_program);
    ASSERT_NE(m_pi.hProcess, nullptr);
    ASSERT_TRUE(WaitFor([&] { return (m_main = FindTopWindow(m_pi.dwProcessId, IsMainFrame)) != nullptr; }, 30000));
    quotesim::MarketSim sim(ZOLT_QUOTE_SEED, std::time(nullptr));
    m_fxCode = sim.Forex().front().code;
    m_qhCode = sim.Futures().front().code;
  }

  // The test display has no window manager, and Wine waits up to 2 s for one
  // whenever one of its managed windows hides (a closed message box): a stall of
  // the display, not of the program. The terminal's windows go unmanaged here
  // (Wine's per-program X11 setting in the test prefix), so the watchdog sees the
  // program alone.
  static void UnmanageZoltWindows() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\ZOLT.exe\\X11 Driver", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExA(key, "Managed", 0, REG_SZ, (const BYTE*)"N", 2);
    RegCloseKey(key);
  }

  void TearDown() override {
    m_watchdog.Stop();
    EndZolt(m_pi);
  }

  static void ClearData(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = dir + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ClearData(path);
        RemoveDirectoryA(path.c_str());
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }

  // Every file under DATA but the state dump, by path relative to DATA.
  static void FilesIn(const std::string& dir, const std::string& rel, std::vector<std::string>* out) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        FilesIn(dir + "\\" + name, rel + name + "\\", out);
      else if (rel + name != "StateDump.txt")
        out->push_back(rel + name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }

  // Without the news titles: after the large frames there are 65,535 of them.
  TerminalState Dump() { return DumpTerminal(m_main, m_program, false); }

  bool LoggedIn() {
    TerminalState s = Dump();
    return s.read && s.forexLinked && s.futuresLinked;
  }

  // As a user would: at the start the server selection the terminal opens by
  // itself; after a lost link 连接服务器 when the selection is not up already; then
  // 登录. True once both links are up again.
  bool LogIn(bool atStart = false) {
    HWND select = nullptr;
    auto shown = [&] { return (select = FindDialogWithItem(m_pi.dwProcessId, IDC_LOGIN)) != nullptr; };
    if (atStart) {
      // Not asked for: on a slow machine the start-up's own opening would come
      // after the click and show the selection again over the log-in.
      if (!WaitFor(shown, 30000)) return false;
    } else if (!WaitFor(shown, 500)) {
      PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(ID_CONNECT_SERVER, 0), 0);
      if (!WaitFor(shown, 10000)) return false;
    }
    // Posted: a click sent with a time-out is dropped unsent while the terminal
    // counts as hung, as it may for a moment on a loaded machine.
    PostMessageA(select, WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), (LPARAM)GetDlgItem(select, IDC_LOGIN));
    if (WaitFor([&] { return LoggedIn(); }, 20000)) return true;
    // Where it stands, for the failure's message.
    TerminalState s = Dump();
    std::printf("log-in not done: dump %s, forex %d, futures %d, selection %s, connect dialog %s, %u boxes\n",
                s.read ? "read" : "not read", s.forexLinked, s.futuresLinked,
                FindDialogWithItem(m_pi.dwProcessId, IDC_LOGIN) ? "shown" : "hidden",
                FindDialogWithItem(m_pi.dwProcessId, IDC_CONNECT_PROGRESS) ? "shown" : "hidden",
                (unsigned)MessageBoxes(m_pi.dwProcessId).size());
    for (const auto& b : MessageBoxes(m_pi.dwProcessId)) std::printf("box: %s\n", b.second.c_str());
    return false;
  }

  // Waits for the boxes that name the links expected to be lost, checks that no
  // other box and no second box of one link came, and closes them.
  void CloseLostLinkBoxes(bool forex, bool futures, const std::string& what) {
    auto have = [&](const char* text) {
      for (const auto& b : MessageBoxes(m_pi.dwProcessId))
        if (b.second == text) return true;
      return false;
    };
    EXPECT_TRUE(WaitFor([&] { return (!forex || have(kForexLost)) && (!futures || have(kFuturesLost)); }, 10000))
        << what << ": the lost link is told";
    std::vector<std::pair<HWND, std::string>> boxes = MessageBoxes(m_pi.dwProcessId);
    int forexBoxes = 0, futuresBoxes = 0;
    for (const auto& b : boxes) {
      forexBoxes += b.second == kForexLost;
      futuresBoxes += b.second == kFuturesLost;
      EXPECT_TRUE(b.second == kForexLost || b.second == kFuturesLost) << what << ": " << b.second;
    }
    EXPECT_LE(forexBoxes, 1) << what;
    EXPECT_LE(futuresBoxes, 1) << what;
    for (const auto& b : boxes) PostMessageA(b.first, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return MessageBoxes(m_pi.dwProcessId).empty(); }, 10000)) << what;
  }

  // The orders for both links at once, each on its own connection.
  std::pair<std::string, std::string> OrderBoth(const std::string& forex, const std::string& futures) {
    std::string a, b;
    std::thread t([&] { b = futures.empty() ? "" : Order("futures " + futures); });
    a = forex.empty() ? "" : Order("forex " + forex);
    t.join();
    return {a, b};
  }

  // Every file under DATA but the state dump is one of these.
  void ExpectOnlyFiles(const std::vector<std::string>& expected) {
    std::vector<std::string> files;
    FilesIn(m_program + "\\DATA", "", &files);
    EXPECT_EQ(files, expected) << "files written under DATA";
  }

  // What the watchdog saw: every WM_NULL answered within a second, the memory
  // under its bound.
  void ExpectWatched() {
    m_watchdog.Stop();
    for (const std::string& f : m_watchdog.Faults()) ADD_FAILURE() << f;
    EXPECT_GT(m_watchdog.PeakMemory(), 0u) << "the memory is read";
    EXPECT_LT(m_watchdog.PeakMemory(), kMemoryBound) << "peak private bytes";
    std::printf("peak private memory %u MB, slowest WM_NULL %lu ms\n", (unsigned)(m_watchdog.PeakMemory() >> 20),
                (unsigned long)m_watchdog.SlowestMs());
  }

  std::string m_program;
  PROCESS_INFORMATION m_pi = {};
  HWND m_main = nullptr;
  CWatchdog m_watchdog;
  // The securities the server's hostile frames name: its first of each market.
  std::string m_fxCode, m_qhCode;
};

}  // namespace

// Each test starts the terminal, logs in and has the watchdog watch it.
TEST_F(ZoltExeHostile, EveryFrameThatDoesNotFitEndsItsLinkAndNothingElse) {
  ASSERT_TRUE(LogIn(true)) << "the first log-in";
  m_watchdog.Start(m_main, m_pi.hProcess);
  int forexCases = OrderCount("forex count"), futuresCases = OrderCount("futures count");
  ASSERT_GT(forexCases, 60);
  ASSERT_GT(futuresCases, 40);
  // One case a log-in, both links. The forex link goes first: a lost futures link
  // disconnects both, and a link the terminal ended itself reports nothing.
  for (int i = 0; i < std::max(forexCases, futuresCases); ++i) {
    bool fx = i < forexCases, qh = i < futuresCases;
    std::string what = "case " + std::to_string(i);
    m_watchdog.SetPhase(what);
    if (fx) {
      EXPECT_EQ(Order("forex case " + std::to_string(i)), "ok") << what;
      EXPECT_TRUE(WaitFor([&] { return !MessageBoxes(m_pi.dwProcessId).empty(); }, 10000)) << what;
    }
    if (qh) {
      EXPECT_EQ(Order("futures case " + std::to_string(i)), "ok") << what;
    }
    CloseLostLinkBoxes(fx, qh, what);
    ASSERT_TRUE(LogIn()) << what << ": log-in after it";
  }
  // Among the cases a text claiming 65,536 bytes of which 4 came: nothing written.
  ExpectOnlyFiles({});
  ExpectWatched();
}

TEST_F(ZoltExeHostile, FramesAsLargeAsTheirCountsAreTakenInWithoutAFreeze) {
  ASSERT_TRUE(LogIn(true)) << "the first log-in";
  m_watchdog.Start(m_main, m_pi.hProcess);
  m_watchdog.SetPhase("large frames");
  TerminalState before = Dump();
  int forexLarge = OrderCount("forex large count"), futuresLarge = OrderCount("futures large count");
  ASSERT_GT(forexLarge, 0);
  ASSERT_GT(futuresLarge, 0);
  for (int i = 0; i < std::max(forexLarge, futuresLarge); ++i) {
    auto replies = OrderBoth(i < forexLarge ? "large " + std::to_string(i) : "",
                             i < futuresLarge ? "large " + std::to_string(i) : "");
    if (i < forexLarge) {
      EXPECT_EQ(replies.first, "ok");
    }
    if (i < futuresLarge) {
      EXPECT_EQ(replies.second, "ok");
    }
  }
  ASSERT_TRUE(WaitFor([&] {
    TerminalState s = Dump();
    return s.read && s.news >= 65535 && s.commentary > before.commentary && s.securities[m_fxCode].minutes >= 65535 &&
           s.securities[m_qhCode].minutes >= 2 * 65535;
  }, 60000)) << "the large frames are all in";
  EXPECT_TRUE(MessageBoxes(m_pi.dwProcessId).empty());
  // The news text came whole: written byte for byte.
  ExpectOnlyFiles({"Econ\\" + std::to_string(quotesim::kHostileNewsId)});
  EXPECT_EQ(ReadFile(m_program + "\\DATA\\Econ\\" + std::to_string(quotesim::kHostileNewsId)),
            quotesim::HostileNewsText());
  ExpectWatched();
}

TEST_F(ZoltExeHostile, ThreeThousandLinkErrorsShowOneBoxPerLink) {
  ASSERT_TRUE(LogIn(true)) << "the first log-in";
  m_watchdog.Start(m_main, m_pi.hProcess);
  for (bool forex : {true, false}) {
    std::string what = forex ? "forex link errors" : "futures link errors";
    m_watchdog.SetPhase(what);
    const std::string kind = forex ? "forex" : "futures";
    ASSERT_EQ(Order(kind + " errors 3000"), "ok");
    // A price sent behind them shows once all of them have been handled.
    ASSERT_EQ(Order(kind + " mark 4321"), "ok");
    const std::string& code = forex ? m_fxCode : m_qhCode;
    const double mark = forex ? 0.4321 : 4321;
    double last = 0;
    EXPECT_TRUE(WaitFor([&] { return std::fabs((last = Dump().securities[code].last) - mark) < 1e-3; }, 60000))
        << what << ": the last price is " << last;
    CloseLostLinkBoxes(forex, !forex, what);
    ASSERT_TRUE(LogIn()) << what;
  }
  ExpectWatched();
}

TEST_F(ZoltExeHostile, FloodingKeepsItAnsweringWithinItsMemory) {
  ASSERT_TRUE(LogIn(true)) << "the first log-in";
  m_watchdog.Start(m_main, m_pi.hProcess);
  m_watchdog.SetPhase("flood");
  const std::string flood = "flood " + std::to_string(FloodSeconds());
  auto floods = OrderBoth(flood, flood);
  EXPECT_EQ(floods.first.compare(0, 3, "ok "), 0) << floods.first;
  EXPECT_EQ(floods.second.compare(0, 3, "ok "), 0) << floods.second;
  std::printf("flood: forex %s, futures %s\n", floods.first.c_str(), floods.second.c_str());
  EXPECT_TRUE(MessageBoxes(m_pi.dwProcessId).empty());
  ExpectOnlyFiles({});
  ExpectWatched();
  PostMessageA(m_main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(m_pi.hProcess, 30000), WAIT_OBJECT_0) << "a clean close after it";
}
