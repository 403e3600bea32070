// A keyboard-genie keystroke with 5000 securities of GBK names in the master
// list, from the edit's change to the repainted list, against a plain loop in
// the same run that builds the same upper-cased texts, finds the text in them
// and puts the listed lines into a plain list box with its redraw off, then
// paints it. Prints one table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "indicators/IndicatorNames.h"
#include "market/SecurityList.h"
#include "tests/support/BenchClock.h"
#include "zolt/GenieDlg.h"

namespace {

using benchclock::Now;

// Sorts its own copy, so the caller's samples keep their order. The vector must not be empty; the
// 21 samples of a run give v[10], the true middle.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Fills the list with made-up but repeatable securities. For i = 4321 the code is "14321", the
// short name "USD333" (4321 % 10 = 1, 4321 % 997 = 333), the name stem is entry 2 (432 % 10)
// followed by 4321, and the odd i puts it in kMarketJZWH.
void FillMaster(int count) {
  static const char* const kStems[] = {"EUR", "USD", "GBP", "JPY", "AUD", "CU", "AL", "M", "RU", "SR"};
  static const char* const kNames[] = {"欧元", "美元", "英镑", "日元", "澳元", "铜", "铝", "豆粕", "橡胶", "白糖"};
  CSecurityList& master = GetSecurityList();
  master.Clear();
  for (int i = 0; i < count; ++i) {
    char code[16], shortName[16], name[32];
    std::snprintf(code, sizeof code, "%d", 10000 + i);
    std::snprintf(shortName, sizeof shortName, "%s%d", kStems[i % 10], i % 997);
    std::snprintf(name, sizeof name, "%s合约%04d", kNames[(i / 10) % 10], i);
    CSecurity s;
    s.SetCode(i % 2 ? kMarketJZWH : kMarketSHQH, code);
    s.SetShortName(shortName);
    s.SetName(name);
    master.Add(s);
  }
  master.RebuildIndex();
}

std::string Upper(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = (unsigned char)s[i];
    // The second byte of a GBK character can fall in the range of 'a' to 'z'. Both bytes are
    // stepped over together, or a Chinese name would be changed into another one.
    if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') s[i] = (char)(c - 32);
  }
  return s;
}

std::string Padded(const char* shortName, const char* name) {
  std::string s(shortName);
  // The name starts at byte 8 after a shorter short name: "USD333" gets two blanks. A longer short
  // name is not cut.
  if (s.size() < 8) s.resize(8, ' ');
  return s + name;
}

// The plain loop: texts, the search, the lines in position order into the box.
void Baseline(HWND list, const std::string& pattern) {
  struct Hit {
    std::string text;
    DWORD data;
    size_t pos;
  };
  std::vector<Hit> hits;
  // Only the text is upper-cased, so the pattern has to arrive in upper case already.
  auto consider = [&](std::string text, DWORD data) {
    text = Upper(text);
    size_t pos = text.find(pattern);
    if (pos != std::string::npos) hits.push_back({std::move(text), data, pos});
  };
  // The top bits of the item data tell the kinds apart: indicator 3 becomes 0x80000003, shortcut 3
  // becomes 0x40000003, and a security is its plain position in the master list.
  for (int id = 1; id <= 16; ++id)
    consider(Padded(GetIndicatorShortName(id), GetIndicatorLongName(id)), 0x80000000u | (DWORD)id);
  for (int i = 1; i <= 12; ++i) consider((const char*)GetShortcutName(i), 0x40000000u | (DWORD)i);
  const CSecurityList& master = GetSecurityList();
  for (int i = 0; i < (int)master.GetSize(); ++i) {
    const CSecurity* s = master.GetAt(i);
    consider(Padded(s->GetShortName(), s->GetName()), (DWORD)i);
  }
  ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // Lines are grouped by where the pattern was first found, 0 to 5, and keep the order of hits
  // within a group. A text whose first match lies at byte 6 or later gets no line, so a match in
  // the name part alone does not count.
  for (size_t p = 0; p <= 5; ++p)
    for (const Hit& h : hits)
      if (h.pos == p) {
        // The box is created without LBS_SORT, so each string goes to the end and the returned
        // index is the line that takes the data.
        int line = (int)::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)h.text.c_str());
        ::SendMessageA(list, LB_SETITEMDATA, line, h.data);
      }
  ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
  ::SendMessageA(list, LB_SETCURSEL, 0, 0);
  ::UpdateWindow(list);
}

}  // namespace

int main() {
  FillMaster(5000);
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
  CGenieDlg genie;
  if (!genie.Create(&host)) {
    std::printf("genie: no window\n");
    return 1;
  }
  genie.Open('A');
  HWND plain = ::CreateWindowExA(WS_EX_STATICEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                                 0, 0, 200, 190, host.m_hWnd, nullptr, nullptr, nullptr);
  ::SendMessageA(plain, WM_SETFONT, ::SendMessageA(genie.GetList().m_hWnd, WM_GETFONT, 0, 0), FALSE);

  std::printf("%-44s %12s %12s %8s %8s\n", "keyboard genie, 5000 securities (Wine)", "us/key", "baseline us", "ratio",
              "goal");
  for (const char* pattern : {"A", "EUR", "9"}) {
    std::vector<double> ours, base;
    int lines = 0, baseLines = 0;
    for (int round = 0; round < 21; ++round) {
      // Emptied before the clock starts, so the lines counted below can only come from this
      // round's keystroke.
      genie.GetList().ResetContent();
      double t0 = Now();
      genie.GetEdit().SetWindowText(pattern);  // the change runs the search
      ::UpdateWindow(genie.GetList().m_hWnd);
      ours.push_back((Now() - t0) * 1e6);
      lines = genie.GetList().GetCount();
      double t1 = Now();
      Baseline(plain, pattern);
      base.push_back((Now() - t1) * 1e6);
      baseLines = (int)::SendMessageA(plain, LB_GETCOUNT, 0, 0);
    }
    // Times are comparable only if both sides listed equally many lines, and at least one;
    // otherwise the run ends with exit code 1. The ratio is only printed beside its goal and does
    // not affect the exit code.
    if (lines != baseLines || lines == 0) {
      std::printf("\"%s\": the genie listed %d lines, the baseline %d\n", pattern, lines, baseLines);
      return 1;
    }
    double o = Median(ours), b = Median(base);
    char label[64];
    std::snprintf(label, sizeof label, "keystroke \"%s\" (%d lines) vs plain loop", pattern, lines);
    std::printf("%-44s %12.1f %12.1f %8.2f %8s\n", label, o, b, o / b, "<=2.00");
  }
  genie.DestroyWindow();
  host.DestroyWindow();
  return 0;
}
