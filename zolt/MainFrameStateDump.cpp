// The main frame's answer to the state-dump message: the file goes to the program's
// DATA folder, never to a path a message could name.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "market/GroupStore.h"

#include "zolt/MainFrame.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/StateDump.h"

unsigned int StateDumpMessage() {
  static const UINT message = ::RegisterWindowMessageA(kStateDumpMessageName);
  // A failed registration must not leave an entry for message 0 in the map.
  return message != 0 ? message : 0xFFFFFFFFu;
}

LRESULT CMainFrame::OnStateDump(WPARAM, LPARAM) {
  StateDumpFrame state = {m_bForexLinked, m_bFuturesLinked, (int)m_arrPushed.GetSize()};
  for (INT_PTR i = 0; i < m_arrPushed.GetSize(); ++i) {
    const PushedMessage& m = m_arrPushed[i];
    state.commentary.emplace_back(m.shown, std::string(m.text, strnlen(m.text, sizeof m.text)));
  }
  CStringArray codes;
  GetGroupStore().GetCodes(kCustomGroupName, codes);
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) state.customCodes.push_back((LPCTSTR)codes[i]);
  std::string text = FormatStateDump(GetSecurityList(), state);
  CString path = GetAppSettings().GetHomeDir() + kStateDumpFile;
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return 0;
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0) written = false;
  return written ? 1 : 0;
}
