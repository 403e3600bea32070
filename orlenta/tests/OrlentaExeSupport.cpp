/*
 * Builds the folders an upgrade test needs and drives the real program through its windows. A
 * CServerTree writes the files and index that the test servers publish, a CSuite lays out an
 * installed suite with copies of the two executables, and a COrlenta starts the program there and
 * reads or clicks its dialog from outside. Order matters: fill the tree, call Index, fill the
 * suite, then start, because Index and StageFrom use what was given before them. The parts share
 * their state through the disk: published files, fault list, request log and the suite's ini
 * files.
 */
#include "orlenta/tests/OrlentaExeSupport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "orlenta/Checksum.h"
#include "orlenta/res/resource.h"

static void MakeParents(const std::string& path) {
  for (size_t i = 3; i < path.size(); ++i)
    if (path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  MakeParents(path);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Works depth first, since RemoveDirectoryA takes only an empty folder. A path that does not exist
// passes through without effect.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      // In a do-while loop, continue still evaluates the condition, so the search moves on.
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        // DeleteFileA refuses read-only files, and one of the installation tests leaves such a
        // file.
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryA(path.c_str());
}

std::string CrcText(const std::string& bytes) {
  return std::string((LPCTSTR)ChecksumText(Crc32(bytes.data(), bytes.size())));
}

// Finds the name and a colon in the list and reads the digits after them; atoi stops at the first
// other character. With http-ok:8081 in the list, http-ok gives 8081. An unset variable or an
// unknown name gives 0.
int ServerPort(const char* name) {
  const char* all = getenv("ORLENTA_SERVERS");
  if (all == nullptr) return 0;
  std::string list = all, wanted = std::string(name) + ":";
  size_t at = list.find(wanted);
  return at == std::string::npos ? 0 : atoi(list.c_str() + at + wanted.size());
}

static std::string ServerRoot() { return WinPath(ORLENTA_SERVER_ROOT); }

// ---- server trees ----

CServerTree::CServerTree(const std::string& name) : name_(name), dir_(ServerRoot() + "\\" + name) {
  RemoveTree(dir_);
  CreateDirectoryA(dir_.c_str(), nullptr);
}

void CServerTree::File(const std::string& name, const std::string& bytes) {
  // The key keeps the index's forward slashes; backslashes are for the disk path. The same name
  // given again replaces the bytes, and a later Index describes the new ones.
  files_[name] = bytes;
  std::string path = dir_ + "\\" + name;
  for (char& c : path)
    if (c == '/') c = '\\';
  WriteBytes(path, bytes);
}

void CServerTree::ExtraEntry(const std::string& name, const std::string& checksum) {
  extra_.push_back({name, checksum});
}

std::string CServerTree::IndexText() const { return ReadFile(dir_ + "\\UpdateFiles.ini"); }

// Builds the text from [UPDATE] to the end first, because its checksum goes into the [MAIN] head
// that precedes it. The head, SelfCRC included, lies outside the checksum. An empty indexCrc means
// the computed value; a given one goes in as it is, which is how a test makes a bad index.
void CServerTree::Index(const std::string& selfCrc, const std::map<std::string, std::string>& checksums,
                        const std::string& indexCrc) {
  std::ostringstream body;
  body << "[UPDATE]\r\nUpdateLevel=1\r\n[FILES]\r\n";
  std::vector<std::string> lines;
  // The map sorts by name, so entries come in name order, not in the order of the File calls. A
  // first file of 1505 bytes gives File1=pkg/a.dll,1505,checksum,0.
  for (auto& f : files_) {
    auto o = checksums.find(f.first);
    lines.push_back(f.first + "," + std::to_string(f.second.size()) + "," +
                    (o == checksums.end() ? CrcText(f.second) : o->second) + ",0");
  }
  for (auto& e : extra_) lines.push_back(e.first + ",0," + e.second + ",0");
  body << "MaxFileNo=" << lines.size() << "\r\n";
  for (size_t i = 0; i < lines.size(); ++i) body << "File" << i + 1 << "=" << lines[i] << "\r\n";
  body << sections_;
  std::string text = body.str();
  std::string head = "[MAIN]\r\nCRC32=" + (indexCrc.empty() ? CrcText(text) : indexCrc) + "\r\n";
  if (!selfCrc.empty()) head += "SelfCRC=" + selfCrc + "\r\n";
  WriteBytes(dir_ + "\\UpdateFiles.ini", head + text);
}

void CServerTree::Raw(const std::string& rel, const std::string& bytes) const {
  std::string path = dir_ + "\\" + rel;
  for (char& c : path)
    if (c == '/') c = '\\';
  WriteBytes(path, bytes);
}

void CServerTree::Signed(const std::string& fileName, const std::string& body) const {
  Raw(fileName, "[MAIN]\r\nCRC32=" + CrcText(body) + "\r\n" + body);
}

void CServerTree::Fault(const std::string& name, const char* mode) {
  // Gives a line such as /http-short/pkg/sub/b.dll short. Appending keeps the faults set for other
  // trees.
  std::string line = "/" + name_ + "/" + name + " " + mode + "\n";
  std::string path = ServerRoot() + "\\faults.txt";
  FILE* f = fopen(path.c_str(), "ab");
  if (f == nullptr) return;
  fputs(line.c_str(), f);
  fclose(f);
}

std::vector<std::string> ServerRequests() {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(ServerRoot() + "\\requests.log"));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Counts matching lines in the whole log, whichever test caused them, so a fragment should name
// the test's own folder or be compared with an earlier count.
int CountRequests(const std::string& fragment) {
  int n = 0;
  for (const std::string& line : ServerRequests())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

double FirstRequestTime(const std::string& fragment) {
  // The added blank makes the fragment end where a field ends. The time is what follows the last
  // blank: a line ending in UpdateFiles.ini 5000.25 gives 5000.25.
  for (const std::string& line : ServerRequests())
    if (line.find(fragment + " ") != std::string::npos) return atof(line.c_str() + line.rfind(' ') + 1);
  return 0;
}

double ProcessStartTime(DWORD pid) {
  HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (p == nullptr) return 0;
  FILETIME created, exited, kernel, user;
  BOOL ok = GetProcessTimes(p, &created, &exited, &kernel, &user);
  CloseHandle(p);
  if (!ok) return 0;
  ULARGE_INTEGER v;
  v.LowPart = created.dwLowDateTime;
  v.HighPart = created.dwHighDateTime;
  // FILETIME counts units of 100 ns from 1601; the constant is the distance to 1970. A value of
  // 116444736010000000 gives 1.0.
  return ((double)v.QuadPart - 116444736000000000.0) / 1e7;
}

// ---- suites ----

CSuite::CSuite(const std::string& name) {
  root = WinPath(ORLENTA_SUITES_DIR) + "\\" + name;
  bin = root + "\\Bin";
  RemoveTree(root);
  // The x is not created; it makes MakeParents create Bin itself.
  MakeParents(bin + "\\x");
  CopyFileA(WinPath(ORLENTA_EXE_PATH).c_str(), (bin + "\\orlenta.exe").c_str(), FALSE);
  CopyFileA(WinPath(ORLENTA_MAIN_PATH).c_str(), (bin + "\\orlmain.exe").c_str(), FALSE);
  SetProfile("SETTING", "Protocol", "HTTP");
}

static std::string Native(std::string rel) {
  for (char& c : rel)
    if (c == '/') c = '\\';
  return rel;
}

void CSuite::Write(const std::string& rel, const std::string& bytes) const { WriteBytes(root + "\\" + Native(rel), bytes); }
std::string CSuite::Read(const std::string& rel) const { return ReadFile(root + "\\" + Native(rel)); }
bool CSuite::Exists(const std::string& rel) const {
  return GetFileAttributesA((root + "\\" + Native(rel)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

static void Collect(const std::string& dir, const std::string& rel, std::map<std::string, std::string>& out) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    std::string childRel = rel.empty() ? name : rel + "/" + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The staging folder is written both as UPGRADE and as upgrade, so case is ignored.
      if (lstrcmpiA(childRel.c_str(), "Bin/UPGRADE") != 0) Collect(dir + "\\" + name, childRel, out);
    } else {
      out[childRel] = ReadFile(dir + "\\" + name);
    }
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

std::map<std::string, std::string> CSuite::Installed() const {
  std::map<std::string, std::string> files;
  Collect(root, "", files);
  // The program writes its status and last date here during a run, which would make two snapshots
  // differ.
  files.erase("Bin/orlenta.ini");
  return files;
}

void CSuite::SetProfile(const char* section, const char* key, const char* value) const {
  WritePrivateProfileStringA(section, key, value, (bin + "\\orlenta.ini").c_str());
}

int CSuite::ProfileInt(const char* section, const char* key, int def) const {
  return (int)GetPrivateProfileIntA(section, key, def, (bin + "\\orlenta.ini").c_str());
}

void CSuite::SetServers(const std::vector<std::string>& urls, int delayMinutes) const {
  std::ostringstream text;
  text << "[Server]\r\nURLNum=" << urls.size() << "\r\n";
  for (size_t i = 0; i < urls.size(); ++i) text << "URL" << i + 1 << "=" << urls[i] << "\r\n";
  text << "[Time]\r\nDelay=" << delayMinutes << "\r\nADDelay=1000\r\n";
  WriteBytes(bin + "\\autoupdate.ini", text.str());
}

void CSuite::SetDataServers(const std::vector<std::string>& urls) const {
  std::ostringstream text;
  text << ReadFile(bin + "\\autoupdate.ini") << "[ADServer]\r\nURLNum=" << urls.size() << "\r\n";
  for (size_t i = 0; i < urls.size(); ++i) text << "URL" << i + 1 << "=" << urls[i] << "\r\n";
  WriteBytes(bin + "\\autoupdate.ini", text.str());
}

std::string CSuite::Log() const { return ReadFile(bin + "\\upgrade\\update.log"); }

void CSuite::StageFrom(const CServerTree& tree) const {
  for (auto& f : tree.Files()) {
    // Drops the first folder: pkg/sub/b.dll becomes sub/b.dll. Without a slash, npos + 1 wraps to
    // 0 and the name stays whole.
    std::string rest = f.first.substr(f.first.find('/') + 1);
    if (Exists(rest) && Read(rest) == f.second) continue;  // current: a run stages nothing for it
    Write("Bin/UPGRADE/" + rest, f.second);
  }
  // Read from the disk, so Index must have run on the tree before.
  Write("Bin/UPGRADE/UpdateFiles.ini", tree.IndexText());
  SetProfile("UPDATE", "Status", "1");
}

// ---- the program ----

COrlenta::COrlenta(const CSuite& suite, const char* arguments) {
  std::string exe = suite.bin + "\\orlenta.exe";
  std::string cmd = "\"" + exe + "\"" + (arguments && *arguments ? std::string(" ") + arguments : "");
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, suite.bin.c_str(), &si, &pi);
}

COrlenta::~COrlenta() { End(); }

bool COrlenta::Running() const { return pi.hProcess != nullptr && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }

DWORD COrlenta::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (pi.hProcess) GetExitCodeProcess(pi.hProcess, &code);
  return code;
}

// The title alone is not enough, since the program's error box has the same one; the check button
// tells them apart. The handle is kept until its window is gone.
HWND COrlenta::Dialog() {
  if (dlg_ != nullptr && IsWindow(dlg_)) return dlg_;
  dlg_ = FindWindowOf(
      pi.dwProcessId,
      [](HWND h) { return WindowText(h) == "Vantelo在线升级" && GetDlgItem(h, IDC_CHECK_NOW) != nullptr; }, false);
  return dlg_;
}

bool COrlenta::WaitDialog(DWORD ms) {
  return WaitFor([&] { return Dialog() != nullptr; }, ms);
}

// Texts come across processes as Unicode; the tests compare GBK.
static std::string Gbk(const wchar_t* text) {
  char buf[2048] = {};
  WideCharToMultiByte(936, 0, text, -1, buf, sizeof(buf) - 1, nullptr, nullptr);
  return buf;
}

std::string COrlenta::Text(int id) {
  wchar_t buf[1024] = {};
  GetDlgItemTextW(Dialog(), id, buf, 1024);
  return Gbk(buf);
}

std::string ListBoxLine(HWND list, int index) {
  int length = (int)SendMessageW(list, LB_GETTEXTLEN, index, 0);
  // LB_GETTEXT takes no buffer size, so the length is held below the 1024 of the buffer first. A
  // bad index gives LB_ERR, which is negative.
  if (length < 0 || length > 1000) return std::string();
  wchar_t buf[1024] = {};
  SendMessageW(list, LB_GETTEXT, index, (LPARAM)buf);
  return Gbk(buf);
}

bool COrlenta::Enabled(int id) { return IsWindowEnabled(GetDlgItem(Dialog(), id)) != FALSE; }

bool COrlenta::Visible() { return IsWindowVisible(Dialog()) != FALSE; }

void COrlenta::Click(int id) {
  // Posted and not sent: a handler that opens a message box would otherwise hold the test until
  // the box closes.
  PostMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(Dialog(), id));
}

bool COrlenta::WaitRunEnd(DWORD ms) {
  return WaitFor([&] { return Text(IDC_STATUS_LINE1) == "感谢您使用Vantelo在线升级"; }, ms);
}

void COrlenta::End() {
  if (pi.hProcess == nullptr) return;
  if (Running()) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // Clearing the handles lets End be called again, as the destructor does after an explicit call.
  pi = PROCESS_INFORMATION();
  dlg_ = nullptr;
}

// ---- windows ----

HWND FindWindowOf(DWORD pid, const std::function<bool(HWND)>& match, bool visibleOnly) {
  struct Ctx {
    DWORD pid;
    const std::function<bool(HWND)>* match;
    bool visibleOnly;
    HWND found;
  } ctx = {pid, &match, visibleOnly, nullptr};
  EnumWindows(
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        // A pid of 0 accepts every process. The match runs last, so it sees only windows of the
        // right process and visibility.
        if ((c->pid == 0 || owner == c->pid) && (!c->visibleOnly || IsWindowVisible(h)) && (*c->match)(h)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

HWND MainProgramWindow() { return FindWindowA(nullptr, "VanteloSelvane"); }

void EndMainProgram() {
  for (HWND h; (h = MainProgramWindow()) != nullptr;) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (p == nullptr) break;
    TerminateProcess(p, 0);
    WaitForSingleObject(p, 10000);
    CloseHandle(p);
    // The window must be gone before the loop searches again, or it would find the one of the
    // ended process.
    WaitFor([&] { return !IsWindow(h); }, 5000);
  }
}

HWND FindMessageBox(DWORD pid, const std::string& fragment) {
  return FindWindowOf(pid, [&](HWND h) {
    // #32770 is the class of ordinary dialogs, so the text decides. It sits in a child control,
    // not in the box's own title.
    if (ClassOf(h) != "#32770") return false;
    bool holds = false;
    std::pair<const std::string*, bool*> ctx(&fragment, &holds);
    EnumChildWindows(
        h,
        [](HWND c, LPARAM l) WINAPI -> BOOL {
          auto* p = (std::pair<const std::string*, bool*>*)l;
          if (WindowText(c).find(*p->first) != std::string::npos) *p->second = true;
          return TRUE;
        },
        (LPARAM)&ctx);
    return holds;
  });
}
