// View printing: the print commands through the frame's routing, the steps a
// view sees, the pages a job puts into the test mode's metafile, the preview,
// and the ways a job does not happen (cancelled, no printer, refused).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"
#include "tests/support/PrintedPages.h"

using zolttest::PrintedJob;
using zolttest::ReadPrintedJob;

namespace {

class CPagesDoc : public CDocument {};

// Prints m_pages pages ("页 n" at the top left of each); with m_pages 0 it
// sets no page count. Each step leaves its name in the trace.
class CPagesView : public CView {
  DECLARE_DYNCREATE(CPagesView)
 public:
  // Static because the frame creates the view itself, and a test can set it without an instance.
  // It is read when a job begins, so setting it just before the command is enough.
  static int s_pages;
  void OnDraw(CDC*) override {}
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
    // The step is noted before DoPreparePrinting, so a cancelled or failed job still leaves this
    // one entry. A FALSE result ends the job before OnBeginPrinting.
    Trace().push_back(pInfo->m_bDirect ? "prepare direct" : pInfo->m_bPreview ? "prepare preview" : "prepare");
    return DoPreparePrinting(pInfo);
  }
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
    Trace().push_back(pDC->IsPrinting() ? "begin" : "begin on a screen context");
    // The page count has to be set before the first page. At 0 it is left unset, and the job then
    // stops after one page.
    if (s_pages > 0) pInfo->SetMaxPage(s_pages);
  }
  // Replaces the default, which would call OnDraw, so the empty OnDraw plays no part in printing.
  // The text is placed relative to m_rectDraw, the area the page may use.
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
    CString text;
    text.Format("页 %u", pInfo->m_nCurPage);
    pDC->TextOut(pInfo->m_rectDraw.left + 10, pInfo->m_rectDraw.top + 10, text);
    Trace().push_back(std::string("print ") + text.GetString());
  }
  void OnEndPrinting(CDC*, CPrintInfo*) override { Trace().push_back("end"); }
  DECLARE_MESSAGE_MAP()
};
int CPagesView::s_pages = 3;
IMPLEMENT_DYNCREATE(CPagesView, CView)
BEGIN_MESSAGE_MAP(CPagesView, CView)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

const char kJobFile[] = "view-print-job.emf";

class ViewPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetTestMode(TRUE);
    AfxTestClearPrintTargets();
    AfxTestClearRecordedMessages();
    ::DeleteFileA(kJobFile);
    // Static, so a value set by an earlier test would otherwise carry over.
    CPagesView::s_pages = 3;
    frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_TEST_FRAME));
    app.m_pMainWnd = frame;
    doc = new CPagesDoc;
    // The fixture keeps ownership and deletes the document in TearDown, after the frame and the
    // view are destroyed.
    doc->m_bAutoDelete = FALSE;
    doc->SetTitle("行情列表");
    CMDIChildWnd* child = new CMDIChildWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPagesView);
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(child->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, frame, &context));
    // The frame created the view from the context and gave it the first pane's id, which is how it
    // is found here.
    view = static_cast<CPagesView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
    child->SetActiveView(view);
    frame->MDIActivate(child);
    PumpMessages();
    // Comes last, so the trace holds only what the test itself causes.
    Trace().clear();
  }
  void TearDown() override {
    // The handler refers to locals of a test that has ended, so it is removed before any more
    // messages run.
    AfxSetModalTestHandler(nullptr);
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    PumpMessages();
    delete doc;
    AfxTestClearPrintTargets();
    AfxSetTestMode(FALSE);
  }
  // Posts to the frame, not the view, so the command has to find the active view by routing.
  // Pumping afterwards means the job has run when this returns.
  void Command(UINT id) {
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    PumpMessages();
  }
  // Joins the texts of all pages in page order, so a missing, repeated or swapped page shows up in
  // one comparison.
  static std::vector<std::string> PageTexts(const PrintedJob& job) {
    std::vector<std::string> texts;
    for (const zolttest::PrintedPage& page : job.pages)
      for (const zolttest::PrintedText& t : page.texts) texts.push_back(t.text);
    return texts;
  }

  CTestApp app;
  CMDIFrameWnd* frame = nullptr;
  CPagesDoc* doc = nullptr;
  CPagesView* view = nullptr;
};

}  // namespace

TEST_F(ViewPrinting, PrintCommandsPrintEveryPageUnderTheDocumentsTitle) {
  struct Case {
    UINT command;
    const char* prepare;
  } cases[] = {{ID_FILE_PRINT, "prepare"}, {ID_FILE_PRINT_DIRECT, "prepare direct"}};
  for (const Case& c : cases) {
    ::DeleteFileA(kJobFile);
    Trace().clear();
    // Also starts the dialog count again, which is why it is 1 in both rounds.
    AfxTestClearPrintTargets();
    AfxTestQueuePrintTarget(kJobFile);
    Command(c.command);
    // Direct printing counts as one too, although it would show the user no dialog.
    EXPECT_EQ(AfxTestPrintDialogCount(), 1) << c.command;
    EXPECT_EQ(Trace(), (std::vector<std::string>{c.prepare, "begin", "print 页 1", "print 页 2", "print 页 3", "end"}))
        << c.command;
    // The file is complete once the job is over: its context was freed.
    PrintedJob job = ReadPrintedJob(kJobFile);
    ASSERT_TRUE(job.read) << c.command;
    EXPECT_TRUE(job.started && job.ended && !job.aborted) << c.command;
    EXPECT_EQ(job.docName, "行情列表");
    EXPECT_EQ(PageTexts(job), (std::vector<std::string>{"页 1", "页 2", "页 3"})) << c.command;
    ASSERT_EQ(job.pages.size(), 3u);
    // Each page is drawn into the printable area, at its top left.
    EXPECT_EQ(job.pages[1].texts[0].x, 10);
    EXPECT_EQ(job.pages[1].texts[0].y, 10);
  }
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
}

TEST_F(ViewPrinting, AJobWithoutAPageCountPrintsOnePage) {
  CPagesView::s_pages = 0;
  AfxTestQueuePrintTarget(kJobFile);
  Command(ID_FILE_PRINT);
  EXPECT_EQ(PageTexts(ReadPrintedJob(kJobFile)), (std::vector<std::string>{"页 1"}));
}

TEST_F(ViewPrinting, ACancelledDialogPrintsNothingAndSaysNothing) {
  Command(ID_FILE_PRINT);  // nothing queued: the user cancels
  EXPECT_EQ(AfxTestPrintDialogCount(), 1);
  // No begin means no end either: the two come as a pair, and a cancel during preparation reaches
  // neither.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"prepare"}));
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
}

// Under Wine there is no printer: the commands say so and draw nothing.
TEST_F(ViewPrinting, WithoutAPrinterTheCommandsTellTheUserAndPrintNothing) {
  PRINTDLGA probe = {};
  probe.lStructSize = sizeof(probe);
  // Asks for the default printer without showing a dialog. Success means there is one, and the two
  // memory blocks it returns belong to the caller.
  probe.Flags = PD_RETURNDEFAULT;
  if (::PrintDlgA(&probe)) {
    if (probe.hDevMode) ::GlobalFree(probe.hDevMode);
    if (probe.hDevNames) ::GlobalFree(probe.hDevNames);
    GTEST_SKIP() << "this system has a printer";
  }
  for (UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
    Trace().clear();
    AfxTestClearRecordedMessages();
    // A null path stands for a real printer in place of a metafile, so the missing printer is
    // noticed.
    AfxTestQueuePrintTarget(nullptr);  // the system's own printer
    Command(command);
    ASSERT_EQ(AfxTestRecordedMessages().size(), 1u) << command;
    EXPECT_STREQ(AfxTestRecordedMessages()[0], kNoPrinterMessage);
    // The text of the step differs by command, so only the number is compared.
    ASSERT_EQ(Trace().size(), 1u) << command;  // prepared, nothing else
  }
}

TEST_F(ViewPrinting, AJobThePrinterRefusesToStartPrintsNothingAndSaysSo) {
  AfxTestQueueRefusingPrinter();
  Command(ID_FILE_PRINT);
  // The refusal comes after OnBeginPrinting, so OnEndPrinting still runs to let the view release
  // what it set up. No page is printed in between.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"prepare", "begin", "end"}));
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
  EXPECT_STREQ(AfxTestRecordedMessages()[0], kPrintStartFailedMessage);
}

TEST_F(ViewPrinting, ThePreviewShowsThePagesOneAtATimeUntilClosed) {
  AfxTestQueuePrintTarget(kJobFile);
  // Stays -1 if the handler never met a preview, which differs from a preview with no pages.
  int pages = -1;
  std::vector<std::string> firstPage, secondPage, titles;
  BOOL ownerDisabled = FALSE;
  // Called while the preview is open, inside the Command call below, so it plays the user and
  // stores what it sees in the test's locals.
  AfxSetModalTestHandler([&](CWnd* pModal) {
    CPrintPreviewWnd* preview = dynamic_cast<CPrintPreviewWnd*>(pModal);
    // Other modal windows are left alone; only the preview is examined.
    if (preview == nullptr) return;
    ownerDisabled = !frame->IsWindowEnabled();
    pages = preview->GetPageCount();
    for (const zolttest::PrintedText& t : zolttest::ReadMetafileTexts(preview->GetPage(0)))
      firstPage.push_back(t.text);
    CString title;
    preview->GetWindowText(title);
    titles.push_back(title.GetString());
    // Page Down is sent, not posted, so the page and the title have changed before they are read
    // again.
    preview->SendMessage(WM_KEYDOWN, VK_NEXT);
    preview->GetWindowText(title);
    titles.push_back(title.GetString());
    // Asks for the current page instead of a fixed index, so the text also proves that the key
    // moved the preview.
    for (const zolttest::PrintedText& t : zolttest::ReadMetafileTexts(preview->GetPage(preview->GetCurrentPage())))
      secondPage.push_back(t.text);
    // Closes the preview and ends its modal loop, so that Command can return.
    preview->SendMessage(WM_KEYDOWN, VK_ESCAPE);
  });
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(pages, 3);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(frame->IsWindowEnabled()) << "the program works again once the preview is closed";
  EXPECT_EQ(firstPage, (std::vector<std::string>{"页 1"}));
  EXPECT_EQ(secondPage, (std::vector<std::string>{"页 2"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"打印预览 - 第 1 页，共 3 页", "打印预览 - 第 2 页，共 3 页"}));
  // Each page is drawn once, including the third, which was never shown. Turning a page therefore
  // replays a stored metafile and does not call the view again.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"prepare preview", "begin", "print 页 1", "print 页 2", "print 页 3",
                                               "end"}));
  // The preview drew nothing on the printer itself.
  EXPECT_TRUE(ReadPrintedJob(kJobFile).pages.empty());
}
