// Loaded into a running program by an end-to-end test: first does what
// WindowProbe.in beside this library asks (when there is one), then writes what
// another process cannot read of its windows (list views, list boxes, date
// pickers) to WindowProbe.txt beside it, then unloads itself.
// Requests, one a line, fields separated by tabs:
//   setdate<TAB>control id<TAB>YYYYMMDD   (every shown date picker with that id)
// Facts, one a line, fields separated by tabs, text in the program's code page:
//   list<TAB>dialog title<TAB>control id<TAB>rows<TAB>columns
//   column<TAB>control id<TAB>index<TAB>text
//   row<TAB>control id<TAB>index<TAB>image<TAB>state<TAB>left,top,right,bottom<TAB>text of column 0<TAB>...
// (the row's bounds in the list's client coordinates)
//   date<TAB>dialog title<TAB>control id<TAB>YYYYMMDD
//   listbox<TAB>dialog title<TAB>control id<TAB>items<TAB>highlighted<TAB>top index
//   lbitem<TAB>control id<TAB>index<TAB>item data<TAB>text
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
HMODULE g_self = nullptr;

struct Found {
  std::vector<HWND> lists, dates, listboxes;
};

// A message to a control, answered on the program's own thread within seconds
// or not at all (0): a probe stuck in a send would never unload, and every later
// probe would find it still loaded and do nothing.
LRESULT Ask(HWND h, UINT message, WPARAM w, LPARAM l) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(h, message, w, l, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
  return (LRESULT)result;
}

std::string Text(HWND h) {
  char buf[512] = {0};
  Ask(h, WM_GETTEXT, sizeof(buf), (LPARAM)buf);
  buf[sizeof(buf) - 1] = 0;
  return buf;
}

std::string ClassOf(HWND h) {
  char buf[64] = {0};
  GetClassNameA(h, buf, sizeof(buf));
  return buf;
}

BOOL CALLBACK CollectChild(HWND h, LPARAM l) {
  Found* f = (Found*)l;
  std::string cls = ClassOf(h);
  if (cls == WC_LISTVIEWA) f->lists.push_back(h);
  if (cls == DATETIMEPICK_CLASSA) f->dates.push_back(h);
  if (cls == "ListBox" && IsWindowVisible(h)) f->listboxes.push_back(h);
  return TRUE;
}

BOOL CALLBACK CollectTop(HWND h, LPARAM l) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == GetCurrentProcessId() && IsWindowVisible(h)) EnumChildWindows(h, CollectChild, l);
  return TRUE;
}

// The dialog or top-level window a control belongs to.
std::string OwnerTitle(HWND h) {
  HWND p = GetParent(h);
  while (p != nullptr && (GetWindowLongA(p, GWL_STYLE) & WS_CHILD) && ClassOf(p) != "#32770") p = GetParent(p);
  return p ? Text(p) : std::string();
}

void DumpList(FILE* f, HWND list) {
  int id = GetDlgCtrlID(list);
  HWND header = (HWND)Ask(list, LVM_GETHEADER, 0, 0);
  int cols = header ? (int)Ask(header, HDM_GETITEMCOUNT, 0, 0) : 0;
  int rows = (int)Ask(list, LVM_GETITEMCOUNT, 0, 0);
  fprintf(f, "list\t%s\t%d\t%d\t%d\n", OwnerTitle(list).c_str(), id, rows, cols);
  for (int c = 0; c < cols; c++) {
    char buf[256] = {0};
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT;
    col.pszText = buf;
    col.cchTextMax = sizeof(buf);
    Ask(list, LVM_GETCOLUMNA, c, (LPARAM)&col);
    fprintf(f, "column\t%d\t%d\t%s\n", id, c, buf);
  }
  for (int r = 0; r < rows; r++) {
    LVITEMA item = {};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = r;
    item.stateMask = (UINT)-1;
    Ask(list, LVM_GETITEMA, 0, (LPARAM)&item);
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
    Ask(list, LVM_GETITEMRECT, r, (LPARAM)&bounds);
    fprintf(f, "row\t%d\t%d\t%d\t%u\t%ld,%ld,%ld,%ld", id, r, item.iImage, item.state, bounds.left, bounds.top,
            bounds.right, bounds.bottom);
    for (int c = 0; c < (cols > 0 ? cols : 1); c++) {
      char buf[512] = {0};
      LVITEMA sub = {};
      sub.iSubItem = c;
      sub.pszText = buf;
      sub.cchTextMax = sizeof(buf);
      Ask(list, LVM_GETITEMTEXTA, r, (LPARAM)&sub);
      fprintf(f, "\t%s", buf);
    }
    fprintf(f, "\n");
  }
}

void DumpListBox(FILE* f, HWND box) {
  int id = GetDlgCtrlID(box);
  int n = (int)Ask(box, LB_GETCOUNT, 0, 0);
  fprintf(f, "listbox\t%s\t%d\t%d\t%d\t%d\n", OwnerTitle(box).c_str(), id, n, (int)Ask(box, LB_GETCURSEL, 0, 0),
          (int)Ask(box, LB_GETTOPINDEX, 0, 0));
  for (int i = 0; i < n; i++) {
    int len = (int)Ask(box, LB_GETTEXTLEN, i, 0);
    // Room to spare: the list may change between the two questions.
    std::string text((len > 0 ? (size_t)len : 0) + 4096, '\0');
    Ask(box, LB_GETTEXT, i, (LPARAM)&text[0]);
    text.resize(strlen(text.c_str()));
    fprintf(f, "lbitem\t%d\t%d\t%ld\t%s\n", id, i, (long)Ask(box, LB_GETITEMDATA, i, 0), text.c_str());
  }
}

// The requests of WindowProbe.in, sent to the controls, which answer on their own thread.
void DoRequests(const std::string& path, const Found& found) {
  FILE* in = fopen(path.c_str(), "rb");
  if (in == nullptr) return;
  char line[256];
  while (fgets(line, sizeof(line), in)) {
    int id = 0, date = 0;
    if (sscanf(line, "setdate\t%d\t%d", &id, &date) == 2) {
      SYSTEMTIME st = {};
      st.wYear = (WORD)(date / 10000);
      st.wMonth = (WORD)(date / 100 % 100);
      st.wDay = (WORD)(date % 100);
      for (HWND h : found.dates)
        if (GetDlgCtrlID(h) == id && IsWindowVisible(h)) Ask(h, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    }
  }
  fclose(in);
  DeleteFileA(path.c_str());
}

DWORD WINAPI Run(LPVOID) {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(g_self, path, MAX_PATH);
  std::string dir(path);
  dir = dir.substr(0, dir.find_last_of('\\') + 1);
  std::string out = dir + "WindowProbe.txt";
  std::string tmp = out + ".part";
  Found found;
  EnumWindows(CollectTop, (LPARAM)&found);
  DoRequests(dir + "WindowProbe.in", found);
  FILE* f = fopen(tmp.c_str(), "wb");
  if (f != nullptr) {
    // The controls answer on the program's own thread.
    for (HWND list : found.lists) DumpList(f, list);
    for (HWND date : found.dates) {
      SYSTEMTIME st = {};
      if (Ask(date, DTM_GETSYSTEMTIME, 0, (LPARAM)&st) == GDT_VALID)
        fprintf(f, "date\t%s\t%d\t%04d%02d%02d\n", OwnerTitle(date).c_str(), GetDlgCtrlID(date), st.wYear, st.wMonth,
                st.wDay);
    }
    for (HWND box : found.listboxes) DumpListBox(f, box);
    fclose(f);
    MoveFileExA(tmp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  FreeLibraryAndExitThread(g_self, 0);
  return 0;
}
}  // namespace

BOOL WINAPI DllMain(HINSTANCE hInst, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_self = hInst;
    DisableThreadLibraryCalls(hInst);
    HANDLE h = CreateThread(nullptr, 0, Run, nullptr, 0, nullptr);
    if (h) CloseHandle(h);
  }
  return TRUE;
}
