// OLE on the GUI thread: plain text through the clipboard, read back by the
// system's own clipboard calls and after OLE has ended, and a drop onto a
// window's drop target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/classlib/win/tests/TestSupport.h"

namespace {

HGLOBAL TextBlock(const char* text, size_t size) {
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
  char* p = (char*)::GlobalLock(h);
  std::memcpy(p, text, std::min(size, std::strlen(text) + 1));
  ::GlobalUnlock(h);
  return h;
}

// The clipboard's text as the system hands it to any program.
std::string SystemClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "(no clipboard)";
  HANDLE h = ::GetClipboardData(CF_TEXT);
  if (h != nullptr) {
    const char* p = (const char*)::GlobalLock(h);
    if (p != nullptr) text = p;
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return text;
}

class Ole : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
  void TearDown() override { AfxOleTerm(); }
  CTestApp app;
};

// A window that takes text and records what the drag did over it.
class CRecordingTarget : public COleDropTarget {
 public:
  DROPEFFECT m_answer = DROPEFFECT_COPY;
  std::vector<std::string> m_events;
  std::string m_dropped;
  CPoint m_dropPoint;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD, CPoint) override {
    m_events.push_back(pData->IsDataAvailable(CF_TEXT) ? "enter text" : "enter");
    return m_answer;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override {
    if (m_events.empty() || m_events.back() != "over") m_events.push_back("over");
    return m_answer;
  }
  void OnDragLeave(CWnd*) override { m_events.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT, CPoint point) override {
    m_events.push_back("drop");
    HGLOBAL h = pData->GetGlobalData(CF_TEXT);
    if (h != nullptr) {
      m_dropped.assign((const char*)::GlobalLock(h), ::GlobalSize(h));
      ::GlobalUnlock(h);
      ::GlobalFree(h);
    }
    m_dropPoint = point;
    return TRUE;
  }
};

}  // namespace

TEST_F(Ole, CopiedTextStaysOnTheClipboardAfterOleEnds) {
  COleDataSource* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, TextBlock("代码\t名称\r\n1414\t美元指数", 64));
  source->SetClipboard();
  EXPECT_EQ(SystemClipboardText(), "代码\t名称\r\n1414\t美元指数");
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
  data.Release();
  AfxOleTerm();
  EXPECT_EQ(SystemClipboardText(), "代码\t名称\r\n1414\t美元指数") << "rendered into the clipboard when OLE ends";
}

// With no button held the drag drops at once where the cursor is.
TEST_F(Ole, ADropOverARegisteredWindowHandsItTheTextAtItsClientPoint) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "drop", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                           nullptr, nullptr));
  PumpMessages();
  struct Case {
    DROPEFFECT answer;
    DROPEFFECT result;
    const char* last;  // how the drag ended for the target
  } cases[] = {
      {DROPEFFECT_COPY, DROPEFFECT_COPY, "drop"},
      {DROPEFFECT_NONE, DROPEFFECT_NONE, "leave"},
  };
  for (const Case& c : cases) {
    CRecordingTarget target;
    target.m_answer = c.answer;
    ASSERT_TRUE(target.Register(&wnd));
    ::SetCursorPos(100 + 30, 100 + 40);
    COleDataSource* source = new COleDataSource;
    source->CacheGlobalData(CF_TEXT, TextBlock("a,b", 4));
    EXPECT_EQ(source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), c.result);
    source->InternalRelease();
    // The system may ask for moves in between, as often as it likes.
    ASSERT_GE(target.m_events.size(), 2u);
    EXPECT_EQ(target.m_events.front(), "enter text");
    EXPECT_EQ(target.m_events.back(), c.last);
    int drops = 0;
    for (const std::string& e : target.m_events) drops += e == "drop";
    EXPECT_EQ(drops, c.answer != DROPEFFECT_NONE ? 1 : 0);
    if (c.answer != DROPEFFECT_NONE) {
      EXPECT_EQ(std::string(target.m_dropped.c_str()), "a,b");
      EXPECT_EQ(target.m_dropPoint, CPoint(30, 40));
    }
    target.Revoke();
  }
  wnd.DestroyWindow();
}
