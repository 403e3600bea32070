// The edit view: an edit control as a view, read-only with margins, and its
// own paged printing of the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"
#include "tests/support/PrintedPages.h"

namespace {

// Only maps the print command to the inherited OnFilePrint, so the tests run the base class's
// paging unchanged. DYNCREATE lets the frame build the view from its runtime class.
class CTextView : public CEditView {
  DECLARE_DYNCREATE(CTextView)
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTextView, CEditView)
BEGIN_MESSAGE_MAP(CTextView, CEditView)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

const char kJobFile[] = "edit-view-job.emf";

class EditView : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetTestMode(TRUE);
    AfxTestClearPrintTargets();
    frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_TEST_FRAME));
    app.m_pMainWnd = frame;
    doc = new CDocument;
    // With auto-delete off the fixture owns the document, and TearDown deletes it once the windows
    // using it are gone.
    doc->m_bAutoDelete = FALSE;
    CMDIChildWnd* child = new CMDIChildWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTextView);
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(child->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, frame, &context));
    view = static_cast<CTextView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
    child->SetActiveView(view);
    frame->MDIActivate(child);
    PumpMessages();
  }
  void TearDown() override {
    // A failed ASSERT in SetUp still leads here, possibly before the main window was set, hence
    // the null check.
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    PumpMessages();
    delete doc;
    AfxTestClearPrintTargets();
    AfxSetTestMode(FALSE);
  }
  CTestApp app;
  CMDIFrameWnd* frame = nullptr;
  CDocument* doc = nullptr;
  CTextView* view = nullptr;
};

}  // namespace

TEST_F(EditView, IsAnEditControlThatTakesLongTexts) {
  char cls[16] = {};
  ::GetClassNameA(view->m_hWnd, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");
  EXPECT_TRUE(view->SetReadOnly());
  EXPECT_TRUE(view->IsReadOnly());
  view->SetMargins(20, 20);
  DWORD margins = (DWORD)view->SendMessage(EM_GETMARGINS);
  EXPECT_EQ(LOWORD(margins), 20);
  EXPECT_EQ(HIWORD(margins), 20);
  // Beyond the control's own default limit of 30000 characters.
  std::string big(40000, 'x');
  view->SetWindowText(big.c_str());
  // An empty selection at offset 5 makes ReplaceSel insert without removing anything. The two
  // characters count as 4 bytes, so 40000 becomes 40004 and Mid(5, 4) reads them back.
  view->SetSel(5, 5);
  view->ReplaceSel("插入");
  EXPECT_EQ(view->GetText().GetLength(), 40004);
  EXPECT_EQ(view->GetText().Mid(5, 4), "插入");
}

TEST_F(EditView, PrintsItsLinesPageByPage) {
  // Numbered lines and one line far wider than the paper.
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "第" + std::to_string(i) + "行\r\n";
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += "宽 ";
  text += wide;
  view->SetWindowText(text.c_str());
  // Queued before the command, so that the print dialog finds its answer. Pumping then runs the
  // whole job, and the file can be read.
  AfxTestQueuePrintTarget(kJobFile);
  frame->PostMessage(WM_COMMAND, ID_FILE_PRINT);
  PumpMessages();

  zolttest::PrintedJob job = zolttest::ReadPrintedJob(kJobFile);
  ASSERT_TRUE(job.read && job.ended);
  const int perPage = view->GetPrintLinesPerPage();
  ASSERT_GT(perPage, 5);
  std::vector<std::string> printed;
  for (const zolttest::PrintedPage& page : job.pages) {
    EXPECT_LE((int)page.texts.size(), perPage);
    for (const zolttest::PrintedText& t : page.texts) printed.push_back(t.text);
  }
  // Every numbered line once and in order, each page starting where the last stopped.
  ASSERT_GE(printed.size(), 152u);
  for (int i = 1; i <= 150; ++i) EXPECT_EQ(printed[i - 1], "第" + std::to_string(i) + "行");
  EXPECT_EQ(job.pages[1].texts[0].text, "第" + std::to_string(perPage + 1) + "行");
  // The wide line is broken at blanks into lines that together hold it all.
  std::string joined;
  // Index 150 is the first piece of the wide line. A piece has to start with the character and
  // keep its trailing blank, or the joined pieces would not equal the original text.
  for (size_t i = 150; i < printed.size(); ++i) {
    EXPECT_EQ(printed[i].find("宽") == 0 && printed[i].back() == ' ', true) << printed[i];
    joined += printed[i];
  }
  EXPECT_EQ(joined, wide);
  // Division rounded up: 155 printed lines at 60 a page give (155 + 59) / 60 = 3 pages.
  EXPECT_EQ((int)job.pages.size(), ((int)printed.size() + perPage - 1) / perPage);
}
